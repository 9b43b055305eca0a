# The Windows executables, cross-built with MinGW-w64 beside the Linux build (in win64/ and
# win32/ of the build tree), and their end-to-end suites under Wine as the tests
# "windows-x86_64" and "windows-i686".
# Each is an ordinary build of this project with a toolchain file of cmake/; the commands
# that build one alone are in those files and in the README.
option(KV32_WINDOWS "Cross-build the Windows executables with MinGW-w64 and test them under Wine" ON)

find_program(KV32_MINGW_X86_64 NAMES x86_64-w64-mingw32-g++-posix)
find_program(KV32_MINGW_I686 NAMES i686-w64-mingw32-g++-posix)
# The 32-bit executables are built where they can run: with the 32-bit Wine (wine32:i386).
find_program(KV32_WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(KV32_WINE32)
  set(KV32_WINDOWS_32_DEFAULT ON)
else()
  set(KV32_WINDOWS_32_DEFAULT OFF)
endif()
option(KV32_WINDOWS_32 "Cross-build the 32-bit Windows executables too" ${KV32_WINDOWS_32_DEFAULT})

set(KV32_WINDOWS_SKIPPED "")
if(NOT KV32_WINDOWS)
  set(KV32_WINDOWS_SKIPPED "KV32_WINDOWS is OFF")
elseif(KV32_SANITIZE)
  set(KV32_WINDOWS_SKIPPED "the sanitizer build tests the Linux executables only")
elseif(NOT KV32_MINGW_X86_64)
  set(KV32_WINDOWS_SKIPPED "x86_64-w64-mingw32-g++-posix not found (apt-get install g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64)")
endif()

if(KV32_WINDOWS_SKIPPED)
  message(STATUS "Windows build and suite skipped: ${KV32_WINDOWS_SKIPPED}")
  add_test(NAME windows COMMAND sh -c "echo 'Windows suite skipped: ${KV32_WINDOWS_SKIPPED}'; exit 77")
  set_tests_properties(windows PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()

include(ExternalProject)
foreach(arch x86_64 i686)
  if(arch STREQUAL "x86_64")
    set(dir win64)
  else()
    set(dir win32)
    if(NOT KV32_WINDOWS_32)
      message(STATUS "32-bit Windows build left out: no 32-bit Wine to run it (wine32:i386); "
                     "-DKV32_WINDOWS_32=ON builds it all the same")
      continue()
    elseif(NOT KV32_MINGW_I686)
      message(STATUS "32-bit Windows build skipped: i686-w64-mingw32-g++-posix not found")
      continue()
    endif()
  endif()
  ExternalProject_Add(windows-${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${dir}
    # Optimised as shipped, without debugging information.
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
               -DCMAKE_BUILD_TYPE=Release
               # The suite compares the outputs of both builds (windows/identity.test).
               -DKV32_HOST_BUILD_DIR=${CMAKE_BINARY_DIR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  # The suite of that build; skipped when its Wine is missing (its configure step says so).
  add_test(NAME windows-${arch} COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR}/${dir} --output-on-failure)
  set_tests_properties(windows-${arch} PROPERTIES SKIP_REGULAR_EXPRESSION "\\*\\*\\*Skipped" TIMEOUT 1500)
endforeach()

