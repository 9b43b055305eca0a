// Menus and menu bars: header options, entries with their code units, the menu record in the
// code section, and the key names appended to entries once every key set is known.
#include <algorithm>
#include <cstdlib>

#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

namespace {

constexpr int32_t MENU_RECORD_KIND = 247;  // byte 0 of a menu's header record
constexpr int32_t HEADER_RECORD_SIZE = 10;
constexpr int32_t HEADER_WIDTH_OFFSET = 4;   // the width byte of the header record
constexpr size_t MENU_ENTRY_MAX = 255;       // the entry count is kept in a byte
constexpr int32_t MENU_TEXT_LIMIT = 256;     // texts keep fewer characters: their lengths are bytes
constexpr int32_t MENU_WIDTH_WARNING = 200;  // wider menus may not fit the screen
constexpr int32_t MENU_WIDTH_MAX = 255;      // the width is kept in a byte
constexpr int32_t ENTRY_MARGIN = 2;          // columns around an entry's text
constexpr int32_t CHECKBOX_MARGIN = 2;       // columns of a check box
constexpr int32_t VALUE_MARGIN = 3;          // columns around a value field
constexpr int32_t KEY_NAME_MARGIN = 3;       // columns around a key name shown beside an entry
constexpr int32_t NO_KEY_NAME = 0xFFFF;      // placeholder of an entry's key name

// Header flags.
constexpr int32_t MH_HISTORY = 0x01;
constexpr int32_t MH_HISTORY_CODE = 0x02;  // the history is computed by a code unit
constexpr int32_t MH_HELP = 0x08;          // some entry has a help text
constexpr int32_t MH_ESCAPE = 0x10;
constexpr int32_t MH_MENU_BAR = 0x20;
constexpr int32_t MH_NO_X = 0x40;
constexpr int32_t MH_NO_Y = 0x80;
constexpr int32_t MH_KEYS = 0x100;  // key names are shown beside entries
constexpr int32_t MH_CHECKBOXES = 0x200;
constexpr int32_t MENU_START_FLAGS = MH_KEYS | MH_ESCAPE;
constexpr int32_t MENU_BAR_START_FLAGS = MH_MENU_BAR | MH_ESCAPE;

// Entry flags.
constexpr int32_t EF_SKIP = 0x100000;
constexpr int32_t EF_DIVIDE = 0x80000;
constexpr int32_t EF_NOT_SELECTABLE = EF_SKIP | EF_DIVIDE;
constexpr int32_t EF_DEFAULT = 0x50000;  // closeallbefore
constexpr int32_t EF_HELP = 0x1000000;
constexpr int32_t EF_ACTION = 0x2000000;
constexpr int32_t EF_VALUE = 0x4000000;
constexpr int32_t EF_NUMERIC_VALUE = 0x8000000;
constexpr int32_t EF_COMPUTED = 0x10000000;  // the flags come from a code unit at run time

// The constructs that take header options.
constexpr int IN_MENU = 1;
constexpr int IN_MENU_BAR = 2;
constexpr int IN_HELP = 4;

enum MenuOption {
  MO_COMMAND,
  MO_TITLE,
  MO_NOESCAPE,
  MO_NOKEYS,
  MO_WIDTH,
  MO_X,
  MO_Y,
  MO_HISTORY,
  MO_HEIGHT,
  MO_KEYDEF,
  MO_CHECKBOXES,
  MO_COUNT
};

struct MenuOptionRow {
  const char* word;
  int allowedIn;
};
// clang-format off
constexpr MenuOptionRow MENU_OPTIONS[] = {
    {"command",    IN_MENU},                      // MO_COMMAND
    {"title",      IN_MENU | IN_HELP},            // MO_TITLE
    {"noescape",   IN_MENU},                      // MO_NOESCAPE
    {"nokeys",     IN_MENU},                      // MO_NOKEYS
    {"width",      IN_MENU | IN_HELP},            // MO_WIDTH
    {"x",          IN_MENU | IN_HELP},            // MO_X
    {"y",          IN_MENU | IN_HELP},            // MO_Y
    {"history",    IN_MENU | IN_MENU_BAR},        // MO_HISTORY
    {"height",     IN_HELP},                      // MO_HEIGHT
    {"keydef",     IN_MENU | IN_MENU_BAR},        // MO_KEYDEF
    {"checkboxes", IN_MENU},                      // MO_CHECKBOXES
};
// clang-format on
static_assert(std::size(MENU_OPTIONS) == MO_COUNT);

struct EntryFlagWord {
  const char* word;
  int32_t value;
};
// clang-format off
constexpr EntryFlagWord ENTRY_FLAG_WORDS[] = {
    {"closebefore",    0x10000},
    {"closeallbefore", 0x50000},
    {"closeafter",     0x20000},
    {"closeallafter",  0x60000},
    {"dontclose",      0},
    {"skip",           EF_SKIP},
    {"divide",         EF_DIVIDE},
};
// clang-format on

// The header record and the options of the declaration being compiled.
struct MenuHeader {
  int32_t flags = 0;
  int32_t count = 0;  // entries (a help definition keeps its height here)
  int32_t width = 0;
  int32_t history = 0;
  int32_t x = 0;
  int32_t y = 0;
  std::string title;
  int32_t historyCode = 0;   // MH_HISTORY_CODE: where the history unit begins
  Symbol* keySet = nullptr;  // the key set whose keys are shown; null: the top-level keys
  bool hasCommand = false;   // a default action for entries without one
  int32_t commandAction = 0;
  int32_t commandSize = 0;
};

// The work record of one entry.
struct MenuEntry {
  std::string text;
  std::string help;
  int32_t flags = 0;
  int32_t action = 0;      // a key value: command code or code position + 256
  int32_t actionSize = 0;  // bytes of the action's code unit that stayed in the code
  int32_t valueCode = 0;
  int32_t valueWidth = 0;
  int32_t quickKeyPos = 0;  // 1-based, in the text after the markers are taken out
  uint8_t quickKey = 0;
  uint8_t barKey = 0;
  int32_t flagsCode = 0;
};

// Entries waiting for the name of the key bound to their action.

unsigned char lowerCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
unsigned char upperCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

bool isOptionWord(Parser& p) {
  return p.tok.code == TK_IDENT || p.tok.code == KW_PROC || p.tok.code == KW_KEYDEF;
}

int findMenuOption(const std::string& word) {
  for (int i = 0; i < MO_COUNT; ++i)
    if (compareNames(word, MENU_OPTIONS[i].word) == 0) return i;
  return -1;
}

const EntryFlagWord* findEntryFlagWord(Parser& p) {
  if (p.tok.code != TK_IDENT) return nullptr;
  for (const EntryFlagWord& row : ENTRY_FLAG_WORDS)
    if (compareNames(tokenText(p.src), row.word) == 0) return &row;
  return nullptr;
}

// A code unit closed with RET, its jumps resolved and its frame fixed.
void beginMenuUnit(Parser& p) { beginUnit(p, 0); }
void endMenuUnit(Parser& p) {
  endUnit(p, std::string(), T_NONE);
  p.menuFrame = std::max(p.menuFrame, p.unit.localBytes + p.temps.maxTemp);
}

// An expression compiled as a code unit when it is not constant: returns true and leaves
// the unit's start in code.unitStart; a constant's code is removed again.
bool compileValueUnit(Parser& p, Operand& op, bool numeric) {
  int32_t start = p.code.codePos;
  beginMenuUnit(p);
  if (numeric) compileNumeric(p, op);
  else compileExpression(p, op);
  if (op.isConst) {
    truncateCode(p.code, start);
    return false;
  }
  endMenuUnit(p);
  return true;
}

void clampWidth(int32_t& width) { width = std::min(width, MENU_WIDTH_MAX); }

// menu-options -> { option-word [ "=" value ] | directive }
void compileMenuOptions(Parser& p, int allowedIn, MenuHeader& header) {
  for (;;) {
    if (p.tok.code == TK_HASH) {
      handleDirective(p);
      continue;
    }
    if (!isOptionWord(p)) break;
    int option = findMenuOption(tokenText(p.src));
    if (option < 0 || !(MENU_OPTIONS[option].allowedIn & allowedIn)) {
      // The value of an unknown option is read past, so that the entries still compile.
      reportAtToken(p.diag, DIAG_UNKNOWN_MENU_OPTION, {tokenText(p.src)});
      nextToken(p.src);
      if (p.tok.code == TK_EQUAL) {
        nextToken(p.src);
        int32_t start = p.code.codePos;
        Operand value;
        compileExpression(p, value);
        truncateCode(p.code, start);
      }
      continue;
    }
    nextToken(p.src);
    switch (option) {
      case MO_COMMAND: {
        expectEquals(p);
        beginMenuUnit(p);
        Operand call;
        compileExpression(p, call);
        endMenuUnit(p);
        header.hasCommand = true;
        header.commandAction = keyValueOfBlock(p);
        header.commandSize = p.code.unitSize;
        break;
      }
      case MO_TITLE:
        expectEquals(p);
        header.title = readConstantString(p, MENU_TEXT_LIMIT);
        break;
      case MO_NOESCAPE: header.flags &= ~MH_ESCAPE; break;
      case MO_NOKEYS: header.flags &= ~MH_KEYS; break;
      case MO_CHECKBOXES: header.flags |= MH_CHECKBOXES; break;
      case MO_WIDTH:
        expectEquals(p);
        header.width = compileConstantInt(p);
        break;
      case MO_HEIGHT:
        expectEquals(p);
        header.count = compileConstantInt(p);
        break;
      case MO_X:
        expectEquals(p);
        header.x = compileConstantInt(p);
        break;
      case MO_Y:
        expectEquals(p);
        header.y = compileConstantInt(p);
        break;
      case MO_HISTORY: {
        header.flags |= MH_HISTORY;
        if (p.tok.code != TK_EQUAL) {
          header.history = 1;
          break;
        }
        nextToken(p.src);
        Operand value;
        if (compileValueUnit(p, value, false)) {
          header.flags |= MH_HISTORY_CODE;
          header.historyCode = p.code.unitStart;
        } else {
          header.history = value.value;
        }
        break;
      }
      case MO_KEYDEF:
        expectEquals(p);
        header.keySet = expectTypedName(p, SK_KEYDEF, "KeyDef");
        nextToken(p.src);
        break;
      default: reportInternal(p.diag, DIAG_INVALID_MENU_OPTION); break;
    }
  }
  if (header.x == 0) header.flags |= MH_NO_X;
  if (header.y == 0) header.flags |= MH_NO_Y;
}

// Takes the quick-key markers out of an entry's text: "&x" makes x the quick key, "&&" is
// an ampersand, and a backslash before an ampersand makes the ampersand the quick key.
void takeQuickKey(MenuEntry& entry, bool isMenuBar) {
  const std::string& text = entry.text;
  std::string shown;
  auto mark = [&](char c) {
    entry.quickKey = lowerCase(static_cast<unsigned char>(c));
    entry.quickKeyPos = int32_t(shown.size());
    if (isMenuBar) entry.barKey = upperCase(static_cast<unsigned char>(c));
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&' && i + 1 < text.size()) {
      char next = text[++i];
      shown += next;
      if (next != '&') mark(next);
    } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == '&') {
      ++i;
      shown += '&';
      mark('&');
    } else {
      shown += c;
    }
  }
  entry.text = shown;
}

