// Variable and constant declarations, and assignments. Global variables live in the code
// image where they are declared; locals in the frame below offset 0.
#include <algorithm>

#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"

namespace {

constexpr int32_t REGISTER_BYTES = 40;
constexpr int32_t STRING_TEXT_MAX = 1024;  // longest initial text a global string keeps
constexpr const char* REGISTER_MEMBERS[] = {"flags", "ax", "bx", "cx", "dx", "si", "di", "bp", "es", "ds"};

bool atTopLevel() { return compileContext == CTX_TOP; }
// Variables declared inside an external library block count as used from the start.
int32_t initialFlags() { return unit.externalMode ? SF_USED : 0; }
int declareMode() { return atTopLevel() ? DECLARE_GLOBAL : 0; }

// The storage a global declaration placed in the code counts toward the map's variables.
void addGlobalBytesToMap(int32_t start) {
  if (atTopLevel()) addToMapTotal(MAP_VARIABLE, codeBuffer.codePos - start);
}

void emitZeros(int32_t n) {
  for (int32_t i = 0; i < n; ++i) emitByte(0);
}

// Makes sure the code image reaches `end` (zero bytes) and writes a 32-bit value at `at`.
void storeLong(int32_t at, int32_t value) {
  if (codeBuffer.codePos < at + 4) emitZeros(at + 4 - codeBuffer.codePos);
  patchWord(at, value & 0xFFFF);
  patchWord(at + 2, int32_t(uint32_t(value) >> 16));
}

// integer array initialiser -> "[" [ value ] { "," [ value ] } "]"
void compileArrayInitialiser(Symbol* sym) {
  expectLBracket();
  bool open = sym->count < 0;
  int32_t index = 0;
  int32_t given = 0;
  bool warned = false;
  auto inRange = [&](int32_t i) {
    if (open || i < sym->count) return true;
    if (!warned && i == sym->count) {
      reportAtToken(diag, DIAG_TOO_MANY_ELEMENTS);
      warned = true;
    }
    return false;
  };
  while (tok.code != TK_RBRACKET && tok.code != TK_EOF) {
    if (tok.code != TK_COMMA) {
      int32_t value = compileConstantInt();
      if (inRange(index)) storeLong(sym->address + 4 * index, value);
      given = index + 1;
    }
    if (tok.code != TK_COMMA) break;
    nextToken();
    ++index;
    given = index + 1;
    if (inRange(index)) storeLong(sym->address + 4 * index, 0);
  }
  expectRBracket();
  if (open) sym->count = given;
}

// The storage of a global string: its 16-bit length, then `capacity` bytes.
void placeGlobalString(Symbol* sym, int32_t capacity, int32_t length) {
  int32_t end = sym->address + 2 + capacity;
  if (codeBuffer.codePos > end) truncateCode(end);
  else emitZeros(end - codeBuffer.codePos);
  for (int32_t i = sym->address + 2 + length; i < end; ++i) patchByte(i, 0);
  patchWord(sym->address, length);
}

void compileGlobalString(Symbol* sym) {
  sym->address = codeBuffer.codePos;
  int32_t capacity = -1;
  SourcePos lengthPos = tokenPos();  // where the missing length is reported
  if (tok.code != TK_RBRACKET) capacity = readStringLength();
  expectRBracket();
  sym->flags |= SF_SET;
  int32_t length = 0;
  if (tok.code == TK_EQUAL) {
    nextToken();
    SourcePos textPos = tokenPos();
    std::string text = compileConstantStringValue();
    length = int32_t(text.size());
    if (capacity < 0) capacity = length;
    if (length > capacity || length > STRING_TEXT_MAX) {
      reportAtPos(DIAG_STRING_TRUNCATED, textPos);
      length = std::min(capacity, STRING_TEXT_MAX);
    }
  } else if (capacity < 0) {
    reportAtPos(DIAG_CONSTANT_EXPECTED, lengthPos);
    capacity = 0;
  }
  sym->size = capacity;
  placeGlobalString(sym, capacity, length);
}

void compileLocalString(Symbol* sym) {
  if (tok.code == TK_RBRACKET) reportAtToken(diag, DIAG_LOCAL_STRING_LENGTH);
  int32_t capacity = readStringLength();
  sym->size = capacity;
  growLocalBytes(capacity + 2);
  sym->address = -unit.localBytes;
  expectRBracket();
  if (tok.code == TK_EQUAL) {
    compileAssignment(sym, false);
    sym->flags &= ~SF_USED;
  } else {
    emitInstruction(OP_CLRLSTR, sym->address);
  }
}

// The store of an assignment, chosen by the target's type bits 0x830.
void emitAssignmentStore(Symbol* sym, Operand& value, bool substring) {
  switch (sym->type & 0x830) {
    case 0x010: emitStoreSlot(*sym); break;
    case 0x810: emitStoreRef(); break;
    case 0x020:
      if (substring) {
        charToString(value, true);
        emitStoreSubstring(sym->size);
      } else {
        emitStoreString(value.type, sym->size);
      }
      break;
    case 0x820:
      if (substring) charToString(value, true);
      emitPush();
      emitLoadLengthSlot(*sym);
      if (substring) emitStoreSubstringRef();
      else emitStoreStringRef(value.type);
      break;
    default: reportInternal(diag, DIAG_INVALID_ASSIGNMENT); break;
  }
}

}  // namespace

