// macdump as a function: main calls it, and so can a caller in the same process (the fuzz
// harness), which gets the exit status back where the program would end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs macdump on the command line `args` (the program's name first) and returns its exit
// status. The file the command line names is read from `contents` when that is given.
int runMacdump(const std::vector<std::string>& args, const std::vector<uint8_t>* contents = nullptr);
