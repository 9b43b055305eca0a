// Preprocessor directives and command-line defines.
#include "source/source.h"

void defineFromCommandLine(const std::string&) {}
