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

// Every KeyNode of every tree, owned for the whole run.
std::vector<std::unique_ptr<KeyNode>> keyNodes;
KeyNode* defaultTree = nullptr;
// The tree that key assignments go into: the default tree, or the set of a keydef block.
KeyNode** currentTree = &defaultTree;

// The key of the current key token (its text not read yet); reports unknown keys.
bool readOneKey(uint16_t& code) {
  readKeyText();
  bool ok = keyTextToCode(std::string_view(tok.text, size_t(tok.length)), code);
  nextToken();
  return ok;
}

// key-sequence -> key [ key ]   (the second key on the key's own line)
// False when a key is unknown or a third key follows; the keys are then not registered.
bool readKeySequence(uint16_t keys[2]) {
  int line = tok.startLine;
  int file = tok.startFile;
  keys[1] = 0;
  if (!readOneKey(keys[0])) return false;
  bool second = false;
  while ((tok.code == TK_LT || tok.code == TK_LE) && tok.startLine == line && tok.startFile == file) {
    if (second) {
      readKeyText();
      reportAtToken(diag, DIAG_TOO_MANY_KEYS);
      nextToken();
      return false;
    }
    second = true;
    if (!readOneKey(keys[1])) return false;
  }
  return true;
}

bool isHelpLineKey(uint16_t key) { return (key & ~KEY_STATE_MASK) == HELP_LINE_KEY; }

// Finds `key` in a level or appends it there. Null when the key exists with another value.
KeyNode* insertIntoLevel(KeyNode*& first, uint16_t key, int32_t value, int32_t length) {
  KeyNode* last = nullptr;
  for (KeyNode* node = first; node; node = node->next) {
    if (node->key == key) return node->value == value ? node : nullptr;
    last = node;
  }
  keyNodes.push_back(std::make_unique<KeyNode>());
  KeyNode* node = keyNodes.back().get();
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
void emitKeyValueWord(int32_t value) { emitWord(value & 0xFFFF); }

// slot-value -> command | constant | keydef-name   (after "slot =")
uint16_t compileCmdMapSlot(int slot) {
  if (slot == CMDMAP_SLOT_FLAGS) return uint16_t(compileConstantInt());
  if (slot == CMDMAP_SLOT_KEYDEF) {
    Symbol* set = expectTypedName(SK_KEYDEF, "KeyDef");
    int32_t at = codeBuffer.codePos;
    if (set) {
      // The set's offset is known once the key-definition block is written.
      int32_t recorded = addProgramFixup(codeBuffer.codePos, set->address);
      if (set->address < 0) set->address = recorded;
      emitWord(recorded);
    }
    nextToken();
    return uint16_t(at);
  }
  // A handler is framed like a unit, so that temporaries and jumps of its command work.
  beginUnit(0);
  compileCommand();
  endUnit(std::string(), T_NONE);
  return uint16_t(codeBuffer.unitStart);
}

struct CmdMapEntry {
  uint8_t code;
  int32_t value;
};

}  // namespace

bool keyTextToCode(std::string_view keyText, uint16_t& code, bool* reported) {
  if (reported) *reported = false;
  // The work copy: only the first KEY_TEXT_MAX characters of a longer text are read.
  std::string work(keyText.substr(0, std::min(keyText.size(), KEY_TEXT_MAX)));
  KeyParse parse = parseKeyText(work);
  if (parse.status & KEY_STATUS_INVALID) {
    // A declared integer constant may stand for a key; a string constant does not.
    const Symbol* symbol = lookupSymbol(work);
    if (symbol && symbol->kind == SK_DATA && (symbol->flags & SF_CONST) && isNumericType(symbol->type)) {
      code = uint16_t(symbol->value);
      return true;
    }
    if (parse.status & KEY_STATUS_BAD_WORD) {
      if (parse.status & KEY_STATUS_SHIFT_WORD) {
        std::string_view rest = std::string_view(work).substr(parse.status & KEY_STATUS_OFFSET_MASK);
        std::string word(rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size())));
        reportAtToken(diag, DIAG_UNKNOWN_KEY_IN, {word, work});
      } else {
        reportAtToken(diag, DIAG_UNKNOWN_KEY, {work});
      }
      if (reported) *reported = true;
    }
    code = KEY_NONE;
    return false;
  }
  code = parse.code;
  if (parse.status & KEY_STATUS_NUMBER) {
    KeyName name = keyCodeToName(code);
    if (name.named) reportAtToken(diag, DIAG_UFE_KEY_NAME, {work, name.text});
  }
  return true;
}

