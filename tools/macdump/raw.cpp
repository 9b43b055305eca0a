// The raw view: every part of a compiled macro file in file order, as stored, and the code
// section disassembled from its first byte to its last, data between the units included.
// The end-to-end tests read compiler output through it. Parts are checked as they are
// reached, so a broken file shows everything up to the part that does not fit.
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
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codegen/codegen.h"
#include "macdump.h"
#include "vocabulary/vocabulary.h"

using namespace layout;

namespace {

struct Raw {
  const std::string& fileName;
  const std::vector<uint8_t>& data;

  [[noreturn]] void fail(const std::string& message) const { failFile(fileName, message); }

  // Fails unless bytes [pos, pos + n) lie inside the file.
  void need(size_t pos, size_t n, const char* what) const {
    if (pos > data.size() || n > data.size() - pos)
      fail(std::string(what) + " runs past the end of the file");
  }

  unsigned u8(size_t pos) const { return data[pos]; }
  unsigned u16(size_t pos) const { return get16(data.data() + pos); }
  uint32_t u32(size_t pos) const { return get32(data.data() + pos); }
  std::string text(size_t pos, size_t n) const {
    return quoted(std::string_view(reinterpret_cast<const char*>(data.data() + pos), n));
  }
};

std::string format(const char* fmt, long long a = 0, long long b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, fmt, a, b);
  return buffer;
}

std::string address(long long value) { return value < 0 ? format("%lld", value) : format("0x%04llX", value); }

// ---- Key definitions ------------------------------------------------------------------

std::string keyValue(uint32_t value) {
  if (value & KEYS_SEQUENCE) return format("list +%llu", value & ~KEYS_SEQUENCE);
  if (value >= KEY_VALUE_CODE_BASE) return format("%llu (code 0x%04llX)", value, value - KEY_VALUE_CODE_BASE);
  return format("%llu (CMD %llu)", value, value);
}

// Prints the list at `first` + offset inside [first, end); follows two-key sequences from
// the top-level list only, since a second-level list leads nowhere further.
void printKeyList(const Raw& r, size_t first, size_t end, size_t offset, bool topLevel) {
  size_t p = first + offset;
  if (p >= end) r.fail(format("key list +%llu lies outside its set", offset));
  size_t labelLength = r.u8(p);
  if (labelLength + 3 > end - p) r.fail(format("key list +%llu runs past its set", offset));
  size_t count = r.u16(p + 1 + labelLength);
  size_t codes = p + 3 + labelLength;
  if (count * 6 > end - codes) r.fail(format("key list +%llu runs past its set", offset));
  std::string label = r.text(p + 1, labelLength);
  if (count == 0) std::printf("    list +%zu: no keys\n", offset);
  else std::printf("    list +%zu: label %zu %s, %zu keys\n", offset, labelLength, label.c_str(), count);
  std::vector<size_t> sequences;
  for (size_t i = 0; i < count; ++i) {
    uint32_t value = r.u32(codes + 2 * count + 4 * i);
    std::printf("      key 0x%04X -> %s\n", r.u16(codes + 2 * i), keyValue(value).c_str());
    if ((value & KEYS_SEQUENCE) && topLevel) sequences.push_back(value & ~KEYS_SEQUENCE);
  }
  for (size_t child : sequences) printKeyList(r, first, end, child, false);
}

void printKeyDefinitions(const Raw& r, size_t start, size_t size) {
  if (size == 0) {
    std::printf("keydefs: none\n");
    return;
  }
  if (size < KEYS_COUNT_SIZE) r.fail("key-definition block too short");
  size_t sets = r.u16(start);
  std::printf("keydefs: %zu sets, %zu bytes\n", sets, size);
  size_t p = KEYS_COUNT_SIZE;
  for (size_t i = 1; i <= sets; ++i) {
    if (size - p < KEYS_SET_HEADER_SIZE) r.fail(format("key definition set %llu runs past its block", i));
    unsigned word = r.u16(start + p);
    size_t setSize = word & ~unsigned(KEYS_NAMED_SET);
    if (setSize < KEYS_SET_HEADER_SIZE || setSize > size - p)
      r.fail(format("key definition set %llu has a bad size", i));
    std::printf("  set %zu at %zu: size %zu %s\n", i, p, setSize,
                word & KEYS_NAMED_SET ? "named" : "top-level");
    printKeyList(r, start + p + KEYS_SET_HEADER_SIZE, start + p + setSize, 0, true);
    p += setSize;
  }
  if (p != size) std::printf("  (%zu bytes after the last set)\n", size - p);
}

