// The command-line compiler: one run on standard output and input.
#include <memory>
#include <string>
#include <vector>

#include "driver/kv32.h"
#include "platform/platform.h"

namespace {

// Holds no state of its own: each call goes straight to the process's standard streams, and
// whether this is a terminal is judged by standard output.
struct StandardConsole : Console {
  void write(std::string_view text) override { platform::writeStdout(text); }
  void flush() override { platform::flushStdout(); }
  bool readLine(std::string& line) override { return platform::readConsoleLine(line); }
  bool isTerminal() const override { return platform::stdoutIsConsole(); }
};

}  // namespace

// The cleanup registry is fetched before the run and held until the end, because the run gets only
// a plain pointer to it.
int main(int argc, char** argv) {
  StandardConsole console;
  std::shared_ptr<platform::Cleanup> cleanup = platform::cleanUpOnStopSignals();
  int status = runCompiler(std::vector<std::string>(argv, argv + argc), platform::currentDirectory(), console,
                           cleanup.get());
  console.flush();
  return status;
}
