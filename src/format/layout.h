// The layout of the files the compiler writes and its tools read: little-endian fields.
#pragma once

#include <cstddef>
#include <cstdint>

// Little-endian fields of the files the compiler writes and reads back.
inline void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}
inline uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t get32(const uint8_t* p) { return get16(p) | (uint32_t(get16(p + 2)) << 16); }

// Offsets, sizes and fixed values of the compiled macro file, the configuration area (and
// image), the records the compiler places in the code section, and the debugger block.
// Offsets count from the start of the part named in each group.
namespace layout {

// ---- The template ---------------------------------------------------------------------

// Every header, configuration area and debugger block opens with the same ten bytes:
// FF FF "Pruvi", the version, and a kind byte that tells them apart.
constexpr size_t TEMPLATE_SIZE = 10;
constexpr uint8_t SIGNATURE[] = {0xFF, 0xFF, 'P', 'r', 'u', 'v', 'i'};  // FF FF "Pruvi"
constexpr size_t SIGNATURE_SIZE = sizeof SIGNATURE;
constexpr size_t VERSION_OFFSET = 7;  // unsigned 16
constexpr uint16_t VERSION = 12465;   // 0x30B1, the predefined constant INTERNAL_VERSION
constexpr size_t KIND_OFFSET = 9;     // one byte

// Values of the kind byte.
constexpr uint8_t KIND_MACRO_FILE = 0;      // a compiled macro file with the 50-byte header
constexpr uint8_t KIND_CONFIG_IMAGE = 1;    // a compiled macro file headed by the configuration image
constexpr uint8_t KIND_SETTINGS_FILE = 1;   // the separate settings file "ufecfg.dat"
constexpr uint8_t KIND_DEBUG_BLOCK = 4;     // the debugger information behind the code
constexpr uint8_t KIND_CONFIG_AREA = 5;     // the compiler's copy, a burned executable, the interface file
constexpr uint8_t KIND_BURN_VARIANT = 254;  // a burned executable with the option -~

// The template as the compiler keeps it: the kind byte is the configuration area's.
constexpr uint8_t TEMPLATE[TEMPLATE_SIZE] = {
    0xFF, 0xFF, 'P', 'r', 'u', 'v', 'i', VERSION & 0xFF, VERSION >> 8, KIND_CONFIG_AREA};
static_assert(SIGNATURE_SIZE == VERSION_OFFSET && KIND_OFFSET == VERSION_OFFSET + 2 &&
              TEMPLATE_SIZE == KIND_OFFSET + 1);

// ---- Compiled macro file: header ------------------------------------------------------

// The file: header (or configuration image), header text, compressed text block,
// key-definition block, publics block (absent behind a configuration image), code section,
// and the debugger block when asked for.
constexpr size_t MAC_HEADER_SIZE = 50;
constexpr size_t MAC_ENTRY_POINTS_OFFSET = 10;  // four signed 32-bit code addresses; -1: undefined
constexpr int MAC_ENTRY_POINT_COUNT = 4;
// Entry points in header order.
constexpr int MAC_ENTRY_MAIN = 0;
constexpr int MAC_ENTRY_WHEN_LOADED = 1;
constexpr int MAC_ENTRY_WHEN_PURGED = 2;
constexpr int MAC_ENTRY_MAIN_MENU = 3;  // the address of a menu record, not of code
constexpr int32_t MAC_NO_ENTRY = -1;

// The section table: four entries of an unsigned 16-bit size and a 32-bit offset.
constexpr size_t MAC_SECTION_TABLE_OFFSET = 26;
constexpr size_t MAC_SECTION_ENTRY_SIZE = 6;
constexpr size_t MAC_SECTION_OFFSET_FIELD = 2;  // within an entry, after the size
constexpr int MAC_SECTION_COUNT = 4;
static_assert(MAC_SECTION_TABLE_OFFSET == MAC_ENTRY_POINTS_OFFSET + 4 * MAC_ENTRY_POINT_COUNT);
static_assert(MAC_HEADER_SIZE == MAC_SECTION_TABLE_OFFSET + MAC_SECTION_ENTRY_SIZE * MAC_SECTION_COUNT);
// Section entries. The offsets of the first three count from the first byte behind the
// text section (where the key-definition block begins); the text entry's offset is the
// length of the header text, its size that length plus the compressed block's.
constexpr int MAC_SECTION_KEYDEFS = 0;
constexpr int MAC_SECTION_PUBLICS = 1;
constexpr int MAC_SECTION_CODE = 2;  // the offset may be rounded up to MAC_CODE_ALIGNMENT
constexpr int MAC_SECTION_TEXT = 3;
constexpr size_t MAC_CODE_ALIGNMENT = 16;   // only a C export for burn-in aligns the code
constexpr size_t MAC_SECTION_MAX = 0xFFFF;  // sizes are 16-bit fields

// ---- Key-definition block --------------------------------------------------------------

// A 16-bit set count, then per set a 16-bit size (with the named bit) and a zero word, then
// the set's top-level key list. A key list: label length L, L label bytes, a 16-bit key
// count n, n 16-bit key codes, n 32-bit key values.
constexpr size_t KEYS_COUNT_SIZE = 2;
constexpr size_t KEYS_SET_HEADER_SIZE = 4;
constexpr uint16_t KEYS_NAMED_SET = 0x8000;      // a keydef set; clear for the top-level set
constexpr uint32_t KEYS_SEQUENCE = 0x80000000u;  // the value is the offset of a second-level list
constexpr size_t KEYS_EMPTY_BLOCK_SIZE = 10;     // one empty set: the block is left out
constexpr size_t KEYS_BLOCK_CAPACITY = 8192;     // the compiler's work buffer for the block
// Key values (also of menu actions and command-map entries): below 144 a one-byte built-in
// command code; from 256 up a code position plus 256.
constexpr uint32_t KEY_VALUE_COMMAND_LIMIT = 144;
constexpr uint32_t KEY_VALUE_CODE_BASE = 256;

// ---- Publics block ---------------------------------------------------------------------

// A 16-bit total size and a 16-bit entry count, then the entries: a 16-bit length (name
// length + 12), the 16-bit code address, a flag byte, eight zero bytes, the name length
// and the name.
constexpr size_t PUBLICS_HEADER_SIZE = 4;
constexpr size_t PUBLICS_COUNT_OFFSET = 2;
constexpr size_t PUBLIC_ADDRESS_OFFSET = 2;
constexpr size_t PUBLIC_FLAGS_OFFSET = 4;
constexpr size_t PUBLIC_NAME_LENGTH_OFFSET = 13;
constexpr size_t PUBLIC_ENTRY_FIXED_SIZE = 14;  // an entry's bytes besides its name
constexpr size_t PUBLIC_LENGTH_EXCESS = 12;     // the length field counts the name and 12 bytes
constexpr uint8_t PUBLIC_FLAG_MAIN = 1;         // the entry "++main++"
constexpr uint8_t PUBLIC_FLAG_PROTECTED = 2;
constexpr uint16_t PUBLIC_UNDEFINED = 0xFFFF;  // the address of a Main that was never defined
constexpr const char* PUBLIC_MAIN_NAME = "++main++";

// ---- Compressed text block -------------------------------------------------------------

// A 16-bit entry count, the 14 byte values with four-bit codes, then the nibble stream,
// two nibbles a byte, low half first. Per entry: its length (low 8 bits, high nibble
// first), then its bytes as codes.
constexpr size_t TEXT_TABLE_OFFSET = 2;
constexpr size_t TEXT_FREQUENT_BYTES = 14;
constexpr size_t TEXT_STREAM_OFFSET = TEXT_TABLE_OFFSET + TEXT_FREQUENT_BYTES;
constexpr uint8_t TEXT_NIBBLE_ESCAPE = 14;  // the next two nibbles are a byte, high half first
constexpr uint8_t TEXT_NIBBLE_RUN = 15;     // the next nibble k: k + TEXT_RUN_MIN copies of a byte
constexpr int TEXT_RUN_MIN = 2;

// ---- Records in the code section -------------------------------------------------------

// The 10-byte header record of a menu and of a help definition: kind, 16-bit flags, a
// count byte (menu: entries; help: height), width, history, 16-bit x and y.
constexpr size_t RECORD_SIZE = 10;
constexpr size_t RECORD_FLAGS_OFFSET = 1;
constexpr size_t RECORD_COUNT_OFFSET = 3;
constexpr size_t RECORD_WIDTH_OFFSET = 4;
constexpr size_t RECORD_HISTORY_OFFSET = 5;
constexpr size_t RECORD_X_OFFSET = 6;
constexpr size_t RECORD_Y_OFFSET = 8;
constexpr uint8_t RECORD_KIND_HELP = 0;
constexpr uint8_t RECORD_KIND_MENU = 247;
// A help definition: the record, the 8-bit title length and title, then its lines as a
// compressed text block. A data definition is a compressed text block alone.
constexpr size_t HELP_TITLE_OFFSET = RECORD_SIZE;

// Menu header flags.
constexpr uint16_t MENU_HISTORY = 0x01;
constexpr uint16_t MENU_HISTORY_CODE = 0x02;  // a 16-bit code address of the history unit follows the tables
constexpr uint16_t MENU_HAS_HELP = 0x08;
constexpr uint16_t MENU_ESCAPE = 0x10;
constexpr uint16_t MENU_BAR = 0x20;  // a second table of menu-bar keys follows the quick keys
constexpr uint16_t MENU_NO_X = 0x40;
constexpr uint16_t MENU_NO_Y = 0x80;
constexpr uint16_t MENU_SHOW_KEYS = 0x100;  // each action is followed by a key-name address
constexpr uint16_t MENU_CHECKBOXES = 0x200;
// Menu entry flags (32 bits), and the fields they add to an entry. An entry: flags, [the
// flags unit's address], quick-key position, text length and text, [help length and help],
// [value unit's address and signed width byte], [action key value, [key-name address]].
constexpr uint32_t ENTRY_CLOSE_BEFORE = 0x10000;
constexpr uint32_t ENTRY_CLOSE_ALL_BEFORE = 0x50000;
constexpr uint32_t ENTRY_CLOSE_AFTER = 0x20000;
constexpr uint32_t ENTRY_CLOSE_ALL_AFTER = 0x60000;
constexpr uint32_t ENTRY_DIVIDE = 0x80000;
constexpr uint32_t ENTRY_SKIP = 0x100000;
constexpr uint32_t ENTRY_HELP = 0x1000000;
constexpr uint32_t ENTRY_ACTION = 0x2000000;
constexpr uint32_t ENTRY_VALUE = 0x4000000;
constexpr uint32_t ENTRY_NUMERIC_VALUE = 0x8000000;
constexpr uint32_t ENTRY_FLAGS_CODE = 0x10000000;
constexpr uint16_t MENU_NO_KEY_NAME = 0xFFFF;  // an entry whose action no key runs

// A command map: 16-bit entry count n, seven 16-bit slots, n command codes (bytes), n
// 16-bit key values.
constexpr int CMDMAP_SLOT_COUNT = 7;
constexpr size_t CMDMAP_HEADER_SIZE = 2 + 2 * CMDMAP_SLOT_COUNT;  // count and slots
constexpr size_t CMDMAP_ENTRY_SIZE = 3;
constexpr int CMDMAP_ENTRY_MAX = 64;
// Slots in record order: code addresses of handlers, except flags (a value) and keydef
// (the address of a word holding a key set's offset).
constexpr int CMDMAP_SLOT_DEFAULT = 0;
constexpr int CMDMAP_SLOT_PROLOGUE = 1;
constexpr int CMDMAP_SLOT_EPILOGUE = 2;
constexpr int CMDMAP_SLOT_STARTUP = 3;
constexpr int CMDMAP_SLOT_CLEANUP = 4;
constexpr int CMDMAP_SLOT_FLAGS = 5;
constexpr int CMDMAP_SLOT_KEYDEF = 6;
constexpr uint16_t CMDMAP_NO_SLOT = 0xFFFF;

// ---- Configuration area and image -------------------------------------------------------

// The editor's 4003-byte settings record: the template, the same entry points and section
// table as the 50-byte header, then the fields below; from 329 on the settings.
constexpr size_t CONFIG_AREA_SIZE = 4003;
constexpr size_t CONFIG_HEADER_SIZE = 329;  // the header part; burn-in appends it
constexpr size_t CONFIG_KEY_ASSIGNMENTS_OFFSET =
    50;                                           // signed 32: code address of the KeyAssignments lines; -1
constexpr size_t CONFIG_PROMPT_KEYS_OFFSET = 54;  // signed 32: offset of the PromptKeys set; -1
constexpr size_t CONFIG_INTERFACE_START_OFFSET = 58;  // unsigned 32: file offset of the appended interface; 0
constexpr size_t CONFIG_SETTINGS_DATE_OFFSET = 62;    // DOS date of the last settings burn-in (UTC)
constexpr size_t CONFIG_SETTINGS_TIME_OFFSET = 64;    // DOS time of it
constexpr size_t CONFIG_INTERFACE_DATE_OFFSET = 66;   // DOS date of the last interface burn-in
constexpr size_t CONFIG_INTERFACE_TIME_OFFSET = 68;   // DOS time of it
constexpr size_t CONFIG_INTERFACE_LENGTH_OFFSET = 70;  // unsigned 32: appended interface with its header
constexpr size_t CONFIG_SOURCE_PATH_OFFSET = 74;       // the interface source's path, NUL-terminated
constexpr size_t CONFIG_SOURCE_PATH_SIZE = 255;
constexpr size_t CONFIG_SETTINGS_OFFSET = 331;   // the first string slot
constexpr size_t CONFIG_INT_SLOT_OFFSET = 3611;  // integer slot n: 16 bits at 3611 + 2n
constexpr int CONFIG_INT_SLOT_COUNT = 196;
constexpr size_t CONFIG_STRING_SLOT_HEAD = 4;  // a string slot: 16-bit capacity, 16-bit length
static_assert(CONFIG_SOURCE_PATH_OFFSET + CONFIG_SOURCE_PATH_SIZE == CONFIG_HEADER_SIZE);
static_assert(CONFIG_INT_SLOT_OFFSET + 2 * CONFIG_INT_SLOT_COUNT == CONFIG_AREA_SIZE);

// ---- Debugger block ----------------------------------------------------------------------

// Behind the code section: the template with kind 4 and 40 zero bytes, then text records,
// each an 8-bit length and that many characters. Numbers are lower-case hexadecimal,
// right-aligned in their field with blanks; a number too wide for its field is written as
// that many "*". The records, in order: one summary, one per source file (numbered from
// 1), one per procedure (numbered from 1), the variables (procedure 1's, 2's, ..., then
// the globals), the line records.
constexpr size_t DEBUG_HEAD_SIZE = 50;
constexpr size_t DEBUG_RECORD_MAX = 255;  // the length is one byte
constexpr size_t DEBUG_VARIABLE_NAME_MAX = 64;
// The record formats: "%Nx" (or "%Nlx") is a hexadecimal field of N characters, "%s" the
// rest of the record.
// Procedures, local variables and parameters, global variables, line records, source files.
constexpr const char* DEBUG_SUMMARY_FORMAT = "%4x%4x%4x%4x%4x";
// File number, DOS date and time of its last write (local time), the full path.
constexpr const char* DEBUG_FILE_FORMAT = "%4x%4lx%4lx%s";
// File number, procedure number, code address, code offset of its last byte, number of its
// variable records, index of its first one, type word, symbol kind, name.
constexpr const char* DEBUG_PROC_FORMAT = "%2x%4x%4x%4x%4x%4x%4x%4x%s";
// File number, address (global: code offset; local: frame offset, 32 bits), type word,
// size, qualified name.
constexpr const char* DEBUG_VARIABLE_FORMAT = "%2x%8x%4x%4x%s";
// File number, code offset, line number.
constexpr const char* DEBUG_LINE_FORMAT = "%2x%4x%4x";
constexpr size_t DEBUG_SUMMARY_FIELDS = 5;

// ---- The largest file --------------------------------------------------------------------

// The largest debugger block: every count of the summary at its field's maximum (0xFFFF),
// source files and procedures at the longest record, two full variable lists (locals and
// globals) with the longest names, and the line records.
constexpr size_t DEBUG_COUNT_MAX = 0xFFFF;
constexpr size_t DEBUG_BLOCK_MAX =
    DEBUG_HEAD_SIZE + (1 + DEBUG_RECORD_MAX) + 2 * DEBUG_COUNT_MAX * (1 + DEBUG_RECORD_MAX) +
    2 * DEBUG_COUNT_MAX * (1 + 2 + 8 + 4 + 4 + DEBUG_VARIABLE_NAME_MAX) + DEBUG_COUNT_MAX * (1 + 2 + 4 + 4);
// A compiled macro file: the configuration image, every section at its 16-bit maximum, the
// code's alignment and the debugger block. Nothing larger can be one.
constexpr size_t MAC_FILE_MAX_SIZE =
    CONFIG_AREA_SIZE + MAC_SECTION_COUNT * MAC_SECTION_MAX + MAC_CODE_ALIGNMENT + DEBUG_BLOCK_MAX;

}  // namespace layout
