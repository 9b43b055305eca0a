// The symbol table: unbalanced binary trees ordered by case-insensitive name, with a
// declaration-order list per table.
#include "symbols/symbols.h"

#include "diag/diag.h"
#include "format/layout.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

SymbolTable globalTable;
SymbolTable localTable;
int compileContext = CTX_TOP;
bool markingUsed = true;
bool forwardMode = false;
bool publicMode = false;
int currentDebugProc = 0;
Symbol* specialUnits[SPECIAL_UNIT_COUNT] = {};
void (*recordVariableHook)(int procNumber, const Symbol* symbol) = nullptr;

namespace {

constexpr size_t PUBLICS_INITIAL = 1024;
constexpr size_t PUBLICS_MAX = 65535;
constexpr int PUBLIC_MAIN = 1;       // entry flag of "++main++"
constexpr int PUBLIC_PROTECTED = 2;  // entry flag of a protected procedure

std::vector<uint8_t> publics;
int publicsCount = 0;

unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
unsigned char quickFold(unsigned char c) { return c | 0x20; }

void addPublic(const std::string& name, int32_t address, int flags) {
  size_t entry = name.size() + 14;
  if (publics.size() + entry > PUBLICS_MAX) {
    reportInFile(diag, DIAG_TOO_MANY_PUBLICS);
    return;
  }
  size_t at = publics.size();
  publics.resize(at + entry, 0);
  put16(&publics[at], unsigned(name.size() + 12));  // entry length minus 2
  put16(&publics[at + 2], unsigned(address) & 0xFFFF);
  publics[at + 4] = uint8_t(flags);
  publics[at + 13] = uint8_t(name.size());
  for (size_t i = 0; i < name.size(); ++i) publics[at + 14 + i] = uint8_t(name[i]);
  ++publicsCount;
}

// Walks the tree in name order without recursion: names declared in sorted order make
// the unbalanced tree as deep as the table is long.
void addPublicsInOrder(const Symbol* root) {
  std::vector<const Symbol*> pending;
  const Symbol* s = root;
  while (s || !pending.empty()) {
    for (; s; s = s->left) pending.push_back(s);
    s = pending.back();
    pending.pop_back();
    if ((s->flags & SF_PUBLIC) && s != specialUnits[0])
      addPublic(s->name, s->address, (s->flags & SF_PROTECTED) ? PUBLIC_PROTECTED : 0);
    s = s->right;
  }
}

void reportUnusedSymbol(const Symbol* s) {
  if (s->flags & SF_CONST) return;
  if (forwardMode) return;
  std::string name = qualifiedName(s);
  bool used = (s->flags & SF_USED) != 0;
  bool assigned = (s->flags & SF_ASSIGNED) != 0;
  if (used && !assigned) reportAt(diag, DIAG_DECLARED_NOT_DEFINED, s->declFile, s->declLine, s->declColumn, {name});
  else if (!used && assigned && s->kind == SK_DATA)
    reportAt(diag, DIAG_ASSIGNED_NEVER_USED, s->declFile, s->declLine, s->declColumn, {name});
  else if (!used) reportAt(diag, DIAG_DECLARED_NEVER_USED, s->declFile, s->declLine, s->declColumn, {name});
}

void recordForDebugger(const Symbol* s, int procNumber) {
  if (!recordVariableHook) return;
  if (s->kind == SK_DATA && !(s->flags & SF_CONST) && s->type != T_REGISTER)
    recordVariableHook(procNumber, s);
}

void freeTable(SymbolTable& table) {
  Symbol* s = table.first;
  while (s) {
    Symbol* next = s->next;
    if (s->members) {
      freeTable(*s->members);
      delete s->members;
    }
    delete s->arguments;
    delete s;
    s = next;
  }
  table = SymbolTable();
}

}  // namespace

