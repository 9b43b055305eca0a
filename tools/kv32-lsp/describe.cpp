// Descriptions of names in words. The vocabulary tables give the facts; the few word tables
// here only name their numbers (argument kinds, passing modes, call forms, symbol kinds).
#include "describe.h"

#include <cctype>

#include "diag/diag.h"
#include "symbols/symbols.h"

namespace lsp {

namespace {

// One row of a table that turns a number into words. wordsFor hands out the `words` pointer
// itself, so a row must hold text that lives as long as the program, such as a literal.
struct Words {
  int32_t value;
  const char* words;
};

// clang-format off
// Argument kinds of built-in commands: what the argument must be.
constexpr Words ARGUMENT_KINDS[] = {
    {0x12,   "integer"},
    {0x24,   "character"},
    {0x28,   "string"},
    {0x428,  "string"},
    {0x100,  "register"},
    {0x800,  "variable"},
    {0xC12,  "var integer"},
    {0xC28,  "var string"},
    {0x42,   "procedure name"},
    {0x3000, "keydef name"},
    {0x3400, "keydef name"},
    {0x4000, "cmdmap name"},
    {0x4400, "cmdmap name"},
    {0x5000, "menu name"},
    {0x5C12, "menu name or integer variable"},
    {0x6000, "datadef name"},
    {0x6400, "datadef name"},
    {0x7000, "helpdef name"},
    {0x7400, "helpdef name"},
};

// Passing modes (without the flag bits): how the value reaches the command.
constexpr Words PASSING_MODES[] = {
    {1,  "in the accumulator"},
    {2,  "as a byte (PUSHBYTE)"},
    {3,  "as an integer (PUSHINT)"},
    {4,  "as a long (PUSHLONG)"},
    {5,  "as a string value (PUSHSTR)"},
    {6,  "through a 255-character temporary (PASSTEMP255)"},
    {7,  "on the stack (PUSH)"},
    {8,  "on the stack (PUSH)"},
    {11, "as the address of its characters"},
    {12, "by reference, with its maximum length"},
    {14, "on the stack (PUSH)"},
    {15, "on the stack (PUSH)"},
    {16, "by reference, with its maximum length"},
};
// clang-format on
constexpr int32_t MODE_COPY_TO_TEMP = 0x4000;  // copied into a temporary of the size in the low byte
// A flag on top of a mode number, so it must be masked off before PASSING_MODES is searched:
// 0x8003 is looked up as 3, and the flag adds its own words.
constexpr int32_t MODE_SKIPPABLE = 0x8000;     // may be left out anywhere; default -1
// Applies only beside MODE_COPY_TO_TEMP, where the low byte is a size and not a mode number:
// 0x4050 means an 80-character temporary.
constexpr int32_t MODE_SIZE_MASK = 0xFF;

// clang-format off
// The special call forms, whose arguments no list describes.
constexpr Words SPECIAL_FORMS[] = {
    {CF_QUERY,      "(configuration variable)"},
    {CF_TOGGLE,     "(configuration variable)"},
    {CF_SET,        "(configuration variable, value)"},
    {CF_QUERY_INT,  "(item number)"},
    {CF_QUERY_STR,  "(item number)"},
    {CF_SET_INT,    "(item number, integer)"},
    {CF_SET_STR,    "(item number, string)"},
    {CF_TOGGLE_INT, "(item number)"},
    {CF_PRINT,      "(item, ...)"},
};

// SK_DATA has no row on purpose of the lookup in kindWords: a miss there sends data names on to
// the tests of owner, flags and address.
constexpr Words SYMBOL_KINDS[] = {
    {SK_LABEL,   "label"},
    {SK_PROC,    "procedure"},
    {SK_KEYDEF,  "key definition set"},
    {SK_CMDMAP,  "command map"},
    {SK_MENU,    "menu"},
    {SK_HELPDEF, "help definition"},
    {SK_DATADEF, "data definition"},
};

// Value types by their base type.
constexpr Words VALUE_TYPES[] = {
    {T_BOOL, "boolean"},
    {T_INT,  "integer"},
    {T_CHAR, "character"},
    {T_STR,  "string"},
};
// clang-format on

template <size_t N>
const char* wordsFor(const Words (&table)[N], int32_t value) {
  // The whole value must match, flag bits included, and the first matching row wins. Callers mask
  // off what the table doesn't list.
  for (const Words& w : table)
    if (w.value == value) return w.words;
  // Null is an ordinary answer that callers must test: argumentWord and modeWords then show the
  // number, while signatureOf goes on to list the arguments.
  return nullptr;
}

// The words of a value type; a string with a size other than 255 shows it.
std::string resultWords(int32_t type, int size) {
  // Both sides are masked, so modifier bits outside T_BASE_MASK, which declared types carry, don't
  // prevent a match.
  for (const Words& w : VALUE_TYPES) {
    if ((w.value & T_BASE_MASK) != (type & T_BASE_MASK)) continue;
    // A size of 80 gives "string[80]"; 0 and 255 give plain "string".
    if (w.value == T_STR && size > 0 && size != 255) return "string[" + std::to_string(size) + "]";
    return w.words;
  }
  // Empty means that the type has no words. Callers rely on this to leave out the type or to say
  // that nothing is returned.
  return "";
}

// `digits` is a minimum that pads with zeros, never a limit: hex(27, 4) is "0x001B" and hex(27, 0)
// is "0x1B". The loop body runs before its test, so zero still gets one digit. The shift works on
// an unsigned copy, so a negative value reaches zero and the loop ends: -1 becomes "0xFFFFFFFF".
std::string hex(int32_t value, int digits) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string s;
  uint32_t v = uint32_t(value);
  do {
    s.insert(s.begin(), HEX[v & 15]);
    v >>= 4;
  } while (v || int(s.size()) < digits);
  return "0x" + s;
}

// 0 to 9 read the same in both bases and are shown once; 10 becomes "10 (0xA)". Negative values
// also take the long form.
std::string numberWords(int32_t value) {
  if (value >= 0 && value < 10) return std::to_string(value);
  return std::to_string(value) + " (" + hex(value, 0) + ")";
}

// A kind without a row is still described, by its number in hex, so a new kind in the vocabulary
// shows up as a number and not as a gap.
std::string argumentWord(const ArgumentDescriptor& a) {
  const char* kind = wordsFor(ARGUMENT_KINDS, a.kind);
  return kind ? kind : "argument of kind " + hex(a.kind, 0);
}

// The copy flag has to be tested first: with it set, the low byte is a size, and looking that up
// in PASSING_MODES would find an unrelated mode or none.
std::string modeWords(int32_t mode) {
  std::string words;
  if (mode & MODE_COPY_TO_TEMP)
    words = "as a copy in a " + std::to_string(mode & MODE_SIZE_MASK) + "-character temporary (PASSTEMP)";
  else if (const char* w = wordsFor(PASSING_MODES, mode & ~MODE_SKIPPABLE)) words = w;
  else words = "in mode " + std::to_string(mode);
  // Added after whichever words were chosen, since the flag can accompany a copy as well as a
  // plain mode.
  if (mode & MODE_SKIPPABLE) words += "; may be left out anywhere (then -1)";
  return words;
}

// name(kind, kind, [kind]) with its result in front, as a declaration reads.
std::string signatureOf(const BuiltinCommand& row, const char* name) {
  // A command without a result type gets no prefix, so its signature starts with the name.
  std::string s = resultWords(row.resultType, row.resultMaxLength);
  if (!s.empty()) s += " ";
  s += name;
  // The repeat bit shares this field with the form and must be masked off, or a special form
  // carrying it would not be found in the table.
  uint8_t form = row.form & CF_FORM_MASK;
  // A special form's fixed text already includes the parentheses, so the signature is complete
  // here and the argument list is not read.
  if (const char* special = wordsFor(SPECIAL_FORMS, form)) return s + special;
  s += "(";
  // A row may have no argument list; the null pointer counts as zero arguments and gives "()".
  int count = row.arguments ? int(row.arguments->args.size()) : 0;
  for (int i = 0; i < count; ++i) {
    const ArgumentDescriptor& a = row.arguments->args[size_t(i)];
    // optionalCount covers the last arguments only: with three arguments and an optionalCount of
    // 1, just index 2 is bracketed. A skippable argument is bracketed wherever it stands.
    bool optional = i >= count - row.optionalCount || (a.mode & MODE_SKIPPABLE);
    if (i > 0) s += ", ";
    std::string word = argumentWord(a);
    s += optional ? "[" + word + "]" : word;
  }
  if (row.form & CF_REPEAT_BIT) s += "[repeat count]";
  return s + ")";
}

// Adds one prose line per argument, numbered from 1 in the order signatureOf lists them. An
// integer passed in mode 3 reads "1. integer, passed as an integer (PUSHINT)".
void describeArguments(const BuiltinCommand& row, Description& d) {
  if (!row.arguments) return;
  int count = int(row.arguments->args.size());
  for (int i = 0; i < count; ++i) {
    const ArgumentDescriptor& a = row.arguments->args[size_t(i)];
    std::string line = std::to_string(i + 1) + ". " + argumentWord(a) + ", passed " + modeWords(a.mode);
    // Skippable arguments are excluded because modeWords has already said that they may be left
    // out.
    if (i >= count - row.optionalCount && !(a.mode & MODE_SKIPPABLE)) line += "; may be left out";
    d.prose.push_back(line);
  }
}

// Builds the type as a declaration reads, for example "string[20] array[5]". An empty result means
// that no value type matched, and declaredSummary then leaves the type out.
std::string typeWords(const Declared& d) {
  if (d.type == T_REGISTER) return "register";
  std::string s;
  if (d.type & TF_VAR) s = "var ";
  // Size 0 keeps resultWords from adding a capacity; it is added below under different conditions,
  // which also show 255.
  std::string base = resultWords(d.type, 0);
  if (base.empty()) return "";
  s += base;
  if ((d.type & T_BASE_MASK) == (T_STR & T_BASE_MASK) && d.size > 0 && !(d.type & TF_BYREF))
    s += "[" + std::to_string(d.size) + "]";
  // An array without a known count is written "array[]".
  if (d.type & TF_ARRAY) s += " array[" + (d.count > 0 ? std::to_string(d.count) : std::string()) + "]";
  return s;
}

// The sign of the address tells parameters from local variables only for local data, so globals,
// labels and constants are ruled out before it counts.
bool isParameter(const Declared& d) {
  return !d.global && d.kind != SK_LABEL && d.address > 0 && !(d.flags & SF_CONST);
}

std::string kindWords(const Declared& d) {
  if (const char* w = wordsFor(SYMBOL_KINDS, d.kind)) return w;
  if (!d.owner.empty()) return "member of register " + d.owner;
  if (d.flags & SF_CONST) return d.at.line == 0 ? "predefined constant" : "constant";
  if (d.type == T_REGISTER) return "register variable";
  if (isParameter(d)) return "parameter";
  return d.global ? "global variable" : "local variable";
}

}  // namespace

