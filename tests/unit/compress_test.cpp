// The text compressor: the frequent-byte table, nibble packing, escapes and runs, checked
// nibble by nibble on small lists and by a round trip through a decoder written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/output.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t BLOCK_HEAD = 2 + 14;  // entry count and frequent-byte table

// An entry list: per entry a 16-bit length and its bytes.
Bytes entryList(const std::vector<std::string>& entries) {
  Bytes list;
  for (const std::string& e : entries) {
    list.push_back(uint8_t(e.size()));
    list.push_back(uint8_t(e.size() >> 8));
    list.insert(list.end(), e.begin(), e.end());
  }
  return list;
}

// Compresses from a copy of exactly the list's size, so that under AddressSanitizer a read
// past the last entry stops the test.
CompressedText compress(const std::vector<std::string>& entries) {
  Bytes list = entryList(entries);
  std::unique_ptr<uint8_t[]> exact(new uint8_t[list.size()]);
  std::copy(list.begin(), list.end(), exact.get());
  return compressTextList(exact.get(), list.size());
}

// The nibbles after the head, low half of each byte first.
std::vector<int> nibblesOf(const Bytes& block) {
  std::vector<int> out;
  for (size_t i = BLOCK_HEAD; i < block.size(); ++i) {
    out.push_back(block[i] & 0x0F);
    out.push_back(block[i] >> 4);
  }
  return out;
}

// The editor's side of the format, as far as the test needs it. Returns false on a stream
// that ends early.
bool decode(const Bytes& block, std::vector<std::string>& entries) {
  if (block.size() < BLOCK_HEAD) return false;
  size_t count = block[0] | block[1] << 8;
  const uint8_t* table = block.data() + 2;
  std::vector<int> nibbles = nibblesOf(block);
  size_t at = 0;
  auto next = [&](int& n) {
    if (at >= nibbles.size()) return false;
    n = nibbles[at++];
    return true;
  };
  auto character = [&](int& c) {
    int n, high, low;
    if (!next(n)) return false;
    if (n < 14) {
      c = table[n];
      return true;
    }
    if (n != 14 || !next(high) || !next(low)) return false;
    c = high << 4 | low;
    return true;
  };
  for (size_t e = 0; e < count; ++e) {
    int high, low;
    if (!next(high) || !next(low)) return false;
    size_t length = size_t(high << 4 | low);
    std::string text;
    while (text.size() < length) {
      if (at < nibbles.size() && nibbles[at] == 15) {
        int k, c;
        ++at;
        if (!next(k) || !character(c)) return false;
        text.append(size_t(k + 2), char(c));
      } else {
        int c;
        if (!character(c)) return false;
        text.push_back(char(c));
      }
    }
    entries.push_back(text);
  }
  return true;
}

TEST(Compress, ARunOfTheMostFrequentByte) {
  CompressedText out = compress({"aaa"});
  Bytes expected = {1, 0, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x1F, 0x00};
  EXPECT_EQ(out.block, expected);
  EXPECT_EQ(out.longestEntry, 3);
}

