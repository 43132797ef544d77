# What the Windows build takes from source, since Debian ships these libraries for Linux only:
# SQLite's amalgamation (made by scripts/windows-deps from Debian's sqlite3 source package) and
# GoogleTest from the source Debian's googletest package installs. Included before our warning
# flags, which are for our own code.
# Unicode Win32 calls throughout, and Windows 7 as the oldest system.
# mingw's C library offers the POSIX thread-safe time functions (localtime_r) when asked.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
  _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
# Without Qt the programs carry their C and C++ runtime and run without any DLL beside them.
# With Qt they use the runtime DLLs that Qt's own DLLs use, so one C++ library serves both.
if(NOT KWIMP_GUI)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

set(KWIMP_SQLITE_AMALGAMATION "" CACHE PATH "Folder holding sqlite3.c and sqlite3.h")
set(KWIMP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")

if(NOT EXISTS ${KWIMP_SQLITE_AMALGAMATION}/sqlite3.c)
  message(FATAL_ERROR "KWIMP_SQLITE_AMALGAMATION must name the folder of sqlite3.c (scripts/windows-deps makes it)")
endif()
add_library(kwimp_sqlite3 STATIC ${KWIMP_SQLITE_AMALGAMATION}/sqlite3.c)
target_include_directories(kwimp_sqlite3 SYSTEM PUBLIC ${KWIMP_SQLITE_AMALGAMATION})
# The same features the Linux build gets from Debian's libsqlite3.
target_compile_definitions(kwimp_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_DEFAULT_FOREIGN_KEYS=0
  SQLITE_ENABLE_FTS5 SQLITE_ENABLE_JSON1 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS kwimp_sqlite3)

if(NOT EXISTS ${KWIMP_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest source in ${KWIMP_GTEST_SOURCE} (Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its own CMake files define the GTest:: names the tests link.
add_subdirectory(${KWIMP_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Tests run under Wine, in one session per build folder that the first test starts and the last
# one stops (scripts/wine-session).
set(KWIMP_WINE_SESSION ${CMAKE_BINARY_DIR}/wine)
# Wine as the window manager of its own desktop, the size of the session's display, so windows
# maximize and come to the front as on Windows (the session's start makes the prefix so).
set(KWIMP_WINE_ENVIRONMENT KWIMP_WINE_DESKTOP=1280x1024)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-session run ${KWIMP_WINE_SESSION})
