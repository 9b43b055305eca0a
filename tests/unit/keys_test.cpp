// Key texts to key codes and back: parsing, names, pair labels and the reported conversion.
#include <gtest/gtest.h>

#include "fixture.h"

#include <string>

#include "diag/diag.h"
#include "language/language.h"
#include "symbols/symbols.h"
#include "symbols/types.h"
#include "vocabulary/vocabulary.h"

namespace {

// These bits sit above the low byte, which carries the offset of the word that was not understood:
// in "Ctrl Bogus" that is 5, so the status is SHIFT_WORD | BAD_WORD | INVALID | 5. SHIFT_WORD
// tells of a separate leading shift word, not of a shift state in the code: "Alt" alone is a key
// and leaves it clear.
constexpr int INVALID = 0x100, NUMBER = 0x200, BAD_WORD = 0x400, SHIFT_WORD = 0x800;

struct ParseCase {
  std::string text;
  int status;
  uint16_t code;  // checked when the status has no INVALID bit, or for unknown words
};

TEST(ParseKeyText, CharactersAndShiftStates) {
  // In the code, 0x0100 is Shift, 0x0200 Ctrl and 0x0400 Alt, added to the character. Letters with
  // Ctrl or Alt are kept in lower case, so Ctrl a and Ctrl A are both 0x0261. Shift alone is
  // folded into the character where it can be (1 becomes !, 0x0021), but Shift ! has nothing to
  // fold into and keeps the bit, 0x0121.
  const ParseCase cases[] = {
      {"a", 0, 0x0061},
      {"A", 0, 0x0041},
      {"Shift a", SHIFT_WORD, 0x0041},
      {"Ctrl a", SHIFT_WORD, 0x0261},
      {"Ctrl A", SHIFT_WORD, 0x0261},
      {"cTRL x", SHIFT_WORD, 0x0278},
      {"Alt x", SHIFT_WORD, 0x0478},
      {"AltShift Z", SHIFT_WORD, 0x057A},
      {"CtrlShift 1", SHIFT_WORD, 0x0331},
      {"Shift 1", SHIFT_WORD, 0x0021},
      {"Shift =", SHIFT_WORD, 0x002B},
      {"Shift \\", SHIFT_WORD, 0x007C},
      {"Shift '", SHIFT_WORD, 0x0022},
      {"Shift /", SHIFT_WORD, 0x003F},
      {"Shift !", SHIFT_WORD, 0x0121},
      {"Shift A", SHIFT_WORD, 0x0041},
      {"5", 0, 0x0035},
      {">", 0, 0x003E},
      {"\t  Ctrl   \tq  ", SHIFT_WORD, 0x0271},
  };
  for (const ParseCase& c : cases) {
    KeyParse p = parseKeyText(c.text);
    EXPECT_EQ(p.status, c.status) << c.text;
    EXPECT_EQ(p.code, c.code) << c.text;
  }
}

TEST(ParseKeyText, NamedKeysAndTheirForms) {
  // Named keys add 0x1000 and Grey adds 0x8000, so Ctrl GreyEnter is 0x8000 + 0x1000 + 0x0200 +
  // 0x0D = 0x920D; KeyPad characters add 0x2000. Spacebar is the plain character 0x20, yet keeps
  // its Shift bit. The keys Alt and Shift carry their own shift bit although the status is 0.
  const ParseCase cases[] = {
      {"Enter", 0, 0x100D},
      {"ctrl enter", SHIFT_WORD, 0x120D},
      {"GreyEnter", 0, 0x900D},
      {"Ctrl GreyEnter", SHIFT_WORD, 0x920D},
      {"KeyPad5", 0, 0x2035},
      {"keypad.", 0, 0x202E},
      {"Grey*", 0, 0x802A},
      {"Grey/", 0, 0x802F},
      {"GreyPgUp", 0, 0x9021},
      {"F1", 0, 0x1070},
      {"F24", 0, 0x1087},
      {"Alt F1", SHIFT_WORD, 0x1470},
      {"Escape", 0, 0x101B},
      {"Control", 0, 0x1011},
      {"Alt", 0, 0x1412},
      {"Shift", 0, 0x1110},
      {"Spacebar", 0, 0x0020},
      {"Shift Spacebar", SHIFT_WORD, 0x0120},
      {"Ctrl Spacebar", SHIFT_WORD, 0x0220},
      {"HelpLine", 0, 0x100E},
      {"CtrlAltShift Del", SHIFT_WORD, 0x172E},
      {"ScrollLock", 0, 0x1091},
      {"LeftWindowsKey", 0, 0x105B},
  };
  for (const ParseCase& c : cases) {
    KeyParse p = parseKeyText(c.text);
    EXPECT_EQ(p.status, c.status) << c.text;
    EXPECT_EQ(p.code, c.code) << c.text;
  }
}

TEST(ParseKeyText, Numbers) {
  // A number needs more than one character: "5" is the character 5, while "53" is the decimal code
  // 0x35. Suffixes h and b choose the base, and larger values keep their low 16 bits, so 0x12345
  // becomes 0x2345.
  const ParseCase cases[] = {
      {"53", NUMBER, 0x0035},   {"0x1234", NUMBER, 0x1234},  {"1234h", NUMBER, 0x1234},
      {"101b", NUMBER, 0x0005}, {"0x12345", NUMBER, 0x2345}, {"0xFFFF", NUMBER, 0xFFFF},
  };
  for (const ParseCase& c : cases) {
    KeyParse p = parseKeyText(c.text);
    EXPECT_EQ(p.status, c.status) << c.text;
    EXPECT_EQ(p.code, c.code) << c.text;
  }
}

// Unknown words, extra words and empty texts: the status bits and the word's offset.
TEST(ParseKeyText, InvalidTexts) {
  // An empty or blank text has no word to blame and sets INVALID alone. With an extra word, the
  // offset points at the first word after the shift word: "Ctrl Enter Tab" gives 5, the place of
  // Enter, not of Tab.
  const ParseCase cases[] = {
      {"", INVALID, 0xFFFF},
      {"  \t ", INVALID, 0xFFFF},
      {"Ctrl", BAD_WORD | INVALID, 0xFFFF},
      {"CtrlShift", BAD_WORD | INVALID, 0xFFFF},
      {"Bogus", BAD_WORD | INVALID, 0xFFFF},
      {"Grey5", BAD_WORD | INVALID, 0xFFFF},
      {"KeyPadEnter", BAD_WORD | INVALID, 0xFFFF},
      {"GreySpacebar", BAD_WORD | INVALID, 0xFFFF},
      {"Grey", BAD_WORD | INVALID, 0xFFFF},
      {"KeyPad", BAD_WORD | INVALID, 0xFFFF},
      {"Ctrl Bogus", SHIFT_WORD | BAD_WORD | INVALID | 5, 0xFFFF},
      {"  Alt  Nothing", SHIFT_WORD | BAD_WORD | INVALID | 7, 0xFFFF},
      {"Ctrl Enter Tab", SHIFT_WORD | BAD_WORD | INVALID | 5, 0},
      {"Enter Tab", BAD_WORD | INVALID, 0},
      {"12x", NUMBER | BAD_WORD | INVALID, 0},
      {"53 Tab", NUMBER | BAD_WORD | INVALID, 0},
  };
  for (const ParseCase& c : cases) {
    KeyParse p = parseKeyText(c.text);
    EXPECT_EQ(p.status, c.status) << c.text;
    // A 0 in the table means that the code is not checked, not that the parser returns 0.
    if (c.code == 0xFFFF) {
      EXPECT_EQ(p.code, 0xFFFF) << c.text;
    }
  }
}

// Only the first 255 characters of a key text take part.
TEST(ParseKeyText, LongTextIsCutToTheWorkCopy) {
  // Ctrl and 250 blanks take 254 characters, so only the E survives the cut and the text reads as
  // Ctrl E, 0x0265. One more blank pushes the E out too, and a lone Ctrl is no key.
  std::string inside = "Ctrl" + std::string(250, ' ') + "Enter";  // "E" is character 255
  KeyParse p = parseKeyText(inside);
  EXPECT_EQ(p.status, SHIFT_WORD);
  EXPECT_EQ(p.code, 0x0265);
  std::string outside = "Ctrl" + std::string(251, ' ') + "Enter";
  EXPECT_EQ(parseKeyText(outside).status, BAD_WORD | INVALID);
  std::string huge(5000, 'x');
  EXPECT_EQ(parseKeyText(huge).status, BAD_WORD | INVALID);
}

TEST(KeyCodeToName, NamesAndFallback) {
  struct NameCase {
    uint16_t code;
    const char* text;
    bool named;
  };
  // Names do not lead back to the same code in each case: 0x9070 is named F1, which parses to
  // 0x1070, and 0x1012 and 0x1412 are both Alt. A code without a name comes back as lower-case hex
  // without leading zeros, with named false.
  const NameCase cases[] = {
      {0x100D, "Enter", true},   {0x900D, "GreyEnter", true}, {0x120D, "Ctrl Enter", true},
      {0x0261, "Ctrl A", true},  {0x0061, "a", true},         {0x0041, "A", true},
      {0x0121, "Shift !", true}, {0x1000, "Break", true},     {0x1200, "Ctrl Break", true},
      {0x0005, "0x5", false},    {0x0205, "0x205", false},    {0x1019, "0x1019", false},
      {0x1412, "Alt", true},     {0x1110, "Shift", true},     {0x1012, "Alt", true},
      {0x0412, "0x412", false},  {0x0020, "Spacebar", true},  {0x0120, "Shift Spacebar", true},
      {0x2035, "KeyPad5", true}, {0x802A, "Grey*", true},     {0x9070, "F1", true},
      {0x1470, "Alt F1", true},  {0x8061, "GreyA", true},     {0x175A, "0x175a", false},
      {0xFFFF, "0xffff", false},
  };
  for (const NameCase& c : cases) {
    KeyName name = keyCodeToName(c.code);
    EXPECT_EQ(name.text, c.text) << std::hex << c.code;
    EXPECT_EQ(name.named, c.named) << std::hex << c.code;
  }
}

TEST(KeyPairLabel, CompactLabels) {
  struct LabelCase {
    uint16_t first, second;
    std::string bytes;
    int width;
  };
  // Byte 2 stands for Ctrl and counts 5 columns, byte 4 stands for Alt and counts 4, so Ctrl K,
  // Alt B is 5 + 1 + 1 + 4 + 1 = 12. The second key drops its mark when it repeats the first
  // key's. A second code of 0xFFFF means a single key. The literals are split before A, B and E
  // because a hex escape would swallow those letters as digits.
  const LabelCase cases[] = {
      {0x026B, 0x0262, std::string("\x02K B"), 8},            // Ctrl K, Ctrl B
      {0x026B, 0x0062, std::string("\x02K B"), 8},            // Ctrl K, b
      {0x026B, 0x0462, std::string("\x02K \x04") + "B", 12},  // Ctrl K, Alt B
      {0x046B, 0x0262, std::string("\x04K \x02") + "B", 12},  // Alt K, Ctrl B
      {0x120D, 0xFFFF, std::string("\x02") + "Enter", 10},    // Ctrl Enter alone
      {0x1070, 0xFFFF, "F1", 2},
      {0x0061, 0x100D, "A Enter", 7},
      {0x1412, 0xFFFF, std::string("\x04") + "Alt", 7},
      {0x026B, 0x0005, "", 0},  // the second key has no name
      {0x0005, 0x0062, "", 0},
  };
  for (const LabelCase& c : cases) {
    KeyLabel label = keyPairLabel(c.first, c.second);
    EXPECT_EQ(label.bytes, c.bytes) << std::hex << c.first << " " << c.second;
    EXPECT_EQ(label.width, c.width) << std::hex << c.first << " " << c.second;
  }
}

// ---- Conversion with diagnostics ----------------------------------------------------

class KeyTextToCode : public RunTest {
 protected:
  // Reports take their position from this callback, so the expected messages below can name (2,5)
  // without any source being read.
  KeyTextToCode() {
    diag().tokenPosition = [](int& file, int& line, int& column) { file = 0, line = 2, column = 5; };
  }
};

TEST_F(KeyTextToCode, ValidTextsAndTheNumberNote) {
  uint16_t code = 0;
  // Starts as true so that the check for false proves the call has written it.
  bool reported = true;
  EXPECT_TRUE(keyTextToCode(p(), "Ctrl Enter", code, &reported));
  EXPECT_EQ(code, 0x120D);
  EXPECT_FALSE(reported);
  EXPECT_TRUE(keyTextToCode(p(), "53", code));
  EXPECT_EQ(code, 0x0035);
  EXPECT_TRUE(keyTextToCode(p(), "0x100D", code));
  EXPECT_EQ(code, 0x100D);
  EXPECT_TRUE(keyTextToCode(p(), "0x1019", code));  // a number without a name: no note
  EXPECT_EQ(code, 0x1019);
  // Only numeric texts whose code has a name get a note, hence two notes for the three numbers and
  // none for Ctrl Enter.
  EXPECT_EQ(output(),
            "Note    0005  (2,5)      UFE name for key <53> is <5>\n"
            "Note    0005  (2,5)      UFE name for key <0x100D> is <Enter>\n");
}

TEST_F(KeyTextToCode, UnknownKeysAreReported) {
  uint16_t code = 0;
  bool reported = false;
  EXPECT_FALSE(keyTextToCode(p(), "Ctrl Enter Tab", code, &reported));
  EXPECT_EQ(code, 0xFFFF);
  EXPECT_TRUE(reported);
  EXPECT_FALSE(keyTextToCode(p(), "Bogus", code, &reported));
  EXPECT_TRUE(reported);
  EXPECT_FALSE(keyTextToCode(p(), "Alt  Nothing here", code));
  EXPECT_FALSE(keyTextToCode(p(), "12x", code));
  // Cleared so that the 0xFFFF below must come from this call and not from an earlier failure.
  code = 0;
  EXPECT_FALSE(keyTextToCode(p(), "   ", code, &reported));  // no word: no message
  EXPECT_EQ(code, 0xFFFF);
  EXPECT_FALSE(reported);
  // When the unknown word is only part of the text, the message quotes that word and then the
  // whole text; otherwise the text stands alone in angle brackets.
  EXPECT_EQ(output(),
            "Error   2213  (2,5)      unknown key 'Enter' in <Ctrl Enter Tab>\n"
            "Error   2213  (2,5)      unknown key <Bogus>\n"
            "Error   2213  (2,5)      unknown key 'Nothing' in <Alt  Nothing here>\n"
            "Error   2213  (2,5)      unknown key <12x>\n");
}

TEST_F(KeyTextToCode, ReportedTextIsTheWorkCopy) {
  uint16_t code = 0;
  std::string text = "Bogus" + std::string(300, 'z');
  EXPECT_FALSE(keyTextToCode(p(), text, code));
  // The cut text is Bogus and 250 of the 300 z characters.
  EXPECT_EQ(output(), "Error   2213  (2,5)      unknown key <" + text.substr(0, 255) + ">\n");
}

// A key text that names a declared integer constant takes its low 16 bits; a string
// constant or a variable does not stand for a key.
TEST_F(KeyTextToCode, DeclaredIntegerConstantsStandForKeys) {
  // Builds the symbols by hand in the global table, since the lookup depends on their kind, type,
  // flags and value.
  auto declare = [this](const char* name, int32_t type, int32_t flags, int32_t value) {
    Symbol* s = declareSymbol(syms(), name, syms().globalTable, DECLARE_GLOBAL, 0, 1, 1);
    s->kind = SK_DATA, s->type = type, s->flags = flags, s->value = value;
  };
  declare("MyKey", T_INT, SF_CONST, 0x1234570D);
  declare("MyText", T_STR, SF_CONST, 0);
  // The value would be the code of Enter, so only the absent SF_CONST keeps this name from
  // standing for a key.
  declare("MyVar", T_INT, 0, 0x100D);
  uint16_t code = 0;
  bool ok = keyTextToCode(p(), "mykey", code);
  // Saved at once, because the failing calls that follow overwrite code.
  uint16_t constantCode = code;
  bool text = keyTextToCode(p(), "MyText", code);
  bool variable = keyTextToCode(p(), "MyVar", code);
  EXPECT_TRUE(ok);
  EXPECT_EQ(constantCode, 0x570D);
  EXPECT_FALSE(text);
  EXPECT_FALSE(variable);
  EXPECT_EQ(output(),
            "Error   2213  (2,5)      unknown key <MyText>\n"
            "Error   2213  (2,5)      unknown key <MyVar>\n");
}

}  // namespace
