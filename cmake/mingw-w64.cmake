# Building for 64-bit Windows with Debian's MinGW-w64 cross compilers, the ones on POSIX threads:
# std::thread and std::mutex need them. The tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SLIDE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SLIDE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SLIDE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SLIDE_MINGW_TRIPLE}-windres)

# SDL2 for Windows is no Debian package: scripts/install-deps --windows builds it from Debian's
# source into this folder of the build tree, and only there and in the MinGW sysroot are
# libraries and headers for Windows to be found.
get_filename_component(SLIDE_WINDOWS_SDL2 ${CMAKE_CURRENT_LIST_DIR}/../build/windows-sdl2/prefix
                       ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${SLIDE_MINGW_TRIPLE} ${SLIDE_WINDOWS_SDL2})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would hand out the build machine's libraries; in this build it knows SDL2's alone.
set(ENV{PKG_CONFIG_LIBDIR} ${SLIDE_WINDOWS_SDL2}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The tests run under wine, in a prefix of the build tree's own.
get_filename_component(SLIDE_WINE ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SLIDE_WINE})
