# Cross-builds the Windows program with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the
# POSIX thread model, which std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KWIMP_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KWIMP_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KWIMP_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KWIMP_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KWIMP_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