// A call of a menu as a code unit: MENU and the menu's position (a chain link while the
// menu is not placed).
void emitMenuCall(Parser& p, Symbol* menu) {
  emitOp(p.code, OP_MENU);
  if (!((menu->flags & SF_DEFINED) && menu->address >= 0))
    menu->address = addProgramFixup(p.code, p.code.codePos, menu->address);
  emitWord(p.code, menu->address);
}

// bar-entry -> "," menu-name [ "(" ")" ] [ "," "," help-text ]
void compileBarEntry(Parser& p, MenuEntry& entry, MenuHeader& header) {
  expectComma(p);
  Symbol* menu = expectTypedName(p, SK_MENU, "Menu");
  beginMenuUnit(p);
  if (menu) emitMenuCall(p, menu);
  nextToken(p.src);
  if (p.tok.code == TK_LPAREN) {
    nextToken(p.src);
    expectRParen(p);
  }
  endMenuUnit(p);
  entry.action = keyValueOfBlock(p);
  entry.actionSize = p.code.unitSize;
  entry.flags |= EF_ACTION;
  if (p.tok.code == TK_COMMA) {
    nextToken(p.src);
    expectComma(p);
    entry.help = readConstantString(p, MENU_TEXT_LIMIT);
    entry.flags |= EF_HELP;
    header.flags |= MH_HELP;
  }
}

