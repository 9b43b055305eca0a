// The name index of the built-in commands and configuration variables and the lookup
// that every other part uses to find them.
#include "vocabulary/vocabulary.h"

namespace {

constexpr int LETTER_COUNT = 26;

char lowerFolded(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
unsigned char upperFolded(char c) { return static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 32 : c); }

// Compares a stored name with the searched one, both folded to upper case.
int compareStored(const char* stored, std::string_view name) {
  size_t i = 0;
  for (; stored[i] && i < name.size(); ++i) {
    unsigned char a = upperFolded(stored[i]), b = upperFolded(name[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (stored[i]) return 1;
  return i < name.size() ? -1 : 0;
}

// The row index of `name` in one table, or -1: the rows are sorted by upper-case folding,
// and every name begins with a letter.
template <typename Row>
int findRow(std::span<const Row> rows, std::string_view name) {
  if (name.empty() || name[0] == '_') return -1;
  int letter = lowerFolded(name[0]) - 'a';
  if (letter < 0 || letter >= LETTER_COUNT) return -1;
  int low = 0, high = int(rows.size()) - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int result = compareStored(rows[size_t(middle)].name, name);
    if (result == 0) return middle;
    if (result > 0) high = middle - 1;
    else low = middle + 1;
  }
  return -1;
}

template <typename Row>
const Row* visibleRow(std::span<const Row> rows, int index, bool internal) {
  if (index < 0) return nullptr;
  const Row& row = rows[index];
  if (row.internalOnly && !internal) return nullptr;
  return &row;
}

}  // namespace

const BuiltinCommand* findBuiltin(std::string_view name, CommandTableTag, bool internal) {
  return visibleRow(builtinCommands(), findRow(builtinCommands(), name), internal);
}

const ConfigVariable* findBuiltin(std::string_view name, ConfigTableTag, bool internal) {
  return visibleRow(configVariables(), findRow(configVariables(), name), internal);
}
