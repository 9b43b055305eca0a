// Built-in commands: the output commands, the formatting codes of item lists, the numbered
// configuration codes, and a few pure string and character functions. Arguments are taken
// off the stack as the command's descriptors in the shared command table say.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "codegen/codegen.h"
#include "macrun.h"
#include "source/source.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

namespace {

constexpr int32_t STRING_STORE_FROM = 1024;  // string results of these codes are stored by STSTR
constexpr int32_t MODE_SKIPPABLE = 0x8000;   // may be left out anywhere; not a slot count
constexpr int32_t MODE_COPY_TO_TEMP = 0x4000;
constexpr int32_t MODE_IN_ACCUMULATOR = 1;
constexpr int32_t WORD_SET_STRING = 17;  // the configuration string WordSet
constexpr int RADIX_DEFAULT = 0;         // Str without a radix passes 0: decimal
constexpr int RADIX_MIN = 2;
constexpr int RADIX_MAX = 36;

// One call of a command from the table: its arguments in source order and its result.
struct Call {
  Machine& m;
  std::vector<int32_t> args;
  std::optional<int32_t> integer;
  std::optional<std::string> text;

  int32_t number(size_t i) const { return args.at(i); }
  char character(size_t i) const { return char(args.at(i) & 0xFF); }
  std::string string(size_t i) const { return args.at(i) == 0 ? std::string() : readString(m, args.at(i)); }
};

using Handler = void (*)(Call&);

// ---- Formatting -------------------------------------------------------------------------

std::string digitsOf(const Machine& m, int32_t value, int32_t radix) {
  if (radix == RADIX_DEFAULT) radix = 10;
  if (radix < RADIX_MIN || radix > RADIX_MAX) stopRun(m, "invalid number base " + std::to_string(radix));
  if (radix == 10) return std::to_string(value);
  // Other bases show the 32 bits unsigned, in lower-case digits.
  uint32_t v = uint32_t(value);
  std::string out;
  do {
    out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[v % uint32_t(radix)]);
    v /= uint32_t(radix);
  } while (v != 0);
  return out;
}

// A positive width right-aligns the text in that many characters, a negative one
// left-aligns it; a longer text is kept whole.
std::string padded(std::string text, int32_t width, char fill) {
  size_t wanted = size_t(std::min<int64_t>(width < 0 ? -int64_t(width) : width, STRING_MAX));
  if (text.size() >= wanted) return text;
  std::string padding(wanted - text.size(), fill);
  return width < 0 ? text + padding : padding + text;
}

// The codes of item lists keep the width in ACC while a fill character or a number base
// is given: each takes its value from ACC, puts the pushed value below it back into ACC, and
// the compiler's POP that follows drops that pushed copy.
void setFill(Machine& m) {
  m.pendingFill = m.acc & 0xFF;
  m.acc = top(m);
}

void setBase(Machine& m) {
  m.pendingBase = m.acc;
  m.acc = top(m);
}

void formatItem(Machine& m, bool numeric) {
  int32_t width = m.acc;
  int32_t item = pop(m);
  std::string text = numeric ? digitsOf(m, item, m.pendingBase) : readString(m, item);
  m.acc = scratchString(m, padded(text, width, char(m.pendingFill)));
  m.pendingFill = ' ';
  m.pendingBase = 10;
}

void formatString(Machine& m) { formatItem(m, false); }
void formatNumber(Machine& m) { formatItem(m, true); }

// ---- Numbered configuration items: integer slots and string numbers --------------------

void queryInt(Machine& m) { m.acc = readSetting(m, pop(m)); }
void queryStr(Machine& m) { m.acc = stringSettingAddress(m, pop(m)); }
void setInt(Machine& m) { writeSetting(m, pop(m), m.acc); }
void toggleInt(Machine& m) {
  int32_t slot = pop(m);
  m.acc = readSetting(m, slot) == 0;
  writeSetting(m, slot, m.acc);
}
void setStr(Machine& m) {
  int32_t number = pop(m);
  writeStringSetting(m, number, readString(m, m.acc));
  m.acc = stringSettingAddress(m, number);
}

