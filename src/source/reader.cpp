// The source reader: characters with line and column, read in blocks, with an include
// stack whose seams the lexer never sees.
#include <vector>

#include "diag/diag.h"
#include "files/files.h"
#include "source/source.h"

namespace {

// Stands in for the reader once the main source has ended: every further read finds no
// open file and reports "#include error".
ReaderState ended;
std::vector<std::string> sourceNames;
// The sources being read, the includer below each included file.
std::vector<ReaderState*> openReaders;
// The debugger's source file records, and the record of the file being read (counted from 1).
std::vector<SourceFileRecord> fileRecords;
int32_t currentFileRecord = 0;

void recordSourceFile(const std::string& path, uint16_t date, uint16_t time) {
  fileRecords.push_back({path, date, time, currentFileRecord});
  currentFileRecord = int32_t(fileRecords.size());
}

void leaveSourceFile() {
  int32_t includer = currentFileRecord >= 1 && size_t(currentFileRecord) <= fileRecords.size()
                         ? fileRecords[size_t(currentFileRecord) - 1].includer
                         : 0;
  currentFileRecord = includer > 0 ? includer : 1;
}

void popSource() {
  if (files.topSlot <= 0) {
    reportInternal(diag, DIAG_INCLUDE_ERROR);
    return;
  }
  ReaderState* finished = reader;
  int slot = files.topSlot;
  closeFile(files, slot);
  delete[] finished->buffer;
  if (!openReaders.empty()) openReaders.pop_back();
  --files.topSlot;
  if (!openReaders.empty()) {
    reader = openReaders.back();
    internalSource = reader->savedInternal;
    delete finished;
  } else {
    ended = *finished;
    ended.buffer = nullptr;
    ended.count = 0;
    ended.position = 1;
    ended.lastBlock = true;
    ended.currentChar = END_OF_SOURCE;
    ended.endOfSource = true;
    reader = &ended;
    delete finished;
  }
  if (sourceSettings.debugInfo) leaveSourceFile();
}

}  // namespace

ReaderState* reader = &ended;
SourceSettings sourceSettings;
bool internalSource = true;

int openSource(const std::string& name, int file, int line, int column) {
  reader->savedInternal = internalSource;
  int slot = file >= 0 ? openFileAt(files, name, 'r', file, line, column) : openFile(files, name, 'r');
  if (slot < 0) return -1;
  if (sourceSettings.debugInfo) {
    // The debugger information names the file by its full path and last-write time.
    std::string resolved = name.substr(0, NAME_MAX_CHARS);
    resolveFileName(files, resolved, resolved, ".s", false);
    uint16_t date = 0, time = 0;
    FoundFile found;
    if (findFile(files, resolved, found)) {
      date = found.dosDate;
      time = found.dosTime;
    }
    recordSourceFile(resolved, date, time);
  }
  sourceNames.push_back(name);
  auto* state = new ReaderState();
  state->buffer = new uint8_t[BLOCK_BUFFER + 1];
  state->fileNumber = int(sourceNames.size()) - 1;
  state->slot = slot;
  openReaders.push_back(state);
  reader = state;
  tok.startFile = state->fileNumber;
  tok.startLine = 1;
  tok.startColumn = 0;
  if (!sourceSettings.forceInternal) internalSource = hasInternalExtension(name);
  nextChar();
  return slot;
}

void nextCharSlow() {
  ReaderState* r = reader;
  bool fileEnded = false;
  if (r->position > r->count) {
    if (r->lastBlock || !r->buffer) {
      fileEnded = true;
    } else {
      long n = readFile(files, r->slot, r->buffer + 1, READ_BLOCK);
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
    popSource();
  } else {
    ++r->column;
  }
}

int endOfLine() {
  // The end of an included file changes the file; the end of the main source does not
  // (its state stays current), so the line end before it still counts.
  int file = reader->fileNumber;
  if (reader->currentChar == '\r') nextChar();
  if (reader->fileNumber == file && reader->currentChar == '\n') nextChar();
  if (reader->fileNumber == file) {
    ++reader->line;
    reader->column = 1;
    reader->atLineStart = true;
  }
  return 1;
}

int skipEndOfLine() {
  if (isLineEnd(reader->currentChar)) return endOfLine();
  return 0;
}

std::string readRestOfLine(size_t maxChars) {
  std::string text;
  while (!isLineEnd(reader->currentChar) && reader->currentChar != END_OF_SOURCE && text.size() < maxChars) {
    text.push_back(char(reader->currentChar));
    nextChar();
  }
  skipEndOfLine();
  return text;
}

std::string readRawLine() {
  constexpr size_t RAW_LINE_MAX = 1024;
  std::string text;
  nextChar();
  while (!isLineEnd(reader->currentChar)) {
    if (reader->currentChar == END_OF_SOURCE && files.topSlot <= 0) {
      nextChar();  // reading past the end of the main source: "#include error"
      return text;
    }
    if (text.size() < RAW_LINE_MAX) text.push_back(char(reader->currentChar));
    nextChar();
  }
  return text;
}

const std::string& sourceFileName(int fileNumber) {
  static const std::string none;
  if (fileNumber < 0 || size_t(fileNumber) >= sourceNames.size()) return none;
  return sourceNames[size_t(fileNumber)];
}

int sourceFileCount() { return int(sourceNames.size()); }

bool sourceOpen() { return reader != &ended; }

int32_t currentDebugFile() { return currentFileRecord; }

const std::vector<SourceFileRecord>& sourceFileRecords() { return fileRecords; }
