# How Zellora installs (`cmake --install`) and packs (`cpack -G DEB`): the game in the places
# Debian gives a game, the leaderboard service as a system service, two packages.
#   zellora              /usr/games/zellora, its data in /usr/share/games/zellora, desktop entry,
#                        hicolor icons, AppStream metainfo, zellora.6
#   zellora-leaderboard  /usr/bin/zellora-leaderboard, /etc/zellora/zellora.config.json (example
#                        settings), its systemd unit server/zellora-leaderboard.service (not
#                        enabled), zellora-leaderboard.8
# The programs find their files from where they are installed, so any prefix works.
include(GNUInstallDirs)

set(ZELLORA_GAME_BINDIR games)
set(ZELLORA_GAME_DATADIR ${CMAKE_INSTALL_DATADIR}/games/zellora)
file(RELATIVE_PATH zel_data_from_program /x/${ZELLORA_GAME_BINDIR} /x/${ZELLORA_GAME_DATADIR})
target_compile_definitions(zellora_app PRIVATE ZELLORA_INSTALLED_DATA="${zel_data_from_program}"
  ZELLORA_BUILD_DIR="${CMAKE_BINARY_DIR}")

set(ZELLORA_HOMEPAGE "https://play.google.com/store/apps/details?id=com.zellora.blocks" CACHE STRING
  "The game's home page, named by the packages and the AppStream metainfo")
set(ZELLORA_SCREENSHOTS_URL "https://zellora.example/screenshots" CACHE STRING
  "Where docs/screenshots are published: the AppStream metainfo's screenshot addresses")
set(ZELLORA_MAINTAINER "The Zellora developers <dev@zellora.invalid>" CACHE STRING
  "The packages' maintainer")

set(zel_pkg ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${zel_pkg})
configure_file(${CMAKE_SOURCE_DIR}/packaging/com.zellora.blocks.metainfo.xml ${zel_pkg}/com.zellora.blocks.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zellora.6 ${zel_pkg}/zellora.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zellora-leaderboard.8 ${zel_pkg}/zellora-leaderboard.8 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${zel_pkg}/changelog @ONLY)

# The installed game's settings: the repository's store link and house ads, without its local
# leaderboard (the development service and certificates are not installed).
file(READ ${CMAKE_SOURCE_DIR}/zellora.config.json zel_settings)
string(JSON zel_settings ERROR_VARIABLE zel_no_board REMOVE "${zel_settings}" leaderboard)
file(WRITE ${zel_pkg}/zellora.config.json "${zel_settings}\n")