void growLocalBytes(int32_t n) {
  if (unit.localBytes + n > LOCAL_BYTES_MAX) reportInternal(diag, DIAG_LOCAL_DATA_SIZE);
  unit.localBytes += n;
}

Symbol* declareIntegerVariable() {
  Symbol* sym = declareCurrent(declareMode());
  sym->kind = SK_DATA;
  sym->type = T_INT;
  sym->flags = initialFlags();
  if (internalSource) sym->size = 4;
  if (atTopLevel()) {
    sym->address = codeBuffer.codePos;
    emitLong(0);
  } else {
    growLocalBytes(4);
    sym->address = -unit.localBytes;
  }
  expectIdentifier("variable or constant");
  if (!internalSource || tok.code != TK_LBRACKET) return sym;

  // An array of integers (internal sources only).
  sym->type = T_INT | TF_ARRAY | TF_BYREF | TF_VAR;
  sym->size = 4;
  expectLBracket();
  if (tok.code == TK_RBRACKET && atTopLevel()) {
    sym->count = -1;
  } else {
    sym->count = compileConstantInt();
    if (sym->count <= 0) {
      reportAtToken(diag, DIAG_SYNTAX_ERROR);
      sym->count = 1;
    }
  }
  expectRBracket();
  int32_t elements = std::max(sym->count, 1);
  if (atTopLevel()) {
    emitZeros(4 * (elements - 1));
  } else {
    growLocalBytes(4 * (elements - 1));
    sym->address = -unit.localBytes;
  }
  return sym;
}

// integer-declaration -> "integer" name [ "=" value ] { "," name [ "=" value ] }
Symbol* compileIntegerDecl(bool allowProc) {
  nextToken();
  if (allowProc && tok.code == KW_PROC) return compileProcHeading(T_INT);
  int32_t start = codeBuffer.codePos;
  Symbol* sym = nullptr;
  for (;;) {
    sym = declareIntegerVariable();
    sym->debugProc = currentDebugProc;
    bool openArray = (sym->type & TF_ARRAY) && sym->count < 0;
    if (tok.code == TK_EQUAL || openArray) {
      if (!atTopLevel()) {
        compileAssignment(sym, false);
        sym->flags &= ~SF_USED;
      } else {
        expectEquals();
        if (sym->type & TF_ARRAY) compileArrayInitialiser(sym);
        else storeLong(sym->address, compileConstantInt());
      }
      sym->flags |= SF_SET;
    } else if (atTopLevel()) {
      sym->flags |= SF_SET;
    }
    if (tok.code != TK_COMMA) break;
    nextToken();
  }
  addGlobalBytesToMap(start);
  return sym;
}

// string-declaration -> "string" name "[" [ length ] "]" [ "=" text ] { "," ... }
Symbol* compileStringDecl(bool allowProc) {
  nextToken();
  if (allowProc && tok.code == KW_PROC) return compileProcHeading(T_STR);
  int32_t start = codeBuffer.codePos;
  Symbol* sym = nullptr;
  for (;;) {
    resetStatementTemps();
    sym = declareCurrent(declareMode());
    sym->kind = SK_DATA;
    sym->type = T_STR;
    sym->flags = initialFlags();
    sym->debugProc = currentDebugProc;
    expectIdentifier("variable");
    expectLBracket();
    if (atTopLevel()) compileGlobalString(sym);
    else compileLocalString(sym);
    if (tok.code != TK_COMMA) break;
    nextToken();
  }
  addGlobalBytesToMap(start);
  return sym;
}

// constant-declaration -> "constant" name [ "=" value ] { "," name [ "=" value ] }
void compileConstantDecl(bool directive) {
  int32_t counter = 0;
  for (;;) {
    bool global = compileContext == CTX_TOP || compileContext == CTX_KEYS;
    Symbol* sym = declareCurrent(global ? DECLARE_GLOBAL : 0);
    nextToken();
    int32_t value;
    if (!directive && tok.code != TK_EQUAL) {
      value = counter + 1;
    } else {
      if (!directive) nextToken();
      if (tok.code == TK_STRING && tok.length == 1) {
        value = (unsigned char)tok.text[0];
        nextToken();
      } else {
        value = compileConstantInt();
      }
    }
    counter = value;
    sym->kind = SK_DATA;
    sym->type = T_INT;
    sym->flags = SF_CONST | SF_USED | SF_SET;
    sym->value = value;
    if (directive || tok.code != TK_COMMA) return;
    nextToken();
  }
}

