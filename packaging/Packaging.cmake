# Installation in the standard places and the Debian package.
#
#   games/rurmistrz                    launcher: starts the game in its data directory
#   libexec/rurmistrz/rurmistrz        the game itself
#   share/applications, share/metainfo, share/icons/hicolor/*/apps
#   share/man/man6/rurmistrz.6.gz, share/doc/rurmistrz/{copyright,changelog.gz}
#
# The game keeps its files in the directory it starts in, so the program that
# menus and the PATH see is the launcher, which changes to the player's data
# directory first.
include(GNUInstallDirs)

set(RURMISTRZ_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/rurmistrz)
# Debian keeps games in /usr/games (and /usr/local/games); for an install into
# your own account, ~/.local, configure with -DRURMISTRZ_COMMAND_DIR=bin.
set(RURMISTRZ_COMMAND_DIR games CACHE STRING "Where the rurmistrz command goes, under the prefix")
set(RURMISTRZ_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rurmistrz)

# The release's date is the one in the changelog.
file(READ ${CMAKE_CURRENT_LIST_DIR}/changelog.in changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog.in)
if(NOT changelog MATCHES " -- [^\n]*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog.in: no release date in its first entry")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} release_month)
math(EXPR release_month "${release_month} + 1" OUTPUT_FORMAT DECIMAL)
if(release_month LESS 10)
  set(release_month 0${release_month})
endif()
set(RURMISTRZ_RELEASE_DATE ${release_year}-${release_month}-${release_day})

install(TARGETS rurmistrz RUNTIME DESTINATION ${RURMISTRZ_LIBEXEC_DIR})
# As a packager's strip would leave it: no compiler version notes either.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${RURMISTRZ_LIBEXEC_DIR}/rurmistrz\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The launcher finds the game relative to itself, so an install under any
# prefix (or DESTDIR) works.
file(RELATIVE_PATH LAUNCHER_TO_BINARY /${RURMISTRZ_COMMAND_DIR} /${RURMISTRZ_LIBEXEC_DIR}/rurmistrz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/rurmistrz.in ${CMAKE_BINARY_DIR}/packaging/rurmistrz @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/rurmistrz DESTINATION ${RURMISTRZ_COMMAND_DIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${RURMISTRZ_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${RURMISTRZ_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${RURMISTRZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${RURMISTRZ_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file in Debian's machine-readable format, with the licence
# texts taken from where they live in the repository.
function(rurmistrz_licence_paragraph file first_line out)
  file(READ ${file} text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  string(FIND "${text}" "${first_line}" at)
  string(SUBSTRING "${text}" ${at} -1 text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
rurmistrz_licence_paragraph(${PROJECT_SOURCE_DIR}/LICENSE "Permission is hereby" EXPAT_TEXT)
rurmistrz_licence_paragraph(${PROJECT_SOURCE_DIR}/platform/fonts/LICENSE "SIL OPEN FONT" OFL_TEXT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${RURMISTRZ_DOC_DIR})

# The manual page and the changelog, compressed as Debian wants them (gzip -9n:
# no name, no time stamp, so the package builds the same every time).
function(rurmistrz_gzipped source configured destination)
  configure_file(${source} ${CMAKE_BINARY_DIR}/packaging/${configured} @ONLY)
  set(gz ${CMAKE_BINARY_DIR}/packaging/${configured}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/${configured} > ${gz}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/${configured}
    COMMENT "Compressing ${configured}")
  add_custom_target(rurmistrz_${configured}_gz ALL DEPENDS ${gz})
  install(FILES ${gz} DESTINATION ${destination})
endfunction()
rurmistrz_gzipped(${CMAKE_CURRENT_LIST_DIR}/rurmistrz.6.in rurmistrz.6 ${CMAKE_INSTALL_MANDIR}/man6)
rurmistrz_gzipped(${CMAKE_CURRENT_LIST_DIR}/changelog.in changelog ${RURMISTRZ_DOC_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME rurmistrz)

# The desktop icon is the program's own window icon, converted at build time.
# The assets' glob reconfigures the build when the icon appears.
set(RURMISTRZ_ICON_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../assets/MAINICON.ico)
set(RURMISTRZ_ICON_PNG ${CMAKE_BINARY_DIR}/packaging/${RURMISTRZ_APP_ID}.png)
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
# The other sizes, drawn by the art generator as assets/Ikona<size>.png.
file(GLOB launcher_icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../assets/Ikona*.png)
foreach(icon ${launcher_icons})
  string(REGEX REPLACE ".*Ikona([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${RURMISTRZ_APP_ID}.png)
endforeach()

if(RURMISTRZ_TESTS)
  add_test(NAME packaging.install
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${CMAKE_BINARY_DIR}
      ${CMAKE_BINARY_DIR}/packaging/install-check ${RURMISTRZ_ICON_SOURCE})
  add_test(NAME packaging.deb
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_deb.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/packaging/deb-check)
  set_tests_properties(packaging.deb PROPERTIES TIMEOUT 600)
  add_test(NAME packaging.launcher
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_launcher.sh ${CMAKE_BINARY_DIR}/packaging/rurmistrz
      ${CMAKE_BINARY_DIR}/packaging/launcher-check)
endif()

# --- Debian package: `cpack -G DEB` in the build directory ---------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rurmistrz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zespół Rurmistrza")
set(CPACK_PACKAGE_CONTACT "Zespół Rurmistrza <rurmistrz@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pipe-laying puzzle game against the running water")
set(CPACK_PACKAGE_DESCRIPTION
  "Rurmistrz (Polish for master plumber) is a puzzle game for one player\n\
with a Polish interface. Every level puts a water source and an outlet on a\n\
board of 13 by 11 cells. Lay pipe pieces from a queue of three to join them:\n\
after a countdown of about seventy seconds the water leaves the source and\n\
runs through your pipes one cell at a time, while you go on laying pieces\n\
ahead of it.\n\
.\n\
Water that reaches the outlet completes the level and the next one begins;\n\
a spill ends the game. Every cell the water passes scores 20 points, and the\n\
game keeps the ten best nicknames and scores. Played with the mouse or the\n\
keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pictures, sounds and fonts are built into the program: it needs the
# libraries found by dpkg-shlibdeps, SDL, which it loads at the first sound,
# and Qt's Wayland platform plugin, which Qt loads in a Wayland session;
# dpkg-shlibdeps sees neither.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, qt6-wayland")
# Directories 0755 and files 0644 or 0755 whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
