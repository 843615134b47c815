# Installation in the standard places and the Debian package.
#
#   bin/rurmistrz                      launcher: starts the game in its data directory
#   libexec/rurmistrz/rurmistrz        the game itself
#   share/applications, share/metainfo, share/icons/hicolor/32x32/apps
#
# The game keeps its files in the directory it starts in, so the program that
# menus and the PATH see is the launcher, which changes to the player's data
# directory first.
include(GNUInstallDirs)

set(RURMISTRZ_APP_ID org.example.Rurmistrz)
set(RURMISTRZ_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/rurmistrz)

install(TARGETS rurmistrz RUNTIME DESTINATION ${RURMISTRZ_LIBEXEC_DIR})

# The launcher finds the game relative to itself, so an install under any
# prefix (or DESTDIR) works.
file(RELATIVE_PATH LAUNCHER_TO_BINARY /${CMAKE_INSTALL_BINDIR} /${RURMISTRZ_LIBEXEC_DIR}/rurmistrz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/rurmistrz.in ${CMAKE_BINARY_DIR}/packaging/rurmistrz @ONLY)
# Installed after the top-level rule that puts the game itself into bin, so the
# launcher is what bin/rurmistrz ends up being.
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/rurmistrz DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${RURMISTRZ_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${RURMISTRZ_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop icon is the program's own window icon, converted at build time.
# The assets' glob reconfigures the build when the icon appears.
set(RURMISTRZ_ICON_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../assets/MAINICON.ico)
set(RURMISTRZ_ICON_PNG ${CMAKE_BINARY_DIR}/packaging/rurmistrz.png)
if(EXISTS ${RURMISTRZ_ICON_SOURCE})
  add_executable(rurmistrz_icotopng ${CMAKE_CURRENT_LIST_DIR}/IcoToPng.cpp)
  add_custom_command(OUTPUT ${RURMISTRZ_ICON_PNG}
    COMMAND rurmistrz_icotopng ${RURMISTRZ_ICON_SOURCE} ${RURMISTRZ_ICON_PNG}
    DEPENDS rurmistrz_icotopng ${RURMISTRZ_ICON_SOURCE}
    COMMENT "Desktop icon from MAINICON.ico")
  add_custom_target(rurmistrz_icon ALL DEPENDS ${RURMISTRZ_ICON_PNG})
  install(FILES ${RURMISTRZ_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
else()
  message(WARNING "assets/MAINICON.ico is missing: no desktop icon is installed")
endif()

if(RURMISTRZ_TESTS)
  add_test(NAME packaging.install
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${CMAKE_BINARY_DIR}
      ${CMAKE_BINARY_DIR}/packaging/install-check ${RURMISTRZ_ICON_SOURCE})
  add_test(NAME packaging.launcher
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_launcher.sh ${CMAKE_BINARY_DIR}/packaging/rurmistrz
      ${CMAKE_BINARY_DIR}/packaging/launcher-check)
endif()

# --- Debian package: `cpack -G DEB` in the build directory ---------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rurmistrz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Rurmistrz")
set(CPACK_PACKAGE_CONTACT "Rurmistrz developers <rurmistrz@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pipe-laying puzzle game in Polish")
set(CPACK_PACKAGE_DESCRIPTION
  "Lay pipe pieces on a 13 by 11 board ahead of the water: after a countdown\n\
the water leaves the source and runs through the pipes one cell at a time.\n\
Water that reaches the outlet completes the level; a spill ends the game.\n\
The ten best nicknames are kept.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pictures, sounds and fonts are built into the program: it needs the
# libraries found by dpkg-shlibdeps, and SDL, which it loads at the first sound
# and dpkg-shlibdeps therefore cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libsdl2-2.0-0)
include(CPack)
