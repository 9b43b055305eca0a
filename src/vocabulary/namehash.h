// The name indexes of the built-in tables, built when the compiler itself is compiled: open
// addressing over the upper-case folding of the names, so that a lookup hashes the name
// once and compares it with about one row. Private to the vocabulary.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vocabulary {

constexpr unsigned char foldUpper(char c) {
  return static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c);
}

// FNV-1a over the folded characters.
constexpr uint32_t foldedNameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ foldUpper(c)) * 16777619u;
  return h;
}

constexpr bool sameFoldedName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldUpper(a[i]) != foldUpper(b[i])) return false;
  return true;
}

// Row numbers by hash slot; -1 marks an empty slot. SLOTS is a power of two well above the
// number of rows, so that probe runs stay short.
template <size_t SLOTS>
struct NameIndex {
  static_assert((SLOTS & (SLOTS - 1)) == 0);
  std::array<int16_t, SLOTS> rows;
};

template <size_t SLOTS, typename Row, size_t N>
constexpr NameIndex<SLOTS> buildNameIndex(const Row (&table)[N]) {
  static_assert(N * 2 <= SLOTS);
  NameIndex<SLOTS> index{};
  for (int16_t& r : index.rows) r = -1;
  for (size_t i = 0; i < N; ++i) {
    size_t slot = foldedNameHash(table[i].name) & (SLOTS - 1);
    while (index.rows[slot] >= 0) slot = (slot + 1) & (SLOTS - 1);
    index.rows[slot] = int16_t(i);
  }
  return index;
}

// The row named `name` (letter case ignored), or -1. Names that begin with "_" or with no
// letter are never built-ins.
template <size_t SLOTS, typename Row>
int findNamedRow(const NameIndex<SLOTS>& index, std::span<const Row> table, std::string_view name) {
  if (name.empty()) return -1;
  unsigned char first = foldUpper(name[0]);
  if (first < 'A' || first > 'Z') return -1;
  for (size_t slot = foldedNameHash(name) & (SLOTS - 1);; slot = (slot + 1) & (SLOTS - 1)) {
    int row = index.rows[slot];
    if (row < 0) return -1;
    if (sameFoldedName(table[size_t(row)].name, name)) return row;
  }
}

// The lookups of the two tables (commands.cpp, config.cpp).
int commandRowNamed(std::string_view name);
int configRowNamed(std::string_view name);

}  // namespace vocabulary
