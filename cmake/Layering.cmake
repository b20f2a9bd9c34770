# The layering rule, checked when the build is configured: a file may include
# the project headers of its own target and of the targets it links, and the
# headers of an outside library only when its target links that library. A
# file belongs to the target whose SOURCES list it, headers included, so two
# targets in one folder (smith_platform and smith_platform_qt) are each held
# to their own link lines, and every file of a checked folder must be listed.
# A target reaches what it links and what those link PUBLIC, never what they
# link PRIVATE. A header in a target's SMITH_PRIVATE_HEADERS (file names in
# its folder) may be included by that target only among the checked ones;
# tests, fuzz targets and bench are not checked and may include it. The link
# lines are the one statement of who depends on whom; the README's table
# repeats them.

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
    "fribidi=PkgConfig::FRIBIDI"
    "Q=Qt6::")

# The targets whose headers target may include: itself, what it links, and
# what those pass on through their public link lines (a PRIVATE link of a
# static library shows in its interface as $<LINK_ONLY:...> and passes on
# nothing to include).
function(smith_reachable_targets target out)
    set(seen ${target})
    get_target_property(queue ${target} LINK_LIBRARIES)
    if(NOT queue)
        set(queue "")
    endif()
    while(queue)
        list(POP_FRONT queue t)
        if(t MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET ${t} OR t IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${t})
        get_target_property(passed ${t} INTERFACE_LINK_LIBRARIES)
        if(passed)
            list(APPEND queue ${passed})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The C and C++ files a target's SOURCES list, as absolute paths.
function(smith_target_files target out)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(s IN LISTS sources)
        if(s MATCHES "\\.(h|c|cpp)$" AND NOT s MATCHES "^\\$<")
            get_filename_component(path ${s} ABSOLUTE BASE_DIR ${dir})
            list(APPEND files ${path})
        endif()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Checks every file of the given targets, and that every file in their
# folders belongs to one of them.
function(smith_check_layering)
    set(problems "")
    set(folders "")
    foreach(target IN LISTS ARGN)
        smith_target_files(${target} files_${target})
        foreach(file IN LISTS files_${target})
            string(MAKE_C_IDENTIFIER "${file}" key)
            list(APPEND owners_${key} ${target})
        endforeach()
        get_target_property(dir ${target} SOURCE_DIR)
        list(APPEND folders ${dir})
        get_target_property(private ${target} SMITH_PRIVATE_HEADERS)
        if(private)
            foreach(name IN LISTS private)
                string(MAKE_C_IDENTIFIER "${dir}/${name}" key)
                set(private_${key} ${target})
            endforeach()
        endif()
    endforeach()

    list(REMOVE_DUPLICATES folders)
    foreach(dir IN LISTS folders)
        file(GLOB files ${dir}/*.h ${dir}/*.cpp ${dir}/*.c)
        foreach(file IN LISTS files)
            string(MAKE_C_IDENTIFIER "${file}" key)
            if(NOT owners_${key})
                file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
                list(APPEND problems "${rel} is in no target's SOURCES")
            endif()
        endforeach()
    endforeach()

    foreach(target IN LISTS ARGN)
        smith_reachable_targets(${target} reachable)
        foreach(file IN LISTS files_${target})
            file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
            foreach(line IN LISTS includes)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1"
                       header "${line}")
                smith_include_allowed(${target} "${header}" "${reachable}" ok)
                if(NOT ok)
                    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
                    list(APPEND problems "${rel} (${target}) includes ${header}")
                endif()
            endforeach()
        endforeach()
    endforeach()

    if(problems)
        list(JOIN problems "\n  " text)
        message(FATAL_ERROR "Includes that the link lines do not allow:\n  ${text}")
    endif()
endfunction()

# Whether a file of target may include header, given the targets it reaches.
# Reads the owners_ and private_ variables of smith_check_layering.
function(smith_include_allowed target header reachable out)
    set(${out} FALSE PARENT_SCOPE)
    # (Two steps: ${CMAKE_MATCH_1} in the same condition would be expanded
    # before the match sets it.)
    set(first "")
    if(header MATCHES "^([^/]+)/")
        set(first ${CMAKE_MATCH_1})
    endif()
    if(first AND IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${first})
        # A project header: one of its targets must be reachable, and a
        # private header must be the target's own.
        string(MAKE_C_IDENTIFIER "${PROJECT_SOURCE_DIR}/${header}" key)
        if(private_${key} AND NOT private_${key} STREQUAL target)
            return()
        endif()
        foreach(owner IN LISTS owners_${key})
            if(owner IN_LIST reachable)
                set(${out} TRUE PARENT_SCOPE)
                return()
            endif()
        endforeach()
        return()
    endif()
    foreach(entry IN LISTS SMITH_OUTSIDE_HEADERS)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 prefix)
        list(GET pair 1 library)
        string(LENGTH "${prefix}" n)
        string(SUBSTRING "${header}" 0 ${n} start)
        if(start STREQUAL prefix)
            foreach(t IN LISTS reachable)
                string(FIND "${t}" "${library}" at)
                if(at EQUAL 0)
                    set(${out} TRUE PARENT_SCOPE)
                    return()
                endif()
            endforeach()
            return()
        endif()
    endforeach()
    # The standard library and the system's own headers.
    set(${out} TRUE PARENT_SCOPE)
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
