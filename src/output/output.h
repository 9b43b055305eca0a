// Output files: the compiled macro file, map and debugger information, C export and text compression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/layout.h"

#include "vocabulary/vocabulary.h"

struct CodeBuffer;
struct Diag;
struct Files;
struct Output;
struct Source;
struct Symbol;
struct Symbols;

// What the run asks of its outputs, set before compilation starts.
struct OutputSettings {
  bool cExport = false;         // C source instead of a compiled macro file; menus count as public
  bool debugInfo = false;       // debugger information behind the code
  bool internalConfig = false;  // an internal source's configuration section is not written
};

// ---- Compressed text blocks -------------------------------------------------------------

// Only the low 8 bits of an entry's length are coded: a longer entry cannot be decoded.
constexpr int32_t TEXT_ENTRY_MAX = 255;

struct CompressedText {
  std::vector<uint8_t> block;  // empty for an empty list
  int32_t longestEntry = 0;    // callers must refuse or split a list above TEXT_ENTRY_MAX
};

// Compresses an entry list (per entry a 16-bit length and that many bytes) of totalSize
// bytes: entry count, the 14 most frequent byte values, then the entries as packed nibbles.
CompressedText compressTextList(const uint8_t* list, size_t totalSize);

// ---- Compiled macro file ----------------------------------------------------------------

// One key of a key-tree level: what it runs, or the first key of two-key sequences.
struct KeyNode {
  KeyNode* next = nullptr;      // next key of the same level
  KeyNode* children = nullptr;  // second-key level of a prefix key
  uint16_t key = 0;
  int32_t value = 0;   // command code below 144, 254 for a prefix, or 256 + code position
  int32_t count = 0;   // first node of a level: keys in the level
  int32_t length = 0;  // bytes of the key's code block that stayed in the image
};

// Appends one key set to the key-definition block; returns the set's offset in the block.
int32_t beginKeySet(Output& o, const KeyNode* tree, bool named);

// The first dollar line and the list of later ones (16-bit length + text per entry).
struct DollarText {
  std::string header;
  std::vector<uint8_t> entries;
};

// Fills the 50-byte header: template, entry points of the special units and the section
// table. Called once no error was counted.
void completeHeader(Output& o, const DollarText& text);
// Writes the compiled macro file to `path`; it survives only once complete.
void writeCompiledFile(Output& o, const DollarText& text, const std::string& path);

// ---- Map file ---------------------------------------------------------------------------

// Map kinds, in the order of the summary; each has a nine-character label and a total.
enum MapKind {
  MAP_UNKNOWN,
  MAP_LABEL,
  MAP_PROC,     // procedures; key assignments add to the total only
  MAP_BINARY,   // external library blocks
  MAP_PUBLICS,  // the publics block: total only
  MAP_KEYDEF,   // key sets of the key-definition block
  MAP_CMDMAP,   // listed in the summary for internal sources only
  MAP_MENU,     // menus; key names appended to menus add to the total only
  MAP_HELP,
  MAP_DATA,
  MAP_VARIABLE,  // global variables: total only
  MAP_KIND_COUNT
};

// ---- Output state ------------------------------------------------------------------------

struct SectionRecord {
  uint16_t size = 0;
  int32_t offset = 0;
};

// A variable for the debugger.
struct VariableRecord {
  int32_t file;
  int32_t proc;  // procedure number; 0 for a global
  int32_t type;
  int32_t address;
  int32_t size;
  std::string name;  // qualified name
};

// What the outputs of a run collect while the source is compiled, and the compiler's copy
// of the configuration area.
struct Output {
  Diag& diag;
  Files& files;
  Source& src;
  Symbols& syms;
  CodeBuffer& code;
  OutputSettings settings;
  bool hasConfiguration = false;  // a configuration section's settings are written
  bool outputOpened = false;      // the compiled output was opened for writing in this run
  ConfigArea configArea = defaultConfigArea();

  uint8_t header[layout::MAC_HEADER_SIZE] = {};
  std::vector<uint8_t> keys;  // the key-definition block
  SectionRecord sections[layout::MAC_SECTION_COUNT];
  uint16_t mapTotals[MAP_KIND_COUNT] = {};  // 16 bits each, like the sizes they add up
  std::vector<VariableRecord> variables;
  int32_t nextProc = 1;  // the debugger number the next procedure body gets

  Output(Diag& diag, Files& files, Source& src, Symbols& syms, CodeBuffer& code)
      : diag(diag), files(files), src(src), syms(syms), code(code) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
};

// "Map file of: " and the column heads, at the start of compilation.
void writeMapHeader(Output& o, const std::string& sourcePath);
// One line (kind, "*" for a public unit, name, size, frame) and `size` added to the kind's
// total. Without a map file only the total grows, so callers need not test for one.
void writeMapLine(Output& o, MapKind kind, const std::string& name, int32_t size, int32_t frame);
// Adds to a kind's total without a line.
void addToMapTotal(Output& o, MapKind kind, int32_t n);
int32_t mapTotal(Output& o, MapKind kind);
// The summary of the totals, at the end of compilation.
void writeMapSummary(Output& o);

// ---- Debugger information ---------------------------------------------------------------

// Source files are recorded by the reader and statement lines by the code buffer; the
// procedures and variables are collected here.

// Procedure numbers: a procedure body takes the next number and counts it once compiled.
int32_t nextDebugProc(Output& o);
void countDebugProc(Output& o);
// A variable for the debugger, from the unused-symbol pass: procNumber 0 for a global.
// Locals that belong to no procedure body are left out.
void recordVariable(Output& o, int procNumber, const Symbol* symbol);
// The whole debugger block: the 50-byte head, then the summary, source file, procedure,
// variable and line records.
std::vector<uint8_t> debugInfoBytes(Output& o);
// Appends the debugger block to an open output file; false when a write failed.
bool writeDebugInfo(Output& o, int slot);

// ---- C-source export ----------------------------------------------------------------------

// Writes the code section and the key-definition block as the C file `cPath` and the header
// file `hPath`; both survive only once complete.
void exportCSource(Output& o, const std::string& cPath, const std::string& hPath);
