// The listing: what a compiled macro file holds, then its code section in address order.
//
// Code is found by following it: from the entry points, the publics, the procedures the
// debugger records name, the keys of the key sets, the menus and command maps, and from
// every call and jump of code already found; a path ends at RET, HALT and JMP. A unit
// named in the argument list of a built-in command (a procedure given to Hook, a menu, a
// command map, a help or data definition) is found through the command table: the kinds of
// the command's arguments say which load names a unit. Menu records, command maps, help and
// data definitions, key names and global variables are shown as data; bytes nobody refers
// to are shown as bytes. The instruction set comes from the one instruction table.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "codegen/codegen.h"
#include "macdump.h"
#include "vocabulary/vocabulary.h"

using namespace layout;

namespace {

constexpr int MNEMONIC_WIDTH = 11;  // PASSTEMP255, STSUBSTRREF
constexpr int OPERAND_WIDTH = 22;   // where trailing comments begin
constexpr int32_t BYTES_PER_ROW = 8;

// What a byte of the code section has turned out to be.
enum Role : uint8_t { ROLE_NONE, ROLE_OPCODE, ROLE_OPERAND, ROLE_DATA };

// The head of a code unit: its title and what the debugger records say of it.
struct UnitHead {
  std::string title;
  std::vector<std::string> details;
  int procedure = 0;  // the debugger's procedure number, 0 when there is none
};

// A piece of data: its bytes (0: a position only) and its fields, one a line.
struct DataItem {
  int32_t size = 0;
  std::string title;
  std::vector<std::string> lines;
};

// Code still to decode: where, the title of the unit that starts there, and whether a
// failed decoding means the reference was wrong (only publics without debugger
// information can be names of something else).
struct Work {
  int32_t at;
  std::string title;
  bool trusted;
};

// Names of frame slots of one procedure.
using FrameNames = std::map<int32_t, std::string>;

// The shared state of one run. discover fills it through the work queue, and the printing
// functions then only read it. It keeps references to the file name and the MacFile, and code
// points into that file's bytes, so both must outlive the Listing.
struct Listing {
  Listing(const std::string& name, const MacFile& f)
      : fileName(name), file(f), code(f.code()), size(int32_t(f.codeSize)), role(f.codeSize, ROLE_NONE) {}

  const std::string& fileName;
  const MacFile& file;
  const uint8_t* code;
  int32_t size;
  // One entry for each byte of the code section. A byte leaves ROLE_NONE once and then keeps its
  // role: claimData and follow both refuse bytes that are taken, which keeps instructions and
  // sized data items from overlapping.
  std::vector<Role> role;
  std::map<int32_t, DecodedInstruction> instructions;
  // Targets of the jumps in committed code. They decide where printCode writes a label, and they
  // stop the backward walk of matchArguments.
  std::set<int32_t> labels;
  std::map<int32_t, UnitHead> units;
  std::map<int32_t, DataItem> data;
  // Filled mostly by emplace, so the first name for an offset stays: entry points, then publics,
  // then menus and made-up proc_ names. Only the debugger's names are assigned over what is there.
  std::map<int32_t, std::string> names;       // procedures and menus by code offset
  std::map<int32_t, std::string> globals;     // global variables by code offset
  // The key is the offset of the loading instruction, not of the unit it names, because
  // commentWords looks it up while printing that instruction.
  std::map<int32_t, std::string> references;  // loads of a unit's position: what they name
  std::map<int, FrameNames> frames;           // by debugger procedure number
  std::deque<Work> work;
  std::vector<std::string> notes;
};

// Takes integers only, and each conversion in fmt must be an ll one, since all three arguments are
// passed as long long. Arguments that fmt does not use are ignored by snprintf. Results are cut at
// 95 characters, so names and texts of free length are joined on outside this function.
std::string format(const char* fmt, long long a = 0, long long b = 0, long long c = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
  return buffer;
}

std::string at4(int64_t value) { return format("%04llX", value); }

// ---- Types and values in words ------------------------------------------------------------

std::string typeWords(int32_t type, int32_t size) {
  // The whole type value is compared, flags included, so a combination that is not listed falls to
  // the default and shows as hexadecimal. Only a plain T_STR shows its size: size 20 gives
  // "string[20]", size 0 just "string".
  switch (type) {
    case T_NONE: return "no result";
    case T_BOOL: return "boolean";
    case T_INT: return "integer";
    case T_CHAR: return "character";
    case T_STR: return size > 0 ? format("string[%lld]", size) : "string";
    case T_STR | TF_BYREF: return "string";
    case T_STR | TF_BYREF | TF_VAR: return "var string";
    case T_INT | TF_BYREF | TF_VAR: return "var integer";
    case T_INT | TF_ARRAY | TF_BYREF | TF_VAR: return "integer array";
    case T_REGISTER: return "register";
    case ARG_KEYDEF_PARAM: return "keydef";
    case ARG_CMDMAP_PARAM: return "cmdmap";
    case ARG_DATADEF_PARAM: return "datadef";
    case ARG_HELPDEF_PARAM: return "helpdef";
    default: return format("type 0x%llX", type);
  }
}

std::string commandWords(int code) {
  std::string name = codeName(code);
  return name.empty() ? format("command %lld", code) : name + format(" (%lld)", code);
}

// What a key value, a menu action or a command-map entry runs.
std::string keyValueWords(const Listing& l, uint32_t value) {
  // Values below KEY_VALUE_CODE_BASE are command numbers; from there on the value is a code offset
  // plus that base. The name is looked up at the time of the call, so menu and command map lines,
  // made while parsing, show only names known by then.
  if (value < KEY_VALUE_CODE_BASE) return commandWords(int(value));
  int32_t at = int32_t(value - KEY_VALUE_CODE_BASE);
  auto name = l.names.find(at);
  if (name != l.names.end()) return "procedure " + name->second;
  return "code at " + hex4(at);
}

std::string flagWords(uint32_t flags, std::initializer_list<std::pair<uint32_t, const char*>> words) {
  std::string out;
  for (auto [bit, word] : words) {
    // A word is used only when all bits of its mask are set. Its bits are then cleared, so of two
    // masks that share bits the earlier one in the list wins. Bits without a word are dropped
    // here, which is why callers print the raw value as well.
    if ((flags & bit) != bit || bit == 0) continue;
    flags &= ~bit;
    out += (out.empty() ? "" : ", ") + std::string(word);
  }
  return out;
}

// The configuration variables that live in integer slot n, or string slot n.
std::string settingNames(int n, bool string) {
  std::string out;
  for (const ConfigVariable& v : configVariables()) {
    // Several variables can match one slot, so the loop goes through the whole table and joins
    // their names with commas.
    if ((string ? stringNumber(&v) : slotNumber(&v)) != n) continue;
    if (!out.empty()) out += ", ";
    out += v.name;
  }
  return out;
}

// ---- Reading the code section -----------------------------------------------------------

bool inside(const Listing& l, int64_t at, int64_t n) { return at >= 0 && n >= 0 && at + n <= l.size; }

bool isFree(const Listing& l, int32_t at, int32_t n) {
  // The bounds test comes first because the loop indexes role directly. An n of 0 is free at any
  // position inside the section, even on a byte of an instruction.
  if (!inside(l, at, n)) return false;
  for (int32_t i = at; i < at + n; ++i)
    if (l.role[size_t(i)] != ROLE_NONE) return false;
  return true;
}

void claimData(Listing& l, int32_t at, DataItem item) {
  // The first claim of a position wins and later ones are dropped silently, so a unit that is
  // referred to many times can be claimed again without harm.
  if (l.data.count(at)) return;
  if (!isFree(l, at, item.size)) {
    l.notes.push_back(item.title + " at " + hex4(at) + " overlaps code or other data");
    return;
  }
  for (int32_t i = at; i < at + item.size; ++i) l.role[size_t(i)] = ROLE_DATA;
  l.data.emplace(at, std::move(item));
}

// A cursor over the code section that refuses to read past its end.
struct Reader {
  const Listing& l;
  int32_t at;
  // Once false it stays false. A failed read returns 0 and leaves the cursor where it was, and a
  // shorter read after it can still succeed, so callers may read a group of fields and test ok
  // once, before they rely on the values.
  bool ok = true;

