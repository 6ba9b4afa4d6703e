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

# The program and the tools are installed as files of the home, so the
# installation strips them itself where it strips (cmake --install --strip,
# and the package, whose debug symbols are left out).
set(TARNVEX_BINARIES TARNVEX.EXE PKUNZIP.EXE PKZIP.EXE ARC.EXE SCAN.EXE COMMAND.EXE)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${TARNVEX_BINARIES})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TARNVEX_HOME_DIR}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

configure_file(packaging/tarnvex.in ${CMAKE_BINARY_DIR}/packaging/tarnvex @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/tarnvex DESTINATION ${CMAKE_INSTALL_BINDIR})
set(TARNVEX_MAINTAINER
    "Seed 78c41ca4 maintainers <maintainers@users.noreply.c-seed-78c41ca4.example>"
    CACHE STRING "The package's maintainer: name <address>")

# The man page, the changelog and the copyright file as Debian wants them:
# compressed with gzip -9n (no name, no time stamp, so the same bytes each
# build) where they are compressed at all.
set(packaging ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/tarnvex.1 ${packaging}/tarnvex.1 @ONLY)
configure_file(packaging/changelog ${packaging}/changelog @ONLY)
configure_file(packaging/copyright ${packaging}/copyright @ONLY)
foreach(file tarnvex.1 changelog)
  add_custom_command(OUTPUT ${packaging}/${file}.gz
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$1.gz\"" sh ${file}
    WORKING_DIRECTORY ${packaging}
    DEPENDS ${packaging}/${file}
    VERBATIM)
endforeach()
add_custom_target(tarnvex_package_docs ALL
  DEPENDS ${packaging}/tarnvex.1.gz ${packaging}/changelog.gz)
install(FILES ${packaging}/tarnvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/changelog.gz ${packaging}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME tarnvex)
set(CPACK_PACKAGE_VENDOR "Tarnvex developers")
set(CPACK_PACKAGE_CONTACT "${TARNVEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen text-mode file-manager shell in the MS-DOS style")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnvex shows the drives, the directory tree of the current drive and the
files of the chosen directory in framed windows on a shaded desktop, with
pull-down menus, a function-key bar, a clock and mouse support, in any
terminal of at least 80 columns and 24 rows.  It copies and deletes files,
makes and removes directories, runs commands and a command shell, lists,
extracts and creates zip and ARC archives, scans for viruses with ClamAV,
and shows help and a six-month calendar.")
# Installed binaries lose their symbols (see the install step above); the
# debug symbols are not packaged.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Library dependencies are read off the binary; the archivers and the virus
# scanner are what the compatibility commands call.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unzip, zip, arc, clamav")
include(CPack)
