// The lookup of the built-in commands and configuration variables that every other part
// uses to find them.
#include "vocabulary/namehash.h"
#include "vocabulary/vocabulary.h"

namespace {

template <typename Row>
const Row* visibleRow(std::span<const Row> rows, int index, bool internal) {
  if (index < 0) return nullptr;
  const Row& row = rows[size_t(index)];
  if (row.internalOnly && !internal) return nullptr;
  return &row;
}

}  // namespace

const BuiltinCommand* findBuiltin(std::string_view name, CommandTableTag, bool internal) {
  return visibleRow(builtinCommands(), vocabulary::commandRowNamed(name), internal);
}

const ConfigVariable* findBuiltin(std::string_view name, ConfigTableTag, bool internal) {
  return visibleRow(configVariables(), vocabulary::configRowNamed(name), internal);
}
