// Standard input and output of every Windows executable of the project carry bytes without
// translation, as files do: a line printed ends in "\n" and a "\r" read stays in the line,
// so the compiler and the tools print exactly the bytes they print elsewhere. The build
// compiles this file into each executable (it is not part of the core library, whose
// objects are linked only when called).
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

struct BinaryStandardStreams {
  BinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
};
const BinaryStandardStreams binaryStandardStreams;

}  // namespace