// menu-entry -> [ "[" expression ":" width "]" ] [ "," [action] [ "," [flags] [ "," help ] ] ]
void compileMenuEntry(Parser& p, MenuEntry& entry, MenuHeader& header) {
  int32_t fieldFlags = 0;
  if (p.tok.code == TK_LBRACKET) {
    nextToken(p.src);
    beginMenuUnit(p);
    Operand value;
    compileStringOrNumeric(p, value);
    endMenuUnit(p);
    entry.valueCode = p.code.unitStart;
    fieldFlags |= EF_VALUE | (isNumericType(value.type) ? EF_NUMERIC_VALUE : 0);
    expectSymbol(p, TK_COLON);
    entry.valueWidth = compileConstantInt(p);
    expectRBracket(p);
  }
  int32_t flags = EF_DEFAULT;
  if (p.tok.code == TK_COMMA) {
    nextToken(p.src);
    if (p.tok.code != TK_COMMA) {
      beginMenuUnit(p);
      Operand action;
      compileExpression(p, action);
      endMenuUnit(p);
      entry.action = keyValueOfBlock(p);
      entry.actionSize = p.code.unitSize;
      fieldFlags |= EF_ACTION;
    }
    if (p.tok.code == TK_COMMA) {
      nextToken(p.src);
      if (p.tok.code != TK_COMMA) {
        if (const EntryFlagWord* word = findEntryFlagWord(p)) {
          flags = word->value;
          nextToken(p.src);
        } else {
          Operand value;
          if (compileValueUnit(p, value, true)) {
            entry.flagsCode = p.code.unitStart;
            fieldFlags |= EF_COMPUTED;
            flags = 0;
          } else {
            flags = value.value;
          }
        }
      }
      if (p.tok.code == TK_COMMA) {
        nextToken(p.src);
        entry.help = readConstantString(p, MENU_TEXT_LIMIT);
        fieldFlags |= EF_HELP;
        header.flags |= MH_HELP;
      }
    }
  }
  entry.flags = flags | fieldFlags;
  if (!(entry.flags & EF_ACTION) && header.hasCommand) {
    entry.action = header.commandAction;
    entry.actionSize = header.commandSize;
    entry.flags |= EF_ACTION;
  }
  if (entry.flags & EF_NOT_SELECTABLE) {
    entry.quickKey = 0;
    entry.quickKeyPos = 0;
  }
}

