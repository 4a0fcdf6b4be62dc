# Cross-compiles the unit tests in the shipped program's bitness with Debian's mingw-w64
# posix-thread compilers (GoogleTest needs std::mutex). Only the tests use it: the shipped
# program keeps the win32-thread compilers, which start on Windows XP.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(TOOLCHAIN_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
