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
#include "vocabulary/vocabulary.h"

namespace {

constexpr size_t HEADER_SIZE = 50;
constexpr size_t CONFIG_IMAGE_SIZE = CONFIG_AREA_SIZE;
constexpr size_t ENTRY_POINTS = 10;
constexpr size_t SECTION_TABLE = 26;
constexpr int SECTION_COUNT = 4;
constexpr int KIND_MACRO_FILE = 0;
constexpr int KIND_CONFIG_IMAGE = 1;
constexpr int FILE_VERSION = 12465;
constexpr size_t PUBLIC_ENTRY_FIXED = 14;  // bytes of a public entry besides its name
constexpr size_t PUBLIC_NAME_LENGTH = 13;  // where in an entry its name length is
constexpr int32_t NO_ADDRESS = -1;
constexpr int32_t UNDEFINED_PUBLIC = 0xFFFF;  // a publics entry of a Main that was never defined
constexpr const char* ENTRY_NAMES[] = {"Main", "WhenLoaded", "WhenPurged", "MainMenu"};
constexpr int MAIN_MENU_ENTRY = 3;
static_assert(sizeof ENTRY_NAMES / sizeof ENTRY_NAMES[0] == 4, "four entry points");

std::string fileName;
std::vector<uint8_t> data;

[[noreturn]] void refuse(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "macrun: %s: %s\n", fileName.c_str(), message.c_str());
  throw ExitStatus{EXIT_REFUSED};
}

[[noreturn]] void usage(const char* problem) {
  std::fprintf(stderr, "macrun: %s\nusage: macrun FILE.mac [--proc NAME] [--steps N]\n", problem);
  throw ExitStatus{EXIT_REFUSED};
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
  int32_t entries[4];
  size_t publicsStart = 0, publicsSize = 0;
  size_t codeStart = 0, codeSize = 0;
  bool configImage = false;
};

// Checks the header and that every part lies inside the file.
LoadedFile loadFile() {
  LoadedFile f;
  need(0, HEADER_SIZE, "header");
  if (u16(0) != 0xFFFF || std::memcmp(data.data() + 2, "Pruvi", 5) != 0)
    refuse("not a compiled macro file (no FF FF \"Pruvi\" marker)");
  if (u16(7) != FILE_VERSION)
    refuse("version " + std::to_string(u16(7)) + " is not " + std::to_string(FILE_VERSION));
  if (u8(9) != KIND_MACRO_FILE && u8(9) != KIND_CONFIG_IMAGE)
    refuse("unknown file kind " + std::to_string(u8(9)));
  f.configImage = u8(9) == KIND_CONFIG_IMAGE;
  size_t headerSize = f.configImage ? CONFIG_IMAGE_SIZE : HEADER_SIZE;
  need(0, headerSize, "configuration image");
  for (int i = 0; i < 4; ++i) f.entries[i] = int32_t(u32(ENTRY_POINTS + 4 * size_t(i)));

  Section s[SECTION_COUNT];
  for (int i = 0; i < SECTION_COUNT; ++i)
    s[i] = {u16(SECTION_TABLE + 6 * size_t(i)), u32(SECTION_TABLE + 6 * size_t(i) + 2)};
  if (s[3].offset > s[3].size) refuse("text section: header text longer than the whole text");
  need(headerSize, s[3].size, "text section");
  size_t blocks = headerSize + s[3].size;  // the offsets of sections 0 to 2 count from here
  need(blocks, s[0].offset, "key-definition section");
  need(blocks + s[0].offset, s[0].size, "key-definition section");
  if (f.configImage) {
    f.codeStart = blocks + s[0].offset + s[0].size;
  } else {
    need(blocks, s[1].offset, "publics section");
    need(blocks + s[1].offset, s[1].size, "publics section");
    f.publicsStart = blocks + s[1].offset;
    f.publicsSize = s[1].size;
    need(blocks, s[2].offset, "code section");
    f.codeStart = blocks + s[2].offset;
  }
  need(f.codeStart, s[2].size, "code section");
  f.codeSize = s[2].size;
  return f;
}

// The code address of the public procedure `name`, from the publics block.
int32_t findPublic(const LoadedFile& f, const std::string& name) {
  size_t start = f.publicsStart, size = f.publicsSize;
  if (size < 4) refuse("no public procedure '" + name + "' (the file has no publics block)");
  if (u16(start) != size) refuse("publics block size does not match the section table");
  size_t count = u16(start + 2), p = 4;
  for (size_t i = 0; i < count; ++i) {
    if (size - p < PUBLIC_ENTRY_FIXED)
      refuse("public entry " + std::to_string(i + 1) + " runs past its block");
    size_t length = u8(start + p + PUBLIC_NAME_LENGTH);
    if (length > size - p - PUBLIC_ENTRY_FIXED)
      refuse("public entry " + std::to_string(i + 1) + " runs past its block");
    std::string entry(data.begin() + long(start + p + PUBLIC_ENTRY_FIXED),
                      data.begin() + long(start + p + PUBLIC_ENTRY_FIXED + length));
    if (sameName(entry, name)) {
      int32_t address = int32_t(u16(start + p + 2));
      if (address == UNDEFINED_PUBLIC) refuse("public procedure '" + name + "' is not defined");
      return address;
    }
    p += PUBLIC_ENTRY_FIXED + length;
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

int runMacrun(const std::vector<std::string>& args, const std::vector<uint8_t>* contents) try {
  std::string procName;
  uint64_t steps = DEFAULT_STEP_LIMIT;
  fileName.clear();
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--proc" || arg == "--steps") {
      if (i + 1 >= args.size()) usage((arg + " needs a value").c_str());
      if (arg == "--proc") procName = args[++i];
      else if (!parseCount(args[++i].c_str(), steps)) usage("--steps needs a positive number");
    } else if (!arg.empty() && arg[0] == '-') {
      usage(("unknown option " + arg).c_str());
    } else if (fileName.empty()) {
      fileName = arg;
    } else {
      usage("more than one file given");
    }
  }
  if (fileName.empty()) usage("no file given");

  if (contents) {
    data = *contents;
  } else {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) refuse("cannot open the file");
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) refuse("cannot read the file");
  }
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
    m.region[REGION_CONFIG].assign(data.begin(), data.begin() + long(CONFIG_IMAGE_SIZE));
  } else {
    const ConfigArea& defaults = defaultConfigArea();
    m.region[REGION_CONFIG].assign(defaults.begin(), defaults.end());
  }

  int32_t entry = NO_ADDRESS;
  int entryIndex = -1;
  if (!procName.empty()) {
    for (int i = 0; i < 4 && entryIndex < 0; ++i)
      if (sameName(procName, ENTRY_NAMES[i])) entryIndex = i;
    if (entryIndex >= 0 && f.entries[entryIndex] == NO_ADDRESS) refuse("'" + procName + "' is not defined");
    entry = entryIndex >= 0 ? f.entries[entryIndex] : findPublic(f, procName);
  } else {
    for (int i = 0; i < 4 && entryIndex < 0; ++i)
      if (f.entries[i] != NO_ADDRESS) entryIndex = i;
    if (entryIndex < 0) refuse("no entry point is defined");
    entry = f.entries[entryIndex];
  }
  if (entry < 0 || size_t(entry) >= f.codeSize)
    refuse("entry point " + std::to_string(entry) + " lies outside the code");
  if (entryIndex == MAIN_MENU_ENTRY) {
    m.current = entry;
    stopRun(m, "menu not supported");
  }
  runMachine(m, entry);
  std::fflush(stdout);
  return 0;
} catch (const ExitStatus& e) {
  return e.status;
}
