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

# Unicode Win32 calls throughout, and Windows 7 as the oldest system.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# The program carries its C and C++ runtime, so it needs no mingw DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
