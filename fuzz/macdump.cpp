// Fuzz harness of macdump: the input is the file it prints. A file it cannot read must end
// with its own message and status 2, never with a fault or a hang.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "macdump/run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> contents(data, data + size);
  int status = runMacdump({"macdump", "fuzz.mac"}, &contents);
  if (status != 0 && status != 2) std::abort();
  return 0;
}
