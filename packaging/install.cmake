# Installation and the Debian package.  The program and its home files go to
# lib/tarnvex (read-only for users); bin/tarnvex is the launcher that gives
# each user a home of their own and starts the program there.
include(GNUInstallDirs)
set(TARNVEX_HOME_DIR lib/tarnvex)
set(TARNVEX_BIN_TO_HOME ../${TARNVEX_HOME_DIR})

install(PROGRAMS $<TARGET_FILE:tarnvex> DESTINATION ${TARNVEX_HOME_DIR} RENAME TARNVEX.EXE)
# Everything else the build put into the home: help files, compatibility
# tools.  A TARNVEX.CFG left there by a run from the build tree stays behind.
install(DIRECTORY ${CMAKE_BINARY_DIR}/home/ DESTINATION ${TARNVEX_HOME_DIR}
        USE_SOURCE_PERMISSIONS
        PATTERN TARNVEX.EXE EXCLUDE
        PATTERN TARNVEX.CFG EXCLUDE
        PATTERN .keep EXCLUDE)

configure_file(packaging/tarnvex.in ${CMAKE_BINARY_DIR}/packaging/tarnvex @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/tarnvex DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(packaging/tarnvex.1 ${CMAKE_BINARY_DIR}/packaging/tarnvex.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tarnvex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME tarnvex)
set(CPACK_PACKAGE_VENDOR "Tarnvex developers")
set(CPACK_PACKAGE_CONTACT "Tarnvex developers <tarnvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Full-screen text-mode file-manager shell in the style of the MS-DOS era")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Library dependencies are read off the binary; the archivers and the virus
# scanner are what the compatibility commands call.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unzip, zip, arc, clamav")
include(CPack)
