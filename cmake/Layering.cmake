# The layering rule, checked when the build is configured: a file may include
# the project headers of its own folder and of the folders whose libraries its
# folder links (directly or through them), and the headers of an outside
# library only when its folder links that library. The link lines are the one
# statement of who depends on whom; the README's table repeats them.

# Outside libraries by the first characters of their header names.
set(SMITH_OUTSIDE_HEADERS
    "agg_=PkgConfig::AGG"
    "clipper.hpp=PkgConfig::POLYCLIPPING"
    "expat=EXPAT::EXPAT"
    "zlib.h=ZLIB::ZLIB"
    "ft2build.h=Freetype::Freetype"
    "freetype/=Freetype::Freetype"
    "fontconfig/=PkgConfig::FONTCONFIG"
    "png.h=PNG::PNG"
    "hb.h=PkgConfig::HARFBUZZ"
    "hb-=PkgConfig::HARFBUZZ"
    "Q=Qt6::")

# Every target linked by target, directly or through other targets.
function(smith_linked_targets target out)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue t)
        if(NOT TARGET ${t} OR t IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${t})
        get_target_property(type ${t} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${t} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND links ${iface})
        endif()
        foreach(l IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
            list(APPEND queue ${l})
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The folder of a project target, relative to the source root.
function(smith_target_folder target out)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    set(${out} ${rel} PARENT_SCOPE)
endfunction()

# Checks the sources and headers of every folder that holds one of targets.
function(smith_check_layering)
    # Folder -> what its targets link, as allowed folders and outside targets.
    set(folders "")
    foreach(target IN LISTS ARGN)
        smith_target_folder(${target} folder)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        list(APPEND folders ${folder})
        smith_linked_targets(${target} linked)
        foreach(l IN LISTS linked)
            get_target_property(imported ${l} IMPORTED)
            if(imported)
                list(APPEND outside_${key} ${l})
            else()
                smith_target_folder(${l} f)
                list(APPEND allowed_${key} ${f})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES folders)

    set(problems "")
    foreach(folder IN LISTS folders)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        file(GLOB files ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
             ${PROJECT_SOURCE_DIR}/${folder}/*.c)
        foreach(file IN LISTS files)
            file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
            foreach(line IN LISTS includes)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1"
                       header "${line}")
                smith_include_allowed("${header}" "${allowed_${key}}" "${outside_${key}}" ok)
                if(NOT ok)
                    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
                    list(APPEND problems "${rel} includes ${header}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(problems)
        list(JOIN problems "\n  " text)
        message(FATAL_ERROR "Includes that the link lines do not allow:\n  ${text}")
    endif()
endfunction()

function(smith_include_allowed header allowed outside out)
    set(${out} TRUE PARENT_SCOPE)
    if(header MATCHES "^([a-z_]+(/[a-z_]+)?)/[^/]+$" AND
       EXISTS ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
        # A project header: its folder must be linked (a nested folder such
        # as apps/common counts as itself, not as apps).
        string(REGEX REPLACE "/[^/]+$" "" folder "${header}")
        if(NOT folder IN_LIST allowed)
            set(${out} FALSE PARENT_SCOPE)
        endif()
        return()
    endif()
    foreach(entry IN LISTS SMITH_OUTSIDE_HEADERS)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 prefix)
        list(GET pair 1 library)
        string(LENGTH "${prefix}" n)
        string(SUBSTRING "${header}" 0 ${n} start)
        if(start STREQUAL prefix)
            foreach(o IN LISTS outside)
                string(FIND "${o}" "${library}" at)
                if(at EQUAL 0)
                    return()
                endif()
            endforeach()
            set(${out} FALSE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# The targets defined in dir and the folders below it.
function(smith_folder_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        smith_folder_targets(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()