// Codes the compiler emits on its own, outside any row of the command table.
struct InternalCode {
  int code;
  const char* name;
  void (*run)(Machine&);
};
// clang-format off
constexpr InternalCode INTERNAL_CODES[] = {
    {CODE_QUERY_INT,     "QueryInt",                  queryInt},
    {CODE_QUERY_STR,     "QueryStr",                  queryStr},
    {CODE_SET_INT,       "SetInt",                    setInt},
    {CODE_SET_STR,       "SetStr",                    setStr},
    {CODE_TOGGLE_INT,    "ToggleInt",                 toggleInt},
    {CODE_FORMAT_STRING, "string item with a width",  formatString},
    {CODE_FORMAT_NUMBER, "number item",               formatNumber},
    {CODE_FORMAT_BASE,   "number base of an item",    setBase},
    {CODE_FORMAT_FILL,   "fill character of an item", setFill},
};
// clang-format on

// ---- Output -------------------------------------------------------------------------------

// Message, Warn and Write show the string in ACC, where the item list left it. Without
// items ACC holds no string address: nothing is shown but the line end.
void printAccumulator(Machine& m) {
  if (addressRegion(m.acc) == REGION_NONE) return;
  std::string text = readString(m, m.acc);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void message(Call& c) {
  printAccumulator(c.m);
  std::fputc('\n', stdout);
}

void warn(Call& c) {
  message(c);
  c.integer = 1;
}

void write(Call& c) { printAccumulator(c.m); }
void writeLine(Call&) { std::fputc('\n', stdout); }

// ---- Strings --------------------------------------------------------------------------

void str(Call& c) { c.text = digitsOf(c.m, c.number(0), c.number(1)); }

void subStr(Call& c) { c.text = substring(c.string(0), c.number(1), c.number(2)); }

void keyName(Call& c) {
  int32_t code = c.number(0);
  c.text = code == 0 ? std::string() : keyCodeToName(uint16_t(code)).text;
}

// The 32-byte set of a character-set text.
void chrSet(Call& c) {
  SetText set = characterSetOf(c.string(0));
  if (!set.valid) stopRun(c.m, "ChrSet: \"Invalid Character Set\"");
  c.text = set.bytes;
}

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

void upper(Call& c) {
  std::string s = c.string(0);
  for (char& ch : s) ch = char(std::toupper((unsigned char)ch));
  c.text = s;
}

void lower(Call& c) {
  std::string s = c.string(0);
  for (char& ch : s) ch = char(std::tolower((unsigned char)ch));
  c.text = s;
}

void leftStr(Call& c) {
  std::string s = c.string(0);
  c.text = s.substr(0, size_t(std::clamp<int64_t>(c.number(1), 0, int64_t(s.size()))));
}

void rightStr(Call& c) {
  std::string s = c.string(0);
  size_t n = size_t(std::clamp<int64_t>(c.number(1), 0, int64_t(s.size())));
  c.text = s.substr(s.size() - n);
}

std::string trimmed(std::string s, bool left, bool right) {
  size_t begin = 0, end = s.size();
  while (left && begin < end && isBlank(s[begin])) ++begin;
  while (right && end > begin && isBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

void trim(Call& c) { c.text = trimmed(c.string(0), true, true); }
void lTrim(Call& c) { c.text = trimmed(c.string(0), true, false); }
void rTrim(Call& c) { c.text = trimmed(c.string(0), false, true); }

// Character tests on the argument character (ASCII).
void isAlpha(Call& c) { c.integer = std::isalpha((unsigned char)c.character(0)) != 0; }
void isAlphaNum(Call& c) { c.integer = std::isalnum((unsigned char)c.character(0)) != 0; }
void isDigit(Call& c) { c.integer = std::isdigit((unsigned char)c.character(0)) != 0; }
void isHexDigit(Call& c) { c.integer = std::isxdigit((unsigned char)c.character(0)) != 0; }
void isLower(Call& c) { c.integer = std::islower((unsigned char)c.character(0)) != 0; }
void isUpper(Call& c) { c.integer = std::isupper((unsigned char)c.character(0)) != 0; }
void isWhite(Call& c) { c.integer = isBlank(c.character(0)); }
// A word character is one of the configuration's WordSet.
void isWord(Call& c) {
  unsigned char ch = (unsigned char)c.character(0);
  std::string set = readString(c.m, stringSettingAddress(c.m, WORD_SET_STRING));
  c.integer = ch / 8 < set.size() && (((unsigned char)set[ch / 8] >> (ch % 8)) & 1);
}

// The commands macrun carries out, by their names in the command table.
// The arguments column is the number of arguments a handler reads; a row of the table with
// another number is not carried out.
struct NamedCommand {
  const char* name;
  int arguments;
  Handler run;
};
// clang-format off
constexpr NamedCommand NAMED_COMMANDS[] = {
    {"ChrSet",      1, chrSet},
    {"isAlpha+",    1, isAlpha},
    {"isAlphaNum+", 1, isAlphaNum},
    {"isDigit+",    1, isDigit},
    {"isHexDigit+", 1, isHexDigit},
    {"isLower+",    1, isLower},
    {"isUpper+",    1, isUpper},
    {"isWhite+",    1, isWhite},
    {"isWord+",     1, isWord},
    {"KeyName",     1, keyName},
    {"LeftStr",     2, leftStr},
    {"Lower+",      1, lower},
    {"LTrim",       1, lTrim},
    {"Message",     0, message},
    {"RightStr",    2, rightStr},
    {"RTrim",       1, rTrim},
    {"Str",         2, str},
    {"SubStr",      3, subStr},
    {"Trim",        1, trim},
    {"Upper+",      1, upper},
    {"Warn",        0, warn},
    {"Write",       0, write},
    {"WriteLine",   0, writeLine},
};
// clang-format on

const BuiltinCommand* rowNamed(std::string_view name) {
  for (const BuiltinCommand& row : builtinCommands())
    if (name == row.name) return &row;
  return nullptr;
}

// The rows of NAMED_COMMANDS, found once.
Handler findHandler(const BuiltinCommand* row) {
  static const std::vector<std::pair<const BuiltinCommand*, Handler>> rows = [] {
    std::vector<std::pair<const BuiltinCommand*, Handler>> found;
    for (const NamedCommand& c : NAMED_COMMANDS) {
      const BuiltinCommand* row = rowNamed(c.name);
      if (row && (row->arguments ? row->arguments->count : 0) == c.arguments) found.emplace_back(row, c.run);
    }
    return found;
  }();
  for (const auto& [r, run] : rows)
    if (r == row) return run;
  return nullptr;
}

// Stack slots an argument takes, by its passing mode.
int slotsOf(int32_t mode) {
  mode &= ~MODE_SKIPPABLE;
  if (mode & MODE_COPY_TO_TEMP) return 1;
  if (mode == MODE_IN_ACCUMULATOR) return 0;
  return mode == 12 || mode == 16 ? 2 : 1;
}

// Takes the arguments off the stack, the last pushed first. An argument left in ACC (mode
// 1) is read from there; one of two slots (an address and its maximum length) keeps the
// address.
std::vector<int32_t> popArguments(Machine& m, const ArgumentList* list) {
  std::vector<int32_t> args(list ? size_t(list->count) : 0);
  for (size_t i = args.size(); i-- > 0;) {
    int slots = slotsOf(list->args[i].mode);
    if (slots == 0) args[i] = m.acc;
    for (int s = 0; s < slots; ++s) args[i] = pop(m);
  }
  return args;
}

// A setting read and written by command codes: Set emits its code, Query the code + 1 when
// Set may change it, else the code itself.
const ConfigVariable* findSettingByCode(int code) {
  for (const ConfigVariable& v : configVariables()) {
    bool settable = (v.flags & CV_SETTABLE) != 0;
    if ((v.flags & CV_FUNCTION) && (v.location == code || (settable && v.location + 1 == code))) return &v;
  }
  return nullptr;
}

bool isStackAddress(int32_t value) { return addressRegion(value) == REGION_STACK; }

// What a command code runs, looked up once for every code so that a call finds it by index.
struct CodeEntry {
  void (*internal)(Machine&) = nullptr;  // a code the compiler emits on its own
  const BuiltinCommand* row = nullptr;   // the command table's row of the code
  Handler handler = nullptr;             // macrun carries it out
  bool setting = false;                  // a function-form setting's code
};

const CodeEntry& codeEntry(int code) {
  static const std::vector<CodeEntry> entries = [] {
    std::vector<CodeEntry> table(CODE_SPACE_SIZE);
    auto at = [&](int code) -> CodeEntry* {
      return code > 0 && code < CODE_SPACE_SIZE ? &table[size_t(code)] : nullptr;
    };
    for (const InternalCode& i : INTERNAL_CODES) at(i.code)->internal = i.run;
    // The first row that carries a code is the one the code runs.
    for (const BuiltinCommand& row : builtinCommands())
      if (CodeEntry* e = at(row.code); e && !e->row) e->row = &row;
    for (const ConfigVariable& v : configVariables()) {
      if (!(v.flags & CV_FUNCTION)) continue;
      if (CodeEntry* e = at(v.location)) e->setting = true;
      if (CodeEntry* e = at(v.location + 1); e && (v.flags & CV_SETTABLE)) e->setting = true;
    }
    for (CodeEntry& e : table)
      if (e.row) e.handler = findHandler(e.row);
    return table;
  }();
  return entries.at(size_t(code));
}

}  // namespace

std::string describeCommand(int code) {
  for (const InternalCode& c : INTERNAL_CODES)
    if (c.code == code) return std::string("'") + c.name + "' (code " + std::to_string(code) + ")";
  if (const BuiltinCommand* row = findCommandByCode(code))
    return std::string("'") + row->name + "' (code " + std::to_string(code) + ")";
  if (const ConfigVariable* v = findSettingByCode(code))
    return std::string("'") + v->name + "' (code " + std::to_string(code) + ")";
  return "code " + std::to_string(code);
}

void runCommand(Machine& m, int code) {
  const CodeEntry& entry = codeEntry(code);
  if (entry.internal) return entry.internal(m);
  const BuiltinCommand* row = entry.row;
  if (!row && entry.setting) stopRun(m, "setting " + describeCommand(code) + " is not supported by macrun");
  if (!row) stopRun(m, "unknown command code " + std::to_string(code));
  Handler handler = entry.handler;
  if (!handler) stopRun(m, "command " + describeCommand(code) + " is not supported by macrun");

  Call call{m, popArguments(m, row->arguments), std::nullopt, std::nullopt};
  bool stringResult = (row->resultType & T_BASE_MASK) == T_STR;
  int32_t temporary = 0;
  if (stringResult && code < STRING_STORE_FROM) {
    temporary = pop(m);
    // The keyname operand pushes its key code before the temporary, the call form after it.
    if (code == CODE_KEY_NAME && isStackAddress(call.args.at(0)) && !isStackAddress(temporary))
      std::swap(call.args[0], temporary);
  }
  handler(call);
  if (call.text) {
    if (temporary == 0) {
      m.acc = scratchString(m, *call.text);
    } else {
      writeString(m, temporary, *call.text, std::min<int32_t>(row->resultMaxLength, STRING_MAX));
      m.acc = temporary;
    }
  } else if (call.integer) {
    m.acc = *call.integer;
  }
}
