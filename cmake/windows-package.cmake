# What a Windows player downloads: a zip of slide.exe, which needs only Windows' own DLLs, the
# licences and a page on how to play, in one folder, so that "Extract here" makes one thing. No
# installer: unpack and double-click. The texts end their lines as Windows does, and are .txt files
# that Explorer knows how to open.
set(SLIDE_PACKAGE_FOLDER slide-${PROJECT_VERSION}-windows-x64)
set(SLIDE_README_TITLE "SLIDE ${PROJECT_VERSION} for Windows")
string(LENGTH "${SLIDE_README_TITLE}" slide_title_length)
string(REPEAT "=" ${slide_title_length} SLIDE_README_UNDERLINE)

# slide.exe carries GNU Unifont's glyphs and is passed on under the GPL, whose text goes with it;
# its holders are the ones the package's copyright file names for the glyphs, one a line.
file(READ ${CMAKE_SOURCE_DIR}/data/copyright SLIDE_COPYRIGHT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/copyright)
if(NOT SLIDE_COPYRIGHT MATCHES "Files: generated/font_tables.cpp\nCopyright: ([^\n]*(\n [^\n]*)*)")
  message(FATAL_ERROR "data/copyright names no holders of the glyphs")
endif()
# configure_file ends the template's lines as Windows does, not the lines of what it puts in.
string(REGEX REPLACE "\n +" "\r\n  " SLIDE_GLYPH_HOLDERS "  ${CMAKE_MATCH_1}")
set(SLIDE_WINDOWS_README ${CMAKE_BINARY_DIR}/windows/README.txt)
configure_file(${CMAKE_SOURCE_DIR}/data/README.txt.in ${SLIDE_WINDOWS_README} @ONLY NEWLINE_STYLE CRLF)
set(SLIDE_WINDOWS_GPL ${CMAKE_BINARY_DIR}/windows/GPL-2.txt)
configure_file(/usr/share/common-licenses/GPL-2 ${SLIDE_WINDOWS_GPL} @ONLY NEWLINE_STYLE CRLF)
set(SLIDE_WINDOWS_LICENSE ${CMAKE_BINARY_DIR}/windows/LICENSE.txt)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${SLIDE_WINDOWS_LICENSE} @ONLY NEWLINE_STYLE CRLF)
install(TARGETS slide RUNTIME DESTINATION .)
install(FILES ${SLIDE_WINDOWS_LICENSE} ${SLIDE_WINDOWS_README} ${SLIDE_WINDOWS_GPL} DESTINATION .)

# cmake --build BUILD --target windows_zip writes BUILD/slide-VERSION-windows-x64.zip; the zip's
# test packs one of its own the same way.
find_program(SLIDE_ZIP zip REQUIRED)
set(SLIDE_WINDOWS_ZIP_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/windows-zip.cmake)
set(SLIDE_WINDOWS_ZIP_DEFINITIONS -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DFOLDER=${SLIDE_PACKAGE_FOLDER} -DZIP=${SLIDE_ZIP})
add_custom_target(windows_zip
                  COMMAND ${CMAKE_COMMAND} ${SLIDE_WINDOWS_ZIP_DEFINITIONS}
                          -DOUT_DIR=${CMAKE_BINARY_DIR} -P ${SLIDE_WINDOWS_ZIP_SCRIPT}
                  VERBATIM)
add_dependencies(windows_zip slide)