// key-assignment -> key-sequence ( statements | string-expression )
void compileKeyAssignment() {
  SourcePos keyPos = tokenPos();
  compileContext = CTX_KEYS;
  unit.hasTopLevelKeys = true;
  beginUnit(0);
  uint16_t keys[2];
  bool registered = readKeySequence(keys);
  if (isHelpLineKey(keys[0]) || (keys[1] != 0 && isHelpLineKey(keys[1]))) {
    if (isHelpLineKey(keys[0])) keys[1] = 0;
    Operand text;
    compileString(text);
  } else {
    compileStatements();
  }
  endUnit(std::string(), T_NONE);
  addToMapTotal(MAP_PROC, codeBuffer.unitSize);
  if (!registered || codeBuffer.unitSize < SINGLE_COMMAND_BLOCK) return;
  int32_t value = keyValueOfBlock();
  if (!insertKeySequence(codeBuffer.unitSize, keys[0], keys[1], value, *currentTree)) {
    reportAtPos(DIAG_DUPLICATE_KEY, keyPos);
    discardUnitCode();
  }
}

// keydef-block -> "keydef" name { key-assignment | directive } "end" [ name ]
void compileKeyDef() {
  printProgressDot(diag);
  nextToken();
  // A key set has no code position: references wait for its offset in the block.
  compileContext = CTX_KEYS;
  std::string name = tokenText();
  Symbol* set = declareUnit(SK_KEYDEF, T_NONE);
  KeyNode* tree = nullptr;
  currentTree = &tree;
  while (tok.code == TK_KEY || tok.code == TK_HASH) {
    if (tok.code == TK_HASH) handleDirective();
    else compileKeyAssignment();
  }
  currentTree = &defaultTree;
  set->keyTree = tree;
  set->flags |= SF_ASSIGNED;
  expectEnd(name);
}

// cmdmap-block -> "cmdmap" name { slot "=" slot-value } { "[" command-name "]" statements }
//                 "end" [ name ]
void compileCmdMap() {
  int32_t start = codeBuffer.codePos;
  nextToken();
  compileContext = CTX_CMDMAP;
  std::string name = tokenText();
  Symbol* map = declareUnit(SK_CMDMAP, T_NONE);
  uint16_t slots[CMDMAP_SLOT_COUNT];
  for (uint16_t& slot : slots) slot = CMDMAP_SLOT_NONE;
  slots[CMDMAP_SLOT_FLAGS] = 0;

  while (tok.code != KW_END && tok.code != TK_LBRACKET && tok.code != TK_EOF) {
    if (tok.code == TK_HASH) {
      handleDirective();
      continue;
    }
    int slot = matchWordList(CMDMAP_SLOT_WORDS);
    if (slot < 0) {
      reportAtToken(diag, DIAG_UNDEFINED_SYMBOL, {tokenText()});
      nextToken();
      continue;
    }
    nextToken();
    expectEquals();
    slots[slot] = compileCmdMapSlot(slot);
  }

  std::vector<CmdMapEntry> entries;
  while (tok.code == TK_LBRACKET || tok.code == TK_HASH) {
    if (tok.code == TK_HASH) {
      handleDirective();
      continue;
    }
    SourcePos entryPos = tokenPos();
    nextToken();
    std::string command = tokenText();
    const BuiltinCommand* row = tok.code == TK_IDENT ? findBuiltin(command, BUILTIN_COMMANDS, internalSource) : nullptr;
    if (!row || row->code < 0 || row->code >= CMDMAP_COMMAND_CODE_LIMIT)
      reportAtToken(diag, DIAG_UNKNOWN_COMMAND, {command});
    nextToken();
    expectRBracket();
    beginUnit(0);
    compileStatements();
    endUnit(std::string(), T_NONE);
    int32_t value = keyValueOfBlock();
    if (int(entries.size()) == CMDMAP_ENTRY_MAX) {
      // The editor has room for no more: the entry is left out.
      reportAtPos(DIAG_TOO_MANY_ELEMENTS, entryPos);
      discardUnitCode();
      continue;
    }
    entries.push_back({uint8_t(row ? row->code : 0), value});
  }

  // The record: entry count, the seven slots, the entries' codes, then their values.
  if (map->address < 0) resolveChain(programFixups, map->address, codeBuffer.codePos);
  map->address = codeBuffer.codePos;
  map->flags |= SF_DEFINED | SF_ASSIGNED;
  emitWord(int32_t(entries.size()));
  for (uint16_t slot : slots) emitWord(slot);
  for (const CmdMapEntry& e : entries) emitByte(e.code);
  for (const CmdMapEntry& e : entries) emitKeyValueWord(e.value);
  writeMapLine(MAP_CMDMAP, name, codeBuffer.codePos - start, unit.localBytes + temps.maxTemp);
  expectEnd(name);
}

