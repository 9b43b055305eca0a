// macdump: prints the parts of a compiled macro file, for people and for tests to check.
//
//   macdump FILE.mac                 the whole file, part by part
//   macdump FILE.mac --hex START END  only the raw bytes START up to END (exclusive)
//
// Output, one item per line; numbers are decimal unless written with 0x:
//
//   size: 123 bytes
//   header: 50 bytes                 or "header: 4003 bytes (configuration image)"
//     marker: FF FF
//     name: "Pruvi"
//     version: 12465
//     kind: 0
//     entry Main: 0x0000             one line per entry point; -1 when undefined
//     KeyAssignments: -1             configuration image only (offsets 50 and 54)
//     PromptKeys: -1
//   sections:
//     0 keydefs: size 0 offset 0     the section table as stored
//   header text: "..."
//   compressed text: none            or "3 entries, 40 bytes, table: 61 20 ..."
//   keydefs: none                    or "2 sets, 44 bytes", then per set:
//     set 1 at 2: size 18 top-level  ("named" when bit 15 is set; size without it)
//       list +0: label 0 "", 2 keys  (offset from the set's first list; "no keys" if empty)
//         key 0x0141 -> 261 (code 0x0005)    a compiled block or procedure
//         key 0x0241 -> 36 (CMD 36)          a one-byte built-in command
//         key 0x0242 -> list +22             the first key of a two-key sequence
//   publics: none                    or "1 entries, 26 bytes", then per entry:
//     "++main++" address 0x0000 flags 1
//   code: 5 bytes
//     0000: LDLITBYTE -3             offset from the start of the code section (4 hex digits)
//     0002: JZS -> 0x0007            jump targets resolved to code offsets
//     0004: CALL 0x0010              CALL, MENU and MENUSTR addresses in hex
//     0007: LDLITSTR "a\"b\x0D"      text quoted; \" \\ and \xNN escapes
//     000D: CMD 291 AbandonEditor    built-in command codes, with the command's name when a
//                                    row of the command table carries the code
//     000F: LDLITINT <truncated>     the code section ends inside an instruction
//   trailing: 12 bytes               bytes after the code section (debugger information)
//
// Global variables sit between units and are shown as whatever instructions their bytes
// spell. A file that is too short, lacks the marker, or whose parts do not fit is reported
// on standard error as "macdump: FILE: message" with exit status 2.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codegen/codegen.h"
#include "run.h"
#include "vocabulary/vocabulary.h"

namespace {

constexpr size_t HEADER_SIZE = 50;
constexpr size_t CONFIG_IMAGE_SIZE = 4003;
constexpr size_t SECTION_TABLE = 26;
constexpr int SECTION_COUNT = 4;
constexpr int KIND_CONFIG_IMAGE = 1;
constexpr uint32_t SEQUENCE_BIT = 0x80000000u;
constexpr int SET_NAMED_BIT = 0x8000;
constexpr size_t PUBLIC_ENTRY_FIXED = 14;  // bytes of an entry besides its name
constexpr const char* ENTRY_NAMES[] = {"Main", "WhenLoaded", "WhenPurged", "MainMenu"};
constexpr const char* SECTION_NAMES[] = {"keydefs", "publics", "code", "text"};
static_assert(std::size(ENTRY_NAMES) == 4 && std::size(SECTION_NAMES) == SECTION_COUNT);

std::string fileName;
std::vector<uint8_t> data;

// Ends the program with its exit status: thrown up to runMacdump.
struct Exit {
  int status;
};

[[noreturn]] void fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "macdump: %s: %s\n", fileName.c_str(), message.c_str());
  throw Exit{2};
}

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: macdump FILE.mac [--hex START END]\n");
  throw Exit{2};
}

std::string format(const char* fmt, long long a = 0, long long b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, fmt, a, b);
  return buffer;
}

// Fails unless bytes [pos, pos + n) lie inside the file.
void need(size_t pos, size_t n, const char* what) {
  if (pos > data.size() || n > data.size() - pos) fail(std::string(what) + " runs past the end of the file");
}

unsigned u8(size_t pos) { return data[pos]; }
unsigned u16(size_t pos) { return data[pos] | data[pos + 1] << 8; }
uint32_t u32(size_t pos) { return uint32_t(u16(pos)) | uint32_t(u16(pos + 2)) << 16; }

std::string quoted(size_t pos, size_t n) {
  std::string out = "\"";
  for (size_t i = pos; i < pos + n; ++i) {
    unsigned c = data[i];
    if (c == '"' || c == '\\') out += std::string("\\") + char(c);
    else if (c >= 0x20 && c < 0x7F) out += char(c);
    else out += format("\\x%02llX", c);
  }
  return out + "\"";
}

std::string address(long long value) { return value < 0 ? format("%lld", value) : format("0x%04llX", value); }

struct Section {
  unsigned size;
  uint32_t offset;
};

// ---- Key definitions ------------------------------------------------------------------

std::string keyValue(uint32_t value) {
  if (value & SEQUENCE_BIT) return format("list +%llu", value & ~SEQUENCE_BIT);
  if (value >= 256) return format("%llu (code 0x%04llX)", value, value - 256);
  return format("%llu (CMD %llu)", value, value);
}