  uint32_t byte() {
    if (!inside(l, at, 1)) return fail();
    return l.code[at++];
  }
  uint32_t word() {
    if (!inside(l, at, 2)) return fail();
    at += 2;
    return get16(l.code + at - 2);
  }
  uint32_t dword() {
    if (!inside(l, at, 4)) return fail();
    at += 4;
    return get32(l.code + at - 4);
  }
  std::string text() {
    uint32_t n = byte();
    // ok has to be tested here because a failed length read gives 0, which would otherwise pass
    // for an empty text.
    if (!ok || !inside(l, at, n)) return fail(), std::string();
    at += int32_t(n);
    return std::string(reinterpret_cast<const char*>(l.code + at - n), n);
  }
  uint32_t fail() {
    // Returning 0 lets each reading method record the failure and leave in one statement.
    ok = false;
    return 0;
  }
};

void addCode(Listing& l, int32_t at, const std::string& title, bool trusted = true) {
  // This only queues. followAll checks the position when it takes the entry out, so callers may
  // pass offsets outside the section or code that is known already.
  l.work.push_back({at, title, trusted});
}

std::string unitName(const Listing& l, int32_t at, const std::string& otherwise) {
  auto name = l.names.find(at);
  // The "procedure " prefix is more than wording: followAll tests for it when it decides whether a
  // new title may replace the one a unit has.
  return name != l.names.end() ? "procedure " + name->second : otherwise;
}

// A key value that runs code: the code is a unit of its own.
void addKeyValueCode(Listing& l, uint32_t value, const std::string& title) {
  // Smaller values are command numbers and have no code to follow. The title passed in is used
  // only when the offset has no name yet.
  if (value >= KEY_VALUE_CODE_BASE) {
    int32_t at = int32_t(value - KEY_VALUE_CODE_BASE);
    addCode(l, at, unitName(l, at, title));
  }
}

// ---- Records in the code section ---------------------------------------------------------

void parseKeyName(Listing& l, int32_t at, const std::string& owner) {
  int32_t end = at;
  while (inside(l, end, 1) && l.code[end] != 0) ++end;
  // The loop stops at a zero byte or at the end of the section, and only the zero byte makes a key
  // name. The terminator belongs to the item, so a label of 2 characters claims 3 bytes.
  if (!inside(l, end, 1)) return;
  std::string label(reinterpret_cast<const char*>(l.code + at), size_t(end - at));
  claimData(l, at, {end - at + 1, "key name " + quoted(labelText(label)) + " shown beside " + owner, {}});
}

void parseMenu(Listing& l, int32_t at) {
  // A menu that was parsed before returns at once, as does a position without the menu kind byte.
  // Callers can therefore try this on any offset.
  if (l.data.count(at) || !inside(l, at, 1) || l.code[at] != RECORD_KIND_MENU) return;
  Reader r{l, at + 1};
  uint32_t flags = r.word(), count = r.byte(), width = r.byte(), history = r.byte(), x = r.word(),
           y = r.word();
  std::string name = r.text(), title = r.text();
  int32_t quickKeys = r.at;
  // The quick keys follow the title, one byte for each entry, or two for each in a menu bar: 5
  // entries take 5 or 10 bytes. The cursor is moved past them by hand, so the test below must
  // check the range. Line texts use only the first byte group, read straight from l.code.
  r.at += int32_t(count) * ((flags & MENU_BAR) ? 2 : 1);
  if (!r.ok || !inside(l, quickKeys, r.at - quickKeys)) return;
  bool bar = (flags & MENU_BAR) != 0;
  std::string kind = bar ? "menu bar " : "menu ";
  DataItem item;
  item.title = kind + name;
  item.lines.push_back(format("header: %lld entries, width %lld, history %lld, ", count, width, history) +
                       format("x %lld, y %lld, flags 0x%04llX", x, y, flags) + " (" +
                       flagWords(flags, {{MENU_HISTORY, "history"},
                                         {MENU_HISTORY_CODE, "computed history"},
                                         {MENU_HAS_HELP, "help texts"},
                                         {MENU_ESCAPE, "escape"},
                                         {MENU_BAR, "menu bar"},
                                         {MENU_NO_X, "no x"},
                                         {MENU_NO_Y, "no y"},
                                         {MENU_SHOW_KEYS, "keys shown"},
                                         {MENU_CHECKBOXES, "check boxes"}}) +
                       ")");
  item.lines.push_back("title " + quoted(title));
  // Code found in the record is collected here and queued only after the record has proved whole,
  // so a position that merely looks like a menu adds no work.
  std::vector<Work> code;
  if (flags & MENU_HISTORY_CODE) {
    uint32_t unit = r.word();
    item.lines.push_back("history computed by the code at " + hex4(unit));
    code.push_back({int32_t(unit), kind + name + ": history", true});
  }
  // Each entry has a fixed order: flags, code for computed flags, quick key position, text, help,
  // value with its width, action, key name. Flag bits say which optional fields are present, and a
  // field that is present must be read even if its value is not shown, or all later fields and
  // entries would be read from the wrong place.
  for (uint32_t i = 1; i <= count && r.ok; ++i) {
    uint32_t entryFlags = r.dword();
    std::string entry = format("entry %lld", i);
    std::string line = entry;
    uint32_t flagsCode = (entryFlags & ENTRY_FLAGS_CODE) ? r.word() : 0;
    uint32_t position = r.byte();
    std::string text = r.text();
    line += " " + quoted(text);
    // Entries count from 1 and the quick key bytes from 0. Reading l.code directly is covered by
    // the range check made before the loop.
    uint32_t quickKey = l.code[quickKeys + int32_t(i) - 1];
    if (position != 0)
      line += ", quick key '" + std::string(1, char(quickKey)) + format("' at %lld", position);
    line += format(", flags 0x%08llX", entryFlags);
    // Only the upper 16 bits are put into words. The lower half appears just in the hexadecimal
    // value printed before.
    std::string words = flagWords(entryFlags & 0xFFFF0000u, {{ENTRY_CLOSE_ALL_AFTER, "closeallafter"},
                                                             {ENTRY_CLOSE_ALL_BEFORE, "closeallbefore"},
                                                             {ENTRY_CLOSE_AFTER, "closeafter"},
                                                             {ENTRY_CLOSE_BEFORE, "closebefore"},
                                                             {ENTRY_SKIP, "skip"},
                                                             {ENTRY_DIVIDE, "divide"}});
    if (!words.empty()) line += " (" + words + ")";
    std::string owner = kind + name + " " + entry + " " + quoted(text);
    if (entryFlags & ENTRY_FLAGS_CODE) {
      line += ", flags computed at " + hex4(flagsCode);
      code.push_back({int32_t(flagsCode), owner + ": flags", true});
    }
    if (entryFlags & ENTRY_HELP) line += ", help " + quoted(r.text());
    if (entryFlags & ENTRY_VALUE) {
      uint32_t unit = r.word();
      // The width is a signed byte: 0xFE is shown as -2.
      int width8 = int8_t(r.byte());
      line += ", value at " + hex4(unit) + format(" width %lld", width8);
      code.push_back({int32_t(unit), owner + ": value", true});
    }
    if (entryFlags & ENTRY_ACTION) {
      uint32_t action = r.word();
      line += ", action " + keyValueWords(l, action);
      if (action >= KEY_VALUE_CODE_BASE)
        code.push_back({int32_t(action - KEY_VALUE_CODE_BASE),
                        unitName(l, int32_t(action - KEY_VALUE_CODE_BASE), owner + ": action"), true});
      // A key name word exists only in menus with MENU_SHOW_KEYS, and there only for entries with
      // an action. It is read even when it holds MENU_NO_KEY_NAME, which keeps the cursor in step.
      if (flags & MENU_SHOW_KEYS) {
        uint32_t keyName = r.word();
        if (keyName != MENU_NO_KEY_NAME) {
          line += ", key name at " + hex4(keyName);
          parseKeyName(l, int32_t(keyName), owner);
        }
      }
    }
    item.lines.push_back(line);
  }
  // The loop ends at the first entry that fails to read, so the lines may be incomplete. The whole
  // record is given up: no name, no data item and no queued code, and the bytes stay as they were.
  if (!r.ok) {
    l.notes.push_back("the menu record at " + hex4(at) + " runs past the end of the code");
    return;
  }
  // Measured from the kind byte at `at` to the cursor after the last entry, so the optional fields
  // are counted as they were read.
  item.size = r.at - at;
  l.names.emplace(at, name);
  claimData(l, at, item);
  // Queued after claimData, so the record's bytes are already data when this code is followed, and
  // a path that runs into them is reported.
  for (const Work& w : code) l.work.push_back(w);
}

// Names of the handler slots of a command map, in record order.
constexpr const char* CMDMAP_SLOT_NAMES[CMDMAP_SLOT_COUNT] = {"default", "prologue", "epilogue", "startup",
                                                              "cleanup", "flags",    "keydef"};

void parseCmdMap(Listing& l, int32_t at) {
  if (l.data.count(at) || !inside(l, at, int32_t(CMDMAP_HEADER_SIZE))) return;
  Reader r{l, at};
  uint32_t count = r.word();
  // The count is limited before the arrays are touched, because the second loop reads them from
  // l.code without the Reader's checks.
  if (count > CMDMAP_ENTRY_MAX || !inside(l, at, int32_t(CMDMAP_HEADER_SIZE + CMDMAP_ENTRY_SIZE * count)))
    return;
  std::string title = "cmdmap at " + hex4(at);
  DataItem item;
  item.title = title;
  item.size = int32_t(CMDMAP_HEADER_SIZE + CMDMAP_ENTRY_SIZE * count);
  for (int slot = 0; slot < CMDMAP_SLOT_COUNT; ++slot) {
    uint32_t value = r.word();
    std::string line = std::string(CMDMAP_SLOT_NAMES[slot]) + " = ";
    if (slot == CMDMAP_SLOT_FLAGS) {
      line += format("%lld", value);
    } else if (value == CMDMAP_NO_SLOT) {
      line += "none";
    } else if (slot == CMDMAP_SLOT_KEYDEF) {
      // This slot is indirect: its value is the position of a word in the code section, and that
      // word holds the key set's offset. The word is claimed as a data item of 2 bytes, apart from
      // the map.
      line += "the key set whose offset the word at " + hex4(value) + " holds";
      if (inside(l, value, 2))
        claimData(l, int32_t(value),
                  {2, format("key set offset %lld for ", get16(l.code + value)) + title, {}});
    } else {
      line += "code at " + hex4(value);
      addCode(l, int32_t(value), unitName(l, int32_t(value), title + ": " + CMDMAP_SLOT_NAMES[slot]));
    }
    item.lines.push_back(line);
  }
  // After the slots come all command bytes and then all value words, not pairs. With 4 entries the
  // values start at codes + 4, and entry 2 has its command at codes + 2 and its value at codes + 4
  // + 2 * 2 = codes + 8.
  int32_t codes = r.at, values = codes + int32_t(count);
  for (uint32_t i = 0; i < count; ++i) {
    int command = l.code[codes + int32_t(i)];
    uint32_t value = get16(l.code + values + 2 * int32_t(i));
    item.lines.push_back("[" + commandWords(command) + "] runs " + keyValueWords(l, value));
    addKeyValueCode(l, value, title + ": [" + codeName(command) + "]");
  }
  claimData(l, at, item);
}

// The lines of a help or data definition, in the compressed form of text blocks; the bytes
// they take, or -1 when they cannot be decoded.
int32_t textLines(const Listing& l, int32_t at, DataItem& item) {
  try {
    size_t used = 0;
    // All lines are decoded before the first is added, so a FormatError leaves the item unchanged.
    // used receives the number of compressed bytes, which becomes part of the item's size.
    std::vector<std::string> lines = decompressText(l.code + at, size_t(l.size - at), &used);
    for (const std::string& line : lines) item.lines.push_back(quoted(line));
    return int32_t(used);
  } catch (const FormatError&) {
    return -1;
  }
}

void parseHelp(Listing& l, int32_t at) {
  if (l.data.count(at) || !inside(l, at, int32_t(RECORD_SIZE + 1)) || l.code[at] != RECORD_KIND_HELP) return;
  Reader r{l, at + int32_t(RECORD_FLAGS_OFFSET)};
  uint32_t flags = r.word(), height = r.byte(), width = r.byte();
  // One byte lies between width and x. It is read only to move the cursor and is not shown.
  r.byte();
  uint32_t x = r.word(), y = r.word();
  std::string title = r.text();
  if (!r.ok) return;
  DataItem item;
  item.title = "helpdef " + quoted(title);
  item.lines.push_back(format("header: height %lld, width %lld, ", height, width) +
                       format("x %lld, y %lld, flags 0x%04llX", x, y, flags));
  // A help definition without lines ends with its title.
  int32_t lines = inside(l, r.at, int32_t(TEXT_STREAM_OFFSET)) ? textLines(l, r.at, item) : 0;
  // When the lines cannot be decoded nothing is claimed, and the bytes remain open to other uses
  // or are printed as bytes.
  if (lines < 0) return;
  item.size = r.at + lines - at;
  claimData(l, at, item);
}

void parseDataDef(Listing& l, int32_t at) {
  // A data definition has no kind byte to test, so the only proof is that its text decodes;
  // textLines returning -1 rejects the position.
  if (l.data.count(at) || !inside(l, at, int32_t(TEXT_STREAM_OFFSET))) return;
  DataItem item;
  item.title = "datadef at " + hex4(at);
  item.size = textLines(l, at, item);
  if (item.size < 0) return;
  claimData(l, at, item);
}

// The lines of the help definition named KeyAssignments: its record lies before them.
void parseKeyAssignments(Listing& l, int32_t lines) {
  // The file gives the position of the lines, not of the record, so the title's length is found by
  // trial. For length 14 the length byte must lie at lines - 15 and hold 14, and the record must
  // start RECORD_SIZE bytes before it with the help kind byte.
  for (int32_t titleLength = 0; titleLength <= 255; ++titleLength) {
    int32_t record = lines - 1 - titleLength - int32_t(RECORD_SIZE);
    // Longer titles only move the record further down, so no later length can fit either.
    if (record < 0) break;
    if (l.code[lines - 1 - titleLength] == titleLength && l.code[record] == RECORD_KIND_HELP) {
      parseHelp(l, record);
      // A chance match of both bytes can still fail in parseHelp. The search then goes on with the
      // next length.
      if (l.data.count(record)) {
        l.data[record].title += " (KeyAssignments)";
        return;
      }
    }
  }
}

// ---- Following the code ------------------------------------------------------------------

bool endsPath(int code) { return code == OP_RET || code == OP_HALT || code == OP_JMP || code == OP_JMPS; }

bool isJump(const DecodedInstruction& d) {
  // info is null when the decoded code is a built-in command and not an instruction of the table,
  // so it has to be tested before the layout.
  return d.info && (d.info->layout == OPND_JUMP_SBYTE || d.info->layout == OPND_JUMP_SWORD);
}

// The distance counts from the byte after the opcode, not from the end of the instruction, so the
// operand's width does not matter. A jump at 0x0100 with operand 5 goes to 0x0106, one with
// operand -3 to 0x00FE.
int32_t jumpTarget(int32_t at, const DecodedInstruction& d) { return at + 1 + d.operands[0]; }

// The instructions reachable from one place, found before they are made part of the listing.
struct Found {
  std::map<int32_t, DecodedInstruction> instructions;
  std::string problem;  // empty when every path ended well
  int32_t problemAt = 0;
};

bool coveredBy(const std::map<int32_t, DecodedInstruction>& found, int32_t at) {
  // Finds the last instruction that starts at or before `at` and tests whether it reaches past it.
  // An instruction of 3 bytes at 0x10 covers 0x12 but not 0x13.
  auto next = found.upper_bound(at);
  if (next == found.begin()) return false;
  --next;
  return next->first + next->second.length > at;
}

Found follow(const Listing& l, int32_t start) {
  // The result is built apart from the listing, which is const here, so commit can still throw
  // away a trial that turned out not to be code. A problem ends only the path it occurs on; the
  // other pending targets are still followed, and the first problem is the one kept.
  Found f;
  std::vector<int32_t> pending{start};
  auto problem = [&](int32_t at, const std::string& what) {
    if (f.problem.empty()) {
      f.problem = what;
      f.problemAt = at;
    }
  };
  while (!pending.empty()) {
    int32_t at = pending.back();
    pending.pop_back();
    for (;;) {
      if (!inside(l, at, 1)) {
        problem(at, "the code runs past the end of the code section");
        break;
      }
      // Joining code that is known, in the listing or in this search, is a normal end of a path.
      // The next test then sees only bytes that start no known instruction, and finding one in use
      // is a problem.
      if (l.role[size_t(at)] == ROLE_OPCODE || f.instructions.count(at)) break;  // known code
      if (l.role[size_t(at)] != ROLE_NONE || coveredBy(f.instructions, at)) {
        problem(at, "code runs into data or into another instruction");
        break;
      }
      DecodedInstruction d = decodeInstruction(l.code, size_t(l.size), size_t(at));
      if (!d.complete) {
        problem(at, "the code section ends inside an instruction");
        break;
      }
      if (!isProducedCode(d.code)) {
        problem(at, format("%lld is no instruction", d.code));
        break;
      }
      // The opcode byte is free at this point, so an overlap can only come from something that
      // starts within the operand bytes. Looking for instruction starts among them is therefore
      // enough.
      bool clash = false;
      for (int32_t i = 1; i < d.length; ++i)
        if (l.role[size_t(at + i)] != ROLE_NONE || f.instructions.count(at + i)) clash = true;
      if (clash) {
        problem(at, "an instruction overlaps other code or data");
        break;
      }
      f.instructions.emplace(at, d);
      // The target waits in pending while this loop goes on with the next instruction, so both
      // ways of a conditional jump are decoded. After JMP and JMPS the test below ends the path
      // instead.
      if (isJump(d)) {
        int32_t target = jumpTarget(at, d);
        if (!inside(l, target, 1)) {
          problem(at, "a jump leaves the code section");
          break;
        }
        pending.push_back(target);
      }
      // The info test keeps a built-in command whose number equals one of these opcodes from
      // ending the path.
      if (d.info && endsPath(d.code)) break;
      at += d.length;
    }
  }
  return f;
}

// The instruction that ends right at `at`, unless other code jumps to `at`.
const std::pair<const int32_t, DecodedInstruction>* before(const Listing& l, int32_t at) {
  // Control can reach a label from elsewhere, so the instruction in front of it need not be the
  // one that supplied the argument.
  if (l.labels.count(at)) return nullptr;
  auto it = l.instructions.lower_bound(at);
  if (it == l.instructions.begin()) return nullptr;
  --it;
  // A gap in between means that the neighbour in the map does not directly precede `at`.
  if (it->first + it->second.length != at) return nullptr;
  return &*it;
}

bool isSimpleLoad(int code) {
  // These put a value in place with one instruction. An argument computed by several instructions
  // ends in some other code and stops the walk in matchArguments, since its start cannot be found
  // this way.
  switch (code) {
    case OP_LDZERO:
    case OP_LDONE:
    case OP_LDLITBYTE:
    case OP_LDLITINT:
    case OP_LDLITLONG:
    case OP_LDLITSTR:
    case OP_LDLOCW:
    case OP_LDLOCB:
    case OP_LDGLBW:
    case OP_LDGLBB:
    case OP_LDLADDR:
    case OP_LDGADDR: return true;
    default: return false;
  }
}

// The push instruction of a passing mode; -1 for the modes matched otherwise.
int pushOf(int32_t mode) {
  switch (mode) {
    case PASS_BYTE: return OP_PUSHBYTE;
    case PASS_INT: return OP_PUSHINT;
    case PASS_LONG: return OP_PUSHLONG;
    case PASS_STRING: return OP_PUSHSTR;
    case PASS_PUSH_INT:
    case PASS_PUSH_STRING:
    case PASS_PUSH_INT_REF:
    case PASS_PUSH_STRING_VALUE: return OP_PUSH;
    default: return -1;
  }
}

void nameUnit(Listing& l, int32_t kind, int32_t position, int32_t loadAt) {
  switch (kind) {
    case ARG_PROC: {
      // The made-up name is stored below, so calls, key values and comments printed later show the
      // same proc_ name: position 0x1A2 becomes proc_01A2.
      addCode(l, position, unitName(l, position, "procedure " + format("proc_%04llX", position)));
      if (!l.names.count(position)) l.names.emplace(position, format("proc_%04llX", position));
      l.references[loadAt] = "procedure " + l.names[position];
      return;
    }
    case ARG_MENU:
    case ARG_MENU_OR_INT:
      parseMenu(l, position);
      // parseMenu has entered the name from the record if it accepted the position; otherwise only
      // the word "menu" is left to show.
      l.references[loadAt] = l.names.count(position) ? "menu " + l.names[position] : "menu";
      return;
    case ARG_CMDMAP:
    case ARG_CMDMAP_PARAM:
      parseCmdMap(l, position);
      l.references[loadAt] = "cmdmap at " + hex4(position);
      return;
    case ARG_HELPDEF:
    case ARG_HELPDEF_PARAM:
      parseHelp(l, position);
      l.references[loadAt] = "helpdef at " + hex4(position);
      return;
    case ARG_DATADEF:
    case ARG_DATADEF_PARAM:
      parseDataDef(l, position);
      l.references[loadAt] = "datadef at " + hex4(position);
      return;
    case ARG_KEYDEF:
    // This position is an offset among the key sets and not in the code section, so nothing is
    // parsed or claimed.
    case ARG_KEYDEF_PARAM: l.references[loadAt] = format("key set at offset %lld", position); return;
    // For the other kinds the literal is an ordinary number and gets no reference.
    default: return;
  }
}

// Walks back from a built-in command over its arguments, last first, while each is a
// single load followed by the push of its passing mode; a load of a unit's position in an
// argument of a name kind names that unit.
void matchArguments(Listing& l, int32_t commandAt, int code) {
  const BuiltinCommand* row = findCommandByCode(code);
  if (!row || !row->arguments) return;
  // Marks how far the walk has come: the start of the earliest instruction matched so far. The
  // helper previous moves it back one instruction, and leaves it alone when there is none to use.
  int32_t at = commandAt;
  for (int32_t i = row->arguments->count - 1; i >= 0; --i) {
    const ArgumentDescriptor& a = row->arguments->args[size_t(i)];
    // PASS_SKIPPABLE is a flag on top of the mode and has to be removed before the mode is
    // compared.
    int32_t mode = a.mode & ~PASS_SKIPPABLE;
    auto previous = [&]() {
      auto p = before(l, at);
      if (p) at = p->first;
      return p;
    };
    // Such an argument is passed as two pushes. In code order they are a load, PUSHLONG, an
    // optional simple load, and PUSHINT, and the walk meets them in reverse. The address load
    // itself is left to the common step below.
    if (mode == PASS_STRING_REF) {
      auto push = previous();
      if (!push || push->second.code != OP_PUSHINT) return;
      auto length = previous();
      if (length && isSimpleLoad(length->second.code)) length = previous();
      if (!length || length->second.code != OP_PUSHLONG) return;
    } else if (mode != PASS_IN_ACC) {
      auto push = previous();
      if (!push) return;
      int expected = pushOf(mode);
      int pushed = push->second.code;
      // PUSHZERO and PUSHONE carry their value themselves. There is no load in front of them, so
      // the argument is complete and the walk goes on with the one before.
      if (expected == OP_PUSH && (pushed == OP_PUSHZERO || pushed == OP_PUSHONE)) continue;
      if (expected < 0 || pushed != expected) return;
    }
    auto load = previous();
    // Giving up here also gives up all earlier arguments, because their position in the code is no
    // longer known. Units named from later arguments stay.
    if (!load || !isSimpleLoad(load->second.code)) return;
    // Only a literal integer can be the position of a unit. The cast to 16 bits turns a negative
    // operand back into an offset: -28672 becomes 0x9000.
    if (load->second.code == OP_LDLITINT)
      nameUnit(l, a.kind, int32_t(uint16_t(load->second.operands[0])), load->first);
  }
}

void noteGlobal(Listing& l, int32_t at, bool integer) {
  // What the debugger records say about a variable is more exact than what can be told from its
  // use, so a position known from them is left alone.
  if (l.globals.count(at) || l.data.count(at)) return;
  if (integer) {
    if (!isFree(l, at, 4)) return;
    claimData(l, at, {4, format("global integer = %lld", int32_t(get32(l.code + at))), {}});
    return;
  }
  // A string is a 16-bit length and its characters; a register or array shows as bytes.
  if (inside(l, at, 2)) {
    // Only the address is known here, so the form is judged by content: if the word, read as a
    // length, gives a range that is wholly free, the bytes are shown as a string.
    int32_t length = get16(l.code + at);
    if (isFree(l, at, 2 + length)) {
      std::string text(reinterpret_cast<const char*>(l.code + at + 2), size_t(length));
      claimData(l, at, {2 + length, format("global string, length %lld: ", length) + quoted(text), {}});
      return;
    }
  }
  // With size 0 the item claims no bytes. It puts a title at the position, and printCode then
  // shows the bytes under it.
  claimData(l, at, {0, "global data", {}});
}

void commit(Listing& l, const Work& w, const Found& f) {
  // A reference that is not trusted is kept only if every path from it ended well. For a trusted
  // one, the instructions found before the problem are kept and the problem becomes a note.
  if (!f.problem.empty() && !w.trusted) {
    l.notes.push_back(w.title + " at " + hex4(w.at) + " is not code: " + f.problem + " at " +
                      hex4(f.problemAt));
    return;
  }
  if (!f.problem.empty()) l.notes.push_back(f.problem + " at " + hex4(f.problemAt) + " (in " + w.title + ")");
  if (f.instructions.empty()) return;
  // This must run before the loop below marks the bytes. A head made by useDebugInfo is kept,
  // because it carries the debugger's details.
  if (!l.units.count(w.at) && l.role[size_t(w.at)] == ROLE_NONE) l.units[w.at].title = w.title;
  // Roles and labels of the whole unit are set before any instruction is interpreted. The second
  // loop needs both: claims must not take this unit's bytes for data, and matchArguments must see
  // a jump target even if the jump comes later.
  for (const auto& [at, d] : f.instructions) {
    l.role[size_t(at)] = ROLE_OPCODE;
    for (int32_t i = 1; i < d.length; ++i) l.role[size_t(at + i)] = ROLE_OPERAND;
    l.instructions.emplace(at, d);
    if (isJump(d)) l.labels.insert(jumpTarget(at, d));
  }
  for (const auto& [at, d] : f.instructions) {
    int32_t operand = d.operands[0];
    // Built-in commands are sent to case -1, so that a command number equal to an opcode cannot
    // select that opcode's case.
    switch (d.info ? d.code : -1) {
      case OP_CALL:
        if (!l.names.count(operand)) l.names.emplace(operand, format("proc_%04llX", operand));
        addCode(l, operand, "procedure " + l.names[operand]);
        break;
      case OP_MENU:
      case OP_MENUSTR: parseMenu(l, operand); break;
      case OP_LDGLBB:
      case OP_LDGLBW:
      case OP_STGLBB:
      case OP_STGLBW: noteGlobal(l, operand, true); break;
      case OP_LDGADDR: noteGlobal(l, operand, false); break;
      case -1: matchArguments(l, at, d.code); break;
      default: break;
    }
  }
}

void followAll(Listing& l) {
  // commit and the parsing functions add to the queue while it is worked off. This comes to an end
  // because code already in the listing is only given a title and not followed again.
  while (!l.work.empty()) {
    Work w = l.work.front();
    l.work.pop_front();
    if (!inside(l, w.at, 1)) {
      l.notes.push_back(w.title + " at " + hex4(w.at) + " lies outside the code");
      continue;
    }
    // The code was found earlier, perhaps in the middle of another unit. It is not decoded again
    // but gets a heading of its own, and a procedure title replaces one of another kind.
    if (l.role[size_t(w.at)] == ROLE_OPCODE) {
      // Code that is called is a procedure, whatever else runs it.
      auto unit = l.units.find(w.at);
      bool procedure = w.title.rfind("procedure ", 0) == 0;
      if (unit == l.units.end()) l.units[w.at].title = w.title;
      else if (procedure && unit->second.title.rfind("procedure ", 0) != 0) unit->second.title = w.title;
      continue;
    }
    // What remains is data or the inside of an instruction. Such a reference is dropped without a
    // note.
    if (l.role[size_t(w.at)] != ROLE_NONE) continue;
    commit(l, w, follow(l, w.at));
  }
}

// ---- What the debugger records say ---------------------------------------------------------

void useDebugInfo(Listing& l) {
  const DebugInfo& d = l.file.debug;
  for (const DebugProcedure& p : d.procedures) l.names[p.address] = p.name;
  for (const DebugVariable& v : d.variables) {
    if (v.procedure > 0) {
      l.frames[v.procedure][v.address] = v.name;
      // The 4 bytes below a var string's own slot are named as its length: with s at frame offset
      // 12, offset 8 shows as "length of s".
      if ((v.type & TF_VAR) && (v.type & T_STRING))
        l.frames[v.procedure][v.address - 4] = "length of " + v.name;
      continue;
    }
    if (v.procedure < 0) continue;
    l.globals[v.address] = v.name;
    std::string title = v.name + ": " + typeWords(v.type, v.size);
    if (v.type == T_INT && inside(l, v.address, 4)) {
      claimData(l, v.address, {4, title + format(" = %lld", int32_t(get32(l.code + v.address))), {}});
    } else if (v.type == T_STR && inside(l, v.address, 2 + v.size)) {
      int32_t length = get16(l.code + v.address);
      // The item covers the declared capacity and not just the text in use. A string[10] holding 3
      // characters takes 2 + 10 = 12 bytes and shows "length 3, 7 characters unused".
      DataItem item{2 + v.size, title, {}};
      // A length beyond the capacity would read characters outside the variable, so in that case
      // no text is shown.
      if (length <= v.size) {
        item.title += " = " + quoted(std::string_view(reinterpret_cast<const char*>(l.code + v.address + 2),
                                                      size_t(length)));
        item.lines.push_back(format("length %lld, %lld characters unused", length, v.size - length));
      } else {
        item.lines.push_back(format("length %lld is more than it holds", length));
      }
      claimData(l, v.address, item);
    } else {
      // Other types, and variables that do not fit in the section, get a title without claiming
      // bytes.
      claimData(l, v.address, {0, title, {}});
    }
  }
  for (const DebugProcedure& p : d.procedures) {
    UnitHead head;
    head.title = "procedure " + p.name;
    head.procedure = p.number;
    head.details.push_back((p.type == T_NONE ? "no result" : "result: " + typeWords(p.type, 0)) +
                           format(", code %04llX to %04llX", p.address, p.codeEnd));
    for (const DebugVariable& v : d.variables) {
      if (v.procedure != p.number) continue;
      // The sign of the frame offset tells the two apart: positive offsets are parameters, the
      // rest locals.
      std::string what = v.address > 0 ? "parameter " : "local ";
      head.details.push_back(what + v.name + ": " + typeWords(v.type, v.size) + ", frame " +
                             (v.address > 0 ? "+" : "") + std::to_string(v.address));
    }
    // Entered before any code is followed, so commit finds the unit present and does not replace
    // this head with a bare title.
    l.units[p.address] = head;
    addCode(l, p.address, head.title);
  }
}

// Positions inside a procedure's range that no path reached are code all the same.
void sweepProcedures(Listing& l) {
  // codeEnd is the last byte of the range, hence <=. The queue is emptied after each start, so
  // roles are up to date when the loop moves on: after decoding 3 bytes at 0x20, the positions
  // 0x21 and 0x22 are passed over and 0x23 is tested next.
  for (const DebugProcedure& p : l.file.debug.procedures)
    for (int32_t at = p.address; at <= p.codeEnd && inside(l, at, 1); ++at)
      if (l.role[size_t(at)] == ROLE_NONE) {
        l.work.push_back({at, "unreached code of procedure " + p.name, true});
        followAll(l);
      }
}

// ---- Finding everything -------------------------------------------------------------------

void discover(Listing& l) {
  const MacFile& f = l.file;
  // All names are entered before any code is queued or menu parsed, because titles and menu lines
  // are built from the names known at that moment. The main menu is left out, since its name comes
  // from its own record.
  for (int i = 0; i < MAC_ENTRY_POINT_COUNT; ++i)
    if (i != MAC_ENTRY_MAIN_MENU && f.entries[i] >= 0) l.names.emplace(f.entries[i], ENTRY_POINT_NAMES[i]);
  for (const PublicEntry& p : f.publics)
    if (p.address != PUBLIC_UNDEFINED && !(p.flags & PUBLIC_FLAG_MAIN)) l.names.emplace(p.address, p.name);
  if (f.hasDebugInfo) useDebugInfo(l);

  for (int i = 0; i < MAC_ENTRY_POINT_COUNT; ++i) {
    if (f.entries[i] < 0) continue;
    if (i == MAC_ENTRY_MAIN_MENU) parseMenu(l, f.entries[i]);
    else addCode(l, f.entries[i], unitName(l, f.entries[i], "procedure"));
  }
  for (const PublicEntry& p : f.publics) {
    if (p.address == PUBLIC_UNDEFINED) continue;
    // A public can be a menu or a procedure, and the kind byte decides. The size test has to come
    // first because it guards the read. Anything else is queued as code, and trusted only when
    // there is debugger information.
    if (p.address < l.size && l.code[p.address] == RECORD_KIND_MENU) parseMenu(l, p.address);
    else addCode(l, p.address, unitName(l, p.address, "procedure"), f.hasDebugInfo);
  }
  for (const KeySet& set : f.keySets)
    for (const KeyList& list : set.lists)
      for (const KeyEntry& k : list.keys) {
        // The value of a sequence entry is neither a command nor a code offset, so it must not
        // reach addKeyValueCode.
        if (k.value & KEYS_SEQUENCE) continue;
        std::string keys =
            list.label.empty() ? keyText(k.key) : "<" + labelText(list.label) + "> " + keyText(k.key);
        addKeyValueCode(l, k.value, "key " + keys);
      }
  if (f.keyAssignments >= 0 && f.keyAssignments < l.size) parseKeyAssignments(l, f.keyAssignments);
  // The sweep must come after this: until the queue is empty, bytes that some path would still
  // reach look unreached and would be given the wrong title.
  followAll(l);
  sweepProcedures(l);
}

// ---- Printing ------------------------------------------------------------------------------

struct Printer {
  Listing& l;
  const ListingOptions& options;
  SourceLines sources;
  std::vector<size_t> order;  // the debugger's line records in code order
  std::vector<bool> closing;  // by record: it closes the procedure that ends before it
  // It only moves forward and is shared by all calls of printSourceLines, so each record is
  // printed once.
  size_t nextLine = 0;        // the next one to show, in code order
  int procedure = 0;          // the debugger procedure being listed
  // Tells printCode whether the last thing printed was code, so that a blank line separates code
  // from data in both directions.
  bool inCode = false;
};

std::string frameName(const Printer& p, int32_t offset) {
  auto frame = p.l.frames.find(p.procedure);
  if (frame != p.l.frames.end()) {
    auto name = frame->second.find(offset);
    if (name != frame->second.end()) return name->second;
  }
  // Inside a procedure the debugger knows, a negative offset without a name is a slot the records
  // do not list. Elsewhere nothing can be said, and the comment stays empty.
  return offset < 0 && p.procedure ? "temporary" : "";
}

std::string globalName(const Listing& l, int32_t at) {
  auto name = l.globals.find(at);
  return name != l.globals.end() ? name->second : "";
}

std::string operandWords(const Printer& p, int32_t at, const DecodedInstruction& d) {
  const Listing& l = p.l;
  int64_t a = d.operands[0];
  switch (d.info->layout) {
    case OPND_NONE: return "";
    case OPND_TEXT:
      // Operand 0 is the length of the text. The characters are taken from the code section at
      // textOffset.
      return quoted(std::string_view(reinterpret_cast<const char*>(l.code + d.textOffset), size_t(a)));
    case OPND_SWORD_BYTE: return format("%lld, %lld", a, d.operands[1]);
    case OPND_JUMP_SBYTE:
    case OPND_JUMP_SWORD: return "L" + at4(jumpTarget(at, d));
    default: break;
  }
  // A known name takes the place of the offset, and commentWords then puts the offset in the
  // trailing comment. Without a name the offset stands here and the comment is empty.
  if (d.code == OP_CALL || d.code == OP_MENU || d.code == OP_MENUSTR) {
    auto name = l.names.find(int32_t(a));
    return name != l.names.end() ? name->second : hex4(a);
  }
  return format("%lld", a);
}

std::string commentWords(const Printer& p, int32_t at, const DecodedInstruction& d) {
  const Listing& l = p.l;
  int32_t a = d.operands[0];
  switch (d.code) {
    case OP_LDLOCB:
    case OP_LDLOCW:
    case OP_STLOCB:
    case OP_STLOCW:
    case OP_LDLADDR:
    case OP_CLRLSTR:
    case OP_PASSTEMP:
    case OP_PASSTEMP255: return frameName(p, a);
    case OP_LDGLBB:
    case OP_LDGLBW:
    case OP_STGLBB:
    case OP_STGLBW:
    case OP_LDGADDR: return globalName(l, a);
    case OP_CALL:
    case OP_MENU:
    case OP_MENUSTR: return l.names.count(a) ? hex4(a) : "";
    case OP_LDLITINT: {
      auto named = l.references.find(at);
      return named != l.references.end() ? named->second : "";
    }
    case OP_CFGINT:
    case OP_SETCFGINT:
    case OP_TOGGLECFG: return settingNames(a, false);
    case OP_CFGSTR:
    case OP_SETCFGSTR: return settingNames(a, true);
    case OP_PARAMS: return format("%lld bytes of parameters", a);
    case OP_FRAME: return format("%lld bytes of locals and temporaries", a);
    default: return "";
  }
}

void printInstruction(Printer& p, int32_t at, const DecodedInstruction& d) {
  std::string mnemonic = d.info ? d.info->mnemonic : "CMD";
  std::string operands = d.info ? operandWords(p, at, d) : commandWords(d.code);
  std::string comment = d.info ? commentWords(p, at, d) : "";
  std::string line = format("  %04llX  ", at) + mnemonic;
  // Operands start at column 20: RET has 3 letters and gets 11 + 1 - 3 = 9 spaces after the 8
  // columns of the address. A mnemonic wider than planned still gets one space.
  if (!operands.empty() || !comment.empty())
    line += std::string(size_t(std::max(1, MNEMONIC_WIDTH + 1 - int(mnemonic.size()))), ' ') + operands;
  if (!comment.empty()) {
    // The 8 is the width of the address field, so comments begin at column 8 + 11 + 1 + 22 = 42. A
    // longer line gets a single space instead.
    size_t column = 8 + MNEMONIC_WIDTH + 1 + OPERAND_WIDTH;
    line += std::string(line.size() < column ? column - line.size() : 1, ' ') + "; " + comment;
  }
  std::printf("%s\n", line.c_str());
}

// The indexes of the line records in code order; records of one offset keep the order they
// were made in.
std::vector<size_t> codeOrder(const DebugInfo& d) {
  std::vector<size_t> order(d.lines.size());
  // Indexes are sorted and not the records themselves, because the closing flags are looked up by
  // a record's original index.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return d.lines[a].offset < d.lines[b].offset; });
  return order;
}

// Source lines whose code begins at or before `at`; with `closing`, only those that close
// the procedure before `at`.
void printSourceLines(Printer& p, int32_t at, bool closing = false) {
  while (p.nextLine < p.order.size()) {
    size_t record = p.order[p.nextLine];
    const DebugLine& line = p.l.file.debug.lines[record];
    // With closing set, the first record that does not close a procedure stops the loop and is
    // kept for the next call, which prints it after the new unit's heading.
    if (line.offset > at || (closing && !p.closing[record])) break;
    ++p.nextLine;
    std::string text = "  ; " + p.sources.shortName(line.file) + format(":%lld", line.line);
    // Without the option, or when the line's text is not to be had, just the file name and line
    // number are printed.
    const std::string* source = p.options.sourceText ? p.sources.line(line.file, line.line) : nullptr;
    if (source) text += ": " + *source;
    std::printf("%s\n", text.c_str());
  }
}

void printGap(int32_t from, int32_t to, const Listing& l) {
  bool zeros = std::all_of(l.code + from, l.code + to, [](uint8_t b) { return b == 0; });
  if (zeros) {
    std::printf("  %04X  %d zero byte%s\n", unsigned(from), to - from, to - from == 1 ? "" : "s");
    return;
  }
  // Each byte takes 3 characters, and the field is padded to 3 * 8 = 24, so the text column of a
  // short last row stays in line with the rows above.
  for (int32_t row = from; row < to; row += BYTES_PER_ROW) {
    std::string hexBytes, text;
    for (int32_t i = row; i < std::min(to, row + BYTES_PER_ROW); ++i) {
      hexBytes += format(" %02llX", l.code[i]);
      text += (l.code[i] >= 0x20 && l.code[i] < 0x7F) ? char(l.code[i]) : '.';
    }
    std::printf("  %04X  bytes:%-*s  |%s|\n", unsigned(row), 3 * BYTES_PER_ROW, hexBytes.c_str(),
                text.c_str());
  }
}

void printCode(Printer& p) {
  Listing& l = p.l;
  std::printf("\ncode section: %d bytes (instructions: reference/instructions.md)\n", l.size);
  int32_t at = 0;
  int32_t procedureEnd = -1;
  // Each round moves `at` forward by an instruction's length, by an item's size or by a gap of at
  // least one byte, so the loop ends.
  while (at < l.size) {
    auto unit = l.units.find(at);
    if (unit != l.units.end()) {
      // The closing lines of the procedure before belong above the new heading, so they are
      // printed first.
      printSourceLines(p, at, true);
      std::printf("\n%s\n", unit->second.title.c_str());
      for (const std::string& detail : unit->second.details) std::printf("  %s\n", detail.c_str());
      p.procedure = unit->second.procedure;
      for (const DebugProcedure& d : l.file.debug.procedures)
        if (d.number == p.procedure) procedureEnd = d.codeEnd;
      p.inCode = true;
    }
    // Past the procedure's last byte its frame names no longer apply, so offsets there must not be
    // looked up in them.
    if (at > procedureEnd) p.procedure = 0;
    auto instruction = l.instructions.find(at);
    if (instruction != l.instructions.end() && l.labels.count(at)) std::printf("L%04X:\n", unsigned(at));
    printSourceLines(p, at);
    if (instruction != l.instructions.end()) {
      if (!p.inCode) std::printf("\n");
      p.inCode = true;
      printInstruction(p, at, instruction->second);
      at += instruction->second.length;
      continue;
    }
    if (p.inCode) std::printf("\n");
    p.inCode = false;
    auto item = l.data.find(at);
    if (item != l.data.end()) {
      std::printf("  %04X  %s\n", unsigned(at), item->second.title.c_str());
      for (const std::string& line : item->second.lines) std::printf("          %s\n", line.c_str());
      // An item without a size has only printed its title. Control falls through, and the bytes
      // are shown as a gap.
      if (item->second.size > 0) {
        at += item->second.size;
        continue;
      }
    }
    // Bytes up to the next thing the listing knows of.
    int32_t next = at + 1;
    // The gap ends at any claimed byte and also at positions of items with size 0, which hold no
    // role; without the data test their titles would be skipped.
    while (next < l.size && l.role[size_t(next)] == ROLE_NONE && !l.data.count(next) && !l.units.count(next))
      ++next;
    printGap(at, next, l);
    at = next;
  }
  // Prints the records not yet shown, such as those whose offset lies at or beyond the end of the
  // section.
  printSourceLines(p, INT32_MAX);
}

// ---- The parts before the code --------------------------------------------------------------

void printSettings(const MacFile& f) {
  std::vector<std::string> changed;
  for (int slot = 0; slot < layout::CONFIG_INT_SLOT_COUNT; ++slot) {
    size_t offset = layout::CONFIG_INT_SLOT_OFFSET + 2 * size_t(slot);
    // The file's bytes and the default area are read at the same offsets, which works because this
    // is called only for files that contain the configuration image.
    uint16_t value = get16(f.bytes.data() + offset), standard = get16(defaultConfigArea().data() + offset);
    if (value == standard) continue;
    std::string names = settingNames(slot, false);
    // The startup video mode takes up two neighbouring slots, so both get the same name.
    if (slot == STARTUP_VIDEO_MODE_SLOT || slot == STARTUP_VIDEO_MODE_SLOT + 1) names = "StartupVideoMode";
    changed.push_back(format("slot %lld ", slot) + (names.empty() ? "" : "(" + names + ") ") +
                      format("= %lld (default %lld)", value, standard));
  }
  for (int n = 0; n < CONFIG_STRING_SLOT_COUNT; ++n) {
    const ConfigStringSlot& slot = configStringSlot(n);
    const uint8_t* mine = f.bytes.data() + slot.offset;
    const uint8_t* standard = defaultConfigArea().data() + slot.offset;
    size_t bytes = CONFIG_STRING_SLOT_HEAD + size_t(slot.capacity) + 1;
    // The whole slot is compared, including its head and the bytes behind the current text, not
    // just the visible string.
    if (std::equal(mine, mine + bytes, standard)) continue;
    // The stored length is limited to the slot's capacity, so the quoted text cannot run into what
    // follows.
    size_t length = std::min<size_t>(get16(mine + 2), size_t(slot.capacity));
    changed.push_back(
        std::string(slot.name) + " = " +
        quoted(std::string_view(reinterpret_cast<const char*>(mine + CONFIG_STRING_SLOT_HEAD), length)));
  }
  std::printf("settings that differ from the editor's defaults:%s\n", changed.empty() ? " none" : "");
  for (const std::string& line : changed) std::printf("  %s\n", line.c_str());
}

void printKeySets(const Listing& l) {
  const MacFile& f = l.file;
  for (size_t i = 0; i < f.keySets.size(); ++i) {
    const KeySet& set = f.keySets[i];
    std::string title = set.named ? format("key definition set %lld at offset %lld", i + 1, set.offset)
                                  : std::string("key assignments");
    // promptKeys holds a key set's offset and not its index, so the set is recognized by comparing
    // offsets. A negative value means there is none.
    if (f.promptKeys >= 0 && size_t(f.promptKeys) == set.offset) title += " (PromptKeys)";
    size_t keys = 0;
    // Sequence entries are left out as in the printing loop below, so the count in the heading
    // agrees with the rows under it.
    for (const KeyList& list : set.lists)
      for (const KeyEntry& k : list.keys) keys += (k.value & KEYS_SEQUENCE) ? 0 : 1;
    std::printf("%s: %zu key%s\n", title.c_str(), keys, keys == 1 ? "" : "s");
    for (const KeyList& list : set.lists)
      for (const KeyEntry& k : list.keys) {
        if (k.value & KEYS_SEQUENCE) continue;
        std::string keyWords =
            list.label.empty() ? keyText(k.key) : "<" + labelText(list.label) + "> " + keyText(k.key);
        std::printf("  %-20s %s\n", keyWords.c_str(), keyValueWords(l, k.value).c_str());
      }
  }
}

void printSummary(const Listing& l) {
  const MacFile& f = l.file;
  std::printf("%s: compiled macro file, %zu bytes, version %u\n", l.fileName.c_str(), f.bytes.size(),
              VERSION);
  if (f.configImage) std::printf("header: the %zu-byte configuration image\n", f.headerSize);
  else std::printf("header: %zu bytes\n", f.headerSize);
  std::printf("entry points:%s\n",
              std::all_of(f.entries, f.entries + MAC_ENTRY_POINT_COUNT, [](int32_t e) { return e < 0; })
                  ? " none"
                  : "");
  for (int i = 0; i < MAC_ENTRY_POINT_COUNT; ++i)
    if (f.entries[i] >= 0) std::printf("  %-11s %s\n", ENTRY_POINT_NAMES[i], hex4(f.entries[i]).c_str());
  // The two kinds of file differ here: one lists its publics, while one with the configuration
  // image shows the KeyAssignments position and the changed settings.
  if (!f.configImage) {
    std::printf("publics:%s\n", f.publics.empty() ? " none" : "");
    for (const PublicEntry& p : f.publics) {
      std::string address = p.address == PUBLIC_UNDEFINED ? "undefined" : hex4(p.address);
      std::string flags = (p.flags & PUBLIC_FLAG_MAIN)        ? " (the entry Main)"
                          : (p.flags & PUBLIC_FLAG_PROTECTED) ? " (protected)"
                                                              : "";
      std::printf("  %-11s %s%s\n", p.name.c_str(), address.c_str(), flags.c_str());
    }
  } else {
    std::printf("KeyAssignments lines: %s\n", f.keyAssignments < 0 ? "none" : hex4(f.keyAssignments).c_str());
    printSettings(f);
  }
  std::printf("header text: %s\n", quoted(f.headerText()).c_str());
  const Section& text = f.sections[MAC_SECTION_TEXT];
  // size is used as the end of the section and offset as its start, so the compressed text is size
  // - offset bytes long, and equal values mean there is none.
  if (text.size > text.offset) {
    std::vector<std::string> lines =
        decompressText(f.bytes.data() + f.textStart + text.offset, text.size - text.offset);
    std::printf("later dollar lines: %zu\n", lines.size());
    for (const std::string& line : lines) std::printf("  %s\n", quoted(line).c_str());
  }
  if (f.keySets.empty()) std::printf("key assignments: none\n");
  printKeySets(l);
  if (f.hasDebugInfo) {
    const DebugInfo& d = f.debug;
    std::printf("debugger information: %zu bytes; %d procedures, %d variables, %d line records\n", d.size,
                d.procedureCount, d.localCount + d.globalCount, d.lineCount);
    for (const DebugSourceFile& s : d.files) std::printf("  source file %d: %s\n", s.number, s.path.c_str());
  } else {
    std::printf("debugger information: none (compile with kv32 -v for names and source lines)\n");
  }
}

void printDebugOnly(const std::string& fileName, const MacFile& f) {
  std::printf("%s: debugger information alone (the compiled code went to a C export), %zu bytes\n",
              fileName.c_str(), f.bytes.size());
  const DebugInfo& d = f.debug;
  for (const DebugSourceFile& s : d.files) std::printf("source file %d: %s\n", s.number, s.path.c_str());
  for (const DebugProcedure& p : d.procedures)
    std::printf("procedure %s: code %s to %s\n", p.name.c_str(), hex4(p.address).c_str(),
                hex4(p.codeEnd).c_str());
  // Procedure number 0 marks a global; any other number is shown as local.
  for (const DebugVariable& v : d.variables)
    std::printf("%s %s: %s at %lld\n", v.procedure == 0 ? "global" : "local", v.name.c_str(),
                typeWords(v.type, v.size).c_str(), static_cast<long long>(v.address));
}

}  // namespace

void printListing(const std::string& fileName, const MacFile& file, const ListingOptions& options) {
  // Such a file has no code to follow, so it is handled before a Listing is built.
  if (file.debugOnly) {
    printDebugOnly(fileName, file);
    return;
  }
  Listing l(fileName, file);
  // discover must come before the summary, because the key tables printed there show procedure
  // names it collects.
  discover(l);
  printSummary(l);
  SourceLines sources(file.debug, fileName);
  // Computed before the Printer is made, since sources is moved into it there and must not be used
  // afterwards.
  std::vector<bool> closing = closingLineRecords(file.debug, sources);
  Printer p{l, options, std::move(sources), codeOrder(file.debug), closing};
  printCode(p);
  for (const std::string& note : l.notes) std::printf("note: %s\n", note.c_str());
}
