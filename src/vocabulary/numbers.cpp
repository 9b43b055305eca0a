// Number texts: the conversion shared by the lexer, key texts, character sets and the
// command line.
#include "vocabulary/vocabulary.h"

// Settles the radix before reading any digit, then gathers digits up to the first character that
// is none in that radix. Text without digits gives 0, so callers tell by the consumed count, which
// includes blanks and sign.
int32_t parseNumber(std::string_view text, int radix, int maxChars, int* consumed) {
  if (maxChars > 0 && text.size() > size_t(maxChars)) text = text.substr(0, size_t(maxChars));
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  int suffix = 0;  // a radix suffix counts as one consumed character
  if (radix == 0 && text.size() - i > 1) {
    char last = text.back();
    // The prefix is tested before the suffixes because "0x1b" ends in a hexadecimal digit: it
    // reads as 27, not as binary.
    if (text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      radix = 16;
      i += 2;
    } else if (last == 'b' || last == 'B') {
      radix = 2;
      suffix = 1;
    } else if (last == 'h' || last == 'H') {
      radix = 16;
      suffix = 1;
    }
  }
  if (radix < 2 || radix > 36) radix = 10;

  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'z' ? c - 'a' + 10
                : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                       : 36;
    if (digit >= radix) break;
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing, so "4294967295" comes back as
    // -1.
    value = value * uint32_t(radix) + uint32_t(digit);
  }
  if (negative) value = 0u - value;
  if (consumed) *consumed = int(i) + suffix;
  return int32_t(value);
}
