// Key assignments, key definition sets and command maps. Key sets are kept as trees of
// KeyNodes (one list per level, second levels under the first keys of two-key sequences)
// and written into the key-definition block after compilation.
#include <cstring>
#include <memory>

#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

namespace {

constexpr int32_t KEY_VALUE_PREFIX = 254;             // in memory: the first key of two-key sequences
constexpr int32_t KEY_VALUE_CODE_BASE = 256;          // values from here up are code positions + 256
constexpr int32_t SINGLE_COMMAND_BLOCK = 2;           // a one-byte command and RET
constexpr int32_t PROCEDURE_CALL_BLOCK = 4;           // CALL, its 16-bit target and RET
constexpr uint16_t HELP_LINE_KEY = KEY_NAMED | 0x0E;  // its text is a string, not statements

// Command maps: the handler slots in record order, then the entries.
constexpr const char* const CMDMAP_SLOT_WORDS[] = {
    "default",   // 0: code of a command
    "prologue",  // 1
    "epilogue",  // 2
    "startup",   // 3
    "cleanup",   // 4
    "flags",     // 5: a constant value
    "keydef",    // 6: a word that receives a key set's offset
    nullptr,
};
constexpr int CMDMAP_SLOT_COUNT = 7;
static_assert(std::size(CMDMAP_SLOT_WORDS) == CMDMAP_SLOT_COUNT + 1);
constexpr int CMDMAP_SLOT_FLAGS = 5;
constexpr int CMDMAP_SLOT_KEYDEF = 6;
constexpr uint16_t CMDMAP_SLOT_NONE = 0xFFFF;
// The editor keeps the entries of a command map in arrays of 64 values.
constexpr int CMDMAP_ENTRY_MAX = 64;
// Built-in commands that a command map may replace: those with one-byte codes.
constexpr int CMDMAP_COMMAND_CODE_LIMIT = 256;

// The key of the current key token (its text not read yet); reports unknown keys.
bool readOneKey(Parser& p, uint16_t& code) {
  readKeyText(p.src);
  bool ok = keyTextToCode(p, std::string_view(p.tok.text, size_t(p.tok.length)), code);
  nextToken(p.src);
  return ok;
}

// key-sequence -> key [ key ]   (the second key on the key's own line)
// False when a key is unknown or a third key follows; the keys are then not registered.
bool readKeySequence(Parser& p, uint16_t keys[2]) {
  int line = p.tok.startLine;
  int file = p.tok.startFile;
  keys[1] = 0;
  if (!readOneKey(p, keys[0])) return false;
  bool second = false;
  while ((p.tok.code == TK_LT || p.tok.code == TK_LE) && p.tok.startLine == line && p.tok.startFile == file) {
    if (second) {
      readKeyText(p.src);
      reportAtToken(p.diag, DIAG_TOO_MANY_KEYS);
      nextToken(p.src);
      return false;
    }
    second = true;
    if (!readOneKey(p, keys[1])) return false;
  }
  return true;
}

bool isHelpLineKey(uint16_t key) { return (key & ~KEY_STATE_MASK) == HELP_LINE_KEY; }

// Finds `key` in a level or appends it there. Null when the key exists with another value.
KeyNode* insertIntoLevel(Parser& p, KeyNode*& first, uint16_t key, int32_t value, int32_t length) {
  KeyNode* last = nullptr;
  for (KeyNode* node = first; node; node = node->next) {
    if (node->key == key) return node->value == value ? node : nullptr;
    last = node;
  }
  p.keyNodes.push_back(std::make_unique<KeyNode>());
  KeyNode* node = p.keyNodes.back().get();
  node->key = key;
  node->value = value;
  node->length = length;
  if (last) {
    last->next = node;
    ++first->count;
  } else {
    first = node;
    node->count = 1;
  }
  return node;
}

// The word that a command-map entry value or a key value takes in 16 bits.
void emitKeyValueWord(Parser& p, int32_t value) { emitWord(p.code, value & 0xFFFF); }

// slot-value -> command | constant | keydef-name   (after "slot =")
uint16_t compileCmdMapSlot(Parser& p, int slot) {
  if (slot == CMDMAP_SLOT_FLAGS) return uint16_t(compileConstantInt(p));
  if (slot == CMDMAP_SLOT_KEYDEF) {
    Symbol* set = expectTypedName(p, SK_KEYDEF, "KeyDef");
    int32_t at = p.code.codePos;
    if (set) {
      // The set's offset is known once the key-definition block is written.
      int32_t recorded = addProgramFixup(p.code, p.code.codePos, set->address);
      if (set->address < 0) set->address = recorded;
      emitWord(p.code, recorded);
    }
    nextToken(p.src);
    return uint16_t(at);
  }
  // A handler is framed like a unit, so that temporaries and jumps of its command work.
  beginUnit(p, 0);
  compileCommand(p);
  endUnit(p, std::string(), T_NONE);
  return uint16_t(p.code.unitStart);
}

struct CmdMapEntry {
  uint8_t code;
  int32_t value;
};

}  // namespace

