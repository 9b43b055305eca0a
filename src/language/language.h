// The one-pass parser: every construct of the language, emitting its code as it goes.
// Construct groups (program, declarations, statements, expressions, operands, calls) talk
// to each other through this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <memory>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"

struct BuiltinCommand;
struct ConfigVariable;

// ---- Program structure -----------------------------------------------------------

// State of the unit being compiled (procedure, key assignment, menu, command map).
struct UnitState {
  int32_t localBytes = 0;  // frame bytes of locals, limited to LOCAL_BYTES_MAX
  Symbol* currentProc = nullptr;
  int32_t resultType = T_NONE;  // of the procedure most recently begun
  bool externalMode = false;
  bool hasTopLevelKeys = false;
  bool anyHeading = false;  // some unit heading was compiled (a forward declaration counts)
  bool anyInstruction = false;
};
constexpr int32_t LOCAL_BYTES_MAX = 32767;  // frame offsets are signed 16-bit operands

// String and hidden integer temporaries in the frame, below the locals.
struct TempState {
  int32_t tempTop = 0;
  int32_t tempBase = 0;
  int32_t maxTemp = 0;
  int32_t lastTemp = 0;
  bool tempInUse = false;
};

// A menu whose entries' placeholders receive the names of the keys bound to their actions
// once the program is complete.
struct AnnotatedEntry {
  int32_t placeholder;
  int32_t action;
  int32_t actionSize;
  int32_t columns;  // the entry's own width: text and margins
};
struct AnnotatedMenu {
  int32_t record;
  const Symbol* keySet;
  std::vector<AnnotatedEntry> entries;
};

// The parser of a run: the parts it reads and emits into, and its own state. Every
// function of the parser is handed it.
struct Parser {
  Diag& diag;
  Files& files;
  Source& src;
  Token& tok;  // the current token (src.tok)
  Symbols& syms;
  CodeBuffer& code;
  Output& out;

  UnitState unit;
  TempState temps;
  // The temporary values before each allocation of the current statement that may still be
  // released, the latest last.
  std::vector<TempState> tempSnapshots;
  int nesting = 0;  // expressions and statements being compiled inside each other
  bool insideArgumentList = false;
  bool loopExitFlag = false;
  // Code position right after the last assignment compiled inside an expression.
  int32_t embeddedAssignmentEnd = -1;
  // Conditional branches currently open: a true branch before its #else or #endif, or an
  // #else branch before its #endif.
  int conditionalDepth = 0;
  // The first dollar line (header text) and the later ones (entries of 16-bit length + text).
  bool headerSeen = false;
  std::string headerText;
  std::vector<uint8_t> dollarLines;
  // Every KeyNode of every tree, owned for the whole run; the tree of the key assignments
  // outside keydef blocks; the tree that key assignments go into now.
  std::vector<std::unique_ptr<KeyNode>> keyNodes;
  KeyNode* defaultTree = nullptr;
  KeyNode** currentTree = &defaultTree;
  std::vector<AnnotatedMenu> annotatedMenus;
  int32_t menuFrame = 0;  // the largest frame of the code units of the menu being compiled
  // Code position of the lines of the help definition named KeyAssignments, or -1.
  int32_t keyAssignmentsPos = -1;
  // Called at the end of every unit, before its local names are dropped, with the position
  // of the token that ends it: tools that show a unit's names (a language server) set it. A
  // compiler run leaves it empty.
  std::function<void(const Parser& p, int file, int line, int column)> onUnitEnd;

  Parser(Diag& diag, Files& files, Source& src, Symbols& syms, CodeBuffer& code, Output& out)
      : diag(diag), files(files), src(src), tok(src.tok), syms(syms), code(code), out(out) {}
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
};

// Compiles the whole main source; returns at its end.
void compileSource(Parser& p);

// A global unit (procedure, menu, key set, help or data definition) named by the current
// token, which is consumed. A unit declared before (forward) is checked against the kind and
// type, and its forward references are resolved to the current code position.
Symbol* declareUnit(Parser& p, int32_t kind, int32_t type, bool* existed = nullptr);
Symbol* compileProcHeading(Parser& p, int32_t resultType);
Symbol* compileProcDecl(Parser& p);
int32_t parseParameterList(Parser& p, Symbol* proc);
void beginUnit(Parser& p, int32_t paramBytes);
void endUnit(Parser& p, const std::string& name, int32_t resultType);
void expectEnd(Parser& p, const std::string& name);
void compileLocalDeclarations(Parser& p);
bool parseFileName(Parser& p, std::string& out, bool required);
bool sameParameterLists(const ArgumentList* a, const ArgumentList* b);
// Adds n bytes to the frame of the current unit (error when it grows too large).
void growLocalBytes(Parser& p, int32_t n);

