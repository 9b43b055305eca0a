// The symbol table: unbalanced binary trees ordered by case-insensitive name, with a
// declaration-order list per table.
#include "symbols/symbols.h"

#include <algorithm>

#include "diag/diag.h"
#include "format/layout.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

namespace {

// Keeps declared names in a global and a local table and answers lookups from the lexer's current
// token. A table holds its symbols twice: a linked list that owns them in declaration order, and a
// hash index that finds them by case-folded name. Declaring and finding leave flags on the
// symbols; reportUnused turns these into diagnostics and empties the local table, while
// buildPublics turns addresses and flags into the publics block. Both therefore have to run after
// the flags and addresses they read are final.
constexpr size_t PUBLICS_INITIAL = 1024;
constexpr size_t PUBLICS_MAX = layout::MAC_SECTION_MAX;  // the publics section's size is 16 bits

unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

void addPublic(Symbols& syms, const std::string& name, int32_t address, int flags) {
  using namespace layout;
  size_t entry = name.size() + PUBLIC_ENTRY_FIXED_SIZE;
  // An entry that does not fit is dropped whole and not counted, so the count in the header still
  // matches the entries stored.
  if (syms.publics.size() + entry > PUBLICS_MAX) {
    reportInFile(syms.diag, DIAG_TOO_MANY_PUBLICS);
    return;
  }
  size_t at = syms.publics.size();
  syms.publics.resize(at + entry, 0);
  put16(&syms.publics[at], unsigned(name.size() + PUBLIC_LENGTH_EXCESS));  // entry length minus 2
  // Only the low 16 bits are stored; the initial address -1 would come out as 0xFFFF.
  put16(&syms.publics[at + PUBLIC_ADDRESS_OFFSET], unsigned(address) & 0xFFFF);
  syms.publics[at + PUBLIC_FLAGS_OFFSET] = uint8_t(flags);
  // One byte is enough for a declared identifier, since the lexer keeps at most 64 characters.
  syms.publics[at + PUBLIC_NAME_LENGTH_OFFSET] = uint8_t(name.size());
  for (size_t i = 0; i < name.size(); ++i) syms.publics[at + PUBLIC_ENTRY_FIXED_SIZE + i] = uint8_t(name[i]);
  ++syms.publicsCount;
}

// The public units of the table in name order (letter case ignored).
void addPublicsInOrder(Symbols& syms, const SymbolTable& table) {
  // Main is left out because buildPublics writes its entry itself, under another name and ahead of
  // the sorted ones.
  std::vector<const Symbol*> units;
  for (const Symbol* s = table.first; s; s = s->next)
    if ((s->flags & SF_PUBLIC) && s != syms.specialUnits[0]) units.push_back(s);
  // Names are unique within a table when case is ignored, so no two units tie and the order does
  // not depend on the sort being stable.
  std::sort(units.begin(), units.end(),
            [](const Symbol* a, const Symbol* b) { return compareNames(a->name, b->name) < 0; });
  for (const Symbol* s : units)
    addPublic(syms, s->name, s->address, (s->flags & SF_PROTECTED) ? layout::PUBLIC_FLAG_PROTECTED : 0);
}



// Judges by two flags: used without assigned means never defined, assigned without used is
// reported as such for data only, and neither means never used. A procedure with SF_ASSIGNED alone
// (0x10) thus gets the "never used" report, while 0x12 gets none.
void reportUnusedSymbol(Symbols& syms, const Symbol* s) {
  if (s->flags & SF_CONST) return;
  if (syms.forwardMode) return;
  std::string name = qualifiedName(s);
  bool used = (s->flags & SF_USED) != 0;
  bool assigned = (s->flags & SF_ASSIGNED) != 0;
  if (used && !assigned)
    reportAt(syms.diag, DIAG_DECLARED_NOT_DEFINED, s->declFile, s->declLine, s->declColumn, {name});
  else if (!used && assigned && s->kind == SK_DATA)
    reportAt(syms.diag, DIAG_ASSIGNED_NEVER_USED, s->declFile, s->declLine, s->declColumn, {name});
  else if (!used)
    reportAt(syms.diag, DIAG_DECLARED_NEVER_USED, s->declFile, s->declLine, s->declColumn, {name});
}

// A register variable is not recorded itself; reportUnused passes its members here one by one.
void recordForDebugger(Symbols& syms, const Symbol* s, int procNumber) {
  if (!syms.recordVariable) return;
  if (s->kind == SK_DATA && !(s->flags & SF_CONST) && s->type != T_REGISTER)
    syms.recordVariable(procNumber, s);
}

// The table owns its symbols with their argument lists and member tables, so a symbol's argument
// list must be its own heap object and not one of the shared built-in lists.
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
  // Clears the index too, which would otherwise keep pointers to deleted symbols; the table can
  // then be filled again.
  table = SymbolTable();
}

