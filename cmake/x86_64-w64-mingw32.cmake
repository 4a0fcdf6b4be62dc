# Cross-compiles for 64-bit Windows with Debian's mingw-w64 posix-thread compilers: the build
# with the tests and benchmarks (GoogleTest needs std::mutex, which the win32 model lacks).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(TOOLCHAIN_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
