// Output files: the compiled macro file, map and debugger information, C export and text compression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// ---- Compressed text blocks -------------------------------------------------------------

// Only the low 8 bits of an entry's length are coded: a longer entry cannot be decoded.
constexpr int32_t TEXT_ENTRY_MAX = 255;
// Byte values with a four-bit code of their own.
constexpr int FREQUENT_BYTE_COUNT = 14;

struct CompressedText {
  std::vector<uint8_t> block;  // empty for an empty list
  int32_t longestEntry = 0;    // callers must refuse or split a list above TEXT_ENTRY_MAX
};

// Compresses an entry list (per entry a 16-bit length and that many bytes) of totalSize
// bytes: entry count, the 14 most frequent byte values, then the entries as packed nibbles.
CompressedText compressTextList(const uint8_t* list, size_t totalSize);