// menu-entries -> { entry-text ( bar-entry | menu-entry ) | directive }   (up to "end")
std::vector<MenuEntry> compileMenuEntries(Parser& p, bool isMenuBar, MenuHeader& header) {
  std::vector<MenuEntry> entries;
  while (p.tok.code != KW_END && p.tok.code != TK_EOF) {
    if (p.tok.code == TK_HASH) {
      handleDirective(p);
      continue;
    }
    if (entries.size() == MENU_ENTRY_MAX) reportAtToken(p.diag, DIAG_TOO_MANY_MENU_OPTIONS);
    MenuEntry entry;
    SourcePos textPos = tokenPos(p);
    int32_t start = p.code.codePos;
    Operand text;
    compileConstantString(p, text);
    truncateCode(p.code, start);
    if (!text.isConst) break;
    entry.text = text.text;
    takeQuickKey(entry, isMenuBar);
    if (int32_t(entry.text.size()) >= MENU_TEXT_LIMIT) {
      reportAtPos(p, DIAG_INVALID_STRING_LENGTH, textPos);
      entry.text.resize(MENU_TEXT_LIMIT - 1);
      if (entry.quickKeyPos >= MENU_TEXT_LIMIT) {
        entry.quickKey = 0;
        entry.quickKeyPos = 0;
      }
    }
    if (isMenuBar) compileBarEntry(p, entry, header);
    else compileMenuEntry(p, entry, header);
    entries.push_back(entry);
  }
  return entries;
}

