# Installing and packaging: only the two programs, the content, the desktop entry and the icon.
#   cmake --install build/default --prefix P   lays them out under P
#   cpack --config build/default/CPackConfig.cmake   builds the .deb (scripts/package does both)
# The programs find the content at <exe dir>/../share/hotel/content (src/platform/resources/ContentLookup.h),
# so the layout below must keep bin/ and share/hotel/ side by side.
include(GNUInstallDirs)

install(TARGETS hotel hotel-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hotel/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/hotel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/content/app/hotel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/hotel-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME hotel.png)

set(HOTEL_MAINTAINER "Hotel Studio <hotel@example.org>" CACHE STRING "The maintainer named in the packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hotel)
set(CPACK_PACKAGE_VENDOR "Hotel Studio")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${HOTEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle arcade hotel game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Walk a hotel seen from above, serve guests at the reception, collect the cash that rooms and toilets "
       "earn, and spend it on pay-in zones to buy and upgrade rooms, staff and decorations; level the hotel "
       "up, then take the elevator to the next one. Includes hotel-sim, the same game headless.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HOTEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime packages come from the libraries the programs link, as dpkg-shlibdeps reads them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the window's OpenGL through GLX at run time (libGL.so.1), which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
