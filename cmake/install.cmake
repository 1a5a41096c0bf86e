# Installation in the standard places, and a Debian package built from the same rules by CPack.
include(GNUInstallDirs)

# The icon is drawn from the emblem the program carries, so it is made at the build, not kept.
add_executable(icongen tools/icongen.cpp)
target_link_libraries(icongen PRIVATE slide_program)

set(SLIDE_ICON_SIZES 16 32 48 128)
set(SLIDE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(slide_icon_arguments)
set(slide_icons)
set(slide_icon_folders)
foreach(size IN LISTS SLIDE_ICON_SIZES)
  set(icon ${SLIDE_ICON_DIR}/${size}x${size}/slide.png)
  list(APPEND slide_icon_folders ${SLIDE_ICON_DIR}/${size}x${size})
  list(APPEND slide_icon_arguments ${size} ${icon})
  list(APPEND slide_icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(
  OUTPUT ${slide_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${slide_icon_folders}
  COMMAND icongen ${slide_icon_arguments}
  DEPENDS icongen
  COMMENT "Drawing the icons from the built-in emblem"
  VERBATIM)
add_custom_target(slide_icons ALL DEPENDS ${slide_icons})

# Debian wants manual pages compressed, reproducibly: gzip -n leaves out name and time.
find_program(SLIDE_GZIP gzip REQUIRED)
set(SLIDE_MAN_PAGE ${CMAKE_BINARY_DIR}/man/slide.6)
configure_file(data/slide.6.in ${SLIDE_MAN_PAGE} @ONLY)
add_custom_command(
  OUTPUT ${SLIDE_MAN_PAGE}.gz
  COMMAND ${SLIDE_GZIP} -9 -n -f -k ${SLIDE_MAN_PAGE}
  DEPENDS ${SLIDE_MAN_PAGE}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(slide_man_page ALL DEPENDS ${SLIDE_MAN_PAGE}.gz)

install(TARGETS slide RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/slide.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SLIDE_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "SLIDE developers <slide@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-tile puzzle on an emulated 1980s desktop")
# Kept to short lines: the package tools show the description as it is written here.
set(CPACK_PACKAGE_DESCRIPTION
    [[The fifteen puzzle, played with the mouse on a 640x400, 16-colour screen
like the personal computers of the late 1980s had, on a small emulated
machine of its own. Shuffle the board, then slide the tiles back into
order against the clock.]])
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# dpkg-shlibdeps (from dpkg-dev) names the libraries the executable really links, with versions.
find_program(SLIDE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SLIDE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps not found (package dpkg-dev): the .deb declares its run-time "
                 "dependencies by name only")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0")
endif()
include(CPack)