// Prints the list at `first` + offset inside [first, end); follows two-key sequences from
// the top-level list only, since a second-level list leads nowhere further.
void printKeyList(size_t first, size_t end, size_t offset, bool topLevel) {
  size_t p = first + offset;
  if (p >= end) fail(format("key list +%llu lies outside its set", offset));
  size_t labelLength = u8(p);
  if (labelLength + 3 > end - p) fail(format("key list +%llu runs past its set", offset));
  size_t count = u16(p + 1 + labelLength);
  size_t codes = p + 3 + labelLength;
  if (count * 6 > end - codes) fail(format("key list +%llu runs past its set", offset));
  std::string label = quoted(p + 1, labelLength);
  if (count == 0) std::printf("    list +%zu: no keys\n", offset);
  else std::printf("    list +%zu: label %zu %s, %zu keys\n", offset, labelLength, label.c_str(), count);
  std::vector<size_t> sequences;
  for (size_t i = 0; i < count; ++i) {
    uint32_t value = u32(codes + 2 * count + 4 * i);
    std::printf("      key 0x%04X -> %s\n", u16(codes + 2 * i), keyValue(value).c_str());
    if ((value & SEQUENCE_BIT) && topLevel) sequences.push_back(value & ~SEQUENCE_BIT);
  }
  for (size_t child : sequences) printKeyList(first, end, child, false);
}

void printKeyDefinitions(size_t start, size_t size) {
  if (size == 0) {
    std::printf("keydefs: none\n");
    return;
  }
  if (size < 2) fail("key-definition block too short");
  size_t sets = u16(start);
  std::printf("keydefs: %zu sets, %zu bytes\n", sets, size);
  size_t p = 2;
  for (size_t i = 1; i <= sets; ++i) {
    if (size - p < 4) fail(format("key definition set %llu runs past its block", i));
    unsigned word = u16(start + p);
    size_t setSize = word & ~unsigned(SET_NAMED_BIT);
    if (setSize < 4 || setSize > size - p) fail(format("key definition set %llu has a bad size", i));
    std::printf("  set %zu at %zu: size %zu %s\n", i, p, setSize,
                word & SET_NAMED_BIT ? "named" : "top-level");
    printKeyList(start + p + 4, start + p + setSize, 0, true);
    p += setSize;
  }
  if (p != size) std::printf("  (%zu bytes after the last set)\n", size - p);
}

// ---- Publics, text, code --------------------------------------------------------------

void printPublics(size_t start, size_t size) {
  if (size == 0) {
    std::printf("publics: none\n");
    return;
  }
  if (size < 4) fail("publics block too short");
  size_t total = u16(start), count = u16(start + 2);
  if (total != size) fail(format("publics block says %llu bytes, the section table %llu", total, size));
  std::printf("publics: %zu entries, %zu bytes\n", count, size);
  size_t p = 4;
  for (size_t i = 0; i < count; ++i) {
    if (size - p < PUBLIC_ENTRY_FIXED) fail(format("public entry %llu runs past its block", i + 1));
    size_t nameLength = u8(start + p + 13);
    if (nameLength > size - p - PUBLIC_ENTRY_FIXED)
      fail(format("public entry %llu runs past its block", i + 1));
    if (u16(start + p) != nameLength + 12) fail(format("public entry %llu has a bad length", i + 1));
    std::printf("  %s address 0x%04X flags %u\n", quoted(start + p + PUBLIC_ENTRY_FIXED, nameLength).c_str(),
                u16(start + p + 2), u8(start + p + 4));
    p += nameLength + PUBLIC_ENTRY_FIXED;
  }
  if (p != size) fail(format("publics block has %llu bytes after its last entry", size - p));
}

void printCompressedText(size_t start, size_t size) {
  if (size == 0) {
    std::printf("compressed text: none\n");
    return;
  }
  if (size < 16) fail("compressed text block too short");
  std::printf("compressed text: %u entries, %zu bytes, table:", u16(start), size);
  for (size_t i = 0; i < 14; ++i) std::printf(" %02X", u8(start + 2 + i));
  std::printf("\n");
}

std::string operandText(const DecodedInstruction& d, size_t codeStart, size_t pos) {
  long long a = d.operands[0];
  switch (d.info->layout) {
    case OPND_NONE: return "";
    case OPND_TEXT: return " " + quoted(codeStart + d.textOffset, size_t(a));
    case OPND_SWORD_BYTE: return format(" %lld, %lld", a, d.operands[1]);
    case OPND_JUMP_SBYTE:
    case OPND_JUMP_SWORD: return " -> " + address(static_cast<long long>(pos) + 1 + a);
    case OPND_WORD:
      if (d.code == OP_CALL || d.code == OP_MENU || d.code == OP_MENUSTR) return " " + address(a);
      return format(" %lld", a);
    default: return format(" %lld", a);
  }
}

