// The source reader: characters with line and column, read in blocks, with an include
// stack whose seams the lexer never sees.
#include <vector>

#include "diag/diag.h"
#include "files/files.h"
#include "source/source.h"

namespace {

// Record numbers are 1-based: the new record stores the file that was current as its includer,
// then its own number becomes current. The main source gets includer 0 if nothing was recorded
// before it.
void recordSourceFile(Source& src, const std::string& path, uint16_t date, uint16_t time) {
  src.fileRecords.push_back({path, date, time, src.currentFileRecord});
  src.currentFileRecord = int32_t(src.fileRecords.size());
}

// Steps back to the includer's record but never below 1. With main as record 1 and an include as
// record 2, leaving record 2 gives 1, and leaving record 1 finds includer 0 and stays at 1.
void leaveSourceFile(Source& src) {
  int32_t current = src.currentFileRecord;
  int32_t includer = current >= 1 && size_t(current) <= src.fileRecords.size()
                         ? src.fileRecords[size_t(current) - 1].includer
                         : 0;
  src.currentFileRecord = includer > 0 ? includer : 1;
}

void popSource(Source& src) {
  Files& files = src.files;
  // Reached when something reads on after the main source has ended, since its slot was already
  // given up.
  if (files.topSlot <= 0) {
    reportInternal(src.diag, DIAG_INCLUDE_ERROR);
    return;
  }
  closeFile(files, files.topSlot);
  --files.topSlot;
  if (src.openReaders.size() > 1) {
    src.openReaders.pop_back();
    // The includer still holds the character it had when the include was opened, so reading
    // resumes there without a new read.
    src.reader = src.openReaders.back().get();
    src.internalSource = src.reader->savedInternal;
  } else {
    // The main source has ended: its position and switches stay current, and every
    // further read finds no open file.
    ReaderState& ended = src.ended;
    // Copy before openReaders is cleared below, which destroys the finished reader.
    if (!src.openReaders.empty()) {
      const ReaderState& finished = *src.openReaders.back();
      ended.fileNumber = finished.fileNumber;
      ended.line = finished.line;
      ended.column = finished.column;
      ended.atLineStart = finished.atLineStart;
      ended.savedInternal = finished.savedInternal;
      ended.slot = finished.slot;
    }
    ended.block.reset();
    ended.buffer = nullptr;
    ended.count = 0;
    // With position past count and lastBlock set, the next read ends at once and comes back here
    // to report the include error.
    ended.position = 1;
    ended.lastBlock = true;
    ended.currentChar = END_OF_SOURCE;
    ended.endOfSource = true;
    src.reader = &ended;
    src.openReaders.clear();
  }
  if (src.settings.debugInfo) leaveSourceFile(src);
}

}  // namespace

int openSource(Source& src, const std::string& name, int file, int line, int column) {
  Files& files = src.files;
  // Kept in the includer's reader, because the new file may change the switch; popSource restores
  // it.
  src.reader->savedInternal = src.internalSource;
  int slot = file >= 0 ? openFileAt(files, name, 'r', file, line, column) : openFile(files, name, 'r');
  if (slot < 0) return -1;
  if (src.settings.debugInfo) {
    // The debugger information names the file by its full path and last-write time.
    std::string resolved = name.substr(0, NAME_MAX_CHARS);
    resolveFileName(files, resolved, resolved, ".s", false);
    uint16_t date = 0, time = 0;
    FoundFile found;
    if (findFile(files, resolved, found)) {
      date = found.dosDate;
      time = found.dosTime;
    }
    recordSourceFile(src, resolved, date, time);
  }
  src.sourceNames.push_back(name);
  auto state = std::make_unique<ReaderState>();
  // The buffer is used from index 1, hence the extra byte.
  state->block = std::make_unique<uint8_t[]>(BLOCK_BUFFER + 1);
  state->buffer = state->block.get();
  // Names are only ever appended, so a file included twice gets two numbers, and the number of a
  // closed file stays valid.
  state->fileNumber = int(src.sourceNames.size()) - 1;
  state->slot = slot;
  src.reader = state.get();
  src.openReaders.push_back(std::move(state));
  src.tok.startFile = src.reader->fileNumber;
  src.tok.startLine = 1;
  src.tok.startColumn = 0;
  if (!src.settings.forceInternal) src.internalSource = hasInternalExtension(name);
  if (src.onSourceOpened) src.onSourceOpened(src.reader->fileNumber, file, line, column);
  // Loads the first character. An empty include is popped right here, so the includer may be the
  // current reader again on return.
  nextChar(src);
  return slot;
}

