// The symbol table: global and local scopes, register members, predefined constants,
// special units, the publics block and the unused-symbol pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/types.h"

struct SymbolTable;

// One declared identifier.
struct Symbol {
  Symbol* left = nullptr;   // names that compare lower
  Symbol* right = nullptr;  // names that compare higher
  Symbol* next = nullptr;   // declaration order within its table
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

struct SymbolTable {
  Symbol* root = nullptr;
  Symbol* first = nullptr;
  Symbol* last = nullptr;
};

extern SymbolTable globalTable;
extern SymbolTable localTable;
extern int compileContext;    // a CompileContext value
extern bool markingUsed;      // find operations set SF_USED while on
extern bool forwardMode;      // a forward declaration is being compiled
extern bool publicMode;       // new global units get SF_PUBLIC
extern int currentDebugProc;  // debugger number of the procedure whose locals are in the local table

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
extern Symbol* specialUnits[SPECIAL_UNIT_COUNT];

constexpr int DECLARE_GLOBAL = 1;        // mode bit 0: storage is global
constexpr int DECLARE_NO_DUPLICATE = 2;  // mode bit 1: no duplicate error

// Compares names ignoring case (ASCII upper-case folding, unsigned bytes).
int compareNames(std::string_view a, std::string_view b);

Symbol* declareSymbol(std::string_view name, SymbolTable& table, int mode, int file, int line, int column,
                      bool* existed = nullptr);
Symbol* declareCurrent(int mode);
Symbol* findInTable(std::string_view name, SymbolTable& table);
Symbol* lookupSymbol(std::string_view name);
Symbol* lookupCurrent(bool allowMember);
std::string qualifiedName(const Symbol* symbol);
bool matchWord(const char* word);
int matchWordList(const char* const* list);
int expectWordList(const char* const* list);

void installPredefined();
void installSpecialUnits();
void setPredefinedValue(std::string_view name, int32_t value);

// Publics block, built once after compilation. `withMainEntry`: the source compiled any
// unit heading, key assignment or instruction, so "++main++" leads the list. A C export
// has an empty list.
void buildPublics(bool withMainEntry, bool cExport);
const std::vector<uint8_t>& publicsBlock();

// Unused-symbol diagnostics over the local table (end of a unit; empties it) or the
// global table (end of compilation). Nothing is reported in forward mode.
void reportUnused(bool global);

// Called for every non-constant data symbol (registers excepted) the unused pass walks;
// the debugger information collects them. Null while no debugger information is written. procNumber is 0 in the global pass.
extern void (*recordVariableHook)(int procNumber, const Symbol* symbol);
