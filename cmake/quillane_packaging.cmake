# The Debian package: `cpack -G DEB` in the build folder makes quillane-pro_<version>_<arch>.deb,
# which installs what `cmake --install` installs, under /usr: the programs with Data/ in
# /usr/lib/quillane-pro/, their launchers in /usr/bin/, the desktop entry, the icons and the ROM's
# MIME type. dpkg-shlibdeps finds the libraries the programs link; what they load at run time
# (Qt's platform plugins) and the font the window's controls ask for are named here.
set(CPACK_PACKAGE_NAME quillane-pro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillane Pro")
set(CPACK_PACKAGE_CONTACT "Quillane Pro maintainers <maintainers@quillane-pro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "TM editor for Game Boy Advance Pokemon ROMs")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillane Pro edits which move each of the 50 technical machines (TM01..TM50) teaches in the\
 Game Boy Advance Pokemon games (FireRed, LeafGreen, Ruby, Sapphire, Emerald). It identifies the\
 game by its cartridge header, finds the tables from a small profile, and writes the chosen move\
 straight into the ROM, two bytes per save and nothing else. The package holds the editor\
 (quillane), its command line (quillane-tm) and the button gallery and renderer of its\
 self-drawn button control (facet-gallery, facet-render).")
set(CPACK_GENERATOR DEB)
# The program only: FacetButton's header, shared library, CMake package and Designer plugin
# (install component FacetButton) are for developers building against the button, not for the
# editor's users.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
# Staged with DESTDIR under the real prefix, so that the desktop entry names /usr/bin/quillane.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# DejaVu for the buttons' captions; IPA Gothic for the glyphs of Japanese games' names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
