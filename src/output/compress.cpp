// The nibble compressor for help texts, data definitions and dollar lines.
#include <algorithm>
#include <array>

#include "output/output.h"

namespace {

// Four-bit codes besides the table positions 0..13.
constexpr int NIBBLE_ESCAPE = layout::TEXT_NIBBLE_ESCAPE;  // a byte without a code: two nibbles
constexpr int NIBBLE_RUN = layout::TEXT_NIBBLE_RUN;        // a run: length - 2, then the byte
constexpr int RUN_MAX = layout::TEXT_RUN_MIN + 15;         // the longest run one length nibble can give
constexpr int FREQUENT_BYTE_COUNT = int(layout::TEXT_FREQUENT_BYTES);
constexpr int NO_CODE = -1;

// Packs nibbles two per byte, the first into the low half.
struct NibbleWriter {
  std::vector<uint8_t>& out;
  int pending = -1;

  void put(int nibble) {
    if (pending < 0) {
      pending = nibble & 0x0F;
    } else {
      out.push_back(uint8_t(pending | (nibble & 0x0F) << 4));
      pending = -1;
    }
  }
  void putByte(int value) {
    put(value >> 4);
    put(value);
  }
  void flush() {
    if (pending >= 0) out.push_back(uint8_t(pending));
    pending = -1;
  }
};

void putWord(std::vector<uint8_t>& out, int32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// One entry of the list: where its bytes start and how many there are.
struct Entry {
  size_t start;
  size_t length;
};

// Splits the list into entries; an entry whose length runs past the end is cut there.
std::vector<Entry> splitEntries(const uint8_t* list, size_t totalSize) {
  std::vector<Entry> entries;
  size_t pos = 0;
  while (pos + 2 <= totalSize) {
    size_t length = size_t(list[pos] | list[pos + 1] << 8);
    pos += 2;
    length = std::min(length, totalSize - pos);
    entries.push_back({pos, length});
    pos += length;
  }
  return entries;
}

}  // namespace

CompressedText compressTextList(const uint8_t* list, size_t totalSize) {
  CompressedText result;
  if (!list || totalSize == 0) return result;
  std::vector<Entry> entries = splitEntries(list, totalSize);

  std::array<int64_t, 256> counts{};
  for (const Entry& e : entries) {
    for (size_t i = 0; i < e.length; ++i) ++counts[list[e.start + i]];
    result.longestEntry = std::max(result.longestEntry, int32_t(e.length));
  }

  // The most frequent values; on a tie the lower value wins. Once the occurring values are
  // used up every pick finds only zero counts and takes the value 0.
  std::array<uint8_t, FREQUENT_BYTE_COUNT> table{};
  for (int slot = 0; slot < FREQUENT_BYTE_COUNT; ++slot) {
    int best = 0;
    for (int v = 1; v < 256; ++v)
      if (counts[v] > counts[best]) best = v;
    table[slot] = uint8_t(best);
    counts[best] = 0;
  }
  std::array<int, 256> codes;
  codes.fill(NO_CODE);
  for (int slot = 0; slot < FREQUENT_BYTE_COUNT; ++slot) codes[table[slot]] = slot;

  std::vector<uint8_t>& out = result.block;
  out.reserve(2 * totalSize + 1024);
  putWord(out, int32_t(entries.size()));
  out.insert(out.end(), table.begin(), table.end());

  NibbleWriter nibbles{out};
  auto putCharacter = [&](uint8_t c) {
    if (codes[c] != NO_CODE) {
      nibbles.put(codes[c]);
    } else {
      nibbles.put(NIBBLE_ESCAPE);
      nibbles.putByte(c);
    }
  };
  for (const Entry& e : entries) {
    nibbles.putByte(int(e.length & 0xFF));
    const uint8_t* bytes = list + e.start;
    size_t p = 0;
    while (p < e.length) {
      uint8_t c = bytes[p];
      // A coded byte costs one nibble, so its runs start at three equal bytes.
      bool run = p + 1 < e.length && bytes[p + 1] == c &&
                 (codes[c] == NO_CODE || (p + 2 < e.length && bytes[p + 2] == c));
      if (!run) {
        putCharacter(c);
        ++p;
        continue;
      }
      size_t n = 1;
      while (n < RUN_MAX && p + n < e.length && bytes[p + n] == c) ++n;
      nibbles.put(NIBBLE_RUN);
      nibbles.put(int(n - 2));
      putCharacter(c);
      p += n;
    }
  }
  nibbles.flush();
  return result;
}
