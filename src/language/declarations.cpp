// Variable and constant declarations, and assignments. Global variables live in the code
// image where they are declared; locals in the frame below offset 0.
#include <algorithm>

#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"

namespace {

// Ten members of 4 bytes each. It must match REGISTER_MEMBERS, because a local register reserves
// this amount while a global one emits a long for each name.
constexpr int32_t REGISTER_BYTES = 40;
constexpr int32_t STRING_TEXT_MAX = 1024;  // longest initial text a global string keeps
constexpr const char* REGISTER_MEMBERS[] = {"flags", "ax", "bx", "cx", "dx", "si", "di", "bp", "es", "ds"};

bool atTopLevel(Parser& p) { return p.code.compileContext == CTX_TOP; }
// Variables declared inside an external library block count as used from the start.
int32_t initialFlags(Parser& p) { return p.unit.externalMode ? SF_USED : 0; }
int declareMode(Parser& p) { return atTopLevel(p) ? DECLARE_GLOBAL : 0; }

// The storage a global declaration placed in the code counts toward the map's variables.
void addGlobalBytesToMap(Parser& p, int32_t start) {
  if (atTopLevel(p)) addToMapTotal(p.out, MAP_VARIABLE, p.code.codePos - start);
}

void emitZeros(Parser& p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) emitByte(p.code, 0);
}

// Makes sure the code image reaches `end` (zero bytes) and writes a 32-bit value at `at`.
void storeLong(Parser& p, int32_t at, int32_t value) {
  // The gap is filled first, since both halves are patched into bytes that must already exist:
  // with codePos 100 and `at` 104, eight zeros are emitted.
  if (p.code.codePos < at + 4) emitZeros(p, at + 4 - p.code.codePos);
  patchWord(p.code, at, value & 0xFFFF);
  patchWord(p.code, at + 2, int32_t(uint32_t(value) >> 16));
}

// integer array initialiser -> "[" [ value ] { "," [ value ] } "]"
void compileArrayInitialiser(Parser& p, Symbol* sym) {
  expectLBracket(p);
  // A count of -1 comes from empty brackets: no index is then out of range, and the initialiser
  // decides the length at the end.
  bool open = sym->count < 0;
  int32_t index = 0;
  int32_t given = 0;
  bool warned = false;
  auto inRange = [&](int32_t i) {
    if (open || i < sym->count) return true;
    // The index rises by one per comma, so the first surplus place is exactly `count`; later ones
    // are dropped without another message.
    if (!warned && i == sym->count) {
      reportAtToken(p.diag, DIAG_TOO_MANY_ELEMENTS);
      warned = true;
    }
    return false;
  };
  while (p.tok.code != TK_RBRACKET && p.tok.code != TK_EOF) {
    if (p.tok.code != TK_COMMA) {
      int32_t value = compileConstantInt(p);
      if (inRange(index)) storeLong(p, sym->address + 4 * index, value);
      given = index + 1;
    }
    if (p.tok.code != TK_COMMA) break;
    nextToken(p.src);
    // A comma opens the next element at once with the value 0, which a value after it overwrites:
    // `[1,,3]` stores 1, 0, 3, and `[1,]` has two elements.
    ++index;
    given = index + 1;
    if (inRange(index)) storeLong(p, sym->address + 4 * index, 0);
  }
  expectRBracket(p);
  if (open) sym->count = given;
}

// The storage of a global string: its 16-bit length, then `capacity` bytes.
void placeGlobalString(Parser& p, Symbol* sym, int32_t capacity, int32_t length) {
  // Only the length word and the tail are written here; the text must already lie at address + 2,
  // left there by compileConstantStringValue. For capacity 5 and text "ab" at address 100, the end
  // is 107, bytes 104 to 106 become zero and the word at 100 becomes 2.
  int32_t end = sym->address + 2 + capacity;
  if (p.code.codePos > end) truncateCode(p.code, end);
  else emitZeros(p, end - p.code.codePos);
  for (int32_t i = sym->address + 2 + length; i < end; ++i) patchByte(p.code, i, 0);
  patchWord(p.code, sym->address, length);
}