void installPredefined(Symbols& syms) {
  for (const PredefinedSymbol& p : PREDEFINED_SYMBOLS) {
    Symbol* s = declareSymbol(syms, p.name, syms.globalTable, DECLARE_GLOBAL, 0, 0, 0);
    s->kind = SK_DATA;
    s->type = p.type;
    // Assigned after declaring, because declareSymbol leaves flags at 0. SF_CONST keeps these out
    // of the unused pass.
    s->flags = SF_CONST | SF_USED | SF_SET;
    s->value = p.value;
  }
}

void installSpecialUnits(Symbols& syms) {
  struct SpecialUnit {
    const char* name;
    int32_t kind;
    int32_t type;
  };
  // The order matters: index 0 must stay Main, which the publics code takes from specialUnits[0].
  static constexpr SpecialUnit UNITS[SPECIAL_UNIT_COUNT] = {
      {"Main", SK_PROC, T_NONE},
      {"WhenLoaded", SK_PROC, T_NONE},
      {"WhenPurged", SK_PROC, T_NONE},
      {"MainMenu", SK_MENU, T_INT},
  };
  for (int i = 0; i < SPECIAL_UNIT_COUNT; ++i) {
    Symbol* s = declareSymbol(syms, UNITS[i].name, syms.globalTable, DECLARE_GLOBAL, 0, 0, 0);
    s->kind = UNITS[i].kind;
    s->type = UNITS[i].type;
    s->flags = SF_CONST;
    syms.specialUnits[i] = s;
  }
}

}  // namespace

// The source must already be constructed, since declaring reads its internalSource switch and its
// current token.
Symbols::Symbols(Diag& diag, Source& src) : diag(diag), src(src) {
  installPredefined(*this);
  installSpecialUnits(*this);
}

Symbols::~Symbols() {
  freeTable(globalTable);
  freeTable(localTable);
}

// Must fold letters exactly as FoldedNameEqual does, or equal names would hash apart and be
// missed. Both "a" and "A" give 5381 * 33 + 65 = 177638.
size_t FoldedNameHash::operator()(std::string_view name) const {
  size_t h = 5381;
  for (char c : name) h = h * 33 + upper((unsigned char)c);
  return h;
}

bool FoldedNameEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper((unsigned char)a[i]) != upper((unsigned char)b[i])) return false;
  return true;
}

