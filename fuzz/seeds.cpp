// Builds the seed corpora of the fuzz harnesses from ZEL sources:
//
//   fuzz-seeds OUTDIR SOURCE...
//
// OUTDIR/compiler receives each source as a compiler input (input.h) that compiles it as its
// extension says, once plainly and once with a map, debugger information and a definition;
// OUTDIR/macfiles receives what those runs write for macdump and macrun to read: compiled
// macro files (with and without debugger information) and, from interfaces, the settings
// file, which is a configuration image.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "input.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned PLAIN = 0;
constexpr unsigned MAP_DEBUG_DEFINE = 0x01 | 0x02 | 0x10;  // -m -v -dFUZZ=1 (FUZZ_OPTION_BITS)
constexpr const char* MAC_FILE_ENDINGS[] = {".mac", "/ufecfg.dat", "/ufeui.dat"};

struct SilentConsole : Console {
  void write(std::string_view) override {}
};

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz-seeds OUTDIR SOURCE...\n");
    return 2;
  }
  fs::path outDir = argv[1];
  fs::create_directories(outDir / "compiler");
  fs::create_directories(outDir / "macfiles");
  int compilerSeeds = 0, macSeeds = 0;
  for (int i = 2; i < argc; ++i) {
    fs::path source = argv[i];
    std::ifstream in(source, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string stem = std::to_string(i - 1) + "-" + source.filename().string();
    for (unsigned options : {PLAIN, MAP_DEBUG_DEFINE}) {
      uint8_t first = fuzzFirstByte(source.extension().string(), options);
      std::string seed = std::string(1, char(first)) + text;
      writeFile(outDir / "compiler" / (stem + "-" + std::to_string(options)), seed);
      ++compilerSeeds;

      FuzzCommandLine line = fuzzCommandLine(first);
      SilentConsole console;
      auto c = std::make_unique<Compilation>(console, fuzzDirectory());
      c->files.outputsInMemory = true;
      c->files.memoryFiles[line.sourcePath] = text;
      runCommandLine(*c, line.args);
      exitRoutine(*c);
      for (const auto& [name, bytes] : c->files.memoryFiles)
        for (const char* ending : MAC_FILE_ENDINGS)
          if (endsWith(name, ending)) {
            std::string seedName = stem + "-" + std::to_string(options) + "-" + fs::path(name).filename().string();
            writeFile(outDir / "macfiles" / seedName, bytes);
            ++macSeeds;
          }
    }
  }
  std::printf("fuzz-seeds: %d compiler inputs, %d files for macdump and macrun\n", compilerSeeds, macSeeds);
  return 0;
}