// register-declaration -> "register" name
void compileRegisterDecl() {
  nextToken();
  bool global = atTopLevel();
  int32_t start = codeBuffer.codePos;
  Symbol* reg = declareCurrent(declareMode());
  reg->kind = SK_DATA;
  reg->type = T_REGISTER;
  reg->flags = 0;
  reg->size = REGISTER_BYTES;
  reg->members = new SymbolTable();
  reg->debugProc = currentDebugProc;
  if (global) {
    reg->address = codeBuffer.codePos;
  } else {
    growLocalBytes(REGISTER_BYTES);
    reg->address = -unit.localBytes;
  }
  nextToken();
  int32_t i = 0;
  for (const char* name : REGISTER_MEMBERS) {
    Symbol* m = declareSymbol(name, *reg->members, global ? DECLARE_GLOBAL : 0, 0, 0, 0);
    m->owner = reg;
    m->debugProc = currentDebugProc;
    if (global) {
      m->address = codeBuffer.codePos;
      emitLong(0);
    } else {
      m->address = reg->address + 4 * i;
    }
    m->isGlobal = global ? 1 : 0;
    m->kind = SK_DATA;
    m->type = T_INT;
    m->flags = SF_USED | SF_SET;
    ++i;
  }
  addGlobalBytesToMap(start);
}

// assignment -> [ index ] ( "=" | "+=" | "-=" ) expression
void compileAssignment(Symbol* sym, bool allowIndex) {
  bool savedValue = valueContext;
  valueContext = true;
  SourcePos pos = tokenPos();
  bool substring = false;
  bool isString = isStringType(sym->type);
  bool isArray = (sym->type & TF_ARRAY) != 0;
  if (allowIndex && tok.code == TK_LBRACKET) {
    if (isString) {
      substring = true;
      expectLBracket();
      Operand start;
      compileNumeric(start);
      emitPush();
      if (tok.code == TK_COLON) {
        nextToken();
        Operand count;
        compileNumeric(count);
      } else if (tok.code == TK_RBRACKET) {
        emitOp(OP_LDONE);
      } else if (tok.code == TK_DOTDOT) {
        nextToken();
        emitPush();
        Operand end;
        compileNumeric(end);
        emitOp(OP_SUB);
        emitOp(OP_DEC);
      } else {
        reportAtToken(diag, DIAG_SYNTAX_ERROR);
      }
      emitPush();
      expectRBracket();
    } else if (isArray) {
      emitLoadStringAddress(*sym);
      emitPush();
      expectLBracket();
      Operand index;
      compileNumeric(index);
      expectRBracket();
      emitInstruction(OP_INDEX, sym->size * sym->count);
      emitPush();
    }
  }

  int compound = 0;
  if (tok.code == TK_PLUSEQ || tok.code == TK_MINUSEQ) {
    compound = tok.code == TK_PLUSEQ ? TK_PLUS : TK_MINUS;
    if (substring) reportAtToken(diag, DIAG_SYNTAX_ERROR);
    if (isString && compound == TK_MINUS) reportAtToken(diag, DIAG_TYPE_MISMATCH);
    if (!(sym->flags & SF_DEFINED)) reportAtToken(diag, DIAG_USED_BEFORE_INIT, {sym->name});
  } else {
    expectEquals();
  }

  if ((sym->type & TF_VAR) && !isArray) {
    emitLoadSlot(*sym);
    emitPush();
  } else if (isString) {
    if ((sym->type & TF_BYREF) && !(sym->type & TF_VAR)) reportAtPos(DIAG_CONST_STRING_PARAM, pos);
    emitLoadStringAddress(*sym);
    emitPush();
  }

  Operand value;
  if (compound) {
    value.codeStart = codeBuffer.codePos;
    value.type = sym->type;
    value.length = isString ? sym->size : 4;
    if (isString) {
      if (sym->type & TF_BYREF) emitLoadSlot(*sym);
      else emitLoadStringAddress(*sym);
    } else {
      emitLoadInt(*sym);
    }
    continueExpression(value, compound);
  } else {
    compileExpression(value);
    if ((value.type & T_BASE_MASK) == T_INT) toTruth(value);
  }
  emitAssignmentStore(sym, value, substring);
  if (typeClass(value.type) != typeClass(sym->type)) reportAtPos(DIAG_TYPE_MISMATCH, pos);
  sym->flags |= SF_SET;
  valueContext = savedValue;
}

void compileAssignmentStatement() {
  bool marking = markingUsed;
  markingUsed = false;
  Symbol* sym = findAssignable();
  markingUsed = marking;
  nextToken();
  if (sym) compileAssignment(sym, true);
}
