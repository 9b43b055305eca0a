// The one-pass parser: every construct of the language, emitting its code as it goes.
// Construct groups (program, declarations, statements, expressions, operands, calls) talk
// to each other through this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diag/diag.h"
#include "symbols/symbols.h"

struct BuiltinCommand;
struct ConfigVariable;

// ---- Program structure -----------------------------------------------------------

// Compiles the whole main source; returns at its end.
void compileSource();

// State of the unit being compiled (procedure, key assignment, menu, command map).
struct UnitState {
  int32_t paramBytes = 0;
  int32_t localBytes = 0;  // frame bytes of locals, limited to LOCAL_BYTES_MAX
  Symbol* currentProc = nullptr;
  int32_t resultType = T_NONE;  // of the procedure most recently begun
  bool externalMode = false;
  bool hasTopLevelKeys = false;
  bool anyHeading = false;  // some unit heading was compiled (a forward declaration counts)
  bool anyInstruction = false;
};
extern UnitState unit;
constexpr int32_t LOCAL_BYTES_MAX = 32767;  // frame offsets are signed 16-bit operands

// The first dollar line (header text) and the later ones (entries of 16-bit length + text).
extern std::string headerText;
extern std::vector<uint8_t> dollarLines;

// A global unit (procedure, menu, key set, help or data definition) named by the current
// token, which is consumed. A unit declared before (forward) is checked against the kind and
// type, and its forward references are resolved to the current code position.
Symbol* declareUnit(int32_t kind, int32_t type, bool* existed = nullptr);
Symbol* compileProcHeading(int32_t resultType);
Symbol* compileProcDecl();
int32_t parseParameterList(Symbol* proc);
void beginUnit(int32_t paramBytes);
void endUnit(const std::string& name, int32_t resultType);
void expectEnd(const std::string& name);
void compileLocalDeclarations();
bool parseFileName(std::string& out, bool required);
bool sameParameterLists(const ArgumentList* a, const ArgumentList* b);
// Adds n bytes to the frame of the current unit (error when it grows too large).
void growLocalBytes(int32_t n);

// ---- Directives --------------------------------------------------------------------

// Defines a constant from the text after "-d" on the command line: Name[=Value].
void defineFromCommandLine(const std::string& text);
// Handles a directive; the current token is "#".
void handleDirective();
// At the end of the source: reports conditional directives still open.
void checkConditionalsClosed();

// ---- Declarations ----------------------------------------------------------------

Symbol* compileIntegerDecl(bool allowProc);
Symbol* compileStringDecl(bool allowProc);
void compileConstantDecl(bool directive);
void compileRegisterDecl();
void compileAssignment(Symbol* sym, bool allowIndex);
void compileAssignmentStatement();
Symbol* declareIntegerVariable();

// Expressions and statements nest at most this deep: the parser recurses once per level,
// and a deeper source would exhaust the stack instead of drawing a diagnostic.
constexpr int NESTING_MAX = 500;
struct NestingGuard {
  NestingGuard();
  ~NestingGuard();
};

// ---- Expressions -----------------------------------------------------------------

// What is known about a compiled (sub)expression.
struct Operand {
  int32_t codeStart = 0;
  int32_t type = T_NONE;
  int32_t needsTruth = 0;  // raw result of and/or/comparison: normalise before combining
  int32_t isConst = 0;
  int32_t length = 0;  // string: constant length or size (255 unknown); numeric 4; char 1
  int32_t value = 0;   // constant integer or character code
  std::string text;    // constant string text
};

inline bool isCharType(int32_t type) { return (type & T_BASE_MASK) == T_CHAR; }
inline bool isStrType(int32_t type) { return (type & T_BASE_MASK) == T_STR; }

int32_t compileExpression(Operand& op);
int32_t compileNumeric(Operand& op);
int32_t compileConstantInt();
void compileStringOrNumeric(Operand& op);
int32_t compileString(Operand& op);
int32_t compileConstantString(Operand& op);
std::string compileConstantStringValue();
int32_t compileStringValue();
void compileChar(Operand& op);
// "(" expression ")"; the expression's start position goes to the out parameters.
int32_t compileParenthesized(Operand& op, int* line = nullptr, int* column = nullptr, int* file = nullptr);
void continueExpression(Operand& op, int operatorToken);
// A constant string of fewer than maxLength characters (longer ones are reported and cut).
std::string readConstantString(int32_t maxLength);
int32_t readStringLength();
void compileFactor(Operand& op);
void toTruth(Operand& op);
void charToString(Operand& op, bool emit);
void stringToChar(Operand& op, bool emit);

// String and hidden integer temporaries in the frame, below the locals.
struct TempState {
  int32_t tempTop = 0;
  int32_t tempBase = 0;
  int32_t maxTemp = 0;
  int32_t lastTemp = 0;
  bool tempInUse = false;
};
extern TempState temps;
void allocTemp(int32_t n);  // a string of n characters; loads its address
int32_t allocIntTemp();     // a hidden integer; returns its frame offset, emits nothing
void releaseTemp();
void resetStatementTemps();
void resetUnitTemps();
// A local integer slot at a frame offset, for loads and stores of hidden temporaries.
Symbol frameSlot(int32_t offset);

