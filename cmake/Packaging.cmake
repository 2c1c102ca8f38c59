# The Debian package: `cpack -G DEB` in a build folder packs what
# `cmake --install` installs, below /usr.

include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Norvane Software")
set(CPACK_PACKAGE_CONTACT "Norvane Software <tarvo@norvane-software.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small window of launch buttons on the desktop")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.norvane-software.example/tarvo/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from what the binaries link (the sound module's SDL with them);
# the rest is loaded by name at run time: the SVG icons' plugin, and the
# desktop's tools that documents, folders, addresses and the screen saver
# go through.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, x11-xserver-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description, after the summary above (CPack indents it as
# dpkg wants).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvo keeps a small window of launch buttons on the desktop: pages
(categories) of buttons, each opening a program, document, folder or web
address, with schedules and alarms, sounds, a favorites menu, an undo log,
auto-hide and docking, a tray icon and named configurations in a text file.

The package holds the program, its start script, its sound module, the
tarvo-config tool, a desktop entry and the default sounds.")

# The copyright file and the changelog every Debian package carries.
set(TARVO_PACKAGE_DOC ${CMAKE_INSTALL_DATADIR}/doc/tarvo)
install(FILES ${PROJECT_SOURCE_DIR}/res/package/copyright DESTINATION ${TARVO_PACKAGE_DOC})
configure_file(${PROJECT_SOURCE_DIR}/res/package/changelog.in
               ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
find_program(TARVO_GZIP gzip REQUIRED)
# -n: no name or time stamp inside, so the same source packs the same file.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
    COMMAND ${TARVO_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/package/changelog
            > ${CMAKE_BINARY_DIR}/package/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/package/changelog VERBATIM)
add_custom_target(tarvo_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${TARVO_PACKAGE_DOC})

# The manual pages, compressed as the changelog is; tarvo-start's is tarvo's.
set(TARVO_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)
foreach(page tarvo tarvo-config)
    configure_file(${PROJECT_SOURCE_DIR}/res/package/${page}.1
                   ${CMAKE_BINARY_DIR}/package/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/${page}.1.gz
        COMMAND ${TARVO_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/package/${page}.1
                > ${CMAKE_BINARY_DIR}/package/${page}.1.gz
        DEPENDS ${CMAKE_BINARY_DIR}/package/${page}.1 VERBATIM)
    list(APPEND TARVO_MAN_PAGES ${CMAKE_BINARY_DIR}/package/${page}.1.gz)
endforeach()
add_custom_target(tarvo_package_manual ALL DEPENDS ${TARVO_MAN_PAGES})
install(FILES ${TARVO_MAN_PAGES} DESTINATION ${TARVO_MAN_DIR})
file(CREATE_LINK tarvo.1.gz ${CMAKE_BINARY_DIR}/package/tarvo-start.1.gz SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/package/tarvo-start.1.gz DESTINATION ${TARVO_MAN_DIR})

include(CPack)
