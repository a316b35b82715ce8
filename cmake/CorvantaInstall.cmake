# cmake --install: the program in a folder of its own with its resources, help book and the
# stand-ins beside it (where it looks for them, as in the build folder), a command in bin that
# links to it, and what a Linux desktop reads: the .desktop entry, the icons in the hicolor
# theme and the MIME types of the documents the program opens.
include(GNUInstallDirs)
set(CORVANTA_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/corvanta)

install(TARGETS corvanta RUNTIME DESTINATION ${CORVANTA_INSTALL_APPDIR})
install(TARGETS ${CORVANTA_STANDINS} RUNTIME DESTINATION ${CORVANTA_INSTALL_APPDIR}/binaries)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CORVANTA_INSTALL_APPDIR}/resources
        PATTERN desktop EXCLUDE)
install(DIRECTORY ${CORVANTA_BIN_DIR}/resources/Corvanta_Help DESTINATION ${CORVANTA_INSTALL_APPDIR}/resources)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/org.corvanta.Corvanta.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The rest needs the prefix of the install itself (cmake --install --prefix may differ from
# the configured one): the link, the entry's command path, the icons and the desktop caches.
file(RELATIVE_PATH CORVANTA_LINK_TARGET ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${CORVANTA_INSTALL_APPDIR}/corvanta)
install(CODE "
    set(CORVANTA_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(CORVANTA_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(CORVANTA_LINK_TARGET \"${CORVANTA_LINK_TARGET}\")
    set(CORVANTA_DESKTOP_IN \"${CMAKE_SOURCE_DIR}/resources/desktop/org.corvanta.Corvanta.desktop.in\")
    set(CORVANTA_MAKE_ICONS \"${CMAKE_SOURCE_DIR}/tools/make_icons.py\")
    set(CORVANTA_PYTHON \"${Python3_EXECUTABLE}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktop.cmake)
