// Source input: the reader with its include stack, the lexer and the preprocessor.
#pragma once

#include <cstdint>
#include <string>

// ---- Source reader ----------------------------------------------------------------

constexpr int END_OF_SOURCE = 256;      // the character after the end of the main source
constexpr int READ_BLOCK = 16383;       // bytes read per block
constexpr int BLOCK_BUFFER = READ_BLOCK + 1;  // text occupies positions 1..count

// The reader state of one open source file; it lives in the file's slot.
struct ReaderState {
  uint8_t* buffer = nullptr;  // BLOCK_BUFFER bytes
  int position = BLOCK_BUFFER + 1;  // next byte to deliver; past count forces a read
  int count = 0;
  bool lastBlock = false;
  int currentChar = 0;  // 0..255, or END_OF_SOURCE
  bool endOfSource = false;
  int fileNumber = 0;
  int line = 1;
  int column = 0;
  bool atLineStart = true;
  bool savedInternal = false;
  int slot = -1;
};

// The state of the file being read (the top of the include stack).
extern ReaderState* reader;

// Opens a source file and makes it current. With a position (file >= 0) an open failure
// is reported there, otherwise at file level. Returns the slot or -1.
int openSource(const std::string& name, int file = -1, int line = -1, int column = -1);
void nextCharSlow();
// Advances to the next character: in the common case a bounds check and a byte fetch.
inline void nextChar() {
  ReaderState* r = reader;
  if (r->position <= r->count) {
    r->currentChar = r->buffer[r->position++];
    ++r->column;
  } else {
    nextCharSlow();
  }
}
inline int currentChar() { return reader->currentChar; }
inline bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
int endOfLine();
int skipEndOfLine();
// Copies the rest of the current line (at most maxChars characters; a longer line goes
// on in the next call) and consumes its line end.
std::string readRestOfLine(size_t maxChars);
// Skips the current character and returns the rest of the line (at most 1024 characters
// kept; the line end is not consumed). The end of the main source does not stop it.
std::string readRawLine();
const std::string& sourceFileName(int fileNumber);
int sourceFileCount();
// True while a source file is open (the include stack is not empty).
bool sourceOpen();

// ---- Preprocessor ------------------------------------------------------------------

// Defines a constant from the text after "-d" on the command line: Name[=Value].
void defineFromCommandLine(const std::string& text);