// ---- Publics, text, code --------------------------------------------------------------

void printPublics(const Raw& r, size_t start, size_t size) {
  if (size == 0) {
    std::printf("publics: none\n");
    return;
  }
  if (size < PUBLICS_HEADER_SIZE) r.fail("publics block too short");
  size_t total = r.u16(start), count = r.u16(start + PUBLICS_COUNT_OFFSET);
  if (total != size) r.fail(format("publics block says %llu bytes, the section table %llu", total, size));
  std::printf("publics: %zu entries, %zu bytes\n", count, size);
  size_t p = PUBLICS_HEADER_SIZE;
  for (size_t i = 0; i < count; ++i) {
    if (size - p < PUBLIC_ENTRY_FIXED_SIZE) r.fail(format("public entry %llu runs past its block", i + 1));
    size_t nameLength = r.u8(start + p + PUBLIC_NAME_LENGTH_OFFSET);
    if (nameLength > size - p - PUBLIC_ENTRY_FIXED_SIZE)
      r.fail(format("public entry %llu runs past its block", i + 1));
    if (r.u16(start + p) != nameLength + PUBLIC_LENGTH_EXCESS)
      r.fail(format("public entry %llu has a bad length", i + 1));
    std::printf("  %s address 0x%04X flags %u\n",
                r.text(start + p + PUBLIC_ENTRY_FIXED_SIZE, nameLength).c_str(),
                r.u16(start + p + PUBLIC_ADDRESS_OFFSET), r.u8(start + p + PUBLIC_FLAGS_OFFSET));
    p += nameLength + PUBLIC_ENTRY_FIXED_SIZE;
  }
  if (p != size) r.fail(format("publics block has %llu bytes after its last entry", size - p));
}

void printCompressedText(const Raw& r, size_t start, size_t size) {
  if (size == 0) {
    std::printf("compressed text: none\n");
    return;
  }
  if (size < TEXT_STREAM_OFFSET) r.fail("compressed text block too short");
  std::printf("compressed text: %u entries, %zu bytes, table:", r.u16(start), size);
  for (size_t i = 0; i < TEXT_FREQUENT_BYTES; ++i) std::printf(" %02X", r.u8(start + TEXT_TABLE_OFFSET + i));
  std::printf("\n");
}