// The address is taken before the text is compiled, since the bytes that the text leaves in the
// image become the string's own storage. The capacity stays -1 for empty brackets until the text
// supplies it.
void compileGlobalString(Parser& p, Symbol* sym) {
  sym->address = p.code.codePos;
  int32_t capacity = -1;
  SourcePos lengthPos = tokenPos(p);  // where the missing length is reported
  if (p.tok.code != TK_RBRACKET) capacity = readStringLength(p);
  expectRBracket(p);
  sym->flags |= SF_SET;
  int32_t length = 0;
  if (p.tok.code == TK_EQUAL) {
    nextToken(p.src);
    SourcePos textPos = tokenPos(p);
    std::string text = compileConstantStringValue(p);
    length = int32_t(text.size());
    if (capacity < 0) capacity = length;
    if (length > capacity || length > STRING_TEXT_MAX) {
      reportAtPos(p, DIAG_STRING_TRUNCATED, textPos);
      // Only the stored length is cut, not the capacity: a 1500-character text with empty brackets
      // keeps 1500 bytes of room but a length of 1024.
      length = std::min(capacity, STRING_TEXT_MAX);
    }
  } else if (capacity < 0) {
    reportAtPos(p, DIAG_CONSTANT_EXPECTED, lengthPos);
    capacity = 0;
  }
  sym->size = capacity;
  placeGlobalString(p, sym, capacity, length);
}

// A frame has no image to preset, so the string gets its first value from emitted code. The two
// extra bytes hold the length word in front of the text: a capacity of 10 takes 12.
void compileLocalString(Parser& p, Symbol* sym) {
  if (p.tok.code == TK_RBRACKET) reportAtToken(p.diag, DIAG_LOCAL_STRING_LENGTH);
  int32_t capacity = readStringLength(p);
  sym->size = capacity;
  growLocalBytes(p, capacity + 2);
  sym->address = -p.unit.localBytes;
  expectRBracket(p);
  if (p.tok.code == TK_EQUAL) {
    compileAssignment(p, sym, false);
    // The initialiser alone does not count as a use of the variable.
    sym->flags &= ~SF_USED;
  } else {
    emitInstruction(p.code, OP_CLRLSTR, sym->address);
  }
}

// The store of an assignment, chosen by the target's type bits 0x830.
void emitAssignmentStore(Parser& p, Symbol* sym, Operand& value, bool substring) {
  // 0x010 stands for a number, 0x020 for a string, and 0x800 for access through an address.
  // Elements of integer arrays take the 0x810 case, using the element address that
  // compileAssignment pushed.
  switch (sym->type & 0x830) {
    case 0x010: emitStoreSlot(p.code, *sym); break;
    case 0x810: emitStoreRef(p.code); break;
    case 0x020:
      if (substring) {
        charToString(p, value, true);
        emitStoreSubstring(p.code, sym->size);
      } else {
        emitStoreString(p.code, value.type, sym->size);
      }
      break;
    case 0x820:
      if (substring) charToString(p, value, true);
      emitPush(p.code);
      // The room behind a reference is known only at run time, so it comes from the parameter's
      // length slot and not from sym->size.
      emitLoadLengthSlot(p.code, *sym);
      if (substring) emitStoreSubstringRef(p.code);
      else emitStoreStringRef(p.code, value.type);
      break;
    default: reportInternal(p.diag, DIAG_INVALID_ASSIGNMENT); break;
  }
}

}  // namespace

// Callers here use the negated new total as the address, so each variable lies below the previous
// one. After an integer at -4, a string of capacity 10 takes 12 bytes more and lands at -16.
void growLocalBytes(Parser& p, int32_t n) {
  if (p.unit.localBytes + n > LOCAL_BYTES_MAX) reportInternal(p.diag, DIAG_LOCAL_DATA_SIZE);
  p.unit.localBytes += n;
}

