# Installation (cmake --install) and the two Debian packages (cpack, see
# scripts/package.sh): velmora-client and velmora-server.
#
# The prefix is /usr unless told otherwise, as the packages install: then
# the server's options file is /etc/default/velmora-server and its unit
# /usr/lib/systemd/system/velmora-server.service. Every internal library is
# static, so the two programs need nothing of this tree besides themselves.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/usr" CACHE PATH "Installation prefix" FORCE)
endif()
include(GNUInstallDirs)
set(VLM_SYSCONFDIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}")
set(_pkg "${PROJECT_SOURCE_DIR}/packaging")

# Man pages, gzip-compressed as Debian wants them.
set(_man "${CMAKE_BINARY_DIR}/man")
foreach(page velmora.1 vlm-server.1)
  add_custom_command(OUTPUT "${_man}/${page}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_man}"
    COMMAND gzip -9nc "${_pkg}/man/${page}" > "${_man}/${page}.gz"
    DEPENDS "${_pkg}/man/${page}" VERBATIM)
  list(APPEND _man_pages "${_man}/${page}.gz")
endforeach()
add_custom_target(vlm_man_pages ALL DEPENDS ${_man_pages})

# ---- The client ----
install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
install(FILES "${_pkg}/velmora.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT client)
install(FILES "${_pkg}/velmora.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT client)
install(FILES "${_pkg}/velmora.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
        COMPONENT client)
install(FILES "${_pkg}/velmora-48.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME velmora.png COMPONENT client)
install(FILES "${_man}/velmora.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT client)
install(FILES "${PROJECT_SOURCE_DIR}/docs/kullanim.md"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora-client COMPONENT client)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/img"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora-client COMPONENT client
        FILES_MATCHING PATTERN "*.png")

# ---- The server ----
install(TARGETS vlm-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
configure_file("${_pkg}/velmora-server.service.in" "${CMAKE_BINARY_DIR}/velmora-server.service" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/velmora-server.service"
        DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system COMPONENT server)
install(FILES "${_pkg}/velmora-server.default" DESTINATION "${VLM_SYSCONFDIR}/default"
        RENAME velmora-server COMPONENT server)
install(FILES "${_man}/vlm-server.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT server)
install(FILES "${PROJECT_SOURCE_DIR}/docs/operations.md" "${PROJECT_SOURCE_DIR}/docs/server.md"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora-server COMPONENT server)

# ---- Packages ----
# The maintainer scripts, and the options file as a conffile: an upgrade
# keeps the operator's changes; the database under /var/lib/velmora is no
# file of the package, so an upgrade never touches it.
set(_ctl "${CMAKE_BINARY_DIR}/debian-server")
file(MAKE_DIRECTORY "${_ctl}")
file(WRITE "${_ctl}/conffiles" "${VLM_SYSCONFDIR}/default/velmora-server\n")
foreach(script postinst prerm postrm)
  file(COPY "${_pkg}/debian/server-${script}" DESTINATION "${_ctl}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
  file(RENAME "${_ctl}/server-${script}" "${_ctl}/${script}")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora Otomotiv")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Velmora Otomotiv <destek@velmora.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link, found by dpkg-shlibdeps; the
# plugins and helpers Qt loads at run time are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME velmora-client)
set(CPACK_COMPONENT_CLIENT_DESCRIPTION
  "Velmora Otomotiv B2B ordering program\nThe desktop ordering program of Velmora Otomotiv's dealers and sales\nrepresentatives: catalogue search, cart and orders, balances, statement.")
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "libqt6webenginecore6-bin")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "qt6-translations-l10n, sound-theme-freedesktop, fonts-dejavu-core")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION x11)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velmora-server)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
  "Velmora Otomotiv B2B application server\nThe application server of the Velmora B2B ordering program and the\ndistributor's web side, on an SQLite database (or PostgreSQL, with\nlibqt6sql6-psql), as a systemd service.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libqt6sql6-sqlite, adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "sqlite3")
# Qt's PostgreSQL driver, loaded only for a postgresql:// database.
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${_ctl}/conffiles;${_ctl}/postinst;${_ctl}/prerm;${_ctl}/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
