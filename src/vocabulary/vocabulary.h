// The built-in vocabulary: commands, configuration variables, predefined constants and key names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "format/layout.h"
#include "vocabulary/types.h"

// ---- Built-in commands ------------------------------------------------------------

// Call forms: bits 0-4 of BuiltinCommand::form.
constexpr uint8_t CF_PLAIN = 0;       // ordinary call
constexpr uint8_t CF_VARIANT = 1;     // no arguments; with arguments the next row is used
constexpr uint8_t CF_QUERY = 2;       // Query(variable)
constexpr uint8_t CF_TOGGLE = 3;      // Toggle(variable)
constexpr uint8_t CF_SET = 4;         // Set(variable, value)
constexpr uint8_t CF_QUERY_INT = 5;   // QueryInt(number)
constexpr uint8_t CF_QUERY_STR = 6;   // QueryStr(number)
constexpr uint8_t CF_SET_INT = 7;     // SetInt(number, value)
constexpr uint8_t CF_SET_STR = 8;     // SetStr(number, value)
constexpr uint8_t CF_TOGGLE_INT = 9;  // ToggleInt(number)
constexpr uint8_t CF_PRINT = 10;      // Format, Message, Warn, Write, WriteLine: joined items
constexpr uint8_t CF_FORM_MASK = 0x1F;
constexpr uint8_t CF_REPEAT_BIT = 0x40;  // accepts an optional repeat count
constexpr uint8_t CF_REPEAT = CF_PLAIN | CF_REPEAT_BIT;

// Argument kinds (ArgumentDescriptor::kind): what an argument must be and how it is read.
// The value kinds are type words; the name kinds take the name of a unit and pass its code
// position (LDLITINT), or the slot of a by-reference parameter of the current procedure.
constexpr int32_t ARG_INT = 0x12;              // integer expression
constexpr int32_t ARG_CHAR = 0x24;             // character; a string value gives its first character
constexpr int32_t ARG_STRING = 0x28;           // string; a character becomes a one-character string
constexpr int32_t ARG_STRING_VALUE = 0x428;    // the same (the type word of a string value parameter)
constexpr int32_t ARG_REGISTER = 0x100;        // register variable: its address
constexpr int32_t ARG_VARIABLE = 0x800;        // integer or string variable, no constant: its address
constexpr int32_t ARG_INT_VAR = 0xC12;         // integer variable by reference: its address; it counts as set
constexpr int32_t ARG_STRING_VAR = 0xC28;      // string variable by reference: its address
constexpr int32_t ARG_PROC = 0x42;             // procedure name; left out: -1
constexpr int32_t ARG_KEYDEF = 0x3000;         // key definition set name
constexpr int32_t ARG_KEYDEF_PARAM = 0x3400;   // keydef parameter of a procedure (internal sources)
constexpr int32_t ARG_CMDMAP = 0x4000;         // command map name
constexpr int32_t ARG_CMDMAP_PARAM = 0x4400;   // cmdmap parameter of a procedure (internal sources)
constexpr int32_t ARG_MENU = 0x5000;           // menu name
constexpr int32_t ARG_MENU_OR_INT = 0x5C12;    // menu name, or an integer variable passed by value (PUSHLONG)
constexpr int32_t ARG_DATADEF = 0x6000;        // data definition name
constexpr int32_t ARG_DATADEF_PARAM = 0x6400;  // datadef parameter of a procedure (internal sources)
constexpr int32_t ARG_HELPDEF = 0x7000;        // help definition name
constexpr int32_t ARG_HELPDEF_PARAM = 0x7400;  // helpdef parameter of a procedure (internal sources)

// Passing modes (ArgumentDescriptor::mode): what is emitted once the argument is compiled.
// The flag bits come on top of a mode; the mode itself is the value without them.
constexpr int32_t PASS_IN_ACC = 1;              // nothing: the value stays in the accumulator
constexpr int32_t PASS_BYTE = 2;                // PUSHBYTE (characters)
constexpr int32_t PASS_INT = 3;                 // PUSHINT (integers by value, unit positions)
constexpr int32_t PASS_LONG = 4;                // PUSHLONG (addresses, integers as 32 bits)
constexpr int32_t PASS_STRING = 5;              // PUSHSTR (strings by value)
constexpr int32_t PASS_TEMP = 6;                // a 255-character temporary: PASSTEMP255
constexpr int32_t PASS_PUSH_INT = 7;            // PUSH of an integer (procedure integer parameters)
constexpr int32_t PASS_PUSH_STRING = 8;         // PUSH of a string's address
constexpr int32_t PASS_CHARS = 11;              // INC, INC, PUSHLONG: the address of the first character
constexpr int32_t PASS_STRING_REF = 12;         // PUSHLONG, the maximum length, PUSHINT
constexpr int32_t PASS_PUSH_INT_REF = 14;       // PUSH of an address (var integer parameters)
constexpr int32_t PASS_PUSH_STRING_VALUE = 15;  // PUSH of a string's address (string value parameters)
constexpr int32_t PASS_PUSH_STRING_REF = 16;    // PUSH, the maximum length, PUSH (var string parameters)
constexpr int32_t PASS_COPY_TO_TEMP =
    0x4000;  // flag: copied into a temporary of the size in the low byte: PASSTEMP