std::string commandSignature(const BuiltinCommand& row) { return signatureOf(row, row.name); }

// Puts the signatures in `code` and the explanations in `prose`. A CF_VARIANT row depends on table
// order: the row right after it describes the call with arguments, so the two must stay adjacent.
Description describeCommand(const BuiltinCommand& row) {
  Description d;
  std::span<const BuiltinCommand> table = builtinCommands();
  const BuiltinCommand* variant = nullptr;
  int index = commandIndex(row);
  // The bound matters when the command is the last row of the table, where there is no next row to
  // point to.
  if ((row.form & CF_FORM_MASK) == CF_VARIANT && index + 1 < int(table.size()))
    variant = &table[size_t(index) + 1];
  d.code.push_back(signatureOf(row, row.name));
  // The variant is shown under the first row's name, since that is the name written in the source.
  // Its own name appears only in the prose.
  if (variant) d.code.push_back(signatureOf(*variant, row.name));
  std::string first = "Built-in command";
  if (row.code > 0) first += ", code " + std::to_string(row.code);
  d.prose.push_back(first + ".");
  if (row.internalOnly) d.prose.push_back("Known only in internal sources (.si).");
  // Null advice means there is nothing to report. Advice whose text is empty still gives the
  // sentence, closed with a period instead of a colon and text.
  if (row.advice)
    d.prose.push_back(std::string("No longer supported") +
                      (*row.advice ? ": " + std::string(row.advice) : "."));
  if (row.form & CF_REPEAT_BIT) d.prose.push_back("Takes an optional repeat count.");
  if ((row.form & CF_FORM_MASK) == CF_PRINT)
    d.prose.push_back(
        "Its items (separated by \",\" or \";\") are joined into one string; an item may carry "
        "\":width\".");
  if (variant) {
    d.prose.push_back("Called with arguments, it is " + std::string(variant->name) +
                      (variant->code > 0 ? " (code " + std::to_string(variant->code) + ")" : std::string()) +
                      ":");
    describeArguments(*variant, d);
  } else {
    describeArguments(row, d);
  }
  uint8_t form = row.form & CF_FORM_MASK;
  std::string result = resultWords(row.resultType, row.resultMaxLength);
  // A query's result depends on the variable asked for, so it is worded without a type. "Returns
  // nothing." is said of ordinary forms and CF_PRINT; other special forms without a result type
  // get no line.
  if (form == CF_QUERY) d.prose.push_back("Returns the variable's value.");
  else if (!result.empty()) d.prose.push_back("Returns " + result + ".");
  else if (!wordsFor(SPECIAL_FORMS, form) || form == CF_PRINT) d.prose.push_back("Returns nothing.");
  return d;
}

