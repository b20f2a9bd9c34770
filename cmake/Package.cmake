# `make package`: a Debian package of what `cmake --install` installs (the
# four programs, their desktop entries and icons, smith's manual page), named
# smiths_<version>_<architecture>.deb. dpkg-shlibdeps computes the libraries
# the programs link; what they load or start by name is added by hand:
# xdg-open (xdg-utils), Qt's platform plugins, which libqt6gui6 only
# recommends, and the font the dialogs' Chinese texts and artwork are drawn in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME smiths)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vector artwork and fonts to Biliscript comments")
set(CPACK_PACKAGE_DESCRIPTION
    "Sketchsmith, Shapesmith, Glyphsmith and smith turn SVG drawings and fonts into the \
drawing scripts, compressed data and BAS text of a video site's advanced comments.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the smiths <smiths@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)
include(CPack)