constexpr int32_t PASS_SKIPPABLE = 0x8000;  // flag: may be left out anywhere, also mid-list; default -1

// One built-in command. The name index and findBuiltin rely on the table order.
struct BuiltinCommand {
  uint8_t internalOnly;           // 1: only known while an internal source is compiled
  const char* name;               // as written in sources (at most 30 characters)
  int32_t resultType;             // T_NONE, T_BOOL, T_INT, T_CHAR or T_STR
  uint8_t resultMaxLength;        // string results: size of the temporary that receives it
  int16_t code;                   // interpreter code; CODE_NOTHING: nothing emitted
  uint8_t form;                   // call form, with CF_REPEAT_BIT
  uint8_t optionalCount;          // trailing arguments that may be left out
  const ArgumentList* arguments;  // null: no arguments (and the special forms)
  const char* advice;             // non-null: no longer supported; text of error 227
};

constexpr int BUILTIN_COMMAND_COUNT = 811;
constexpr int BUILTIN_NAME_MAX = 30;
constexpr int16_t CODE_NOTHING = -1;  // Addr: the argument's address is the value

// Command codes the compiler emits on its own, outside any row.
constexpr int CODE_QUERY_INT = 768;
constexpr int CODE_QUERY_STR = 769;
constexpr int CODE_SET_INT = 770;
constexpr int CODE_SET_STR = 771;
constexpr int CODE_TOGGLE_INT = 772;
constexpr int CODE_FORMAT_STRING = 787;  // string item with a width
constexpr int CODE_FORMAT_NUMBER = 788;  // numeric item (width, or 0)
constexpr int CODE_FORMAT_BASE = 799;    // numeric item with a base
constexpr int CODE_FORMAT_FILL = 800;    // item with a fill character
constexpr int CODE_WRITE = 274;
constexpr int CODE_STR = 780;
constexpr int CODE_KEY_NAME = 833;
constexpr int CODE_CHR_SET = 854;

// Every row in table order.
std::span<const BuiltinCommand> builtinCommands();
// The row's index in the table.
int commandIndex(const BuiltinCommand& row);
// The first row whose code is `code` (0 and CODE_NOTHING never match), or null; for
// printing the names of disassembled command codes. Ignores the internal-only flag.
const BuiltinCommand* findCommandByCode(int code);

// ---- Configuration variables ------------------------------------------------------

// Access flags of ConfigVariable::flags.
constexpr uint16_t CV_NO_SET = 0x01;     // Set refuses it
constexpr uint16_t CV_NO_QUERY = 0x02;   // Query refuses it
constexpr uint16_t CV_NO_CONFIG = 0x04;  // the configuration section refuses it
constexpr uint16_t CV_SETTABLE = 0x08;   // with CV_FUNCTION: Query emits code + 1, Set emits code
constexpr uint16_t CV_FUNCTION = 0x10;   // read (and written) by command codes, not a slot

struct ConfigVariable {
  uint8_t internalOnly;  // 1: only known while an internal source is compiled
  const char* name;
  uint16_t flags;
  int32_t type;        // T_BOOL, T_INT or T_STR
  int32_t location;    // slot offset, string-slot offset, command code (CV_FUNCTION) or 0
  const char* advice;  // non-null: no longer used; text of warning 108
};

constexpr int CONFIG_VARIABLE_COUNT = 281;

// The configuration area: the editor's 4003-byte settings record (its layout:
// format/layout.h). 25 string slots, and 196 integer slots of which these hold one setting
// across two slots.
constexpr int CONFIG_STRING_SLOT_COUNT = 25;
constexpr int STARTUP_VIDEO_MODE_SLOT = 73;  // slots 73 (high) and 74 (low) hold it

// The configuration area; the compiler keeps a copy of it that holds the editor's defaults
// until the configuration section or the finishing steps change it.
using ConfigArea = std::array<uint8_t, layout::CONFIG_AREA_SIZE>;
// The editor's defaults.
const ConfigArea& defaultConfigArea();

// A string slot: 16-bit capacity, 16-bit length, the characters and a NUL at `offset`.
struct ConfigStringSlot {
  const char* name;  // its variable
  int32_t offset;
  int32_t capacity;
};
const ConfigStringSlot& configStringSlot(int number);

