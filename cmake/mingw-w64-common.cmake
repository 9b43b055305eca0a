# The part of the MinGW-w64 toolchain files that both word sizes share. The compiler is the
# "posix" threading variant, whose C++ library has std::mutex and std::thread (the stop
# signal handling of the platform layer uses them); -static links its threads library in.
find_program(CMAKE_CXX_COMPILER NAMES ${KV32_MINGW_TRIPLET}-g++-posix)
find_program(CMAKE_RC_COMPILER NAMES ${KV32_MINGW_TRIPLET}-windres)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "${KV32_MINGW_TRIPLET}-g++-posix not found: the Windows build needs Debian's MinGW-w64 "
                      "cross compilers (apt-get install g++-mingw-w64-x86-64 g++-mingw-w64-i686)")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${KV32_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