// Declares the name at the current token and then steps past it. Room for one integer is set aside
// before it is known whether brackets follow, so the array part adds only the remaining elements.
Symbol* declareIntegerVariable(Parser& p) {
  Symbol* sym = declareCurrent(p.syms, declareMode(p));
  sym->kind = SK_DATA;
  sym->type = T_INT;
  sym->flags = initialFlags(p);
  if (p.src.internalSource) sym->size = 4;
  if (atTopLevel(p)) {
    sym->address = p.code.codePos;
    emitLong(p.code, 0);
  } else {
    growLocalBytes(p, 4);
    sym->address = -p.unit.localBytes;
  }
  expectIdentifier(p, "variable or constant");
  if (!p.src.internalSource || p.tok.code != TK_LBRACKET) return sym;

  // An array of integers (internal sources only).
  sym->type = T_INT | TF_ARRAY | TF_BYREF | TF_VAR;
  sym->size = 4;
  expectLBracket(p);
  if (p.tok.code == TK_RBRACKET && atTopLevel(p)) {
    // The image holds just the first element for now. storeLong extends it as values arrive, so no
    // other storage may be placed before the initialiser.
    sym->count = -1;
  } else {
    sym->count = compileConstantInt(p);
    if (sym->count <= 0) {
      reportAtToken(p.diag, DIAG_SYNTAX_ERROR);
      sym->count = 1;
    }
  }
  expectRBracket(p);
  int32_t elements = std::max(sym->count, 1);
  if (atTopLevel(p)) {
    emitZeros(p, 4 * (elements - 1));
  } else {
    // Growing the frame moves its low end, so the address is taken again: in an empty frame, an
    // array of 3 goes from -4 to -12.
    growLocalBytes(p, 4 * (elements - 1));
    sym->address = -p.unit.localBytes;
  }
  return sym;
}

// integer-declaration -> "integer" name [ "=" value ] { "," name [ "=" value ] }
Symbol* compileIntegerDecl(Parser& p, bool allowProc) {
  nextToken(p.src);
  if (allowProc && p.tok.code == KW_PROC) return compileProcHeading(p, T_INT);
  int32_t start = p.code.codePos;
  Symbol* sym = nullptr;
  for (;;) {
    sym = declareIntegerVariable(p);
    sym->debugProc = p.syms.currentDebugProc;
    // An array with empty brackets enters the branch below even without "=", so that expectEquals
    // checks for the initialiser that gives its length.
    bool openArray = (sym->type & TF_ARRAY) && sym->count < 0;
    if (p.tok.code == TK_EQUAL || openArray) {
      if (!atTopLevel(p)) {
        compileAssignment(p, sym, false);
        sym->flags &= ~SF_USED;
      } else {
        expectEquals(p);
        if (sym->type & TF_ARRAY) compileArrayInitialiser(p, sym);
        else storeLong(p, sym->address, compileConstantInt(p));
      }
      sym->flags |= SF_SET;
    } else if (atTopLevel(p)) {
      // Global storage starts as zeros in the image, so it has a value without an initialiser; a
      // local without "=" stays unset.
      sym->flags |= SF_SET;
    }
    if (p.tok.code != TK_COMMA) break;
    nextToken(p.src);
  }
  addGlobalBytesToMap(p, start);
  return sym;
}

// string-declaration -> "string" name "[" [ length ] "]" [ "=" text ] { "," ... }
Symbol* compileStringDecl(Parser& p, bool allowProc) {
  nextToken(p.src);
  if (allowProc && p.tok.code == KW_PROC) return compileProcHeading(p, T_STR);
  int32_t start = p.code.codePos;
  Symbol* sym = nullptr;
  for (;;) {
    resetStatementTemps(p);
    sym = declareCurrent(p.syms, declareMode(p));
    sym->kind = SK_DATA;
    sym->type = T_STR;
    sym->flags = initialFlags(p);
    sym->debugProc = p.syms.currentDebugProc;
    expectIdentifier(p, "variable");
    expectLBracket(p);
    if (atTopLevel(p)) compileGlobalString(p, sym);
    else compileLocalString(p, sym);
    if (p.tok.code != TK_COMMA) break;
    nextToken(p.src);
  }
  addGlobalBytesToMap(p, start);
  return sym;
}

