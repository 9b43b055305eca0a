// The symbol table: global and local scopes, register members, predefined constants,
// special units, the publics block and the unused-symbol pass.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "symbols/types.h"

struct Diag;
struct Source;
struct SymbolTable;

// One declared identifier.
struct Symbol {
  Symbol* next = nullptr;  // declaration order within its table
  int32_t kind = SK_NONE;
  int32_t type = T_NONE;
  int32_t isGlobal = 0;
  int32_t flags = 0;
  int32_t debugFile = 0;
  int32_t debugProc = 0;
  int32_t codeEnd = 0;
  int32_t address = -1;  // storage or code offset; a chain identifier while undefined
  int32_t libOffset = 0;
  int32_t size = 0;
  int32_t count = 0;
  int32_t value = 0;                  // constant value
  ArgumentList* arguments = nullptr;  // procedure: its parameter list
  SymbolTable* members = nullptr;     // register variable: its member table
  void* keyTree = nullptr;            // key definition set: its key tree
  Symbol* owner = nullptr;            // register member: its register
  int32_t declFile = 0, declLine = 0, declColumn = 0;
  std::string name;
};

// Hashing and comparing names with letter case ignored (ASCII upper-case folding), for the
// index of a table; a lookup by a string_view makes no copy of the name.
struct FoldedNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const;
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// A table's symbols in declaration order, and by name (letter case ignored) for lookups.
// Name order, where an output shows it (the publics), is made by sorting.
struct SymbolTable {
  Symbol* first = nullptr;
  Symbol* last = nullptr;
  std::unordered_map<std::string, Symbol*, FoldedNameHash, FoldedNameEqual> index;
};

// The fourteen constants every source starts with, in table order.
struct PredefinedSymbol {
  const char* name;
  int32_t type;
  int32_t value;
};
constexpr int PREDEFINED_SYMBOL_COUNT = 14;
extern const PredefinedSymbol PREDEFINED_SYMBOLS[PREDEFINED_SYMBOL_COUNT];

// The special units, in entry-point order: Main, WhenLoaded, WhenPurged, MainMenu.
constexpr int SPECIAL_UNIT_COUNT = 4;

constexpr int DECLARE_GLOBAL = 1;        // mode bit 0: storage is global
constexpr int DECLARE_NO_DUPLICATE = 2;  // mode bit 1: no duplicate error

// The symbol tables of a run, with the switches of the declaring and finding operations
// and the publics block. A new one holds the predefined constants and the special units.
struct Symbols {
  Diag& diag;
  Source& src;
  SymbolTable globalTable;
  SymbolTable localTable;
  bool markingUsed = true;   // find operations set SF_USED while on
  bool forwardMode = false;  // a forward declaration is being compiled
  bool publicMode = false;   // new global units get SF_PUBLIC
  int currentDebugProc = 0;  // debugger number of the procedure whose locals are in the local table
  Symbol* specialUnits[SPECIAL_UNIT_COUNT] = {};
  std::vector<uint8_t> publics;
  int publicsCount = 0;
  // Called for every non-constant data symbol (registers excepted) the unused pass walks;
  // the debugger information collects them. Empty while no debugger information is
  // written. procNumber is 0 in the global pass.
  std::function<void(int procNumber, const Symbol* symbol)> recordVariable;

  Symbols(Diag& diag, Source& src);
  Symbols(const Symbols&) = delete;
  Symbols& operator=(const Symbols&) = delete;
  ~Symbols();
};

// Compares names ignoring case (ASCII upper-case folding, unsigned bytes).
int compareNames(std::string_view a, std::string_view b);

Symbol* declareSymbol(Symbols& syms, std::string_view name, SymbolTable& table, int mode, int file, int line,
                      int column, bool* existed = nullptr);
Symbol* declareCurrent(Symbols& syms, int mode);
Symbol* findInTable(Symbols& syms, std::string_view name, SymbolTable& table);
Symbol* lookupSymbol(Symbols& syms, std::string_view name);
Symbol* lookupCurrent(Symbols& syms, bool allowMember);
std::string qualifiedName(const Symbol* symbol);
bool matchWord(Symbols& syms, const char* word);
int matchWordList(const Symbols& syms, const char* const* list);
int expectWordList(Symbols& syms, const char* const* list);

void setPredefinedValue(Symbols& syms, std::string_view name, int32_t value);

// Publics block, built once after compilation. `withMainEntry`: the source compiled any
// unit heading, key assignment or instruction, so "++main++" leads the list. A C export
// has an empty list.
void buildPublics(Symbols& syms, bool withMainEntry, bool cExport);

// Unused-symbol diagnostics over the local table (end of a unit; empties it) or the
// global table (end of compilation). Nothing is reported in forward mode.
void reportUnused(Symbols& syms, bool global);
