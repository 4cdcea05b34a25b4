# Debian's mingw-w64 for SYLVARO_WINDOWS_ARCH (i686 or x86_64), in its posix-threads variant so
# that std::thread and std::mutex exist. Libraries come only from SYLVARO_WINDOWS_PREFIX, where
# scripts/windows/build-libraries.sh puts them, and from the compiler's own sysroot.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SYLVARO_WINDOWS_ARCH})
# Try-compiles run in projects of their own, which need the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SYLVARO_WINDOWS_ARCH SYLVARO_WINDOWS_PREFIX)

set(triplet ${SYLVARO_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH ${SYLVARO_WINDOWS_PREFIX} /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${SYLVARO_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