// constant-declaration -> "constant" name [ "=" value ] { "," name [ "=" value ] }
void compileConstantDecl(Parser& p, bool directive) {
  // The current token must be the name, the keyword being already consumed. A name without a value
  // continues from the one before: `A = 5, B, C` gives 5, 6, 7, and a list that starts without a
  // value begins at 1. The directive form has no "=" and defines a single constant.
  int32_t counter = 0;
  for (;;) {
    bool global = p.code.compileContext == CTX_TOP || p.code.compileContext == CTX_KEYS;
    Symbol* sym = declareCurrent(p.syms, global ? DECLARE_GLOBAL : 0);
    nextToken(p.src);
    int32_t value;
    if (!directive && p.tok.code != TK_EQUAL) {
      value = counter + 1;
    } else {
      if (!directive) nextToken(p.src);
      if (p.tok.code == TK_STRING && p.tok.length == 1) {
        value = (unsigned char)p.tok.text[0];
        nextToken(p.src);
      } else {
        value = compileConstantInt(p);
      }
    }
    counter = value;
    sym->kind = SK_DATA;
    sym->type = T_INT;
    sym->flags = SF_CONST | SF_USED | SF_SET;
    sym->value = value;
    if (directive || p.tok.code != TK_COMMA) return;
    nextToken(p.src);
  }
}

// register-declaration -> "register" name
void compileRegisterDecl(Parser& p) {
  nextToken(p.src);
  bool global = atTopLevel(p);
  int32_t start = p.code.codePos;
  Symbol* reg = declareCurrent(p.syms, declareMode(p));
  reg->kind = SK_DATA;
  reg->type = T_REGISTER;
  reg->flags = 0;
  reg->size = REGISTER_BYTES;
  // Members are declared in the register's own table, so several registers can each have an `ax`.
  reg->members = new SymbolTable();
  reg->debugProc = p.syms.currentDebugProc;
  // A global register gets its bytes from the emitLong calls in the loop below, so nothing may be
  // emitted in between; a local one reserves them all here.
  if (global) {
    reg->address = p.code.codePos;
  } else {
    growLocalBytes(p, REGISTER_BYTES);
    reg->address = -p.unit.localBytes;
  }
  nextToken(p.src);
  int32_t i = 0;
  for (const char* name : REGISTER_MEMBERS) {
    Symbol* m = declareSymbol(p.syms, name, *reg->members, global ? DECLARE_GLOBAL : 0, 0, 0, 0);
    m->owner = reg;
    m->debugProc = p.syms.currentDebugProc;
    if (global) {
      m->address = p.code.codePos;
      emitLong(p.code, 0);
    } else {
      m->address = reg->address + 4 * i;
    }
    m->isGlobal = global ? 1 : 0;
    m->kind = SK_DATA;
    m->type = T_INT;
    m->flags = SF_USED | SF_SET;
    ++i;
  }
  addGlobalBytesToMap(p, start);
}