// Only integer settings show a range here, while describeSetting shows one for whatever valueRange
// accepts. The two bounds are used only after valueRange returns true.
std::string settingSummary(const ConfigVariable& row) {
  std::string s = resultWords(row.type, 0) + " setting";
  int32_t minimum = 0, maximum = 0;
  if (row.type == T_INT && valueRange(&row, minimum, maximum))
    s += " " + std::to_string(minimum) + ".." + std::to_string(maximum);
  return s;
}

// Where the value is kept decides the middle part: an integer slot, a numbered string, or command
// codes. The first that applies wins, and the default is read from the default configuration area
// in the first two cases only.
Description describeSetting(const ConfigVariable& row) {
  Description d;
  d.code.push_back(resultWords(row.type, 0) + " " + row.name);
  d.prose.push_back("Configuration variable (" + resultWords(row.type, 0) + ").");
  int32_t minimum = 0, maximum = 0;
  if (valueRange(&row, minimum, maximum))
    d.prose.push_back("Range " + std::to_string(minimum) + ".." + std::to_string(maximum) + ".");
  const ConfigArea& area = defaultConfigArea();
  // A negative number means that the setting has no integer slot; the string number below is
  // tested the same way.
  if (int slot = slotNumber(&row); slot >= 0) {
    // Slots are two bytes wide with the low byte first: slot 3 starts 6 bytes into the slots, and
    // bytes 0x2C 0x01 there read as 300.
    int at = int(layout::CONFIG_INT_SLOT_OFFSET) + 2 * slot;
    int32_t value = area[size_t(at)] | (area[size_t(at) + 1] << 8);
    // This setting fills two slots, the high word in the first. Words 1 and 2 combine to 0x10002,
    // or 65538.
    if (slot == STARTUP_VIDEO_MODE_SLOT)
      value = (value << 16) | area[size_t(at) + 2] | (area[size_t(at) + 3] << 8);
    d.prose.push_back("Default " + numberWords(value) + " (integer slot " + std::to_string(slot) + ").");
  } else if (int number = stringNumber(&row); number >= 0) {
    const ConfigStringSlot& slot = configStringSlot(number);
    // The two bytes at offset 2 of the string's record hold the current length, low byte first,
    // and the characters start at offset 4. The length is passed on explicitly, so a zero byte
    // doesn't cut the text short.
    int length = area[size_t(slot.offset) + 2] | (area[size_t(slot.offset) + 3] << 8);
    std::string text(reinterpret_cast<const char*>(area.data()) + slot.offset + 4, size_t(length));
    // One byte outside 0x20..0x7E is enough to show the length in place of the text. Reading the
    // bytes as unsigned keeps those from 0x80 up from turning negative.
    bool printable = true;
    for (unsigned char c : text) printable = printable && c >= 0x20 && c < 0x7F;
    std::string value = printable ? "'" + text + "'" : std::to_string(length) + " bytes of a character set";
    d.prose.push_back("At most " + std::to_string(slot.capacity) + " characters; default " + value +
                      " (string " + std::to_string(number) + ").");
  } else if (row.flags & CV_SETTABLE) {
    // Query emits the code after the one Set emits.
    d.prose.push_back("Read through command code " + std::to_string(row.location + 1) +
                      ", set through code " + std::to_string(row.location) + ".");
  } else if (row.flags & CV_FUNCTION) {
    d.prose.push_back("Read through command code " + std::to_string(row.location) + ".");
  }
  // Gathers the ways of access that are closed to this setting, to be joined into one sentence.
  std::vector<std::string> refused;
  if (row.flags & CV_NO_QUERY) refused.push_back("Query");
  // A function form without CV_SETTABLE has a code for reading only, so Set is refused even when
  // CV_NO_SET is not given.
  if ((row.flags & CV_NO_SET) || ((row.flags & CV_FUNCTION) && !(row.flags & CV_SETTABLE)))
    refused.push_back("Set");
  // StartupVideoMode is the one function form the config section sets (into two slots).
  if ((row.flags & (CV_NO_CONFIG | CV_SETTABLE | CV_FUNCTION)) && slotNumber(&row) != STARTUP_VIDEO_MODE_SLOT)
    refused.push_back("the config section");
  if (!refused.empty()) {
    // Commas separate the names except before the last: "Query, Set or the config section", or
    // "Query or Set" for two.
    std::string line = "Not available to ";
    for (size_t i = 0; i < refused.size(); ++i)
      line += (i ? (i + 1 == refused.size() ? " or " : ", ") : "") + refused[i];
    d.prose.push_back(line + ".");
  }
  if (row.internalOnly) d.prose.push_back("Known only in internal sources (.si).");
  if (row.advice)
    d.prose.push_back(std::string("No longer used by the editor") +
                      (*row.advice ? ": " + std::string(row.advice) : "."));
  return d;
}

