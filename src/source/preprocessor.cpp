// Preprocessor directives and command-line defines.
#include "diag/diag.h"
#include "source/source.h"

void defineFromCommandLine(const std::string&) {}

void handleDirective() {
  reportAtToken(DIAG_NOT_SUPPORTED_YET, {"#"});
  nextToken();
}

void checkConditionalsClosed() {}
