// Fuzz harness of the compiler: one run of the command line per input, with the source and
// every output in memory. The first byte chooses the kind of source and the options
// (input.h); the rest is the source. Besides running without a fault, a run must keep two
// promises about its compiled macro file: a run that counted an error writes none, and one
// that is written is read by macdump without a complaint.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "input.h"
#include "macdump/run.h"

namespace {

struct SilentConsole : Console {
  void write(std::string_view) override {}
};

[[noreturn]] void broken(const std::string& promise, const std::string& file) {
  std::fprintf(stderr, "fuzz-compiler: %s: %s\n", file.c_str(), promise.c_str());
  std::abort();
}

bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzCommandLine line = fuzzCommandLine(data[0]);
  SilentConsole console;
  auto c = std::make_unique<Compilation>(console, fuzzDirectory());
  c->files.outputsInMemory = true;
  c->files.memoryFiles[line.sourcePath].assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  runCommandLine(*c, line.args);
  exitRoutine(*c);

  for (const auto& [name, bytes] : c->files.memoryFiles) {
    if (!endsWith(name, ".mac")) continue;
    if (c->diag.errorCount > 0) broken("a run with errors wrote a compiled macro file", name);
    // With -a the file of this name holds the debugger information alone.
    if (line.cExport) continue;
    std::vector<uint8_t> contents(bytes.begin(), bytes.end());
    if (runMacdump({"macdump", name}, &contents) != 0) broken("macdump refuses the compiled macro file", name);
  }
  return 0;
}
