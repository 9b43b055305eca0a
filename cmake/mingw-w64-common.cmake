# The part of the MinGW-w64 toolchain files that both word sizes share. The compiler is the
# "win32" threading variant: the compiler uses no threads, and the executables need no
# winpthread library.
find_program(CMAKE_CXX_COMPILER NAMES ${KV32_MINGW_TRIPLET}-g++-win32 ${KV32_MINGW_TRIPLET}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${KV32_MINGW_TRIPLET}-windres)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "${KV32_MINGW_TRIPLET}-g++ not found: the Windows build needs Debian's MinGW-w64 "
                      "cross compiler (apt-get install g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32)")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${KV32_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
