// Character sets and tab sets: 256 bits in 32 bytes, built from their texts.
#include "vocabulary/vocabulary.h"

namespace {

// Changes one bit and keeps the other seven: 'A' (65) is bit 1 of byte 8, mask 0x02. The caller
// keeps c within 0..255.
void setBit(std::string& set, int c, bool on) {
  uint8_t mask = uint8_t(1u << (c % 8));
  uint8_t byte = uint8_t(set[size_t(c / 8)]);
  set[size_t(c / 8)] = char(on ? uint8_t(byte | mask) : uint8_t(byte & ~mask));
}

// One character of a character-set text, with its escapes; -1 when invalid.
int readSetItem(std::string_view text, size_t& i) {
  if (i >= text.size()) return -1;
  unsigned char c = (unsigned char)text[i++];
  if (c != '\\') return c;
  if (i >= text.size()) return -1;
  // Setting bit 0x20 makes the escape letters match in either case; the default branch goes back
  // to the text for the unchanged character.
  char e = char(text[i++] | 0x20);
  switch (e) {
    case 'a': return 7;
    case 'b': return 8;
    case 't': return 9;
    case 'n': return 10;
    case 'v': return 11;
    case 'f': return 12;
    case 'r': return 13;
    case 'd':
    case 'x':
    case 'o': {
      // A numeric escape reads exactly its number of characters.
      int radix = e == 'd' ? 10 : e == 'x' ? 16 : 8;
      int width = e == 'x' ? 2 : 3;
      int consumed = 0;
      int32_t value = parseNumber(text.substr(i), radix, width, &consumed);
      // "\d65" at the end of a text uses two characters instead of three and is invalid, while
      // "\d065" is 65; "\d256" exceeds a byte.
      if (consumed != width || value < 0 || value > 255) return -1;
      i += size_t(width);
      return value;
    }
    default: return (unsigned char)text[i - 1];
  }
}

}  // namespace

SetText characterSetOf(std::string_view text) {
  SetText result{std::string(SET_BYTES, '\0'), true};
  size_t i = 0;
  bool on = true;
  if (!text.empty() && text[0] == '~') {
    result.bytes.assign(SET_BYTES, char(0xFF));
    on = false;
    i = 1;
  }
  while (i < text.size()) {
    int first = readSetItem(text, i);
    int last = first;
    // A "-" that ends the text is no range but an ordinary character, so "a-" holds both.
    if (first >= 0 && i + 1 < text.size() && text[i] == '-') {
      ++i;
      last = readSetItem(text, i);
    }
    // An invalid range end is -1 and thus below first, so the second test catches it along with
    // reversed ranges such as "z-a".
    if (first < 0 || last < first) {
      result.valid = false;
      break;
    }
    for (int c = first; c <= last; ++c) setBit(result.bytes, c, on);
  }
  return result;
}

SetText tabSetOf(std::string_view text) {
  SetText result{std::string(SET_BYTES, '\0'), true};
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    int value = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Growth stops once the value passes 255, so it peaks at 2559 and cannot overflow, yet still
      // fails the range test below.
      if (value <= 255) value = value * 10 + (text[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0 || value < 1 || value > 255) {
      result.valid = false;
      break;
    }
    setBit(result.bytes, value, true);
  }
  return result;
}
