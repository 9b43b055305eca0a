// macrun: runs a compiled macro file without the editor, so that what the compiler means can
// be checked and not only what it writes.
//
//   macrun FILE.mac [--proc NAME] [--steps N]
//
// Runs Main (or the public procedure NAME, or else the first entry point the file defines)
// and exits with status 0 when it returns or halts. What the macro writes goes to standard
// output; macrun's own messages go to standard error as "macrun: FILE: message", with status
// 1 when the run stops at a fault or at something macrun does not do (naming the code offset
// as "at 0x0012"), and 2 for a bad command line, a file that is no compiled macro file or
// whose parts do not fit, and code that is not code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "macrun.h"
#include "format/layout.h"
#include "vocabulary/vocabulary.h"

namespace {

using namespace layout;

constexpr const char* ENTRY_NAMES[] = {"Main", "WhenLoaded", "WhenPurged", "MainMenu"};
static_assert(sizeof ENTRY_NAMES / sizeof ENTRY_NAMES[0] == MAC_ENTRY_POINT_COUNT, "four entry points");

std::string fileName;
std::vector<uint8_t> data;

[[noreturn]] void refuse(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "macrun: %s: %s\n", fileName.c_str(), message.c_str());
  std::exit(EXIT_REFUSED);
}

[[noreturn]] void usage(const char* problem) {
  std::fprintf(stderr, "macrun: %s\nusage: macrun FILE.mac [--proc NAME] [--steps N]\n", problem);
  std::exit(EXIT_REFUSED);
}

void need(size_t pos, size_t n, const char* what) {
  if (pos > data.size() || n > data.size() - pos)
    refuse(std::string(what) + " runs past the end of the file");
}