// Every row in table order.
std::span<const ConfigVariable> configVariables();
// The integer slot of a boolean or integer variable; STARTUP_VIDEO_MODE_SLOT for
// StartupVideoMode; -1 for a variable without an integer slot (no storage, a function
// form or a string).
int slotNumber(const ConfigVariable* row);
// The string number (0..24) of a string variable; -1 for any other variable.
int stringNumber(const ConfigVariable* row);
// The values the configuration section accepts: 0..1 for booleans, the range table for
// the slots 115 to 165 (minimum signed, maximum read as unsigned 16-bit). False when the
// variable has no range.
bool valueRange(const ConfigVariable* row, int32_t& minimum, int32_t& maximum);

// ---- Built-in names and lookup ----------------------------------------------------

// Which table findBuiltin searches.
struct CommandTableTag {};
struct ConfigTableTag {};
inline constexpr CommandTableTag BUILTIN_COMMANDS{};
inline constexpr ConfigTableTag BUILTIN_CONFIG{};

// The row named `name` (letter case ignored), or null. A name that begins with "_" is
// never a built-in; an internal-only row counts only for an internal source.
const BuiltinCommand* findBuiltin(std::string_view name, CommandTableTag, bool internal);
const ConfigVariable* findBuiltin(std::string_view name, ConfigTableTag, bool internal);

// ---- Key names and key codes ------------------------------------------------------

// Key code: low byte a character or a virtual-key code, high byte the flags below.
constexpr uint16_t KEY_NONE = 0xFFFF;  // no key; an invalid key
constexpr uint16_t KEY_SHIFT = 0x0100;
constexpr uint16_t KEY_CTRL = 0x0200;
constexpr uint16_t KEY_ALT = 0x0400;
constexpr uint16_t KEY_STATE_MASK = 0x0700;  // the shift state 0..7 in bits 8 to 10
constexpr uint16_t KEY_NAMED = 0x1000;       // low byte is a key of the key-name table
constexpr uint16_t KEY_KEYPAD = 0x2000;
constexpr uint16_t KEY_GREY = 0x8000;

// Status bits of parseKeyText.
constexpr int KEY_STATUS_INVALID = 0x100;
constexpr int KEY_STATUS_NUMBER = 0x200;      // written as a number
constexpr int KEY_STATUS_BAD_WORD = 0x400;    // the low byte is the offending word's offset
constexpr int KEY_STATUS_SHIFT_WORD = 0x800;  // a shift-state word preceded the key word
constexpr int KEY_STATUS_OFFSET_MASK = 0xFF;

// A key text is read through a work copy of this many characters; only the first 255
// characters of a longer text take part (so every word offset fits the status byte).
constexpr size_t KEY_TEXT_MAX = 255;

struct KeyParse {
  uint16_t code;
  int status;
};
// Turns a key text (the words between the angle brackets) into a key code and status.
KeyParse parseKeyText(std::string_view text);

struct KeyName {
  std::string text;
  bool named;  // false: the text is the hexadecimal fallback
};
KeyName keyCodeToName(uint16_t code);

// The compact label of a one- or two-key sequence (second KEY_NONE for one key): each key
// as its shift-state number in one byte and its name, separated by a blank; `width` is
// the display width. Empty with width 0 when a key has no name.
struct KeyLabel {
  std::string bytes;
  int width;
};
KeyLabel keyPairLabel(uint16_t first, uint16_t second);

// ---- Character sets and tab sets --------------------------------------------------

// 256 bits in 32 bytes: character code c is bit (c mod 8) of byte (c div 8).
constexpr int32_t SET_BYTES = 32;

struct SetText {
  std::string bytes;  // SET_BYTES bytes
  bool valid;         // false: the text had an invalid item; the set holds what came before
};
// A character-set text: characters, escapes (\a \b \t \n \v \f \r, \dNNN, \xNN, \oNNN, \c) and
// ranges a-z; a leading "~" starts from the full set and clears instead.
SetText characterSetOf(std::string_view text);
// A tab-set text: decimal positions 1 to 255 separated by blanks.
SetText tabSetOf(std::string_view text);

// ---- Predefined constants ---------------------------------------------------------

constexpr int PREDEFINED_CONSTANT_COUNT = 432;

// Looks up a name written between underscores (_NON_INCLUSIVE_): every "_" is ignored and
// the rest compared case-insensitively with the table; the first match gives the value.
// False (value untouched) when no row matches.
bool findPredefinedConstant(std::string_view tokenText, int32_t& value);
// The name (lower case, without underscores) and the value of the table's row `index`, for
// tools that list the constants; an empty name past the last row.
std::string_view predefinedConstantName(int index, int32_t& value);

// ---- Number texts -----------------------------------------------------------------

// Converts a number: blanks and a sign, then decimal, a "0x" prefix, or an "h" or "b"
// suffix when radix is 0; otherwise the given radix (2..36, else 10). Reads at most
// maxChars characters when it is not 0. The number of characters used goes to *consumed.
int32_t parseNumber(std::string_view text, int radix, int maxChars = 0, int* consumed = nullptr);