// position is the index of the next character and count that of the last one. A three-byte file
// gives count 3; its third character leaves position at 4, so the following call ends the file.
void nextCharSlow(Source& src) {
  ReaderState* r = src.reader;
  bool fileEnded = false;
  if (r->position > r->count) {
    if (r->lastBlock || !r->buffer) {
      fileEnded = true;
    } else {
      long n = readFile(src.files, r->slot, r->buffer + 1, READ_BLOCK);
      if (n < 0) n = 0;  // a failed read ends the file like its real end
      if (n < READ_BLOCK) r->lastBlock = true;
      r->count = int(n);
      if (n == 0) {
        fileEnded = true;
      } else {
        r->currentChar = r->buffer[1];
        r->position = 2;
      }
    }
  } else {
    r->currentChar = r->buffer[r->position++];
  }
  if (fileEnded) {
    r->currentChar = END_OF_SOURCE;
    r->endOfSource = true;
    // popSource may free the reader behind r, so r must not be used after this call.
    popSource(src);
  } else {
    ++r->column;
  }
}

// Takes CR, LF or CR LF as one line end. The first character of the next line is then already
// current, hence column 1.
int endOfLine(Source& src) {
  // The end of an included file changes the file; the end of the main source does not
  // (its state stays current), so the line end before it still counts.
  int file = src.reader->fileNumber;
  if (src.reader->currentChar == '\r') nextChar(src);
  // If CR was the last character of an include, an LF now current belongs to the includer and must
  // stay.
  if (src.reader->fileNumber == file && src.reader->currentChar == '\n') nextChar(src);
  if (src.reader->fileNumber == file) {
    ++src.reader->line;
    src.reader->column = 1;
    src.reader->atLineStart = true;
  }
  return 1;
}

int skipEndOfLine(Source& src) {
  if (isLineEnd(src.reader->currentChar)) return endOfLine(src);
  return 0;
}

// When maxChars stops the loop, the rest of the line stays unread and no line end is skipped.
std::string readRestOfLine(Source& src, size_t maxChars) {
  std::string text;
  while (!isLineEnd(src.reader->currentChar) && src.reader->currentChar != END_OF_SOURCE &&
         text.size() < maxChars) {
    text.push_back(char(src.reader->currentChar));
    nextChar(src);
  }
  skipEndOfLine(src);
  return text;
}

// Drops the current character first and leaves the line end unread. Characters beyond RAW_LINE_MAX
// are consumed but not stored, so a 1500-character line returns its first 1024.
std::string readRawLine(Source& src) {
  constexpr size_t RAW_LINE_MAX = 1024;
  std::string text;
  nextChar(src);
  while (!isLineEnd(src.reader->currentChar)) {
    if (src.reader->currentChar == END_OF_SOURCE && src.files.topSlot <= 0) {
      nextChar(src);  // reading past the end of the main source: "#include error"
      return text;
    }
    if (text.size() < RAW_LINE_MAX) text.push_back(char(src.reader->currentChar));
    nextChar(src);
  }
  return text;
}

const std::string& sourceFileName(const Source& src, int fileNumber) {
  // Gives the returned reference something lasting to bind to when the number is out of range.
  static const std::string none;
  if (fileNumber < 0 || size_t(fileNumber) >= src.sourceNames.size()) return none;
  return src.sourceNames[size_t(fileNumber)];
}

int sourceFileCount(const Source& src) { return int(src.sourceNames.size()); }

// False before the first openSource as well as after the main source has ended, as the constructor
// also points reader at ended.
bool sourceOpen(const Source& src) { return src.reader != &src.ended; }