unsigned u8(size_t pos) { return data[pos]; }
unsigned u16(size_t pos) { return data[pos] | data[pos + 1] << 8; }
uint32_t u32(size_t pos) { return uint32_t(u16(pos)) | uint32_t(u16(pos + 2)) << 16; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

struct Section {
  uint32_t size;
  uint32_t offset;
};

struct LoadedFile {
  int32_t entries[MAC_ENTRY_POINT_COUNT];
  size_t publicsStart = 0, publicsSize = 0;
  size_t codeStart = 0, codeSize = 0;
  bool configImage = false;
};

// Checks the header and that every part lies inside the file.
LoadedFile loadFile() {
  LoadedFile f;
  need(0, MAC_HEADER_SIZE, "header");
  if (std::memcmp(data.data(), SIGNATURE, SIGNATURE_SIZE) != 0)
    refuse("not a compiled macro file (no FF FF \"Pruvi\" marker)");
  if (u16(VERSION_OFFSET) != VERSION)
    refuse("version " + std::to_string(u16(VERSION_OFFSET)) + " is not " + std::to_string(VERSION));
  if (u8(KIND_OFFSET) != KIND_MACRO_FILE && u8(KIND_OFFSET) != KIND_CONFIG_IMAGE)
    refuse("unknown file kind " + std::to_string(u8(KIND_OFFSET)));
  f.configImage = u8(KIND_OFFSET) == KIND_CONFIG_IMAGE;
  size_t headerSize = f.configImage ? layout::CONFIG_AREA_SIZE : MAC_HEADER_SIZE;
  need(0, headerSize, "configuration image");
  for (int i = 0; i < MAC_ENTRY_POINT_COUNT; ++i)
    f.entries[i] = int32_t(u32(MAC_ENTRY_POINTS_OFFSET + 4 * size_t(i)));

  Section s[MAC_SECTION_COUNT];
  for (int i = 0; i < MAC_SECTION_COUNT; ++i) {
    size_t entry = MAC_SECTION_TABLE_OFFSET + MAC_SECTION_ENTRY_SIZE * size_t(i);
    s[i] = {u16(entry), u32(entry + MAC_SECTION_OFFSET_FIELD)};
  }
  const Section& text = s[MAC_SECTION_TEXT];
  const Section& keys = s[MAC_SECTION_KEYDEFS];
  const Section& publics = s[MAC_SECTION_PUBLICS];
  const Section& code = s[MAC_SECTION_CODE];
  if (text.offset > text.size) refuse("text section: header text longer than the whole text");
  need(headerSize, text.size, "text section");
  size_t blocks = headerSize + text.size;  // the offsets of sections 0 to 2 count from here
  need(blocks, keys.offset, "key-definition section");
  need(blocks + keys.offset, keys.size, "key-definition section");
  if (f.configImage) {
    f.codeStart = blocks + keys.offset + keys.size;
  } else {
    need(blocks, publics.offset, "publics section");
    need(blocks + publics.offset, publics.size, "publics section");
    f.publicsStart = blocks + publics.offset;
    f.publicsSize = publics.size;
    need(blocks, code.offset, "code section");
    f.codeStart = blocks + code.offset;
  }
  need(f.codeStart, code.size, "code section");
  f.codeSize = code.size;
  return f;
}

// The code address of the public procedure `name`, from the publics block.
int32_t findPublic(const LoadedFile& f, const std::string& name) {
  size_t start = f.publicsStart, size = f.publicsSize;
  if (size < PUBLICS_HEADER_SIZE) refuse("no public procedure '" + name + "' (the file has no publics block)");
  if (u16(start) != size) refuse("publics block size does not match the section table");
  size_t count = u16(start + PUBLICS_COUNT_OFFSET), p = PUBLICS_HEADER_SIZE;
  for (size_t i = 0; i < count; ++i) {
    if (size - p < PUBLIC_ENTRY_FIXED_SIZE)
      refuse("public entry " + std::to_string(i + 1) + " runs past its block");
    size_t length = u8(start + p + PUBLIC_NAME_LENGTH_OFFSET);
    if (length > size - p - PUBLIC_ENTRY_FIXED_SIZE)
      refuse("public entry " + std::to_string(i + 1) + " runs past its block");
    std::string entry(data.begin() + long(start + p + PUBLIC_ENTRY_FIXED_SIZE),
                      data.begin() + long(start + p + PUBLIC_ENTRY_FIXED_SIZE + length));
    if (sameName(entry, name)) {
      int32_t address = int32_t(u16(start + p + PUBLIC_ADDRESS_OFFSET));
      if (address == PUBLIC_UNDEFINED) refuse("public procedure '" + name + "' is not defined");
      return address;
    }
    p += PUBLIC_ENTRY_FIXED_SIZE + length;
  }
  refuse("no public procedure '" + name + "'");
}

bool parseCount(const char* text, uint64_t& value) {
  char* end = nullptr;
  if (!*text || *text == '-') return false;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (*end || v == 0) return false;
  value = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string procName;
  uint64_t steps = DEFAULT_STEP_LIMIT;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--proc" || arg == "--steps") {
      if (i + 1 >= argc) usage((arg + " needs a value").c_str());
      if (arg == "--proc") procName = argv[++i];
      else if (!parseCount(argv[++i], steps)) usage("--steps needs a positive number");
    } else if (!arg.empty() && arg[0] == '-') {
      usage(("unknown option " + arg).c_str());
    } else if (fileName.empty()) {
      fileName = arg;
    } else {
      usage("more than one file given");
    }
  }
  if (fileName.empty()) usage("no file given");

  std::ifstream in(fileName, std::ios::binary);
  if (!in) refuse("cannot open the file");
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) refuse("cannot read the file");
  LoadedFile f = loadFile();

  Machine m;
  m.fileName = fileName;
  m.stepLimit = steps;
  m.region[REGION_CODE].assign(data.begin() + long(f.codeStart),
                               data.begin() + long(f.codeStart + f.codeSize));
  m.region[REGION_STACK].assign(STACK_BYTES, 0);
  m.region[REGION_SCRATCH].assign(size_t(SCRATCH_STRINGS) * (2 + STRING_MAX), 0);
  // The settings: those the file carries in its configuration image, else the defaults.
  if (f.configImage) {
    m.region[REGION_CONFIG].assign(data.begin(), data.begin() + long(layout::CONFIG_AREA_SIZE));
  } else {
    resetConfigArea();
    m.region[REGION_CONFIG].assign(configArea.begin(), configArea.end());
  }

  int32_t entry = MAC_NO_ENTRY;
  int entryIndex = -1;
  if (!procName.empty()) {
    for (int i = 0; i < MAC_ENTRY_POINT_COUNT && entryIndex < 0; ++i)
      if (sameName(procName, ENTRY_NAMES[i])) entryIndex = i;
    if (entryIndex >= 0 && f.entries[entryIndex] == MAC_NO_ENTRY) refuse("'" + procName + "' is not defined");
    entry = entryIndex >= 0 ? f.entries[entryIndex] : findPublic(f, procName);
  } else {
    for (int i = 0; i < MAC_ENTRY_POINT_COUNT && entryIndex < 0; ++i)
      if (f.entries[i] != MAC_NO_ENTRY) entryIndex = i;
    if (entryIndex < 0) refuse("no entry point is defined");
    entry = f.entries[entryIndex];
  }
  if (entry < 0 || size_t(entry) >= f.codeSize)
    refuse("entry point " + std::to_string(entry) + " lies outside the code");
  if (entryIndex == MAC_ENTRY_MAIN_MENU) {
    m.current = entry;
    stopRun(m, "menu not supported");
  }
  runMachine(m, entry);
  std::fflush(stdout);
  return 0;
}