bool keyTextToCode(Parser& p, std::string_view keyText, uint16_t& code, bool* reported) {
  if (reported) *reported = false;
  // The work copy: only the first KEY_TEXT_MAX characters of a longer text are read.
  std::string work(keyText.substr(0, std::min(keyText.size(), KEY_TEXT_MAX)));
  KeyParse parse = parseKeyText(work);
  if (parse.status & KEY_STATUS_INVALID) {
    // A declared integer constant may stand for a key; a string constant does not.
    const Symbol* symbol = lookupSymbol(p.syms, work);
    if (symbol && symbol->kind == SK_DATA && (symbol->flags & SF_CONST) && isNumericType(symbol->type)) {
      code = uint16_t(symbol->value);
      return true;
    }
    if (parse.status & KEY_STATUS_BAD_WORD) {
      if (parse.status & KEY_STATUS_SHIFT_WORD) {
        std::string_view rest = std::string_view(work).substr(parse.status & KEY_STATUS_OFFSET_MASK);
        std::string word(rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size())));
        reportAtToken(p.diag, DIAG_UNKNOWN_KEY_IN, {word, work});
      } else {
        reportAtToken(p.diag, DIAG_UNKNOWN_KEY, {work});
      }
      if (reported) *reported = true;
    }
    code = KEY_NONE;
    return false;
  }
  code = parse.code;
  if (parse.status & KEY_STATUS_NUMBER) {
    KeyName name = keyCodeToName(code);
    if (name.named) reportAtToken(p.diag, DIAG_UFE_KEY_NAME, {work, name.text});
  }
  return true;
}

// key-assignment -> key-sequence ( statements | string-expression )
void compileKeyAssignment(Parser& p) {
  SourcePos keyPos = tokenPos(p);
  p.code.compileContext = CTX_KEYS;
  p.unit.hasTopLevelKeys = true;
  beginUnit(p, 0);
  uint16_t keys[2];
  bool registered = readKeySequence(p, keys);
  if (isHelpLineKey(keys[0]) || (keys[1] != 0 && isHelpLineKey(keys[1]))) {
    if (isHelpLineKey(keys[0])) keys[1] = 0;
    Operand text;
    compileString(p, text);
  } else {
    compileStatements(p);
  }
  endUnit(p, std::string(), T_NONE);
  addToMapTotal(p.out, MAP_PROC, p.code.unitSize);
  if (!registered || p.code.unitSize < SINGLE_COMMAND_BLOCK) return;
  int32_t value = keyValueOfBlock(p);
  if (!insertKeySequence(p, p.code.unitSize, keys[0], keys[1], value, *p.currentTree)) {
    reportAtPos(p, DIAG_DUPLICATE_KEY, keyPos);
    discardUnitCode(p.code);
  }
}

// keydef-block -> "keydef" name { key-assignment | directive } "end" [ name ]
void compileKeyDef(Parser& p) {
  printProgressDot(p.diag);
  nextToken(p.src);
  // A key set has no code position: references wait for its offset in the block.
  p.code.compileContext = CTX_KEYS;
  std::string name = tokenText(p.src);
  Symbol* set = declareUnit(p, SK_KEYDEF, T_NONE);
  KeyNode* tree = nullptr;
  p.currentTree = &tree;
  while (p.tok.code == TK_KEY || p.tok.code == TK_HASH) {
    if (p.tok.code == TK_HASH) handleDirective(p);
    else compileKeyAssignment(p);
  }
  p.currentTree = &p.defaultTree;
  set->keyTree = tree;
  set->flags |= SF_ASSIGNED;
  expectEnd(p, name);
}

