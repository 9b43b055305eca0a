# Cross-building the Windows executables (32-bit, the editor's own kind) with MinGW-w64 on Debian:
#   cmake -S . -B build-win32 --toolchain cmake/mingw-w64-i686.cmake && cmake --build build-win32 -j2
# Debian's package: g++-mingw-w64-i686.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KV32_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
