# What a Debian user installs: `scripts/package` builds it, `apt install ./sniper-hunt_*.deb`
# puts the binary under /usr/games and the assets under /usr/share/sniper-hunt.
set(SH_VERSION 0.1.0)
set(SH_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS sniper-hunt RUNTIME DESTINATION games)
# The Python recipes only regenerate scene files; the game reads the JSON they wrote.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/sniper-hunt/assets
        PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(FILES ${SH_PACKAGE_DIR}/sniper-hunt.desktop DESTINATION share/applications)
install(FILES ${SH_PACKAGE_DIR}/sniper-hunt.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${SH_PACKAGE_DIR}/copyright DESTINATION share/doc/sniper-hunt)

# Debian wants the manual page and the changelog compressed, reproducibly (-n: no time stamp).
find_program(GZIP gzip REQUIRED)
set(sh_gz ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${sh_gz})
foreach(pair "sniper-hunt.6|sniper-hunt.6.gz" "changelog|changelog.gz")
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${sh_gz}/${to}
                     COMMAND ${GZIP} -9n -c ${SH_PACKAGE_DIR}/${from} > ${sh_gz}/${to}
                     DEPENDS ${SH_PACKAGE_DIR}/${from})
  list(APPEND sh_gz_files ${sh_gz}/${to})
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${sh_gz_files})
install(FILES ${sh_gz}/sniper-hunt.6.gz DESTINATION share/man/man6)
install(FILES ${sh_gz}/changelog.gz DESTINATION share/doc/sniper-hunt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sniper-hunt)
set(CPACK_PACKAGE_VERSION ${SH_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Sniper Hunt developers <sniper-hunt@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hunt wild animals through the scope of a sniper rifle")
set(CPACK_PACKAGE_DESCRIPTION
    "A first-person hunting game: sixteen levels of wild animals, ballistic shots\n scored by hit zone, a shop, adverts that pay credits and a day-night cycle.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries are worked out by dpkg-shlibdeps; what the game opens by path or
# through the GL loader is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libgl1-mesa-dri, libsdl2-mixer-2.0-0")
# Rate and the other games open their pages with the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
