# Windows with the mingw-w64 compilers for TOOLCHAIN_PREFIX (set by the file that includes
# this one). The test builds use the "-posix" compilers: GoogleTest needs std::mutex, which
# the "-win32" ones lack. The shipped programs' release builds use the "-win32" compilers
# (BRIMVEL_MINGW_THREADS=win32): the posix thread library would pull in functions that
# Windows XP does not have. Their compression threads are Win32 threads of their own
# (platform/OrderedWork.cpp), which need no thread library.
set(CMAKE_SYSTEM_NAME Windows)
set(BRIMVEL_MINGW_THREADS posix CACHE STRING "mingw-w64 compiler variant: posix or win32")
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-${BRIMVEL_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-${BRIMVEL_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