// cmdmap-block -> "cmdmap" name { slot "=" slot-value } { "[" command-name "]" statements }
//                 "end" [ name ]
void compileCmdMap(Parser& p) {
  int32_t start = p.code.codePos;
  nextToken(p.src);
  p.code.compileContext = CTX_CMDMAP;
  std::string name = tokenText(p.src);
  Symbol* map = declareUnit(p, SK_CMDMAP, T_NONE);
  uint16_t slots[CMDMAP_SLOT_COUNT];
  for (uint16_t& slot : slots) slot = CMDMAP_SLOT_NONE;
  slots[CMDMAP_SLOT_FLAGS] = 0;

  while (p.tok.code != KW_END && p.tok.code != TK_LBRACKET && p.tok.code != TK_EOF) {
    if (p.tok.code == TK_HASH) {
      handleDirective(p);
      continue;
    }
    int slot = matchWordList(p.syms, CMDMAP_SLOT_WORDS);
    if (slot < 0) {
      reportAtToken(p.diag, DIAG_UNDEFINED_SYMBOL, {tokenText(p.src)});
      nextToken(p.src);
      continue;
    }
    nextToken(p.src);
    expectEquals(p);
    slots[slot] = compileCmdMapSlot(p, slot);
  }

  std::vector<CmdMapEntry> entries;
  while (p.tok.code == TK_LBRACKET || p.tok.code == TK_HASH) {
    if (p.tok.code == TK_HASH) {
      handleDirective(p);
      continue;
    }
    SourcePos entryPos = tokenPos(p);
    nextToken(p.src);
    std::string command = tokenText(p.src);
    const BuiltinCommand* row =
        p.tok.code == TK_IDENT ? findBuiltin(command, BUILTIN_COMMANDS, p.src.internalSource) : nullptr;
    if (!row || row->code < 0 || row->code >= CMDMAP_COMMAND_CODE_LIMIT)
      reportAtToken(p.diag, DIAG_UNKNOWN_COMMAND, {command});
    nextToken(p.src);
    expectRBracket(p);
    beginUnit(p, 0);
    compileStatements(p);
    endUnit(p, std::string(), T_NONE);
    int32_t value = keyValueOfBlock(p);
    if (int(entries.size()) == CMDMAP_ENTRY_MAX) {
      // The editor has room for no more: the entry is left out.
      reportAtPos(p, DIAG_TOO_MANY_ELEMENTS, entryPos);
      discardUnitCode(p.code);
      continue;
    }
    entries.push_back({uint8_t(row ? row->code : 0), value});
  }

  // The record: entry count, the seven slots, the entries' codes, then their values.
  if (map->address < 0) resolveChain(p.code.programFixups, map->address, p.code.codePos);
  map->address = p.code.codePos;
  map->flags |= SF_DEFINED | SF_ASSIGNED;
  emitWord(p.code, int32_t(entries.size()));
  for (uint16_t slot : slots) emitWord(p.code, slot);
  for (const CmdMapEntry& e : entries) emitByte(p.code, e.code);
  for (const CmdMapEntry& e : entries) emitKeyValueWord(p, e.value);
  writeMapLine(p.out, MAP_CMDMAP, name, p.code.codePos - start, p.unit.localBytes + p.temps.maxTemp);
  expectEnd(p, name);
}

int32_t keyValueOfBlock(Parser& p) {
  const uint8_t* block = p.code.codeBytes.get() + p.code.unitStart;
  if (p.code.unitSize == SINGLE_COMMAND_BLOCK && block[0] < OP_FIRST) {
    int32_t code = block[0];
    discardUnitCode(p.code);
    return code;
  }
  if (p.code.unitSize == PROCEDURE_CALL_BLOCK && block[0] == OP_CALL) {
    // A target still waiting for its procedure holds a (negative) chain link.
    int16_t target = int16_t(block[1] | block[2] << 8);
    if (target >= 0) {
      discardUnitCode(p.code);
      return target + KEY_VALUE_CODE_BASE;
    }
  }
  return p.code.unitStart + KEY_VALUE_CODE_BASE;
}

bool insertKeySequence(Parser& p, int32_t length, uint16_t first, uint16_t second, int32_t value,
                       KeyNode*& tree) {
  bool sequence = second != 0;
  KeyNode* node = insertIntoLevel(p, tree, first, sequence ? KEY_VALUE_PREFIX : value, length);
  if (!node) return false;
  if (!sequence) return true;
  return insertIntoLevel(p, node->children, second, value, length) != nullptr;
}

const KeyNode* defaultKeyTree(Parser& p) { return p.defaultTree; }

void writeKeyTables(Parser& p) {
  size_t before = p.out.keys.size();
  beginKeySet(p.out, p.defaultTree, false);
  writeMapLine(p.out, MAP_KEYDEF, "unnamed", int32_t(p.out.keys.size() - before), 0);
  for (Symbol* s = p.syms.globalTable.first; s; s = s->next) {
    if (s->kind != SK_KEYDEF) continue;
    before = p.out.keys.size();
    int32_t offset = beginKeySet(p.out, static_cast<const KeyNode*>(s->keyTree), true);
    // Every reference made so far waits on the set's chain for this offset.
    if (s->address < 0) resolveChain(p.code.programFixups, s->address, offset);
    s->address = offset;
    s->flags |= SF_DEFINED;
    if (compareNames(s->name, "PromptKeys") == 0) s->flags |= SF_USED;
    writeMapLine(p.out, MAP_KEYDEF, s->name, int32_t(p.out.keys.size() - before), 0);
  }
}

KeyPair findKeyForCode(Parser& p, const KeyNode* level, int32_t value, int32_t length) {
  const uint8_t* code = p.code.codeBytes.get();
  for (const KeyNode* node = level; node; node = node->next) {
    if (node->children) {
      KeyPair found = findKeyForCode(p, node->children, value, length);
      if (found.first != KEY_NONE) return {node->key, found.first};
      continue;
    }
    bool match;
    if (length == 0) {
      match = node->value == value;
    } else {
      int32_t mine = node->value - KEY_VALUE_CODE_BASE;
      int32_t theirs = value - KEY_VALUE_CODE_BASE;
      match = node->length == length && mine >= 0 && theirs >= 0 && mine + length <= p.code.codePos &&
              theirs + length <= p.code.codePos &&
              std::memcmp(code + mine, code + theirs, size_t(length)) == 0;
    }
    if (match) return {node->key, KEY_NONE};
  }
  return {KEY_NONE, KEY_NONE};
}
