// The reader of compiled macro files that macdump and macrun share: a bounded read of a
// regular file, the parts of the file checked against each other, compressed texts and
// key sets decoded, the debugger records decoded, and the source lines they point at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "format/layout.h"

// ---- Reading ------------------------------------------------------------------------------

// Reads the whole file when it is a regular file of at most `limit` bytes. On failure the
// result is false and `error` says why in a few words ("cannot open the file", "is a
// directory, not a file", ...). Never reads more than limit + 1 bytes.
bool readRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& error);

// A failure while taking a file apart: the message names the part, as "code section runs
// past the end of the file".
struct FormatError {
  std::string message;
};

// ---- The parts of a compiled macro file ------------------------------------------------------

struct Section {
  uint32_t size = 0;
  uint32_t offset = 0;
};

struct PublicEntry {
  std::string name;
  uint16_t address = 0;
  uint8_t flags = 0;
};

// One key of a key list with what it runs: a one-byte command, a code position, or (a
// sequence) the offset of its second-level list.
struct KeyEntry {
  uint16_t key = 0;
  uint32_t value = 0;
};
struct KeyList {
  size_t offset = 0;  // from the first byte of the set's top-level list
  std::string label;  // second-level lists: the compact label of their first key
  std::vector<KeyEntry> keys;
};
struct KeySet {
  size_t offset = 0;  // in the key-definition block (what a keydef's address holds)
  size_t size = 0;
  bool named = false;
  std::vector<KeyList> lists;  // the top-level list first, then the second-level lists
};

// The debugger records.
struct DebugSourceFile {
  int number = 0;
  uint16_t date = 0, time = 0;
  std::string path;
};
struct DebugProcedure {
  int file = 0, number = 0;
  int32_t address = 0, codeEnd = 0;  // codeEnd: offset of its last byte
  int variableCount = 0, firstVariable = 0;
  int32_t type = 0, kind = 0;
  std::string name;
};
struct DebugVariable {
  int file = 0;
  int32_t address = 0;  // a global's code offset, a local's frame offset
  int32_t type = 0, size = 0;
  std::string name;
  int procedure = 0;  // the number of the procedure record that lists it; 0: a global; -1: none
};
struct DebugLine {
  int file = 0;
  int32_t offset = 0;
  int line = 0;
};
struct DebugRecordText {
  size_t at = 0;     // file offset of the length byte
  std::string text;  // the record's characters
};
struct DebugInfo {
  size_t start = 0, size = 0;  // where the block lies in the file
  int procedureCount = 0, localCount = 0, globalCount = 0, lineCount = 0, fileCount = 0;
  std::vector<DebugSourceFile> files;
  std::vector<DebugProcedure> procedures;
  std::vector<DebugVariable> variables;
  std::vector<DebugLine> lines;
  std::vector<DebugRecordText> records;  // every record as written, summary first
};

struct MacFile {
  std::vector<uint8_t> bytes;
  bool debugOnly = false;    // the file is a debugger block alone (an internal source with -a -v)
  bool configImage = false;  // the header is the 4003-byte configuration image
  size_t headerSize = 0;
  int32_t entries[layout::MAC_ENTRY_POINT_COUNT] = {-1, -1, -1, -1};
  Section sections[layout::MAC_SECTION_COUNT];
  int32_t keyAssignments = -1, promptKeys = -1;  // configuration image only
  size_t textStart = 0;                          // the header text; the compressed block follows it
  size_t keysStart = 0, keysSize = 0;
  size_t publicsStart = 0, publicsSize = 0;  // publicsSize 0 also behind a configuration image
  size_t codeStart = 0, codeSize = 0;
  std::vector<PublicEntry> publics;
  std::vector<KeySet> keySets;
  bool hasDebugInfo = false;
  DebugInfo debug;

  const uint8_t* code() const { return bytes.data() + codeStart; }
  std::string_view headerText() const;
};

// Takes a file apart and checks that every part lies inside it and holds together; throws
// FormatError naming what does not.
MacFile parseMacFile(std::vector<uint8_t> bytes);

// The names of the entry points in header order.
extern const char* const ENTRY_POINT_NAMES[layout::MAC_ENTRY_POINT_COUNT];
// The names of the sections in table order.
extern const char* const SECTION_NAMES[layout::MAC_SECTION_COUNT];

// ---- Pieces ----------------------------------------------------------------------------------

// Decodes a compressed text block at bytes[0..size): its entries in order. Throws
// FormatError when the stream ends inside an entry. `used` receives the bytes the block took.
std::vector<std::string> decompressText(const uint8_t* bytes, size_t size, size_t* used = nullptr);

// Decodes a debugger block at bytes[0..size) of a file (at = its offset in the file).
DebugInfo decodeDebugInfo(const uint8_t* bytes, size_t size, size_t at);

// Reads the fields of one debugger record by its format (layout::DEBUG_*_FORMAT): the
// numbers, and the text of a final "%s". False when a field is not a number.
bool readDebugRecord(std::string_view record, std::string_view format, std::vector<int64_t>& numbers,
                     std::string& rest);

// ---- Texts for people ----------------------------------------------------------------------

// A text in double quotes with \" \\ and \xNN escapes.
std::string quoted(std::string_view text);
// A key as written in sources: "<Ctrl K>"; a code without a name as its number.
std::string keyText(uint16_t key);
// A compact key label (shift states as bytes 1..7) made readable: "Ctrl K B".
std::string labelText(std::string_view label);
// The name of a built-in command code: its row's name, the name of a code the compiler
// emits on its own ("QueryInt", "number item", ...), or the configuration variable whose
// function form reads or sets it; empty when none.
std::string codeName(int code);
// Whether the compiler produces the code of a decoded instruction: a built-in command code
// (1..143, 256..2303) or an instruction other than the eight codes it never emits.
bool isProducedCode(int code);
// "0x%04X".
std::string hex4(int64_t value);

// ---- Source lines ----------------------------------------------------------------------------

class SourceLines;
// Marks, by index into debug.lines, the records that close a procedure whose last
// statement returned: they point just past it, at the start of the next procedure, and
// belong before that procedure's head rather than to its code.
std::vector<bool> closingLineRecords(const DebugInfo& debug, SourceLines& sources);

// The lines of the source files the debugger records name, read when they are at hand: at
// the recorded path, or else under the same name beside the compiled file.
class SourceLines {
 public:
  SourceLines(const DebugInfo& debug, const std::string& macPath);
  // The text of a line without its line end, or null when the file is not at hand.
  const std::string* line(int file, int line);
  // The recorded file name without its directory.
  std::string shortName(int file) const;

 private:
  const DebugInfo& debug_;
  std::string macDirectory_;
  std::map<int, std::vector<std::string>> loaded_;  // by file number; empty when not at hand
};