void emitText(Parser& p, const std::string& text) {
  emitByte(p.code, int32_t(text.size()));
  emitBytes(p.code, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
}

void patchHeaderRecord(Parser& p, int32_t at, const MenuHeader& header, int32_t kind) {
  patchByte(p.code, at, kind);                                // record kind
  patchWord(p.code, at + 1, header.flags);                    // header flags
  patchByte(p.code, at + 3, header.count);                    // entries
  patchByte(p.code, at + HEADER_WIDTH_OFFSET, header.width);  // width
  patchByte(p.code, at + 5, header.history);                  // history
  patchWord(p.code, at + 6, header.x);                        // x
  patchWord(p.code, at + 8, header.y);                        // y
}

// The menu record at the current position: header, name, title, the quick-key tables, the
// history unit's address and the entries.
void writeMenuRecord(Parser& p, const std::string& name, MenuHeader& header,
                     const std::vector<MenuEntry>& entries, bool isMenuBar) {
  int32_t record = p.code.codePos;
  for (int i = 0; i < HEADER_RECORD_SIZE; ++i) emitByte(p.code, 0);
  emitText(p, name);
  emitText(p, header.title);
  int32_t n = int32_t(entries.size());
  int32_t quickKeys = p.code.codePos;
  for (int32_t i = 0; i < (isMenuBar ? 2 * n : n); ++i) emitByte(p.code, 0);
  if (header.flags & MH_HISTORY_CODE) emitWord(p.code, header.historyCode);
  AnnotatedMenu* annotated = nullptr;
  if (header.flags & MH_KEYS) {
    p.annotatedMenus.push_back({record, header.keySet, {}});
    annotated = &p.annotatedMenus.back();
  }
  for (int32_t i = 0; i < n; ++i) {
    const MenuEntry& e = entries[size_t(i)];
    patchByte(p.code, quickKeys + i, e.quickKey);
    if (isMenuBar) patchByte(p.code, quickKeys + n + i, e.barKey);
    emitLong(p.code, e.flags);
    if (e.flags & EF_COMPUTED) emitWord(p.code, e.flagsCode);
    emitByte(p.code, (e.flags & EF_NOT_SELECTABLE) ? 0 : e.quickKeyPos);
    emitText(p, e.text);
    if (e.flags & EF_HELP) emitText(p, e.help);
    if (e.flags & EF_VALUE) {
      emitWord(p.code, e.valueCode);
      emitByte(p.code, e.valueWidth & 0xFF);
    }
    int32_t columns =
        int32_t(e.text.size()) + ENTRY_MARGIN + ((header.flags & MH_CHECKBOXES) ? CHECKBOX_MARGIN : 0);
    if (isMenuBar) {
      header.width += columns;
    } else {
      int32_t needed = columns + ((e.flags & EF_VALUE) ? std::abs(e.valueWidth) + VALUE_MARGIN : 0);
      header.width = std::max(header.width, needed);
    }
    if (e.flags & EF_ACTION) {
      emitWord(p.code, e.action & 0xFFFF);
      if (annotated) {
        annotated->entries.push_back({p.code.codePos, e.action, e.actionSize, columns});
        emitWord(p.code, NO_KEY_NAME);
      }
    }
  }
  header.count = n;
  MenuHeader stored = header;
  clampWidth(stored.width);
  patchHeaderRecord(p, record, stored, MENU_RECORD_KIND);
}

}  // namespace