std::string operandText(const Raw& r, const DecodedInstruction& d, size_t codeStart, size_t pos) {
  long long a = d.operands[0];
  switch (d.info->layout) {
    case OPND_NONE: return "";
    case OPND_TEXT: return " " + r.text(codeStart + d.textOffset, size_t(a));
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

void printCode(const Raw& r, size_t start, size_t size) {
  std::printf("code: %zu bytes\n", size);
  const uint8_t* bytes = r.data.data() + start;
  size_t pos = 0;
  while (pos < size) {
    DecodedInstruction d = decodeInstruction(bytes, size, pos);
    std::string name = d.info ? d.info->mnemonic : commandText(d.code);
    if (!d.complete) {
      std::printf("  %04zX: %s <truncated>\n", pos, d.info ? d.info->mnemonic : "CMD");
      break;
    }
    std::string operands = d.info ? operandText(r, d, start, pos) : "";
    std::printf("  %04zX: %s%s\n", pos, name.c_str(), operands.c_str());
    pos += size_t(d.length);
  }
}

}  // namespace

void printRawView(const std::string& fileName, const std::vector<uint8_t>& data, bool withCode) {
  Raw r{fileName, data};
  std::printf("size: %zu bytes\n", data.size());
  r.need(0, MAC_HEADER_SIZE, "header");
  if (!std::equal(SIGNATURE, SIGNATURE + SIGNATURE_SIZE, data.begin()))
    r.fail("not a compiled macro file (no FF FF \"Pruvi\" marker)");
  bool configImage = r.u8(KIND_OFFSET) == KIND_CONFIG_IMAGE;
  size_t headerSize = configImage ? layout::CONFIG_AREA_SIZE : MAC_HEADER_SIZE;
  r.need(0, headerSize, "configuration image");

  std::printf("header: %zu bytes%s\n", headerSize, configImage ? " (configuration image)" : "");
  std::printf("  marker: FF FF\n  name: \"Pruvi\"\n  version: %u\n  kind: %u\n", r.u16(VERSION_OFFSET),
              r.u8(KIND_OFFSET));
  for (int i = 0; i < MAC_ENTRY_POINT_COUNT; ++i)
    std::printf("  entry %s: %s\n", ENTRY_POINT_NAMES[i],
                address(int32_t(r.u32(MAC_ENTRY_POINTS_OFFSET + 4 * size_t(i)))).c_str());
  if (configImage) {
    std::printf("  KeyAssignments: %s\n", address(int32_t(r.u32(CONFIG_KEY_ASSIGNMENTS_OFFSET))).c_str());
    std::printf("  PromptKeys: %d\n", int32_t(r.u32(CONFIG_PROMPT_KEYS_OFFSET)));
  }

  Section sections[MAC_SECTION_COUNT];
  std::printf("sections:\n");
  for (int i = 0; i < MAC_SECTION_COUNT; ++i) {
    size_t entry = MAC_SECTION_TABLE_OFFSET + MAC_SECTION_ENTRY_SIZE * size_t(i);
    sections[i] = {r.u16(entry), r.u32(entry + MAC_SECTION_OFFSET_FIELD)};
    std::printf("  %d %s: size %u offset %u\n", i, SECTION_NAMES[i], sections[i].size, sections[i].offset);
  }

  const Section& text = sections[MAC_SECTION_TEXT];
  if (text.offset > text.size) r.fail("text section: header text longer than the whole text");
  r.need(headerSize, text.size, "text section");
  std::printf("header text: %s\n", r.text(headerSize, text.offset).c_str());
  printCompressedText(r, headerSize + text.offset, text.size - text.offset);

  size_t blocks = headerSize + text.size;  // section offsets count from here
  const Section& keys = sections[MAC_SECTION_KEYDEFS];
  r.need(blocks, keys.offset, "key-definition section");
  r.need(blocks + keys.offset, keys.size, "key-definition section");
  printKeyDefinitions(r, blocks + keys.offset, keys.size);

  const Section& publics = sections[MAC_SECTION_PUBLICS];
  const Section& code = sections[MAC_SECTION_CODE];
  size_t codeStart;
  if (configImage) {
    std::printf("publics: not present (size %u in the section table)\n", publics.size);
    codeStart = blocks + keys.offset + keys.size;
  } else {
    r.need(blocks, publics.offset, "publics section");
    r.need(blocks + publics.offset, publics.size, "publics section");
    printPublics(r, blocks + publics.offset, publics.size);
    r.need(blocks, code.offset, "code section");
    codeStart = blocks + code.offset;
  }
  r.need(codeStart, code.size, "code section");
  if (!withCode) {
    std::printf("code: %u bytes\n", code.size);
  } else {
    printCode(r, codeStart, code.size);
  }
  size_t end = codeStart + code.size;
  if (end < data.size()) std::printf("trailing: %zu bytes\n", data.size() - end);
}

void printHexView(const std::string& fileName, const std::vector<uint8_t>& data, size_t from, size_t to) {
  if (from > to || to > data.size())
    failFile(fileName, format("range %llu to %llu is outside the file", from, to) +
                           format(" (%llu bytes)", data.size()));
  for (size_t line = from; line < to; line += 16) {
    std::printf("0x%04zX:", line);
    for (size_t i = line; i < to && i < line + 16; ++i) std::printf(" %02X", data[i]);
    std::printf("\n");
  }
}
