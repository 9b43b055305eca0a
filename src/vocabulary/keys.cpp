// Key names and key codes: the key-name table, key texts to codes and codes back to names
// and compact labels.
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "vocabulary/vocabulary.h"

namespace {

constexpr uint8_t KN_KEYPAD = 0x20;  // a "KeyPad" form of the key exists
constexpr uint8_t KN_GREY = 0x80;    // a "Grey" form of the key exists

struct KeyNameEntry {
  const char* name;  // empty: a code without a name
  uint8_t flags;
};

// Block 1: codes 0x01 to 0x2F, the row at index code - 0x01.
constexpr uint8_t BLOCK_1_FIRST = 0x01;
// clang-format off
constexpr KeyNameEntry KEY_BLOCK_1[] = {
    {"LeftBtn", 0},             // 0x01
    {"RightBtn", 0},            // 0x02
    {"LeftRightBtn", 0},        // 0x03
    {"CenterBtn", 0},           // 0x04
    {"XButton1", 0},            // 0x05
    {"XButton2", 0},            // 0x06
    {"LeftCenterBtn", 0},       // 0x07
    {"Backspace", 0},           // 0x08
    {"Tab", 0},                 // 0x09
    {"RightCenterBtn", 0},      // 0x0A
    {"LeftRightCenterBtn", 0},  // 0x0B
    {"CenterCursor", KN_GREY},  // 0x0C
    {"Enter", KN_GREY},         // 0x0D
    {"HelpLine", 0},            // 0x0E
    {"PrtSc", 0},               // 0x0F
    {"Shift", 0},               // 0x10
    {"Control", 0},             // 0x11
    {"Alt", 0},                 // 0x12
    {"Pause", 0},               // 0x13
    {"CapsLock", 0},            // 0x14
    {"WheelUp", 0},             // 0x15
    {"WheelDown", 0},           // 0x16
    {"WheelLeft", 0},           // 0x17
    {"WheelRight", 0},          // 0x18
    {"", 0},                    // 0x19
    {"", 0},                    // 0x1A
    {"Escape", 0},              // 0x1B
    {"", 0},                    // 0x1C
    {"", 0},                    // 0x1D
    {"", 0},                    // 0x1E
    {"", 0},                    // 0x1F
    {"Spacebar", 0},            // 0x20
    {"PgUp", KN_GREY},          // 0x21
    {"PgDn", KN_GREY},          // 0x22
    {"End", KN_GREY},           // 0x23
    {"Home", KN_GREY},          // 0x24
    {"CursorLeft", KN_GREY},    // 0x25
    {"CursorUp", KN_GREY},      // 0x26
    {"CursorRight", KN_GREY},   // 0x27
    {"CursorDown", KN_GREY},    // 0x28
    {"SELECT", 0},              // 0x29
    {"PRINT", 0},               // 0x2A
    {"EXECUTE", 0},             // 0x2B
    {"SNAPSHOT", 0},            // 0x2C
    {"Ins", KN_GREY},           // 0x2D
    {"Del", KN_GREY},           // 0x2E
    {"HELP", KN_GREY},          // 0x2F
};
// clang-format on
static_assert(std::size(KEY_BLOCK_1) == 0x2F);

// Block 2: codes 0x5B to 0x91, the row at index code - 0x5B.
constexpr uint8_t BLOCK_2_FIRST = 0x5B;
// clang-format off
constexpr KeyNameEntry KEY_BLOCK_2[] = {
    {"LeftWindowsKey", 0},      // 0x5B
    {"RightWindowsKey", 0},     // 0x5C
    {"ApplicationsKey", 0},     // 0x5D
    {"", 0},                    // 0x5E
    {"", 0},                    // 0x5F
    {"0", KN_KEYPAD},           // 0x60
    {"1", KN_KEYPAD},           // 0x61
    {"2", KN_KEYPAD},           // 0x62
    {"3", KN_KEYPAD},           // 0x63
    {"4", KN_KEYPAD},           // 0x64
    {"5", KN_KEYPAD},           // 0x65
    {"6", KN_KEYPAD},           // 0x66
    {"7", KN_KEYPAD},           // 0x67
    {"8", KN_KEYPAD},           // 0x68
    {"9", KN_KEYPAD},           // 0x69
    {"*", KN_GREY},             // 0x6A
    {"+", KN_GREY},             // 0x6B
    {"SEPARATOR", KN_GREY},     // 0x6C
    {"-", KN_GREY},             // 0x6D
    {".", KN_KEYPAD},           // 0x6E
    {"/", KN_GREY},             // 0x6F
    {"F1", 0},                  // 0x70
    {"F2", 0},                  // 0x71
    {"F3", 0},                  // 0x72
    {"F4", 0},                  // 0x73
    {"F5", 0},                  // 0x74
    {"F6", 0},                  // 0x75
    {"F7", 0},                  // 0x76
    {"F8", 0},                  // 0x77
    {"F9", 0},                  // 0x78
    {"F10", 0},                 // 0x79
    {"F11", 0},                 // 0x7A
    {"F12", 0},                 // 0x7B
    {"F13", 0},                 // 0x7C
    {"F14", 0},                 // 0x7D
    {"F15", 0},                 // 0x7E
    {"F16", 0},                 // 0x7F
    {"F17", 0},                 // 0x80
    {"F18", 0},                 // 0x81
    {"F19", 0},                 // 0x82
    {"F20", 0},                 // 0x83
    {"F21", 0},                 // 0x84
    {"F22", 0},                 // 0x85
    {"F23", 0},                 // 0x86
    {"F24", 0},                 // 0x87
    {"", 0},                    // 0x88
    {"", 0},                    // 0x89
    {"", 0},                    // 0x8A
    {"", 0},                    // 0x8B
    {"", 0},                    // 0x8C
    {"", 0},                    // 0x8D
    {"", 0},                    // 0x8E
    {"", 0},                    // 0x8F
    {"NumLock", 0},             // 0x90
    {"ScrollLock", 0},          // 0x91
};
// clang-format on
static_assert(std::size(KEY_BLOCK_2) == 0x91 - 0x5B + 1);

constexpr uint8_t SPACEBAR_CODE = 0x20;

// Shift-state names by state number (bits 8 to 10 of a key code).
constexpr const char* SHIFT_STATE_NAMES[] = {
    "",              // 0
    "Shift",         // 1
    "Ctrl",          // 2
    "CtrlShift",     // 3
    "Alt",           // 4
    "AltShift",      // 5
    "CtrlAlt",       // 6
    "CtrlAltShift",  // 7
};
constexpr int STATE_SHIFT = 1;
constexpr int STATE_CTRL_OR_ALT = 6;  // bits of the states that hold Ctrl or Alt

// Each character with its shifted partner on the keyboard.
struct ShiftedPair {
  char plain;
  char shifted;
};
// clang-format off
constexpr ShiftedPair SHIFTED_PAIRS[] = {
    {'`', '~'}, {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},  {'5', '%'}, {'6', '^'},
    {'7', '&'}, {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'},  {'=', '+'}, {'\\', '|'},
    {'[', '{'}, {']', '}'}, {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'},
};
// clang-format on
static_assert(std::size(SHIFTED_PAIRS) == 21);

constexpr uint16_t KEY_ALT_WITH_ALT = KEY_NAMED | KEY_ALT | 0x12;        // the Alt key held with Alt
constexpr uint16_t KEY_SHIFT_WITH_SHIFT = KEY_NAMED | KEY_SHIFT | 0x10;  // the Shift key with Shift

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char lowerFolded(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
unsigned char upperFolded(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerFolded(a[i]) != lowerFolded(b[i])) return false;
  return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The key-name row of a code's low byte, or null outside both blocks.
const KeyNameEntry* rowForCode(uint8_t code) {
  if (code >= BLOCK_1_FIRST && code < BLOCK_1_FIRST + std::size(KEY_BLOCK_1))
    return &KEY_BLOCK_1[code - BLOCK_1_FIRST];
  if (code >= BLOCK_2_FIRST && code < BLOCK_2_FIRST + std::size(KEY_BLOCK_2))
    return &KEY_BLOCK_2[code - BLOCK_2_FIRST];
  return nullptr;
}

// The code of the row named `name` (ignoring case), block 1 first; rows without a name
// never match.
std::optional<uint8_t> findKeyName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (size_t i = 0; i < std::size(KEY_BLOCK_1); ++i)
    if (equalsIgnoringCase(KEY_BLOCK_1[i].name, name)) return uint8_t(BLOCK_1_FIRST + i);
  for (size_t i = 0; i < std::size(KEY_BLOCK_2); ++i)
    if (equalsIgnoringCase(KEY_BLOCK_2[i].name, name)) return uint8_t(BLOCK_2_FIRST + i);
  return std::nullopt;
}

// A character key under a shift state: Ctrl and Alt take the lower-case letter; Shift
// alone turns a letter or a character of the pair list into its shifted form.
uint16_t characterKey(unsigned char c, int state) {
  if (state & STATE_CTRL_OR_ALT) return uint16_t(state << 8 | lowerFolded(c));
  if (state == STATE_SHIFT) {
    if (isLetter(c)) return upperFolded(c);
    for (const ShiftedPair& pair : SHIFTED_PAIRS)
      if (static_cast<unsigned char>(pair.plain) == c) return static_cast<unsigned char>(pair.shifted);
  }
  return uint16_t(state << 8 | c);
}

// The code of one key word under a shift state, or nothing when the word names no key.
std::optional<uint16_t> keyWordCode(std::string_view word, int state) {
  if (word.size() == 1) return characterKey(word[0], state);
  uint8_t prefixFlag = 0;
  if (startsWithIgnoringCase(word, "Grey")) {
    prefixFlag = KN_GREY;
    word.remove_prefix(4);
  } else if (startsWithIgnoringCase(word, "KeyPad")) {
    prefixFlag = KN_KEYPAD;
    word.remove_prefix(6);
  }
  std::optional<uint8_t> code = findKeyName(word);
  if (!code) return std::nullopt;
  const KeyNameEntry& row = *rowForCode(*code);
  int high = state;
  if (prefixFlag) {
    if (!(row.flags & prefixFlag)) return std::nullopt;
    high |= row.flags;
  }
  if (row.name[1] == 0) return uint16_t(high << 8 | static_cast<unsigned char>(row.name[0]));
  if (*code == SPACEBAR_CODE) return characterKey(' ', state);
  return uint16_t(high << 8 | KEY_NAMED | *code);
}

struct Word {
  size_t offset;
  std::string_view text;
};

std::vector<Word> splitWords(std::string_view text) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    if (i > start) words.push_back({start, text.substr(start, i - start)});
  }
  return words;
}

std::string hexText(uint16_t code) {
  const char* digits = "0123456789abcdef";
  std::string hex;
  do {
    hex.insert(hex.begin(), digits[code & 0xF]);
    code = uint16_t(code >> 4);
  } while (code);
  return "0x" + hex;
}

bool isCtrlLetter(uint16_t code) { return (code & 0xFF00) == KEY_CTRL && isLetter(code & 0xFF); }

// Appends one key of a label: its shift-state number as a byte (unless `plain`), then its
// name with a single character in upper case. False when the key has no name.
bool appendLabelKey(KeyLabel& label, uint16_t code, bool plain) {
  int state = (code & KEY_STATE_MASK) >> 8;
  KeyName name = keyCodeToName(uint16_t(code & ~KEY_STATE_MASK));
  if (!name.named) return false;
  if (name.text.size() == 1) name.text[0] = char(upperFolded(name.text[0]));
  if (state != 0 && !plain) {
    label.bytes += char(state);
    label.width += int(std::char_traits<char>::length(SHIFT_STATE_NAMES[state])) + 1;
  }
  label.bytes += name.text;
  label.width += int(name.text.size());
  return true;
}

}  // namespace

