// macrun: runs a compiled macro file without the editor, so that what the compiler means can
// be checked and not only what it writes.
//
//   macrun FILE.mac [--proc NAME] [--steps N] [--trace] [--where]
//
// Runs Main (or the public procedure NAME, or else the first entry point the file defines)
// and exits with status 0 when it returns or halts. What the macro writes goes to standard
// output; macrun's own messages go to standard error as "macrun: FILE: message", with status
// 1 when the run stops at a fault or at something macrun does not do (naming the code offset
// as "at 0x0012", then where the run was), and 2 for a bad command line, a file that is no
// compiled macro file or whose parts do not fit, and code that is not code.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "macfile.h"
#include "macrun.h"
#include "vocabulary/vocabulary.h"

using namespace layout;

namespace {

constexpr const char* USAGE =
    "usage: macrun FILE.mac [--proc NAME] [--steps N] [--trace] [--where] | --help\n";

constexpr const char* HELP =
    "Runs the code of a compiled macro file (.mac) without the editor: Main, or the public\n"
    "procedure NAME (Main, WhenLoaded and WhenPurged may be named too), or else the first entry\n"
    "point the file defines. What the macro writes with Message, Warn, Write and WriteLine goes\n"
    "to standard output; macrun's own messages go to standard error as \"macrun: FILE: ...\".\n"
    "\n"
    "Options:\n"
    "  --proc NAME  run the public procedure NAME instead of Main (letter case ignored)\n"
    "  --steps N    stop the run after N instructions (default 10000000)\n"
    "  --trace      show each source line as it runs on standard error (each instruction\n"
    "               when the file has no debugger information)\n"
    "  --where      when the run stops, show where also without debugger information\n"
    "  --help       this text\n"
    "\n"
    "When a run stops, the message names the code offset; then, for a file compiled with\n"
    "debugger information (kv32 -v) or with --where, the procedure, the source file and line,\n"
    "and the calls that led there, one a line.\n"
    "\n"
    "Exit status:\n"
    "  0  the macro returned or halted\n"
    "  1  the run stopped: a fault (division by zero, a bad address, stack overflow or\n"
    "     underflow, the step limit) or something macrun does not do (a menu, an external\n"
    "     routine, a built-in command it does not carry out)\n"
    "  2  a bad command line; a file that cannot be read (a directory, device or FIFO, or one\n"
    "     larger than any compiled macro file), is no compiled macro file or whose parts do not\n"
    "     fit; code that is not code (an unknown instruction, a jump or call outside the code)\n";

[[noreturn]] void refuse(const std::string& fileName, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "macrun: %s: %s\n", fileName.c_str(), message.c_str());
  throw ExitStatus{EXIT_REFUSED};
}

[[noreturn]] void usage(const char* problem) {
  std::fprintf(stderr, "macrun: %s\n%s", problem, USAGE);
  throw ExitStatus{EXIT_REFUSED};
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// The code address of the public procedure `name`, from the publics block.
int32_t findPublic(const std::string& fileName, const MacFile& f, const std::string& name) {
  if (f.publicsSize == 0)
    refuse(fileName, "no public procedure '" + name + "' (the file has no publics block)");
  for (const PublicEntry& p : f.publics) {
    if (!sameName(p.name, name)) continue;
    if (p.address == PUBLIC_UNDEFINED) refuse(fileName, "public procedure '" + name + "' is not defined");
    return p.address;
  }
  refuse(fileName, "no public procedure '" + name + "'");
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
  int argc = int(args.size());
  std::string fileName, procName;
  uint64_t steps = DEFAULT_STEP_LIMIT;
  bool trace = false, where = false;
  for (int i = 1; i < argc; ++i) {
    const std::string& arg = args[size_t(i)];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s\n%s", USAGE, HELP);
      return 0;
    }
    if (arg == "--proc" || arg == "--steps") {
      if (i + 1 >= argc) usage((arg + " needs a value").c_str());
      if (arg == "--proc") procName = args[size_t(++i)];
      else if (!parseCount(args[size_t(++i)].c_str(), steps)) usage("--steps needs a positive number");
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--where") {
      where = true;
    } else if (!arg.empty() && arg[0] == '-') {
      usage(("unknown option " + arg).c_str());
    } else if (fileName.empty()) {
      fileName = arg;
    } else {
      usage("more than one file given");
    }
  }
  if (fileName.empty()) usage("no file given");

  std::vector<uint8_t> data;
  std::string error;
  if (contents) data = *contents;
  else if (!readRegularFile(fileName, MAC_FILE_MAX_SIZE, data, error)) refuse(fileName, error);
  MacFile f;
  try {
    f = parseMacFile(std::move(data));
  } catch (const FormatError& e) {
    refuse(fileName, e.message);
  }
  if (f.debugOnly) refuse(fileName, "holds debugger information alone, no code");

  Machine m;
  m.fileName = fileName;
  m.stepLimit = steps;
  m.region[REGION_CODE].assign(f.code(), f.code() + f.codeSize);
  m.region[REGION_STACK].assign(STACK_BYTES, 0);
  m.region[REGION_SCRATCH].assign(size_t(SCRATCH_STRINGS) * (2 + STRING_MAX), 0);
  // The settings: those the file carries in its configuration image, else the defaults.
  if (f.configImage) {
    m.region[REGION_CONFIG].assign(f.bytes.begin(), f.bytes.begin() + long(layout::CONFIG_AREA_SIZE));
  } else {
    const ConfigArea& defaults = defaultConfigArea();
    m.region[REGION_CONFIG].assign(defaults.begin(), defaults.end());
  }
  SourceMap map(f, fileName, where || f.hasDebugInfo);
  m.map = &map;
  m.trace = trace;

  int32_t entry = MAC_NO_ENTRY;
  int entryIndex = -1;
  if (!procName.empty()) {
    for (int i = 0; i < MAC_ENTRY_POINT_COUNT && entryIndex < 0; ++i)
      if (sameName(procName, ENTRY_POINT_NAMES[i])) entryIndex = i;
    if (entryIndex >= 0 && f.entries[entryIndex] == MAC_NO_ENTRY)
      refuse(fileName, "'" + procName + "' is not defined");
    entry = entryIndex >= 0 ? f.entries[entryIndex] : findPublic(fileName, f, procName);
  } else {
    for (int i = 0; i < MAC_ENTRY_POINT_COUNT && entryIndex < 0; ++i)
      if (f.entries[i] != MAC_NO_ENTRY) entryIndex = i;
    if (entryIndex < 0) refuse(fileName, "no entry point is defined");
    entry = f.entries[entryIndex];
  }
  if (entry < 0 || size_t(entry) >= f.codeSize)
    refuse(fileName, "entry point " + std::to_string(entry) + " lies outside the code");
  if (entryIndex == MAC_ENTRY_MAIN_MENU) {
    m.current = entry;
    stopRun(m, "menu not supported");
  }
  runMachine(m, entry);
  std::fflush(stdout);
  return 0;
} catch (const ExitStatus& e) {
  return e.status;
}