// ---- Directives --------------------------------------------------------------------

// Defines a constant from the text after "-d" on the command line: Name[=Value].
void defineFromCommandLine(Parser& p, const std::string& text);
// Handles a directive; the current token is "#".
void handleDirective(Parser& p);
// At the end of the source: reports conditional directives still open.
void checkConditionalsClosed(Parser& p);

// ---- Declarations ----------------------------------------------------------------

Symbol* compileIntegerDecl(Parser& p, bool allowProc);
Symbol* compileStringDecl(Parser& p, bool allowProc);
void compileConstantDecl(Parser& p, bool directive);
void compileRegisterDecl(Parser& p);
void compileAssignment(Parser& p, Symbol* sym, bool allowIndex);
void compileAssignmentStatement(Parser& p);
Symbol* declareIntegerVariable(Parser& p);

// Expressions and statements nest at most this deep: the parser recurses once per level,
// and a deeper source would exhaust the stack instead of drawing a diagnostic.
constexpr int NESTING_MAX = 500;
struct NestingGuard {
  Parser& p;
  explicit NestingGuard(Parser& p);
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

// Constant folding: the operand's code is cut back to where it began and the constant is
// loaded in its place; the descriptor becomes that constant (an integer, truth value or
// character; or a string).
void setConstant(Parser& p, Operand& op, int32_t type, int32_t value);
void setConstantText(Parser& p, Operand& op, const std::string& text);

int32_t compileExpression(Parser& p, Operand& op);
int32_t compileNumeric(Parser& p, Operand& op);
int32_t compileConstantInt(Parser& p);
void compileStringOrNumeric(Parser& p, Operand& op);
int32_t compileString(Parser& p, Operand& op);
int32_t compileConstantString(Parser& p, Operand& op);
std::string compileConstantStringValue(Parser& p);
int32_t compileStringValue(Parser& p);
void compileChar(Parser& p, Operand& op);
// "(" expression ")"; the expression's start position goes to the out parameters.
int32_t compileParenthesized(Parser& p, Operand& op, int* line = nullptr, int* column = nullptr,
                             int* file = nullptr);
void continueExpression(Parser& p, Operand& op, int operatorToken);
// A constant string of fewer than maxLength characters (longer ones are reported and cut).
std::string readConstantString(Parser& p, int32_t maxLength);
int32_t readStringLength(Parser& p);
void compileFactor(Parser& p, Operand& op);
void toTruth(Parser& p, Operand& op);
void charToString(Parser& p, Operand& op, bool emit);
void stringToChar(Parser& p, Operand& op, bool emit);

void allocTemp(Parser& p, int32_t n);  // a string of n characters; loads its address
int32_t allocIntTemp(Parser& p);       // a hidden integer; returns its frame offset, emits nothing
void releaseTemp(Parser& p);
void resetStatementTemps(Parser& p);
void resetUnitTemps(Parser& p);
// A local integer slot at a frame offset, for loads and stores of hidden temporaries.
Symbol frameSlot(int32_t offset);

// Expectation helpers.
void expectMessage(Parser& p, const char* what);
void expectToken(Parser& p, int token, const char* what);
void expectIdentifier(Parser& p, const char* what);
void expectSymbol(Parser& p, int token);
void expectKeyword(Parser& p, int token);
Symbol* expectTypedName(Parser& p, int32_t kind, const char* typeName);
void expectLParen(Parser& p);
void expectRParen(Parser& p);
void expectLBracket(Parser& p);
void expectRBracket(Parser& p);
void expectComma(Parser& p);
void expectEquals(Parser& p);

// Position of the current token, saved for later reports.
struct SourcePos {
  int file = 0, line = 0, column = 0;
};
SourcePos tokenPos(Parser& p);
void reportAtPos(Parser& p, DiagId id, const SourcePos& pos, std::initializer_list<FmtArg> args = {});

// One value of a "when" or "in" list: its code, and where it starts for the type check.
struct ListValue {
  Operand op;
  SourcePos pos;
};
void compileListValue(Parser& p, ListValue& v);
// Compares the selector (on the stack) with a list value (in the accumulator): EQ or SEQ
// when `equal`, else LT or SLT for selector < value, or value < selector after the SWAP that
// `swapFirst` asks for. Mixed character and string operands are brought to one form first.
void emitCaseCompare(Parser& p, const Operand& selector, ListValue& value, bool equal, bool swapFirst);
// iif -> "iif" "(" condition "," expr "," expr ")"; returns the result's type.
int32_t compileIif(Parser& p);
// x in list: 1 when x matches a value or lies in a range, else 0; `left` is compiled.
void compileIn(Parser& p, Operand& left);
// Loads and stores of a hidden integer in the frame.
void storeSlot(Parser& p, int32_t offset);
void loadSlot(Parser& p, int32_t offset);

// ---- Statements ------------------------------------------------------------------

int compileStatements(Parser& p);
bool isStatementEnd(Parser& p);
void compileCondition(Parser& p);
// A debugger line record for the current token's line at the current code offset.
void recordLine(Parser& p);
void defineLabel(Parser& p, const std::string& name, int file, int line, int column);
void gotoLabel(Parser& p, int op);

// ---- Operands --------------------------------------------------------------------

void compileIdentifierOperand(Parser& p, Operand& op);
int32_t compileVariable(Parser& p, Operand& op);
Symbol* findVariable(Parser& p);
Symbol* findAssignable(Parser& p);
Symbol* findVariableOfClass(Parser& p, int32_t typeClassOf);
Symbol* expectStringVariable(Parser& p);
Symbol* expectIntegerVariable(Parser& p);
// A built-in function written with a reserved word (abs, asc, chr, ...).
void compileBuiltinFunction(Parser& p, Operand& op);
bool isBuiltinFunctionToken(int code);

// ---- Configuration section -------------------------------------------------------

// config-section -> "config" { constant | directive | setting } "endconfig": the settings
// go into configArea; run.hasConfiguration tells the finish step to write them.
void compileConfigSection(Parser& p);
// The configuration variable named by the current token (findBuiltin): an unknown name is
// fatal 336 "configuration variable expected" (null if that returns); a variable with an
// advice text draws warning 108 and is still returned. The token is not consumed.
const ConfigVariable* findConfigVariable(Parser& p);
// The string number of a string variable; any other variable is an internal error:
// fatal 347 "Invalid config string" at the current token (-1 if that returns).
int configStringNumber(Parser& p, const ConfigVariable* row);

// ---- Key definitions --------------------------------------------------------------

struct KeyNode;

// Converts a key text with diagnostics: the constant fallback, error 213 at the current
// token, note 5 for a number that has a name. Returns success; the code is KEY_NONE on
// failure. `reported` (optional) is set when error 213 was reported: the caller then
// advances past the key token.
bool keyTextToCode(Parser& p, std::string_view keyText, uint16_t& code, bool* reported = nullptr);

// At a line-start key token: one key assignment (a unit) into the current key set.
void compileKeyAssignment(Parser& p);
// At "keydef": a named key set of key assignments.
void compileKeyDef(Parser& p);
// At "cmdmap": handler slots and replacement code for one-byte built-in commands.
void compileCmdMap(Parser& p);
// Right after a block was closed: what a key or entry bound to it runs. A block that is one
// one-byte command, or a call of a placed procedure, is removed and named by the value.
int32_t keyValueOfBlock(Parser& p);
// Registers a key (second 0) or a two-key sequence in a key tree; false for a duplicate
// (the key, or the sequence, is bound to another value already).
bool insertKeySequence(Parser& p, int32_t length, uint16_t first, uint16_t second, int32_t value,
                       KeyNode*& tree);
// The tree of the key assignments outside keydef blocks.
const KeyNode* defaultKeyTree(Parser& p);
// After compilation: writes every key set into the key-definition block; key sets get
// their offsets there as addresses.
void writeKeyTables(Parser& p);
// The keys bound to a value (a block of `length` bytes with the same code, or, for length
// 0, the same value); second is KEY_NONE for a single key, both KEY_NONE when none is.
struct KeyPair {
  uint16_t first;
  uint16_t second;
};
KeyPair findKeyForCode(Parser& p, const KeyNode* tree, int32_t value, int32_t length);

// ---- Menus -----------------------------------------------------------------------

// At "menu" or "menubar": the declaration, its code units and its menu record.
void compileMenu(Parser& p, bool isMenuBar);
// After compilation and the program fixups: appends the names of the keys bound to menu
// entries' actions and points the entries at them.
void annotateMenus(Parser& p);

// ---- Help and data definitions ----------------------------------------------------

// "helpdef" or "datadef" at top level: the whole definition, its lines compressed into the code.
void compileHelpOrData(Parser& p, bool isHelp);
// Code position of the lines (right after the title) of the help definition named
// KeyAssignments, whatever its case; -1 when the source has none.
int32_t keyAssignmentsAddress(Parser& p);

// ---- External library blocks ------------------------------------------------------

// "binary" at top level: the block's bytes and routines (always reported as unsupported).
void compileBinaryBlock(Parser& p);

// ---- Calls -----------------------------------------------------------------------

int32_t compileBuiltinCall(Parser& p, const BuiltinCommand* row);
int32_t compileUserCall(Parser& p, Symbol* sym);
void compileCommand(Parser& p);
