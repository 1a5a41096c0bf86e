# Installation in the standard places, and a Debian package built from the same rules by CPack.
include(GNUInstallDirs)

# Debian's policy keeps games apart from other programs, in /usr/games; /usr/local/games is on its
# users' PATH too. Under a prefix of one's own, such as ~/.local, bin may suit better.
set(SLIDE_INSTALL_GAMESDIR games
    CACHE STRING "Folder for the slide executable, under the installation prefix")

# The AppStream screenshot is the README's start picture, at the same path below the home page
# (cmake/identity.cmake) as in the repository.

# A release is written down once, in data/changelog; the package's maintainer and the AppStream
# release come from its latest entry, and it must be the entry for this version.
set(SLIDE_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog)
configure_file(data/changelog ${SLIDE_CHANGELOG} COPYONLY)
file(STRINGS data/changelog slide_changelog_head LIMIT_COUNT 1)
file(STRINGS data/changelog slide_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT slide_changelog_head MATCHES "^slide \\(([^)]+)\\) ")
  message(FATAL_ERROR "data/changelog does not begin with an entry \"slide (VERSION) ...\"")
endif()
set(SLIDE_RELEASE_VERSION ${CMAKE_MATCH_1})
if(NOT SLIDE_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "data/changelog's latest entry is for ${SLIDE_RELEASE_VERSION}, but the "
                      "project is ${PROJECT_VERSION}: write an entry for this version")
endif()
if(NOT slide_changelog_trailer MATCHES
   "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "data/changelog's latest entry has no \" -- NAME <ADDRESS>  DATE\" line")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL SLIDE_MAINTAINER)
  message(FATAL_ERROR "data/changelog's latest entry is signed by ${CMAKE_MATCH_1}, not by the "
                      "maintainer cmake/identity.cmake names, ${SLIDE_MAINTAINER}")
endif()
set(slide_year ${CMAKE_MATCH_4})
math(EXPR slide_day ${CMAKE_MATCH_2})
set(slide_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND slide_months ${CMAKE_MATCH_3} slide_month)
if(slide_month LESS 0)
  message(FATAL_ERROR "data/changelog's latest entry has no month called ${CMAKE_MATCH_3}")
endif()
math(EXPR slide_month "${slide_month} + 1")
foreach(part IN ITEMS slide_month slide_day)
  if(${part} LESS 10)
    set(${part} 0${${part}})
  endif()
endforeach()
set(SLIDE_RELEASE_DATE ${slide_year}-${slide_month}-${slide_day})

# The icon is drawn from the emblem the program carries (tools/icongen), so it is made at the
# build, not kept.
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
  COMMAND ${SLIDE_ICONGEN} ${slide_icon_arguments}
  DEPENDS ${SLIDE_ICONGEN_DEPENDS}
  COMMENT "Drawing the icons from the built-in emblem"
  VERBATIM)
add_custom_target(slide_icons ALL DEPENDS ${slide_icons})

# Debian wants manual pages and changelogs compressed, reproducibly: gzip -n leaves out name and
# time.
find_program(SLIDE_GZIP gzip REQUIRED)
function(slide_compress target file)
  add_custom_command(
    OUTPUT ${file}.gz
    COMMAND ${SLIDE_GZIP} -9 -n -f -k ${file}
    DEPENDS ${file}
    COMMENT "Compressing ${file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()

set(SLIDE_MAN_PAGE ${CMAKE_BINARY_DIR}/man/slide.6)
configure_file(data/slide.6.in ${SLIDE_MAN_PAGE} @ONLY)
slide_compress(slide_man_page ${SLIDE_MAN_PAGE})
slide_compress(slide_changelog ${SLIDE_CHANGELOG})

set(SLIDE_METAINFO ${CMAKE_BINARY_DIR}/metainfo/${SLIDE_APPSTREAM_ID}.metainfo.xml)
configure_file(data/slide.metainfo.xml.in ${SLIDE_METAINFO} @ONLY)

install(TARGETS slide RUNTIME DESTINATION ${SLIDE_INSTALL_GAMESDIR})
install(FILES ${SLIDE_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${SLIDE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/copyright ${SLIDE_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/slide.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME slide)

# The menu entry names the program by its full path, since the games folder is on no PATH but
# Debian's. That path is known only at install time, when --prefix may still change the prefix.
# A path that the entry could only carry with escapes is refused rather than written wrongly.
set(slide_install_desktop_entry
    [[
set(exec "@SLIDE_INSTALL_GAMESDIR@/slide")
cmake_path(ABSOLUTE_PATH exec BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
foreach(unwritable IN ITEMS "\"" "`" "$" "\\" "\n")
  string(FIND "${exec}" "${unwritable}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "The menu entry cannot name ${exec}: "
                        "choose a prefix without \", `, $, \\ or a line break")
  endif()
endforeach()
string(REPLACE "%" "%%" SLIDE_EXEC "${exec}")
if(SLIDE_EXEC MATCHES "[ \t'<>~|&;*?#()]")
  set(SLIDE_EXEC "\"${SLIDE_EXEC}\"")
endif()
string(SHA1 staging "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(staging "@CMAKE_BINARY_DIR@/desktop-entry/${staging}")
configure_file("@CMAKE_SOURCE_DIR@/data/slide.desktop.in" "${staging}/slide.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications" TYPE FILE
     FILES "${staging}/slide.desktop")
file(REMOVE_RECURSE "${staging}")
]])
string(CONFIGURE "${slide_install_desktop_entry}" slide_install_desktop_entry @ONLY)
install(CODE "${slide_install_desktop_entry}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SLIDE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-tile puzzle on an emulated 1980s desktop")
# Kept to short lines: the package tools show the description as it is written here.
set(CPACK_PACKAGE_DESCRIPTION
    [[The fifteen puzzle, played with the mouse on a 640x400, 16-colour screen
like the personal computers of the late 1980s had, on a small emulated
machine of its own. Shuffle the board, then slide the tiles back into
order against the clock.]])
# On Wayland SDL draws the window's title bar and buttons through libdecor, whose drawing comes in a
# plugin of its own: without one the window has no title bar to move it or close it by.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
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