TEST(Compress, TableRanksByCountThenByLowerValue) {
  CompressedText out = compress({"cbcab", "d"});
  ASSERT_GE(out.block.size(), BLOCK_HEAD);
  Bytes table(out.block.begin() + 2, out.block.begin() + BLOCK_HEAD);
  EXPECT_EQ(table, (Bytes{'b', 'c', 'a', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(out.block[0], 2);
}

TEST(Compress, RunsEscapesAndEmptyEntries) {
  // Fourteen letters more frequent than anything else take the table, so 'z' has no code.
  std::vector<std::string> ranked(8, "ABCDEFGHIJKLMNABCDEFGHIJKLMNABCDEFGHIJKLMN");
  struct Case {
    const char* name;
    std::string entry;
    std::vector<int> nibbles;  // the entry's nibbles, at the start of the stream
  };
  const Case cases[] = {
      {"unranked run of 20 is 17 + 3", std::string(20, 'z'), {1, 4, 15, 15, 14, 7, 10, 15, 1, 14, 7, 10}},
      {"two unranked bytes form a run", "zz", {0, 2, 15, 0, 14, 7, 10}},
      {"two ranked bytes do not", "AA", {0, 2, 0, 0}},
      {"three ranked bytes do", "AAA", {0, 3, 15, 1, 0}},
      {"ranked run of 18 is 17 + 1", std::string(18, 'A'), {1, 2, 15, 15, 0, 0}},
      {"single unranked byte", "y", {0, 1, 14, 7, 9}},
      {"empty entry", "", {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> entries = {c.entry};
    entries.insert(entries.end(), ranked.begin(), ranked.end());
    CompressedText out = compress(entries);
    ASSERT_GE(out.block.size(), BLOCK_HEAD) << c.name;
    EXPECT_EQ(Bytes(out.block.begin() + 2, out.block.begin() + BLOCK_HEAD),
              Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N'}))
        << c.name;
    std::vector<int> nibbles = nibblesOf(out.block);
    nibbles.resize(std::min(nibbles.size(), c.nibbles.size()));
    EXPECT_EQ(nibbles, c.nibbles) << c.name;
  }
}

TEST(Compress, RunsStopAtTheEndOfTheEntry) {
  // Each entry is followed by one whose length byte equals the entry's last byte, so a look
  // past the end would see that byte once more; it must neither start nor lengthen a run.
  // The follower's letters keep A..N the frequent bytes in that order.
  const std::string alphabet = "ABCDEFGHIJKLMN";
  std::vector<std::string> ranked(8, alphabet + alphabet + alphabet);
  struct Case {
    const char* name;
    std::string entry;
    std::vector<int> nibbles;  // the entry's nibbles, at the start of the stream
  };
  const Case cases[] = {
      {"two ranked bytes at the end are coded one by one", "xAA", {0, 3, 14, 7, 8, 0, 0}},
      {"three ranked bytes at the end are a run of 3", "xAAA", {0, 4, 14, 7, 8, 15, 1, 0}},
      {"one unranked byte at the end is escaped", "Az", {0, 2, 0, 14, 7, 10}},
      {"two unranked bytes at the end are a run of 2", "Azz", {0, 3, 0, 15, 0, 14, 7, 10}},
  };
  for (const Case& c : cases) {
    std::string follower;
    for (size_t i = 0; i < uint8_t(c.entry.back()); ++i) follower.push_back(alphabet[i % alphabet.size()]);
    std::vector<std::string> entries = {c.entry, follower};
    entries.insert(entries.end(), ranked.begin(), ranked.end());
    Bytes list = entryList(entries);
    ASSERT_EQ(list[2 + c.entry.size()], uint8_t(c.entry.back())) << c.name;
    CompressedText out = compress(entries);
    ASSERT_GE(out.block.size(), BLOCK_HEAD) << c.name;
    EXPECT_EQ(Bytes(out.block.begin() + 2, out.block.begin() + BLOCK_HEAD),
              Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N'}))
        << c.name;
    std::vector<int> nibbles = nibblesOf(out.block);
    nibbles.resize(std::min(nibbles.size(), c.nibbles.size()));
    EXPECT_EQ(nibbles, c.nibbles) << c.name;
  }
}

TEST(Compress, TheLastEntryEndsAtTheEndOfTheList) {
  // Nothing follows the last entry (compress() passes an exactly sized copy): its two ranked
  // bytes at the end are coded one by one, and the pending nibble is flushed after them.
  const std::string alphabet = "ABCDEFGHIJKLMN";
  std::vector<std::string> entries(8, alphabet + alphabet + alphabet);  // 8 x 44 nibbles
  entries.push_back("xAA");
  CompressedText out = compress(entries);
  std::vector<int> nibbles = nibblesOf(out.block);
  ASSERT_EQ(nibbles.size(), 8 * 44 + 8u);
  EXPECT_EQ(std::vector<int>(nibbles.end() - 8, nibbles.end()), (std::vector<int>{0, 3, 14, 7, 8, 0, 0, 0}));
}

TEST(Compress, PendingNibbleIsFlushedWithAZeroHighHalf) {
  // Length nibbles 0 and 1, then the code of 'q' (position 0): three nibbles.
  CompressedText out = compress({"q"});
  ASSERT_EQ(out.block.size(), BLOCK_HEAD + 2);
  EXPECT_EQ(out.block[BLOCK_HEAD], 0x10);
  EXPECT_EQ(out.block[BLOCK_HEAD + 1], 0x00);
}

TEST(Compress, EmptyListGivesNoBlock) {
  CompressedText out = compressTextList(nullptr, 0);
  EXPECT_TRUE(out.block.empty());
  EXPECT_EQ(out.longestEntry, 0);
}

TEST(Compress, LongestEntryTellsTheCallerAboutUncodableLengths) {
  CompressedText out = compress({"ab", std::string(300, 'x'), ""});
  EXPECT_EQ(out.longestEntry, 300);
  EXPECT_GT(out.longestEntry, TEXT_ENTRY_MAX);
}

TEST(Compress, RoundTripOverAwkwardLists) {
  std::string allBytes;
  for (int v = 0; v < 256; ++v) allBytes.push_back(char(v));
  std::string zeros(40, '\0');
  std::string runs;
  for (int n = 1; n <= 40; ++n) runs.append(size_t(n), char(n % 2 ? 'r' : 0xF0));
  std::string pseudoRandom;
  uint32_t seed = 12345;
  for (int i = 0; i < 255; ++i) {
    seed = seed * 1103515245u + 12345u;
    pseudoRandom.push_back(char((seed >> 16) % 24 == 0 ? 'x' : (seed >> 16) & 0xFF));
  }

  const std::vector<std::vector<std::string>> lists = {
      {""},
      {"", "", ""},
      {allBytes.substr(0, 255), allBytes.substr(1)},
      {zeros, "a", zeros.substr(0, 17), zeros.substr(0, 18)},
      {"abcdefghijklmn", "abcdefghijklmnop", "o", "pp", "ooo"},
      {runs.substr(0, 255), runs.substr(255, 255), runs.substr(510, 255)},
      {pseudoRandom, pseudoRandom.substr(7, 100), std::string(255, 'y')},
      {std::string(1, '\x0E'), std::string(2, '\x0F'), std::string(3, '\xFF')},
  };
  for (size_t i = 0; i < lists.size(); ++i) {
    CompressedText out = compress(lists[i]);
    std::vector<std::string> decoded;
    ASSERT_TRUE(decode(out.block, decoded)) << "list " << i;
    EXPECT_EQ(decoded, lists[i]) << "list " << i;
  }
}

}  // namespace
