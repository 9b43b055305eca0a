// parseNumber: every notation, the radix and length arguments, and how much is consumed.
#include <gtest/gtest.h>

#include "vocabulary/vocabulary.h"

namespace {

struct NumberCase {
  const char* text;
  int radix;
  int maxChars;
  int32_t value;
  int consumed;
};

TEST(ParseNumber, Notations) {
  const NumberCase cases[] = {
      {"255", 0, 0, 255, 3},
      {"0xFF", 0, 0, 255, 4},
      {"0Xff", 0, 0, 255, 4},
      {"0FFh", 0, 0, 255, 4},
      {"0ffH", 0, 0, 255, 4},
      {"11111111b", 0, 0, 255, 9},
      {"101B", 0, 0, 5, 4},
      {"1b", 0, 0, 1, 2},  // two characters: a suffix is possible
      {"0x", 0, 0, 0, 2},  // the prefix alone
      {"0", 0, 0, 0, 1},
      {"7", 0, 0, 7, 1},  // one character: no prefix or suffix
      {"", 0, 0, 0, 0},
      {"1e5", 0, 0, 1, 1},   // invalid: only part consumed
      {"123b", 0, 0, 1, 2},  // "2" is no binary digit; the suffix counts
      {"12ab", 0, 0, 1, 2},
      {"0x1h", 0, 0, 1, 3},  // the prefix wins over the suffix
      {"1bh", 0, 0, 27, 3},  // hexadecimal: b is a digit
      {"0xfffffffe", 0, 0, -2, 10},
      {"4294967297", 0, 0, 1, 10},  // wraps modulo 2^32
      {"2147483648", 0, 0, -2147483647 - 1, 10},
      {"  -12", 0, 0, -12, 5},  // blanks and sign are consumed
      {"\t+0x10", 0, 0, 16, 6},
      {"-", 0, 0, 0, 1},
      {"- 5", 0, 0, 0, 1},  // no blanks after the sign
      {"zz", 36, 0, 1295, 2},
      {"777", 8, 0, 511, 3},
      {"778", 8, 0, 63, 2},
      {"ff", 16, 0, 255, 2},
      {"0x10", 16, 0, 0, 1},     // an explicit radix takes no prefix
      {"10h", 16, 0, 16, 2},     // nor a suffix
      {"99", 1, 0, 99, 2},       // a radix below 2 becomes 10
      {"99", 37, 0, 99, 2},      // above 36 too
      {"4142", 16, 2, 0x41, 2},  // \x41: two characters
      {"065a", 10, 3, 65, 3},    // \d065
      {"1g", 16, 2, 1, 1},       // stops at the first non-digit
      {" 12", 10, 3, 12, 3},     // a blank counts among the characters
      {"  12", 10, 3, 1, 3},
      {"-12", 8, 3, -10, 3},
      {"12", 10, 3, 12, 2},  // shorter than the limit
  };
  for (const NumberCase& c : cases) {
    int consumed = -1;
    EXPECT_EQ(c.value, parseNumber(c.text, c.radix, c.maxChars, &consumed))
        << '"' << c.text << "\" radix " << c.radix << " max " << c.maxChars;
    EXPECT_EQ(c.consumed, consumed) << '"' << c.text << "\" radix " << c.radix << " max " << c.maxChars;
  }
}

}  // namespace
