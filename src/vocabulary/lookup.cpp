// The name index of the built-in commands and configuration variables and the lookup
// that every other part uses to find them.
#include "vocabulary/vocabulary.h"

namespace {

constexpr int NAME_SLOT = 32;  // one lower-cased name per slot, NUL-terminated
constexpr int LETTER_COUNT = 26;
static_assert(BUILTIN_NAME_MAX < NAME_SLOT);

// Lower-cased names and, per letter a to z, the first row whose name starts with it; the
// entry after "z" is the end of the table.
template <int ROWS>
struct NameIndex {
  char names[ROWS][NAME_SLOT];
  int letterStart[LETTER_COUNT + 1];
};

NameIndex<BUILTIN_COMMAND_COUNT> commandIndexTable;
NameIndex<CONFIG_VARIABLE_COUNT> configIndexTable;

char lowerFolded(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
unsigned char upperFolded(char c) { return static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 32 : c); }

template <int ROWS, typename Row>
void buildIndex(NameIndex<ROWS>& index, std::span<const Row> rows) {
  int letter = 0;
  for (int i = 0; i < ROWS; ++i) {
    const char* name = rows[i].name;
    int n = 0;
    for (; name[n] && n < NAME_SLOT - 1; ++n) index.names[i][n] = lowerFolded(name[n]);
    index.names[i][n] = 0;
    int first = index.names[i][0] - 'a';
    while (letter <= first && letter < LETTER_COUNT) index.letterStart[letter++] = i;
  }
  while (letter <= LETTER_COUNT) index.letterStart[letter++] = ROWS;
}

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

// The row index of `name` in one table, or -1; bisects the rows of its first letter.
template <int ROWS>
int findRow(const NameIndex<ROWS>& index, std::string_view name) {
  if (name.empty() || name[0] == '_') return -1;
  int letter = lowerFolded(name[0]) - 'a';
  if (letter < 0 || letter >= LETTER_COUNT) return -1;
  int low = index.letterStart[letter], high = index.letterStart[letter + 1] - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int result = compareStored(index.names[middle], name);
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

void buildBuiltinIndex() {
  buildIndex(commandIndexTable, builtinCommands());
  buildIndex(configIndexTable, configVariables());
}

const BuiltinCommand* findBuiltin(std::string_view name, CommandTableTag, bool internal) {
  return visibleRow(builtinCommands(), findRow(commandIndexTable, name), internal);
}

const ConfigVariable* findBuiltin(std::string_view name, ConfigTableTag, bool internal) {
  return visibleRow(configVariables(), findRow(configIndexTable, name), internal);
}