// assignment -> [ index ] ( "=" | "+=" | "-=" ) expression
void compileAssignment(Parser& p, Symbol* sym, bool allowIndex) {
  // The pushes follow a fixed order: a substring's start and count or an array element's address,
  // then the target's address for strings and `var` parameters, and last the value is compiled. A
  // plain integer needs no push, because emitStoreSlot finds its place from the symbol.
  bool savedValue = p.code.valueContext;
  p.code.valueContext = true;
  SourcePos pos = tokenPos(p);
  bool substring = false;
  bool isString = isStringType(sym->type);
  bool isArray = (sym->type & TF_ARRAY) != 0;
  if (allowIndex && p.tok.code == TK_LBRACKET) {
    if (isString) {
      substring = true;
      expectLBracket(p);
      Operand start;
      compileNumeric(p, start);
      emitPush(p.code);
      if (p.tok.code == TK_COLON) {
        nextToken(p.src);
        Operand count;
        compileNumeric(p, count);
      } else if (p.tok.code == TK_RBRACKET) {
        emitOp(p.code, OP_LDONE);
      } else if (p.tok.code == TK_DOTDOT) {
        nextToken(p.src);
        // The start is pushed a second time because the subtraction uses up one copy, while the
        // store still needs the other.
        emitPush(p.code);
        Operand end;
        compileNumeric(p, end);
        emitOp(p.code, OP_SUB);
        emitOp(p.code, OP_DEC);
      } else {
        reportAtToken(p.diag, DIAG_SYNTAX_ERROR);
      }
      emitPush(p.code);
      expectRBracket(p);
    } else if (isArray) {
      emitLoadStringAddress(p.code, *sym);
      emitPush(p.code);
      expectLBracket(p);
      Operand index;
      compileNumeric(p, index);
      expectRBracket(p);
      emitInstruction(p.code, OP_INDEX, sym->size * sym->count);
      emitPush(p.code);
    }
  }

  int compound = 0;
  if (p.tok.code == TK_PLUSEQ || p.tok.code == TK_MINUSEQ) {
    compound = p.tok.code == TK_PLUSEQ ? TK_PLUS : TK_MINUS;
    if (substring) reportAtToken(p.diag, DIAG_SYNTAX_ERROR);
    if (isString && compound == TK_MINUS) reportAtToken(p.diag, DIAG_TYPE_MISMATCH);
    if (!(sym->flags & SF_DEFINED)) reportAtToken(p.diag, DIAG_USED_BEFORE_INIT, {sym->name});
  } else {
    expectEquals(p);
  }

  // The slot of a `var` parameter already holds the target's address, so its content is pushed.
  // Arrays carry TF_VAR too, but their element address was pushed above.
  if ((sym->type & TF_VAR) && !isArray) {
    emitLoadSlot(p.code, *sym);
    emitPush(p.code);
  } else if (isString) {
    if ((sym->type & TF_BYREF) && !(sym->type & TF_VAR)) reportAtPos(p, DIAG_CONST_STRING_PARAM, pos);
    emitLoadStringAddress(p.code, *sym);
    emitPush(p.code);
  }

  Operand value;
  if (compound) {
    // The variable's present value becomes the left operand, and continueExpression goes on from
    // the operator: `x += 2` compiles as x + 2.
    value.codeStart = p.code.codePos;
    value.type = sym->type;
    value.length = isString ? sym->size : 4;
    if (isString) {
      if (sym->type & TF_BYREF) emitLoadSlot(p.code, *sym);
      else emitLoadStringAddress(p.code, *sym);
    } else {
      emitLoadInt(p.code, *sym);
    }
    continueExpression(p, value, compound);
  } else {
    compileExpression(p, value);
    if ((value.type & T_BASE_MASK) == T_INT) toTruth(p, value);
  }
  emitAssignmentStore(p, sym, value, substring);
  if (typeClass(value.type) != typeClass(sym->type)) reportAtPos(p, DIAG_TYPE_MISMATCH, pos);
  // Set only after the right-hand side is compiled, so a first `x = x + 1` still sees x as unset.
  sym->flags |= SF_SET;
  p.code.valueContext = savedValue;
}

void compileAssignmentStatement(Parser& p) {
  // Finding the target must not mark it as used, or a variable that is only assigned would pass
  // for a used one. The old setting returns before the right-hand side is compiled, where names do
  // count.
  bool marking = p.syms.markingUsed;
  p.syms.markingUsed = false;
  Symbol* sym = findAssignable(p);
  p.syms.markingUsed = marking;
  nextToken(p.src);
  if (sym) compileAssignment(p, sym, true);
}