int32_t keyValueOfBlock() {
  const uint8_t* block = codeBuffer.codeBytes.get() + codeBuffer.unitStart;
  if (codeBuffer.unitSize == SINGLE_COMMAND_BLOCK && block[0] < OP_FIRST) {
    int32_t code = block[0];
    discardUnitCode();
    return code;
  }
  if (codeBuffer.unitSize == PROCEDURE_CALL_BLOCK && block[0] == OP_CALL) {
    // A target still waiting for its procedure holds a (negative) chain link.
    int16_t target = int16_t(block[1] | block[2] << 8);
    if (target >= 0) {
      discardUnitCode();
      return target + KEY_VALUE_CODE_BASE;
    }
  }
  return codeBuffer.unitStart + KEY_VALUE_CODE_BASE;
}

bool insertKeySequence(int32_t length, uint16_t first, uint16_t second, int32_t value, KeyNode*& tree) {
  bool sequence = second != 0;
  KeyNode* node = insertIntoLevel(tree, first, sequence ? KEY_VALUE_PREFIX : value, length);
  if (!node) return false;
  if (!sequence) return true;
  return insertIntoLevel(node->children, second, value, length) != nullptr;
}

const KeyNode* defaultKeyTree() { return defaultTree; }

void writeKeyTables() {
  size_t before = keyBlock().size();
  beginKeySet(defaultTree, false);
  writeMapLine(MAP_KEYDEF, "unnamed", int32_t(keyBlock().size() - before), 0);
  for (Symbol* s = globalTable.first; s; s = s->next) {
    if (s->kind != SK_KEYDEF) continue;
    before = keyBlock().size();
    int32_t offset = beginKeySet(static_cast<const KeyNode*>(s->keyTree), true);
    // Every reference made so far waits on the set's chain for this offset.
    if (s->address < 0) resolveChain(programFixups, s->address, offset);
    s->address = offset;
    s->flags |= SF_DEFINED;
    if (compareNames(s->name, "PromptKeys") == 0) s->flags |= SF_USED;
    writeMapLine(MAP_KEYDEF, s->name, int32_t(keyBlock().size() - before), 0);
  }
}

KeyPair findKeyForCode(const KeyNode* level, int32_t value, int32_t length) {
  const uint8_t* code = codeBuffer.codeBytes.get();
  for (const KeyNode* node = level; node; node = node->next) {
    if (node->children) {
      KeyPair found = findKeyForCode(node->children, value, length);
      if (found.first != KEY_NONE) return {node->key, found.first};
      continue;
    }
    bool match;
    if (length == 0) {
      match = node->value == value;
    } else {
      int32_t mine = node->value - KEY_VALUE_CODE_BASE;
      int32_t theirs = value - KEY_VALUE_CODE_BASE;
      match = node->length == length && mine >= 0 && theirs >= 0 && mine + length <= codeBuffer.codePos &&
              theirs + length <= codeBuffer.codePos &&
              std::memcmp(code + mine, code + theirs, size_t(length)) == 0;
    }
    if (match) return {node->key, KEY_NONE};
  }
  return {KEY_NONE, KEY_NONE};
}