KeyParse parseKeyText(std::string_view text) {
  text = text.substr(0, std::min(text.size(), KEY_TEXT_MAX));
  std::vector<Word> words = splitWords(text);
  if (words.empty()) return {KEY_NONE, KEY_STATUS_INVALID};
  KeyParse result{KEY_NONE, 0};
  size_t keyWord = 0;
  bool valid;
  std::string_view first = words[0].text;
  if (isDigit(first[0]) && first.size() > 1) {
    int consumed = 0;
    result.code = uint16_t(parseNumber(first, 0, 0, &consumed));
    result.status = KEY_STATUS_NUMBER;
    valid = size_t(consumed) == first.size();
    if (!valid) result.status |= KEY_STATUS_INVALID;
  } else {
    int state = 0;
    if (std::string_view("casCAS").find(first[0]) != std::string_view::npos)
      for (int s = 1; s < int(std::size(SHIFT_STATE_NAMES)) && state == 0; ++s)
        if (equalsIgnoringCase(first, SHIFT_STATE_NAMES[s])) state = s;
    if (state != 0 && words.size() > 1) {
      keyWord = 1;
      result.status |= KEY_STATUS_SHIFT_WORD;
    }
    std::optional<uint16_t> code = keyWordCode(words[keyWord].text, state);
    valid = code.has_value();
    if (valid) result.code = *code;
  }
  if (!valid || words.size() > keyWord + 1)
    result.status |= KEY_STATUS_BAD_WORD | KEY_STATUS_INVALID | int(words[keyWord].offset);
  return result;
}