// menu -> ( "menu" | "menubar" ) name "(" ")" menu-options menu-entries "end" [ name ]
void compileMenu(Parser& p, bool isMenuBar) {
  SourcePos menuPos = tokenPos(p);
  int32_t start = p.code.codePos;
  p.code.compileContext = CTX_MENU;
  bool savedPublic = p.syms.publicMode;
  if (p.out.settings.cExport) p.syms.publicMode = true;
  nextToken(p.src);
  std::string name = tokenText(p.src);
  printProgressDot(p.diag);
  Symbol* menu = declareUnit(p, SK_MENU, T_INT);
  expectLParen(p);
  expectRParen(p);
  p.menuFrame = 0;

  MenuHeader header;
  if (isMenuBar) {
    header.flags = MENU_BAR_START_FLAGS;
    header.history = 1;
    header.x = 1;
    header.y = 1;
  } else {
    header.flags = MENU_START_FLAGS;
  }
  compileMenuOptions(p, isMenuBar ? IN_MENU_BAR : IN_MENU, header);
  std::vector<MenuEntry> entries = compileMenuEntries(p, isMenuBar, header);
  expectEnd(p, name);
  bool selectable = std::any_of(entries.begin(), entries.end(),
                                [](const MenuEntry& e) { return !(e.flags & EF_NOT_SELECTABLE); });
  if (!selectable) reportAtPos(p, DIAG_NO_MENU_OPTIONS, menuPos);

  if (menu->address < 0) resolveChain(p.code.programFixups, menu->address, p.code.codePos);
  menu->address = p.code.codePos;
  menu->flags |= SF_DEFINED | SF_ASSIGNED;
  writeMenuRecord(p, name, header, entries, isMenuBar);
  if (header.width > MENU_WIDTH_WARNING) reportAtPos(p, DIAG_MENU_WIDTH, menuPos);
  writeMapLine(p.out, MAP_MENU, name, p.code.codePos - start, p.menuFrame);
  p.syms.publicMode = savedPublic;
}

void annotateMenus(Parser& p) {
  for (const AnnotatedMenu& menu : p.annotatedMenus) {
    const KeyNode* tree = menu.keySet ? static_cast<const KeyNode*>(menu.keySet->keyTree) : defaultKeyTree(p);
    for (const AnnotatedEntry& entry : menu.entries) {
      KeyPair keys = findKeyForCode(p, tree, entry.action, entry.actionSize);
      if (keys.first == KEY_NONE) continue;
      KeyLabel label = keyPairLabel(keys.first, keys.second);
      if (label.bytes.empty()) continue;
      int32_t at = p.code.codePos;
      patchWord(p.code, entry.placeholder, at);
      emitBytes(p.code, reinterpret_cast<const uint8_t*>(label.bytes.data()), int32_t(label.bytes.size()));
      emitByte(p.code, 0);
      addToMapTotal(p.out, MAP_MENU, p.code.codePos - at);
      int32_t widthAt = menu.record + HEADER_WIDTH_OFFSET;
      int32_t width =
          std::max<int32_t>(p.code.codeBytes[size_t(widthAt)], label.width + entry.columns + KEY_NAME_MARGIN);
      clampWidth(width);
      patchByte(p.code, widthAt, width);
    }
  }
}
