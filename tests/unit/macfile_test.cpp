// The tools' reader of compiled macro files: compressed text blocks decode back to what
// the compiler's compressor was given, and debugger records are read by their formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macfile.h"
#include "output/output.h"

namespace {

// Checks the reader of compiled macro files against the compiler's compressor and against literal
// record texts. For the round trip, entryList packs strings into the list that compressTextList
// takes, and decompressText must return the same strings and report the whole block as used.
// Shortened blocks must raise FormatError. The debugger records are rows of text, format and
// expected fields, each run through readDebugRecord.
std::vector<uint8_t> entryList(const std::vector<std::string>& entries) {
  std::vector<uint8_t> list;
  for (const std::string& e : entries) {
    // Each entry starts with its length in two bytes, low byte first: 20 characters give 14 00 in
    // hexadecimal. Lengths above 65535 would not fit.
    list.push_back(uint8_t(e.size()));
    list.push_back(uint8_t(e.size() >> 8));
    list.insert(list.end(), e.begin(), e.end());
  }
  return list;
}

std::string allBytes() {
  std::string s;
  // The counter is an int because an 8-bit one could never reach 256 and would loop forever.
  for (int c = 1; c < 256; ++c) s += char(c);
  return s;
}

class RoundTrip : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RoundTrip, DecodesWhatWasCompressed) {
  std::vector<uint8_t> list = entryList(GetParam());
  CompressedText block = compressTextList(list.data(), list.size());
  ASSERT_FALSE(block.block.empty());
  size_t used = 0;
  EXPECT_EQ(decompressText(block.block.data(), block.block.size(), &used), GetParam());
  EXPECT_EQ(used, block.block.size());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RoundTrip,
    testing::Values(std::vector<std::string>{"a"}, std::vector<std::string>{"", "x", ""},
                    std::vector<std::string>{"aaa", "ab", "abcd"},            // runs of a ranked byte
                    std::vector<std::string>{std::string(20, '\x01') + "b"},  // runs of 17 and 3
                    std::vector<std::string>{"zz", "qq", "ee"},  // two equal bytes, ranked or not
                    std::vector<std::string>{allBytes()},        // every value, escapes
                    std::vector<std::string>{std::string(255, 'w'), "odd"}));

TEST(Decompress, RefusesABlockCutShort) {
  std::vector<uint8_t> list = entryList({"a longer entry", "and another one"});
  CompressedText block = compressTextList(list.data(), list.size());
  // The buffer itself stays whole; only the size passed is smaller, so the reader has to stop by
  // that size.
  EXPECT_THROW(decompressText(block.block.data(), block.block.size() - 3), FormatError);
  EXPECT_THROW(decompressText(block.block.data(), 10), FormatError);
}

struct RecordCase {
  const char* record;
  const char* format;
  bool readable;
  std::vector<int64_t> numbers;
  const char* rest;
};

class Records : public testing::TestWithParam<RecordCase> {};

TEST_P(Records, ReadsTheFieldsOfTheFormat) {
  const RecordCase& c = GetParam();
  std::vector<int64_t> numbers;
  std::string rest;
  ASSERT_EQ(readDebugRecord(c.record, c.format, numbers, rest), c.readable);
  // A refused record has no expected fields, so the outputs are not compared.
  if (!c.readable) return;
  EXPECT_EQ(numbers, c.numbers);
  EXPECT_EQ(rest, c.rest);
}

// Fields have fixed widths and hold hexadecimal digits. In the second row the widths 2, 8, 4 and 4
// split the text into 1, fffffffc, 12 and 0, with "i" left as the rest; the eight digits are read
// as a signed 32-bit number, -4.
INSTANTIATE_TEST_SUITE_P(
    Formats, Records,
    testing::Values(
        RecordCase{"   2   2   b   a   2", layout::DEBUG_SUMMARY_FORMAT, true, {2, 2, 11, 10, 2}, ""},
        RecordCase{" 1fffffffc  12   0i", layout::DEBUG_VARIABLE_FORMAT, true, {1, -4, 0x12, 0}, "i"},
        RecordCase{" 1       c c28  ffwho", layout::DEBUG_VARIABLE_FORMAT, true, {1, 12, 0xC28, 0xFF}, "who"},
        RecordCase{" 1  2c   4", layout::DEBUG_LINE_FORMAT, true, {1, 0x2C, 4}, ""},
        RecordCase{" 1****   4", layout::DEBUG_LINE_FORMAT, false, {}, ""},   // did not fit its field
        RecordCase{" 1  2c   4 ", layout::DEBUG_LINE_FORMAT, false, {}, ""},  // one character too many
        RecordCase{" 1  2c", layout::DEBUG_LINE_FORMAT, false, {}, ""},       // cut short
        RecordCase{" 1    ", layout::DEBUG_LINE_FORMAT, false, {}, ""},       // a field of blanks
        RecordCase{"   1 5b2 6bc/a.s", layout::DEBUG_FILE_FORMAT, true, {1, 0x5B2, 0x6BC}, "/a.s"}));

}  // namespace
