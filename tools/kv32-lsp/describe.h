// Words for what a name is: the built-in vocabulary (commands with their arguments, settings,
// constants, keys) and the names a source declares. Hover shows them; completion items carry
// their first line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.h"
#include "vocabulary/vocabulary.h"

namespace lsp {

// A description: lines of code (a signature, a declaration) and lines of prose.
struct Description {
  std::vector<std::string> code;
  std::vector<std::string> prose;
};

// The row of a built-in command and, for a command whose call with arguments uses the next
// row, that row too.
Description describeCommand(const BuiltinCommand& row);
Description describeSetting(const ConfigVariable& row);
// A constant written between underscores, as it is written.
Description describeConstant(std::string_view written, int32_t value);
// The text between the angle brackets of a key literal.
Description describeKey(std::string_view keyText);
// A declared name: `declaration` is the text of its declaration line, `where` says where
// that line is ("line 4", "inc.s, line 3"), `unit` the procedure a local belongs to.
Description describeDeclared(const Declared& d, std::string_view declaration, const std::string& where,
                             const std::string& unit);

// One line for a completion item's detail.
std::string commandSignature(const BuiltinCommand& row);
std::string settingSummary(const ConfigVariable& row);
std::string declaredSummary(const Declared& d);

}  // namespace lsp