// A built-in command code and, when a row of the command table carries it, its name.
std::string commandText(int code) {
  std::string text = format("CMD %lld", static_cast<long long>(code));
  if (const BuiltinCommand* row = findCommandByCode(code)) text += std::string(" ") + row->name;
  return text;
}

void printCode(size_t start, size_t size) {
  std::printf("code: %zu bytes\n", size);
  const uint8_t* bytes = data.data() + start;
  size_t pos = 0;
  while (pos < size) {
    DecodedInstruction d = decodeInstruction(bytes, size, pos);
    std::string name = d.info ? d.info->mnemonic : commandText(d.code);
    if (!d.complete) {
      std::printf("  %04zX: %s <truncated>\n", pos, d.info ? d.info->mnemonic : "CMD");
      break;
    }
    std::string operands = d.info ? operandText(d, start, pos) : "";
    std::printf("  %04zX: %s%s\n", pos, name.c_str(), operands.c_str());
    pos += size_t(d.length);
  }
}

// ---- The file -------------------------------------------------------------------------

void dumpFile() {
  std::printf("size: %zu bytes\n", data.size());
  need(0, HEADER_SIZE, "header");
  if (u16(0) != 0xFFFF || std::string(data.begin() + 2, data.begin() + 7) != "Pruvi")
    fail("not a compiled macro file (no FF FF \"Pruvi\" marker)");
  bool configImage = u8(9) == KIND_CONFIG_IMAGE;
  size_t headerSize = configImage ? CONFIG_IMAGE_SIZE : HEADER_SIZE;
  need(0, headerSize, "configuration image");

  std::printf("header: %zu bytes%s\n", headerSize, configImage ? " (configuration image)" : "");
  std::printf("  marker: FF FF\n  name: \"Pruvi\"\n  version: %u\n  kind: %u\n", u16(7), u8(9));
  for (int i = 0; i < 4; ++i)
    std::printf("  entry %s: %s\n", ENTRY_NAMES[i], address(int32_t(u32(10 + 4 * i))).c_str());
  if (configImage) {
    std::printf("  KeyAssignments: %s\n", address(int32_t(u32(50))).c_str());
    std::printf("  PromptKeys: %d\n", int32_t(u32(54)));
  }

  Section sections[SECTION_COUNT];
  std::printf("sections:\n");
  for (int i = 0; i < SECTION_COUNT; ++i) {
    sections[i] = {u16(SECTION_TABLE + 6 * i), u32(SECTION_TABLE + 6 * i + 2)};
    std::printf("  %d %s: size %u offset %u\n", i, SECTION_NAMES[i], sections[i].size, sections[i].offset);
  }

  const Section& text = sections[3];
  if (text.offset > text.size) fail("text section: header text longer than the whole text");
  need(headerSize, text.size, "text section");
  std::printf("header text: %s\n", quoted(headerSize, text.offset).c_str());
  printCompressedText(headerSize + text.offset, text.size - text.offset);

  size_t blocks = headerSize + text.size;  // section offsets count from here
  need(blocks, sections[0].offset, "key-definition section");
  need(blocks + sections[0].offset, sections[0].size, "key-definition section");
  printKeyDefinitions(blocks + sections[0].offset, sections[0].size);

  size_t codeStart;
  if (configImage) {
    std::printf("publics: not present (size %u in the section table)\n", sections[1].size);
    codeStart = blocks + sections[0].offset + sections[0].size;
  } else {
    need(blocks, sections[1].offset, "publics section");
    need(blocks + sections[1].offset, sections[1].size, "publics section");
    printPublics(blocks + sections[1].offset, sections[1].size);
    need(blocks, sections[2].offset, "code section");
    codeStart = blocks + sections[2].offset;
  }
  need(codeStart, sections[2].size, "code section");
  printCode(codeStart, sections[2].size);
  size_t end = codeStart + sections[2].size;
  if (end < data.size()) std::printf("trailing: %zu bytes\n", data.size() - end);
}

bool parseNumberArgument(const char* text, size_t& value) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 0);
  if (!*text || *end || text[0] == '-') return false;
  value = size_t(v);
  return true;
}

void dumpHex(size_t from, size_t to) {
  if (from > to || to > data.size())
    fail(format("range %llu to %llu is outside the file", from, to) + format(" (%llu bytes)", data.size()));
  for (size_t line = from; line < to; line += 16) {
    std::printf("0x%04zX:", line);
    for (size_t i = line; i < to && i < line + 16; ++i) std::printf(" %02X", data[i]);
    std::printf("\n");
  }
}

}  // namespace

int runMacdump(const std::vector<std::string>& args, const std::vector<uint8_t>* contents) try {
  size_t argc = args.size();
  if (argc != 2 && !(argc == 5 && args[2] == "--hex")) usage();
  fileName = args[1];
  if (contents) {
    data = *contents;
  } else {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) fail("cannot open the file");
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) fail("cannot read the file");
  }

  if (argc == 5) {
    size_t from, to;
    if (!parseNumberArgument(args[3].c_str(), from) || !parseNumberArgument(args[4].c_str(), to)) usage();
    dumpHex(from, to);
  } else {
    dumpFile();
  }
  return 0;
} catch (const Exit& e) {
  return e.status;
}
