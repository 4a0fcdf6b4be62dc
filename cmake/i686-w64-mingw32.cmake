# Cross-compiles the shipped 32-bit program with Debian's mingw-w64 win32-thread compilers.
# The posix-thread variant links winpthreads, which imports GetTickCount64 and so keeps the
# program from starting on Windows XP; the program has one thread and needs neither.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(TOOLCHAIN_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