Description describeConstant(std::string_view written, int32_t value) {
  Description d;
  std::string name(written);
  d.code.push_back(name + " = " + std::to_string(value));
  // A value of 27 reads "27 (0x1B)" here, while the code line above gives the decimal alone.
  d.prose.push_back("Predefined constant, value " + numberWords(value) + ".");
  return d;
}

Description describeKey(std::string_view keyText) {
  Description d;
  std::string text(keyText);
  d.code.push_back("<" + text + ">");
  // Only the first KEY_TEXT_MAX characters are parsed, though the code line shows the text in
  // full.
  KeyParse key = parseKeyText(keyText.substr(0, KEY_TEXT_MAX));
  // Return before the code is used: it is turned into a name only when the parse succeeded.
  if (key.status & KEY_STATUS_INVALID) {
    d.prose.push_back("Not a key name (a declared constant may stand here).");
    return d;
  }
  std::string line = "Key code " + hex(key.code, 4) + " (" + std::to_string(key.code) + ")";
  KeyName name = keyCodeToName(key.code);
  if (name.named) line += ", named " + name.text;
  d.prose.push_back(line + ".");
  return d;
}

// The type goes in front of a procedure, as in "integer procedure", but after a data name, as in
// "global variable, integer".
std::string declaredSummary(const Declared& d) {
  std::string type = typeWords(d);
  std::string s = kindWords(d);
  if (d.kind == SK_PROC && !type.empty()) return type + " " + s;
  // Registers are left out because kindWords has already called them that.
  if (d.kind == SK_DATA && !type.empty() && d.type != T_REGISTER) s += ", " + type;
  // Only numeric constants show their value, for example "constant, integer = 5"; a string
  // constant ends after its type.
  if ((d.flags & SF_CONST) && d.kind == SK_DATA && d.type != T_REGISTER && (d.type & T_NUMERIC))
    s += " = " + std::to_string(d.value);
  return s;
}

Description describeDeclared(const Declared& d, std::string_view declaration, const std::string& where,
                             const std::string& unit) {
  Description out;
  // Blanks around the declaration are trimmed. If nothing else is in it, no code line is added,
  // and the prose stands alone.
  size_t first = declaration.find_first_not_of(" \t");
  if (first != std::string_view::npos) {
    size_t last = declaration.find_last_not_of(" \t");
    out.code.push_back(std::string(declaration.substr(first, last - first + 1)));
  }
  std::string line = declaredSummary(d);
  // Indexing the first character is allowed because declaredSummary always returns some words.
  // toupper needs the cast, as a negative char would be outside its range.
  line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
  if (!unit.empty()) line += ", in " + unit;
  if (d.at.line > 0) line += "; declared at " + where;
  else if (d.at.line < 0) line += "; defined on the command line";
  else if (d.kind != SK_DATA) line += "; not defined in this source";
  out.prose.push_back(line + ".");
  return out;
}

}  // namespace lsp