// Expectation helpers.
void expectMessage(const char* what);
void expectToken(int token, const char* what);
void expectIdentifier(const char* what);
void expectSymbol(int token);
void expectKeyword(int token);
Symbol* expectTypedName(int32_t kind, const char* typeName);
void expectLParen();
void expectRParen();
void expectLBracket();
void expectRBracket();
void expectComma();
void expectEquals();

// Position of the current token, saved for later reports.
struct SourcePos {
  int file = 0, line = 0, column = 0;
};
SourcePos tokenPos();
void reportAtPos(DiagId id, const SourcePos& pos, std::initializer_list<FmtArg> args = {});

// ---- Statements ------------------------------------------------------------------

int compileStatements();
bool isStatementEnd();
void compileCondition();
int32_t compileIif();
void compileIn(Operand& left);
void compileCaseCompare(const Operand& selector, Operand& value, bool equal, bool swapFirst);
extern bool loopExitFlag;
// Code position right after the last assignment compiled inside an expression.
extern int32_t embeddedAssignmentEnd;
// A debugger line record for the current token's line at the current code offset.
void recordLine();
void defineLabel(const std::string& name, int file, int line, int column);
void gotoLabel(int op);

// ---- Operands --------------------------------------------------------------------

void compileIdentifierOperand(Operand& op);
int32_t compileVariable(Operand& op);
Symbol* findVariable();
Symbol* findAssignable();
Symbol* findVariableOfClass(int32_t typeClassOf);
Symbol* expectStringVariable();
Symbol* expectIntegerVariable();
// A built-in function written with a reserved word (abs, asc, chr, ...).
void compileBuiltinFunction(Operand& op);
bool isBuiltinFunctionToken(int code);

// ---- Configuration section -------------------------------------------------------

// config-section -> "config" { constant | directive | setting } "endconfig": the settings
// go into configArea; run.hasConfiguration tells the finish step to write them.
void compileConfigSection();
// The configuration variable named by the current token (findBuiltin): an unknown name is
// fatal 336 "configuration variable expected" (null if that returns); a variable with an
// advice text draws warning 108 and is still returned. The token is not consumed.
const ConfigVariable* findConfigVariable();
// The string number of a string variable; any other variable is an internal error:
// fatal 347 "Invalid config string" at the current token (-1 if that returns).
int configStringNumber(const ConfigVariable* row);

// ---- Key definitions --------------------------------------------------------------

struct KeyNode;

// Converts a key text with diagnostics: the constant fallback, error 213 at the current
// token, note 5 for a number that has a name. Returns success; the code is KEY_NONE on
// failure. `reported` (optional) is set when error 213 was reported: the caller then
// advances past the key token.
bool keyTextToCode(std::string_view keyText, uint16_t& code, bool* reported = nullptr);

// At a line-start key token: one key assignment (a unit) into the current key set.
void compileKeyAssignment();
// At "keydef": a named key set of key assignments.
void compileKeyDef();
// At "cmdmap": handler slots and replacement code for one-byte built-in commands.
void compileCmdMap();
// Right after a block was closed: what a key or entry bound to it runs. A block that is one
// one-byte command, or a call of a placed procedure, is removed and named by the value.
int32_t keyValueOfBlock();
// Registers a key (second 0) or a two-key sequence in a key tree; false for a duplicate
// (the key, or the sequence, is bound to another value already).
bool insertKeySequence(int32_t length, uint16_t first, uint16_t second, int32_t value, KeyNode*& tree);
// The tree of the key assignments outside keydef blocks.
const KeyNode* defaultKeyTree();
// After compilation: writes every key set into the key-definition block; key sets get
// their offsets there as addresses.
void writeKeyTables();
// The keys bound to a value (a block of `length` bytes with the same code, or, for length
// 0, the same value); second is KEY_NONE for a single key, both KEY_NONE when none is.
struct KeyPair {
  uint16_t first;
  uint16_t second;
};
KeyPair findKeyForCode(const KeyNode* tree, int32_t value, int32_t length);

// ---- Menus -----------------------------------------------------------------------

// At "menu" or "menubar": the declaration, its code units and its menu record.
void compileMenu(bool isMenuBar);
// After compilation and the program fixups: appends the names of the keys bound to menu
// entries' actions and points the entries at them.
void annotateMenus();

// ---- Help and data definitions ----------------------------------------------------

// "helpdef" or "datadef" at top level: the whole definition, its lines compressed into the code.
void compileHelpOrData(bool isHelp);
// Code position of the lines (right after the title) of the help definition named
// KeyAssignments, whatever its case; -1 when the source has none.
int32_t keyAssignmentsAddress();

// ---- External library blocks ------------------------------------------------------

// "binary" at top level: the block's bytes and routines (always reported as unsupported).
void compileBinaryBlock();

// ---- Calls -----------------------------------------------------------------------

int32_t compileBuiltinCall(const BuiltinCommand* row);
int32_t compileUserCall(Symbol* sym);
void compileCommand();
extern bool insideArgumentList;
