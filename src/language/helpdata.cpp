// Help and data definitions: named blocks of text lines stored in compressed form in the code
// image. A help definition puts a 10-byte header record and its title in front of its lines.
#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"

namespace {

constexpr int32_t HEADER_RECORD_SIZE =
    int32_t(layout::RECORD_SIZE);                               // the header record that menus use as well
constexpr int32_t HELP_RECORD_KIND = layout::RECORD_KIND_HELP;  // byte 0: a help definition, not a menu
constexpr int32_t HEADER_NO_X = layout::MENU_NO_X;              // header flag: no x given (x is 0)
constexpr int32_t HEADER_NO_Y = layout::MENU_NO_Y;              // header flag: no y given (y is 0)
constexpr int32_t HEIGHT_MAX = 255;                             // the height is kept in a byte
// A line or title keeps at most TEXT_ENTRY_MAX characters: their lengths are coded in 8 bits.
constexpr int32_t TEXT_LENGTH_LIMIT = TEXT_ENTRY_MAX + 1;

// The header record of a help definition, field by field.
struct HeaderRecord {
  int32_t flags = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t history = 0;  // only menus give one
  int32_t x = 0;
  int32_t y = 0;
};

enum HelpOption { HO_TITLE, HO_WIDTH, HO_HEIGHT, HO_X, HO_Y };

struct HelpOptionRow {
  const char* word;
  HelpOption option;
};
// The header options a help definition accepts.
// clang-format off
constexpr HelpOptionRow HELP_OPTIONS[] = {
    {"title",  HO_TITLE},
    {"width",  HO_WIDTH},
    {"height", HO_HEIGHT},
    {"x",      HO_X},
    {"y",      HO_Y},
};
// clang-format on

const HelpOptionRow* findHelpOption(const std::string& word) {
  for (const HelpOptionRow& row : HELP_OPTIONS)
    if (compareNames(word, row.word) == 0) return &row;
  return nullptr;
}

// An option word is an identifier, or one of the keywords that name menu options.
bool isOptionWord(Parser& p) {
  return p.tok.code == TK_IDENT || p.tok.code == KW_PROC || p.tok.code == KW_KEYDEF;
}

// help-options -> { option-word [ "=" value ] | directive }
void compileHelpOptions(Parser& p, HeaderRecord& header, std::string& title) {
  for (;;) {
    if (p.tok.code == TK_HASH) {
      handleDirective(p);
      continue;
    }
    if (!isOptionWord(p)) break;
    const HelpOptionRow* row = findHelpOption(tokenText(p.src));
    if (!row) {
      // Menu-only options and unknown words alike. A value after one is skipped up to the
      // end of its line (it may name things only menus know), so the lines that follow are
      // still compiled as lines.
      reportAtToken(p.diag, DIAG_UNKNOWN_MENU_OPTION, {tokenText(p.src)});
      nextToken(p.src);
      if (p.tok.code == TK_EQUAL) {
        int line = p.tok.startLine;
        int file = p.tok.startFile;
        while (p.tok.code != TK_EOF && p.tok.startLine == line && p.tok.startFile == file) nextToken(p.src);
      }
      continue;
    }
    nextToken(p.src);
    expectEquals(p);
    switch (row->option) {
      case HO_TITLE: title = readConstantString(p, TEXT_LENGTH_LIMIT); break;
      case HO_WIDTH: header.width = compileConstantInt(p); break;
      case HO_HEIGHT: header.height = compileConstantInt(p); break;
      case HO_X: header.x = compileConstantInt(p); break;
      case HO_Y: header.y = compileConstantInt(p); break;
    }
  }
  if (header.x == 0) header.flags |= HEADER_NO_X;
  if (header.y == 0) header.flags |= HEADER_NO_Y;
}

// Rewrites the reserved header record at pos.
void patchHeaderRecord(Parser& p, int32_t pos, const HeaderRecord& header) {
  patchByte(p.code, pos, HELP_RECORD_KIND);    // record kind
  patchWord(p.code, pos + 1, header.flags);    // header flags
  patchByte(p.code, pos + 3, header.height);   // height
  patchByte(p.code, pos + 4, header.width);    // width
  patchByte(p.code, pos + 5, header.history);  // history
  patchWord(p.code, pos + 6, header.x);        // x
  patchWord(p.code, pos + 8, header.y);        // y
}

struct TextLines {
  int32_t longest = 0;
  int32_t count = 0;
};

// text-lines -> { constant-string | directive } "end"
// Appends the compressed block of the lines (nothing when there are none).
TextLines compileTextLines(Parser& p) {
  TextLines lines;
  std::vector<uint8_t> entries;  // per line a 16-bit length and its characters
  while (p.tok.code != KW_END) {
    if (p.tok.code == TK_EOF) {
      reportSyntaxError(p.src);
      break;
    }
    if (p.tok.code == TK_HASH) {
      handleDirective(p);
      continue;
    }
    std::string text = readConstantString(p, TEXT_LENGTH_LIMIT);
    entries.push_back(uint8_t(text.size() & 0xFF));
    entries.push_back(uint8_t(text.size() >> 8));
    entries.insert(entries.end(), text.begin(), text.end());
    ++lines.count;
  }
  CompressedText compressed = compressTextList(entries.data(), entries.size());
  lines.longest = compressed.longestEntry;
  int32_t size = int32_t(compressed.block.size());
  if (size == 0) return lines;
  if (size >= p.code.codeCapacity - p.code.codePos) {
    reportAtToken(p.diag, DIAG_MACRO_TOO_LONG);
    return lines;
  }
  emitBytes(p.code, compressed.block.data(), size);
  return lines;
}

// The header options, record, title and lines of a help definition.
void compileHelpBody(Parser& p, Symbol* help, const std::string& name) {
  HeaderRecord header;
  std::string title;
  compileHelpOptions(p, header, title);
  int32_t recordPos = p.code.codePos;
  for (int32_t i = 0; i < HEADER_RECORD_SIZE; ++i) emitByte(p.code, 0);
  emitByte(p.code, int32_t(title.size()));
  emitBytes(p.code, reinterpret_cast<const uint8_t*>(title.data()), int32_t(title.size()));
  if (compareNames(name, "KeyAssignments") == 0) {
    p.keyAssignmentsPos = p.code.codePos;
    help->flags |= SF_USED;
  }
  TextLines lines = compileTextLines(p);
  if (header.width == 0) header.width = lines.longest;
  if (header.height == 0) header.height = lines.count < HEIGHT_MAX ? lines.count : HEIGHT_MAX;
  if (recordPos + HEADER_RECORD_SIZE <= p.code.codePos) patchHeaderRecord(p, recordPos, header);
}

}  // namespace

// help-definition -> "helpdef" name help-options text-lines "end" [ name ]
// data-definition -> "datadef" name text-lines "end" [ name ]
void compileHelpOrData(Parser& p, bool isHelp) {
  int32_t start = p.code.codePos;
  printProgressDot(p.diag);
  p.code.compileContext = CTX_HELP_DATA;
  nextToken(p.src);
  std::string name = tokenText(p.src);
  Symbol* definition = declareUnit(p, isHelp ? SK_HELPDEF : SK_DATADEF, T_NONE);
  definition->flags |= SF_SET;
  definition->address = p.code.codePos;
  if (isHelp) compileHelpBody(p, definition, name);
  else compileTextLines(p);
  expectEnd(p, name);
  writeMapLine(p.out, isHelp ? MAP_HELP : MAP_DATA, name, p.code.codePos - start, 0);
}

int32_t keyAssignmentsAddress(Parser& p) { return p.keyAssignmentsPos; }