int compareNames(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Folding is to upper case, so "_" (95) sorts after the letters (65 to 90): "A_" against "AB"
    // gives 95 - 66 = 29.
    int d = int(upper((unsigned char)a[i])) - int(upper((unsigned char)b[i]));
    if (d) return d;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Symbol* declareSymbol(Symbols& syms, std::string_view name, SymbolTable& table, int mode, int file, int line,
                      int column, bool* existed) {
  // A clash with a built-in command is reported, yet the name is still declared below.
  if (findBuiltin(name, BUILTIN_COMMANDS, syms.src.internalSource))
    reportAt(syms.diag, DIAG_RESERVED_KEYWORD, file, line, column, {std::string(name)});
  if (existed) *existed = false;
  // A duplicate yields the earlier symbol unchanged, with or without a report, so the result is
  // never null; callers that must tell the cases apart pass `existed`.
  if (auto found = table.index.find(name); found != table.index.end()) {
    if (existed) *existed = true;
    if (!(mode & DECLARE_NO_DUPLICATE))
      reportAt(syms.diag, DIAG_DUPLICATE_IDENTIFIER, file, line, column, {std::string(name)});
    return found->second;
  }
  auto* s = new Symbol();
  s->isGlobal = (mode & DECLARE_GLOBAL) ? 1 : 0;
  s->declFile = file;
  s->declLine = line;
  s->declColumn = column;
  s->debugFile = syms.src.tok.startDebugFile;  // the debugger numbers its source file records from 1
  s->name = std::string(name);
  if (!table.first) table.first = s;
  else table.last->next = s;
  table.last = s;
  // The index holds its own copy of the name, so changing s->name later would not move the entry.
  table.index.emplace(s->name, s);
  return s;
}

// Leaves the token current. A reserved word is reported but declared all the same.
Symbol* declareCurrent(Symbols& syms, int mode) {
  std::string_view name(syms.src.tok.text, size_t(syms.src.tok.length));
  if (syms.src.tok.code != TK_IDENT)
    reportAt(syms.diag, DIAG_RESERVED_KEYWORD, syms.src.tok.startFile, syms.src.tok.startLine,
             syms.src.tok.startColumn, {std::string(name)});
  return declareSymbol(syms, name, (mode & DECLARE_GLOBAL) ? syms.globalTable : syms.localTable, mode,
                       syms.src.tok.startFile, syms.src.tok.startLine, syms.src.tok.startColumn);
}

Symbol* findInTable(Symbols& syms, std::string_view name, SymbolTable& table) {
  // Number tokens have length 0, so a lookup at a number arrives here with an empty name.
  if (name.empty()) return nullptr;
  auto found = table.index.find(name);
  if (found == table.index.end()) return nullptr;
  if (syms.markingUsed) found->second->flags |= SF_USED;
  return found->second;
}

Symbol* lookupSymbol(Symbols& syms, std::string_view name) {
  if (Symbol* s = findInTable(syms, name, syms.localTable)) return s;
  return findInTable(syms, name, syms.globalTable);
}

// Consumes nothing for an ordinary symbol, but for a register with allowMember it moves on to the
// member name and returns that member, or null if there is none.
Symbol* lookupCurrent(Symbols& syms, bool allowMember) {
  Symbol* s = lookupSymbol(syms, std::string_view(syms.src.tok.text, size_t(syms.src.tok.length)));
  if (!allowMember || !s || s->type != T_REGISTER) return s;
  // Set regardless of markingUsed; the members carry their own flags for the unused pass.
  s->flags |= SF_USED | SF_ASSIGNED;
  nextToken(syms.src);
  if (syms.src.tok.code == TK_DOT) nextToken(syms.src);
  else reportAtToken(syms.diag, DIAG_EXPECTED, {"'.'"});
  return s->members ? findInTable(syms, std::string_view(syms.src.tok.text, size_t(syms.src.tok.length)),
                                  *s->members)
                    : nullptr;
}

std::string qualifiedName(const Symbol* symbol) {
  std::string name = symbol->name;
  for (const Symbol* o = symbol->owner; o; o = o->owner) name = o->name + "." + name;
  return name;
}

bool matchWord(Symbols& syms, const char* word) {
  if (compareNames(std::string_view(syms.src.tok.text, size_t(syms.src.tok.length)), word) != 0) return false;
  nextToken(syms.src);
  return true;
}

int matchWordList(const Symbols& syms, const char* const* list) {
  std::string_view text(syms.src.tok.text, size_t(syms.src.tok.length));
  for (int i = 0; list[i]; ++i)
    if (compareNames(text, list[i]) == 0) return i;
  return -1;
}

// An unlisted word is reported and treated as entry 0, so the caller always gets a valid index;
// the token is consumed either way.
int expectWordList(Symbols& syms, const char* const* list) {
  int index = matchWordList(syms, list);
  if (index < 0) {
    reportAtToken(syms.diag, DIAG_UNDEFINED_SYMBOL,
                  {std::string(syms.src.tok.text, size_t(syms.src.tok.length))});
    index = 0;
  }
  nextToken(syms.src);
  return index;
}

void setPredefinedValue(Symbols& syms, std::string_view name, int32_t value) {
  // Switched off during the lookup so that setting a value does not count as a use.
  bool marking = syms.markingUsed;
  syms.markingUsed = false;
  if (Symbol* s = findInTable(syms, name, syms.globalTable)) s->value = value;
  syms.markingUsed = marking;
}

void buildPublics(Symbols& syms, bool withMainEntry, bool cExport) {
  // The header is reserved as zeros and filled in last, once the total size and count are known.
  syms.publics.assign(layout::PUBLICS_HEADER_SIZE, 0);
  syms.publics.reserve(PUBLICS_INITIAL);
  syms.publicsCount = 0;
  if (!cExport) {
    if (withMainEntry)
      addPublic(syms, layout::PUBLIC_MAIN_NAME, syms.specialUnits[0]->address, layout::PUBLIC_FLAG_MAIN);
    addPublicsInOrder(syms, syms.globalTable);
  }
  put16(&syms.publics[0], unsigned(syms.publics.size()));
  put16(&syms.publics[layout::PUBLICS_COUNT_OFFSET], unsigned(syms.publicsCount));
}

void reportUnused(Symbols& syms, bool global) {
  SymbolTable& table = global ? syms.globalTable : syms.localTable;
  int procNumber = global ? 0 : syms.currentDebugProc;
  for (Symbol* s = table.first; s; s = s->next) {
    reportUnusedSymbol(syms, s);
    recordForDebugger(syms, s, procNumber);
    if (s->members) {
      for (Symbol* m = s->members->first; m; m = m->next) {
        reportUnusedSymbol(syms, m);
        recordForDebugger(syms, m, procNumber);
      }
    }
  }
  // Pointers to local symbols, including those handed to recordVariable, dangle from here on.
  if (!global) freeTable(syms.localTable);
}