# Icons drawn by tools/web_icons.py, man pages and changelogs compressed as Debian keeps them.
find_program(ZEL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZEL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${zel_pkg}/icons.stamp
  COMMAND ${ZEL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web_icons.py --hicolor ${zel_pkg}/hicolor
  COMMAND ${CMAKE_COMMAND} -E touch ${zel_pkg}/icons.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web_icons.py
  COMMENT "Drawing the desktop icons")
set(zel_compressed)
foreach(f zellora.6 zellora-leaderboard.8 changelog)
  add_custom_command(OUTPUT ${zel_pkg}/${f}.gz
    COMMAND ${ZEL_GZIP} -9n -c ${zel_pkg}/${f} > ${zel_pkg}/${f}.gz
    DEPENDS ${zel_pkg}/${f})
  list(APPEND zel_compressed ${zel_pkg}/${f}.gz)
endforeach()
add_custom_target(zellora_package_files ALL DEPENDS ${zel_pkg}/icons.stamp ${zel_compressed})

# The fonts are Debian's fonts-dejavu-core, linked rather than copied (the game's assets hold
# the same files for the source tree and the page).
# The link is relative (from /usr/share/games/zellora/fonts to /usr/share/fonts/...), as Debian
# wants links inside /usr.
file(RELATIVE_PATH zel_fonts_from_data /x/${ZELLORA_GAME_DATADIR}/fonts /x/${CMAKE_INSTALL_DATADIR}/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  file(CREATE_LINK ${zel_fonts_from_data}/${font} ${zel_pkg}/${font} SYMBOLIC)
endforeach()

# The game.
install(TARGETS zellora RUNTIME DESTINATION ${ZELLORA_GAME_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/shapes ${CMAKE_SOURCE_DIR}/assets/sounds
  DESTINATION ${ZELLORA_GAME_DATADIR} COMPONENT game PATTERN README.md EXCLUDE)
install(FILES ${zel_pkg}/DejaVuSans.ttf ${zel_pkg}/DejaVuSans-Bold.ttf
  DESTINATION ${ZELLORA_GAME_DATADIR}/fonts COMPONENT game)
install(FILES ${zel_pkg}/zellora.config.json DESTINATION ${ZELLORA_GAME_DATADIR} COMPONENT game)
# The translations, compiled from po/ at build time, where gettext's catalogues go.
foreach(mo ${ZEL_MO_FILES})
  get_filename_component(zel_mo_dir ${mo} DIRECTORY)
  get_filename_component(zel_mo_dir ${zel_mo_dir} DIRECTORY)
  get_filename_component(zel_lang ${zel_mo_dir} NAME)
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${zel_lang}/LC_MESSAGES COMPONENT game)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.zellora.blocks.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${zel_pkg}/com.zellora.blocks.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${zel_pkg}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${zel_pkg}/zellora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${zel_pkg}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zellora COMPONENT game)

# The service, where its systemd unit runs it. Its settings hold the signing constants:
# readable by root only (systemd hands them to the service's dynamic user as a credential).
install(TARGETS zellora-leaderboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT leaderboard)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/leaderboard/zellora.config.json DESTINATION /etc/zellora
  PERMISSIONS OWNER_READ OWNER_WRITE COMPONENT leaderboard)
install(FILES ${CMAKE_SOURCE_DIR}/server/zellora-leaderboard.service DESTINATION /lib/systemd/system
  COMPONENT leaderboard)
install(FILES ${zel_pkg}/zellora-leaderboard.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT leaderboard)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${zel_pkg}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zellora-leaderboard COMPONENT leaderboard)

# Packs: one Debian package per component, dependencies from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zellora)
set(CPACK_PACKAGE_VENDOR "The Zellora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game leaderboard)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELLORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELLORA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME zellora)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# SDL2_mixer, SDL2_image, libcurl and utf8proc (players' names are normalised with it) are
# opened at first use, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libcurl4, libutf8proc2")
# Japanese, Korean and Chinese (and players' names in them) are drawn in Noto Sans CJK;
# without it they show as boxes. The spoken cues talk to speech-dispatcher through
# libspeechd, opened when they first speak; without them the cues stay silent.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "fonts-noto-cjk, libspeechd2, speech-dispatcher")
set(CPACK_COMPONENT_GAME_DESCRIPTION "block-placing puzzle game
Zellora shows an 8 by 8 board and a tray of three pieces to drag onto it.
Full rows and columns clear in bursts, and clears in a row build a combo
streak that multiplies the points. A short tutorial opens the first game;
the best score is kept on the computer. Mouse, touch, keyboard and game
controllers play, with colour patterns, high contrast and reduced motion
settings.")

set(CPACK_DEBIAN_LEADERBOARD_PACKAGE_NAME zellora-leaderboard)
set(CPACK_DEBIAN_LEADERBOARD_PACKAGE_SECTION net)
set(CPACK_DEBIAN_LEADERBOARD_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/leaderboard/conffiles)
set(CPACK_COMPONENT_LEADERBOARD_DESCRIPTION "online leaderboard service for the Zellora game
zellora-leaderboard answers the game's signed requests for the day's, week's,
month's and all-time tables and saves new scores, in SQLite or a shared
PostgreSQL database. It comes with a hardened systemd unit, not enabled until
its signing constants, certificate and key are put into /etc/zellora/.")
include(CPack)
