// Several sources on one command line.
#include "diag/diag.h"
#include "driver/driver.h"

void compileMultiple(const std::vector<std::string>&) {
  // Child runs per source are not built yet: say so instead of compiling only one file.
  printPlainLine("Compiling several files in one run is not available in this version");
  diag.worstCategory = 2;
}
