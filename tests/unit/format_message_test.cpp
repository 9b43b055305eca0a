// formatMessage: conversions, widths, zero padding and overflow to asterisks.
#include <gtest/gtest.h>

#include "diag/diag.h"

namespace {

// The table rows call formatMessage while the array is being built, so the loop only compares
// finished strings. The format member is never formatted there; it labels a failed row, which is
// why some rows hold a description instead.
struct FormatCase {
  const char* format;
  std::string expected;
  std::string actual;
};

TEST(FormatMessage, ConversionsAndWidths) {
  // A value wider than its field becomes as many asterisks as the field is wide: 4096 in %2d gives
  // **, while 2330 just fits %04d.
  const FormatCase cases[] = {
      {"%4x", "  ff", formatMessage("%4x", {255})},
      {"%2d", "**", formatMessage("%2d", {4096})},
      {"%04d", "2330", formatMessage("%04d", {2330})},
      {"%04d small", "0007", formatMessage("%04d", {7})},
      {"%d negative", "-2147483648", formatMessage("%d", {-2147483647 - 1})},
      {"%i", "-5", formatMessage("%i", {-5})},
      {"%x negative", "ffffffff", formatMessage("%x", {-1})},
      {"%lx", "1f", formatMessage("%lx", {31})},
      {"%ld", "12", formatMessage("%ld", {12})},
      {"%lq inserts q", "q", formatMessage("%lq")},
      {"%%", "100%", formatMessage("100%%")},
      {"%s", "a b", formatMessage("%s %s", {"a", "b"})},
      {"%5s", "   ab", formatMessage("%5s", {"ab"})},
      {"%2s overflow", "**", formatMessage("%2s", {"abc"})},
      {"missing argument", "[]", formatMessage("[%s]")},
      {"trailing %", "x", formatMessage("x%")},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.expected, c.actual) << c.format;
}

TEST(FormatMessage, LongTextIsNotCut) {
  std::string path(300, 'p');
  std::string text = formatMessage("Error opening file '%s'", {path});
  // The template without its %s has 21 characters, the closing quote included.
  EXPECT_EQ(text.size(), 300u + 21u);
}

}  // namespace