KeyName keyCodeToName(uint16_t code) {
  if (code == KEY_ALT_WITH_ALT) return {"Alt", true};
  if (code == KEY_SHIFT_WITH_SHIFT) return {"Shift", true};
  std::string text;
  int state = (code & KEY_STATE_MASK) >> 8;
  if (state != 0) text = std::string(SHIFT_STATE_NAMES[state]) + " ";
  uint8_t low = uint8_t(code & 0xFF);
  const KeyNameEntry* row = rowForCode(low);
  bool named = (code & KEY_NAMED) != 0;
  if (code & KEY_GREY) {
    if (!named || (row && (row->flags & KN_GREY))) text += "Grey";
  } else if (code & KEY_KEYPAD) {
    text += "KeyPad";
  }
  if (named || low == SPACEBAR_CODE) {
    if (row && row->name[0]) return {text + row->name, true};
  } else if (low >= 0x20) {
    unsigned char c = low;
    if (!text.empty() && isLetter(c)) c = upperFolded(c);
    return {text + char(c), true};
  }
  if (named && low == 0) return {text + "Break", true};
  return {hexText(code), false};
}

KeyLabel keyPairLabel(uint16_t first, uint16_t second) {
  KeyLabel label{"", 0};
  if (!appendLabelKey(label, first, false)) return {"", 0};
  if (second != KEY_NONE) {
    label.bytes += ' ';
    label.width += 1;
    if (!appendLabelKey(label, second, isCtrlLetter(first) && isCtrlLetter(second))) return {"", 0};
  }
  return label;
}
