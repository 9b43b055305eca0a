// Fuzz harness of macrun: the input is the compiled macro file it runs, for at most
// FUZZ_STEP_LIMIT instructions. Whatever the file holds, the run ends with status 0, 1 or 2
// and never with a fault or a hang.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "macrun/macrun.h"

namespace {

// Enough for the loops of the seed programs to run a while; few enough that an endless
// loop ends within milliseconds.
constexpr const char* FUZZ_STEP_LIMIT = "20000";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> contents(data, data + size);
  int status = runMacrun({"macrun", "fuzz.mac", "--steps", FUZZ_STEP_LIMIT}, &contents);
  if (status < 0 || status > 2) std::abort();
  return 0;
}
