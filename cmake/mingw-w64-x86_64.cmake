# Cross-building the Windows executables (64-bit) with MinGW-w64 on Debian:
#   cmake -S . -B build-win64 --toolchain cmake/mingw-w64-x86_64.cmake && cmake --build build-win64 -j2
# Debian's package: g++-mingw-w64-x86-64 (the compiler and the Windows headers and libraries).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KV32_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