int compareNames(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int d = int(upper((unsigned char)a[i])) - int(upper((unsigned char)b[i]));
    if (d) return d;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Symbol* declareSymbol(std::string_view name, SymbolTable& table, int mode, int file, int line, int column,
                      bool* existed) {
  if (findBuiltin(name, BUILTIN_COMMANDS, internalSource))
    reportAt(diag, DIAG_RESERVED_KEYWORD, file, line, column, {std::string(name)});
  if (existed) *existed = false;
  Symbol** link = &table.root;
  while (*link) {
    int d = compareNames(name, (*link)->name);
    if (d == 0) {
      if (existed) *existed = true;
      if (!(mode & DECLARE_NO_DUPLICATE))
        reportAt(diag, DIAG_DUPLICATE_IDENTIFIER, file, line, column, {std::string(name)});
      return *link;
    }
    link = d < 0 ? &(*link)->left : &(*link)->right;
  }
  auto* s = new Symbol();
  s->isGlobal = (mode & DECLARE_GLOBAL) ? 1 : 0;
  s->declFile = file;
  s->declLine = line;
  s->declColumn = column;
  s->debugFile = tok.startDebugFile;  // the debugger numbers its source file records from 1
  s->name = std::string(name);
  if (!table.first) table.first = s;
  else table.last->next = s;
  table.last = s;
  *link = s;
  return s;
}

Symbol* declareCurrent(int mode) {
  std::string_view name(tok.text, size_t(tok.length));
  if (tok.code != TK_IDENT)
    reportAt(diag, DIAG_RESERVED_KEYWORD, tok.startFile, tok.startLine, tok.startColumn, {std::string(name)});
  return declareSymbol(name, (mode & DECLARE_GLOBAL) ? globalTable : localTable, mode, tok.startFile,
                       tok.startLine, tok.startColumn);
}

Symbol* findInTable(std::string_view name, SymbolTable& table) {
  if (name.empty()) return nullptr;
  unsigned char first = quickFold((unsigned char)name[0]);
  Symbol* s = table.root;
  while (s) {
    int d = int(first) - int(quickFold((unsigned char)s->name[0]));
    if (d == 0) d = compareNames(name, s->name);
    if (d == 0) {
      if (markingUsed) s->flags |= SF_USED;
      return s;
    }
    s = d < 0 ? s->left : s->right;
  }
  return nullptr;
}

Symbol* lookupSymbol(std::string_view name) {
  if (Symbol* s = findInTable(name, localTable)) return s;
  return findInTable(name, globalTable);
}

Symbol* lookupCurrent(bool allowMember) {
  Symbol* s = lookupSymbol(std::string_view(tok.text, size_t(tok.length)));
  if (!allowMember || !s || s->type != T_REGISTER) return s;
  s->flags |= SF_USED | SF_ASSIGNED;
  nextToken();
  if (tok.code == TK_DOT) nextToken();
  else reportAtToken(diag, DIAG_EXPECTED, {"'.'"});
  return s->members ? findInTable(std::string_view(tok.text, size_t(tok.length)), *s->members) : nullptr;
}

std::string qualifiedName(const Symbol* symbol) {
  std::string name = symbol->name;
  for (const Symbol* o = symbol->owner; o; o = o->owner) name = o->name + "." + name;
  return name;
}

bool matchWord(const char* word) {
  if (compareNames(std::string_view(tok.text, size_t(tok.length)), word) != 0) return false;
  nextToken();
  return true;
}

int matchWordList(const char* const* list) {
  std::string_view text(tok.text, size_t(tok.length));
  for (int i = 0; list[i]; ++i)
    if (compareNames(text, list[i]) == 0) return i;
  return -1;
}

int expectWordList(const char* const* list) {
  int index = matchWordList(list);
  if (index < 0) {
    reportAtToken(diag, DIAG_UNDEFINED_SYMBOL, {std::string(tok.text, size_t(tok.length))});
    index = 0;
  }
  nextToken();
  return index;
}

void installPredefined() {
  for (const PredefinedSymbol& p : PREDEFINED_SYMBOLS) {
    Symbol* s = declareSymbol(p.name, globalTable, DECLARE_GLOBAL, 0, 0, 0);
    s->kind = SK_DATA;
    s->type = p.type;
    s->flags = SF_CONST | SF_USED | SF_SET;
    s->value = p.value;
  }
}

void installSpecialUnits() {
  struct SpecialUnit {
    const char* name;
    int32_t kind;
    int32_t type;
  };
  static constexpr SpecialUnit UNITS[SPECIAL_UNIT_COUNT] = {
      {"Main", SK_PROC, T_NONE},
      {"WhenLoaded", SK_PROC, T_NONE},
      {"WhenPurged", SK_PROC, T_NONE},
      {"MainMenu", SK_MENU, T_INT},
  };
  for (int i = 0; i < SPECIAL_UNIT_COUNT; ++i) {
    Symbol* s = declareSymbol(UNITS[i].name, globalTable, DECLARE_GLOBAL, 0, 0, 0);
    s->kind = UNITS[i].kind;
    s->type = UNITS[i].type;
    s->flags = SF_CONST;
    specialUnits[i] = s;
  }
}

void setPredefinedValue(std::string_view name, int32_t value) {
  bool marking = markingUsed;
  markingUsed = false;
  if (Symbol* s = findInTable(name, globalTable)) s->value = value;
  markingUsed = marking;
}

void buildPublics(bool withMainEntry, bool cExport) {
  publics.assign(4, 0);
  publics.reserve(PUBLICS_INITIAL);
  publicsCount = 0;
  if (!cExport) {
    if (withMainEntry) addPublic("++main++", specialUnits[0]->address, PUBLIC_MAIN);
    addPublicsInOrder(globalTable.root);
  }
  put16(&publics[0], unsigned(publics.size()));
  put16(&publics[2], unsigned(publicsCount));
}

const std::vector<uint8_t>& publicsBlock() { return publics; }

void reportUnused(bool global) {
  SymbolTable& table = global ? globalTable : localTable;
  int procNumber = global ? 0 : currentDebugProc;
  for (Symbol* s = table.first; s; s = s->next) {
    reportUnusedSymbol(s);
    recordForDebugger(s, procNumber);
    if (s->members) {
      for (Symbol* m = s->members->first; m; m = m->next) {
        reportUnusedSymbol(m);
        recordForDebugger(m, procNumber);
      }
    }
  }
  if (!global) freeTable(localTable);
}
