# What a Windows player downloads: a zip of slide.exe, which needs only Windows' own DLLs, the
# licence and a page on how to play. No installer: unpack and double-click.
set(SLIDE_HOMEPAGE https://slide.example.org/)
set(SLIDE_WINDOWS_README ${CMAKE_BINARY_DIR}/windows/README.txt)
configure_file(${CMAKE_SOURCE_DIR}/data/README.txt.in ${SLIDE_WINDOWS_README} @ONLY NEWLINE_STYLE CRLF)
install(TARGETS slide RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${SLIDE_WINDOWS_README} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME slide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME slide-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
