// How a compiler fuzz input is compiled: the first byte chooses the kind of source and the
// options, the rest is the source. The harness, the seed builder and the replay of saved
// inputs all read it from here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// The directory the source lives in: an empty one under the temporary directory, made on
// first use. Nothing is written there (outputs are kept in memory), so a run reads no file
// but the source (from memory) and what the source includes by full name; and the name
// lookups every run makes there stay cheap.
inline const std::string& fuzzDirectory() {
  static const std::string directory = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "kv32-fuzz-input";
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path.string();
  }();
  return directory;
}

// Bits 0-1 of the first byte.
struct FuzzSourceKind {
  const char* extension;
  const char* option;  // null: none
};
constexpr FuzzSourceKind FUZZ_SOURCE_KINDS[] = {
    {".s", nullptr},   // 0: a stand-alone macro source
    {".si", nullptr},  // 1: an internal source
    {".ui", "-s"},     // 2: an interface, written to the separate interface and settings files
    {".s", "-i"},      // 3: a stand-alone source compiled as an internal one
};
// Bits 2-7: one option each, all of them options that name no other file.
constexpr const char* FUZZ_OPTION_BITS[] = {"-m", "-v", "-a", "-c", "-dFUZZ=1", "-q"};
static_assert(std::size(FUZZ_SOURCE_KINDS) == 4 && std::size(FUZZ_OPTION_BITS) == 6);

struct FuzzCommandLine {
  std::vector<std::string> args;  // the program first, the source last
  std::string sourcePath;         // absolute
  bool cExport = false;           // -a: no compiled macro file is written
};

inline FuzzCommandLine fuzzCommandLine(uint8_t first) {
  FuzzCommandLine line;
  const FuzzSourceKind& kind = FUZZ_SOURCE_KINDS[first & 3];
  line.args.push_back("kv32");
  if (kind.option) line.args.push_back(kind.option);
  for (size_t bit = 0; bit < std::size(FUZZ_OPTION_BITS); ++bit)
    if (first & (4u << bit)) line.args.push_back(FUZZ_OPTION_BITS[bit]);
  line.cExport = (first & 0x10) != 0;
  line.sourcePath = fuzzDirectory() + "/fuzz" + kind.extension;
  line.args.push_back(line.sourcePath);
  return line;
}

// The first byte that compiles a source with `extension` as its kind says, quietly, with
// the given option bits (FUZZ_OPTION_BITS order) besides.
inline uint8_t fuzzFirstByte(const std::string& extension, unsigned optionBits) {
  unsigned kind = extension == ".si" ? 1 : extension == ".ui" ? 2 : 0;
  return uint8_t(kind | 0x80 | (optionBits << 2));
}
