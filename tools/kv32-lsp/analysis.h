// One check of a document's text by the compiler, in this process, and what the server keeps
// of it: every report, the source files with the places that included them, the global
// names, and each procedure body with its local names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diag/diag.h"

namespace lsp {

// A place in the sources of a check: source file number (0 the document itself), line and
// column as the compiler counts them (from 1; the column in bytes).
struct SourcePlace {
  int file = 0;
  int line = 0;
  int column = 0;
};

// One declared name as the check left it.
struct Declared {
  std::string name;
  std::string owner;    // the register of a register member, else empty
  int32_t kind = 0;     // SK_*
  int32_t type = 0;     // T_* with its modifiers
  int32_t flags = 0;    // SF_*
  int32_t value = 0;    // of a constant
  int32_t size = 0;     // of a string: its capacity
  int32_t count = 0;    // of an array: its elements
  int32_t address = 0;  // a parameter's frame offset is positive, a local variable's negative
  bool global = false;
  SourcePlace at;  // the name in its declaration (a procedure's body once it has one)
};

// A procedure body: from its name to the "end" that closes it, and the names declared in it.
// `open` when the check stopped inside it: it then reaches to the end of the document.
struct Body {
  std::string name;
  SourcePlace start;
  SourcePlace end;
  bool open = false;
  std::vector<Declared> locals;
};

struct Analysis {
  std::vector<Report> reports;
  std::vector<std::string> details;       // by report: lines it printed after itself
  std::vector<std::string> files;         // absolute file name by source file number
  std::vector<SourcePlace> includedFrom;  // by file number: the name in the #include line
  std::vector<Declared> globals;          // in declaration order; predefined names have line 0
  std::vector<Body> bodies;               // in source order
  std::vector<Declared> forwards;         // forward declarations of procedures
  int stoppedAt = 0;      // the document's line (from 1) where a fatal report ended the check; 0: none did
  bool internal = false;  // an internal source: the internal-only vocabulary counts
  int status = 0;         // the check's exit status
};

// Checks `text` as the source file `path` (absolute) would be compiled from its own
// directory: an ".ui" source as an interface (-b), an ".si" source as internal; `options` are
// further command-line options (-d, -i). Included files are read from the disk, nothing is
// written.
Analysis analyze(const std::string& path, const std::string& text, const std::vector<std::string>& options);

}  // namespace lsp
