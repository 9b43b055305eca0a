// Operands of expressions: identifiers (variables, constants, register members, array
// elements, substrings, calls) and the built-in functions written with reserved words.
#include <algorithm>

#include "codegen/codegen.h"
#include "language/language.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

namespace {

constexpr int32_t TEMP_STRING_MAX = 255;
constexpr int CODE_STR = 780;      // built-in Str
constexpr int CODE_KEYNAME = 833;  // built-in KeyName
constexpr int CODE_CHRSET = 854;   // built-in ChrSet

void setConstant(Operand& op, int32_t type, int32_t value) {
  truncateCode(op.codeStart);
  op.type = type;
  op.isConst = 1;
  op.value = value;
  op.length = 4;
  op.text.clear();
  emitIntLiteral(value);
}

void setConstantText(Operand& op, const std::string& text) {
  truncateCode(op.codeStart);
  op.type = T_STR;
  op.isConst = 1;
  op.text = text;
  op.length = int32_t(text.size());
  emitStringLiteral(text);
}

// s[...] after the string's address has been loaded; "[" is the current token.
void compileSubstring(Operand& op, const Symbol* sym) {
  bool byRef = (sym->type & TF_BYREF) != 0;
  emitPush();
  nextToken();
  Operand start;
  compileNumeric(start);
  if (tok.code == TK_RBRACKET) {
    // s[i] reads as s[i:1]: the lexer delivers ":", then the number 1, then the "]".
    insertNumberOne();
    tok.code = TK_COLON;
  }
  if (tok.code == TK_COLON) {
    bool savedInUse = temps.tempInUse;
    nextToken();
    emitPush();
    Operand count;
    compileNumeric(count);
    emitPush();
    int32_t size;
    if (start.isConst && count.isConst)
      size = (start.value > 0 && count.value > 0) ? std::min(count.value, TEMP_STRING_MAX) : 0;
    else size = byRef ? TEMP_STRING_MAX : sym->size;
    allocTemp(size);
    emitSubstring(size);
    expectRBracket();
    temps.tempInUse = savedInUse;
  } else if (tok.code == TK_DOTDOT) {
    bool savedInUse = temps.tempInUse;
    nextToken();
    emitPush();
    int32_t secondCopy = codeBuffer.codePos;
    emitPush();
    Operand end;
    compileNumeric(end);
    int32_t size;
    if (start.isConst && end.isConst) {
      truncateCode(secondCopy);
      int32_t length = int32_t(uint32_t(end.value) - uint32_t(start.value) + 1u);
      emitIntLiteral(length);
      emitPush();
      // A range ending before its start copies nothing: its temporary holds no character.
      size = (start.value > 0 && end.value > 0) ? std::clamp(length, 0, TEMP_STRING_MAX) : 0;
    } else {
      emitOp(OP_SUB);
      emitOp(OP_NEG);
      emitOp(OP_INC);
      emitPush();
      size = byRef ? TEMP_STRING_MAX : sym->size;
    }
    allocTemp(size);
    emitSubstring(size);
    expectRBracket();
    temps.tempInUse = savedInUse;
  } else {
    expectRBracket();
  }
  op.isConst = 0;
}

// ---- Built-in functions --------------------------------------------------------------

void compileAbs(Operand& op) {
  nextToken();
  SourcePos pos;
  compileParenthesized(op, &pos.line, &pos.column, &pos.file);
  if (!isNumericType(op.type)) reportAtPos(DIAG_TYPE_MISMATCH, pos);
  if (op.isConst && op.value < 0) {
    int32_t type = op.type;
    setConstant(op, type, int32_t(0u - uint32_t(op.value)));
  } else {
    emitOp(OP_ABS);
  }
}

void compileAsc(Operand& op) {
  nextToken();
  SourcePos pos;
  compileParenthesized(op, &pos.line, &pos.column, &pos.file);
  if (!isStringType(op.type)) reportAtPos(DIAG_TYPE_MISMATCH, pos);
  if (op.isConst && isStrType(op.type) && op.text.empty()) reportAtPos(DIAG_SYNTAX_ERROR, pos);
  stringToChar(op, true);
  op.type = T_INT;
  op.length = 4;
}

void compileChr(Operand& op) {
  nextToken();
  SourcePos pos;
  compileParenthesized(op, &pos.line, &pos.column, &pos.file);
  if (!isNumericType(op.type)) reportAtPos(DIAG_TYPE_MISMATCH, pos);
  if (op.isConst && (op.value < 0 || op.value > 255)) reportAtPos(DIAG_CONSTANT_OUT_OF_RANGE, pos);
  op.type = T_CHAR;
  op.length = 1;
}

void compileLength(Operand& op) {
  nextToken();
  SourcePos pos;
  compileParenthesized(op, &pos.line, &pos.column, &pos.file);
  if (!isStringType(op.type)) {
    reportAtPos(DIAG_TYPE_MISMATCH, pos);
  } else if (isCharType(op.type)) {
    if (op.isConst) {
      setConstant(op, T_INT, 1);
      return;
    }
    emitIntLiteral(1);
    op.value = 1;
  } else if (op.isConst) {
    setConstant(op, T_INT, int32_t(op.text.size()));
    return;
  } else {
    emitOp(OP_LENGTH);
  }
  op.type = T_INT;
  op.length = 4;
  op.text.clear();
}

void compileSizeof(Operand& op) {
  nextToken();
  expectLParen();
  bool marking = markingUsed;
  markingUsed = false;
  op.type = T_INT;
  op.isConst = 1;
  op.value = 0;
  op.length = 4;
  static const char* const WHAT = "Variable or Menu";
  if (tok.code == TK_IDENT) {
    std::string name = tokenText();
    Symbol* s = lookupCurrent(true);
    if (!s) {
      reportAtToken(diag, DIAG_NOT_YET_DECLARED, {name});
    } else if (s->kind == SK_MENU) {
      // The byte at offset 3 of a defined menu's record is its number of entries.
      if ((s->flags & SF_DEFINED) && s->address >= 0 && s->address + 3 < codeBuffer.codePos)
        op.value = codeBuffer.codeBytes[size_t(s->address) + 3];
      else reportAtToken(diag, DIAG_NOT_YET_DECLARED, {name});
    } else if (s->kind == SK_DATA && isStringType(s->type)) {
      if (s->type == T_STR) {
        op.value = s->size;
      } else if (s->type == (T_STR | TF_BYREF | TF_VAR)) {
        op.isConst = 0;
        emitLoadLengthSlot(*s);
      } else {
        reportAtToken(diag, DIAG_SIZE_NOT_KNOWN, {name});
      }
    } else if (s->kind == SK_DATA) {
      if (s->type & TF_ARRAY) op.value = s->count;
      else reportAtToken(diag, DIAG_SIZE_NOT_KNOWN, {name});
    } else {
      reportAtToken(diag, DIAG_EXPECTED, {std::string(WHAT) + " identifier"});
    }
  }
  markingUsed = marking;
  expectIdentifier(WHAT);
  expectRParen();
  if (op.isConst) emitIntLiteral(op.value);
}

std::string numberText(int32_t value, int32_t radix) {
  if (radix < 2 || radix > 36) radix = 10;
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  bool negative = radix == 10 && value < 0;
  uint32_t v = negative ? 0u - uint32_t(value) : uint32_t(value);
  std::string text;
  do {
    text.insert(text.begin(), digits[v % uint32_t(radix)]);
    v /= uint32_t(radix);
  } while (v);
  return negative ? "-" + text : text;
}

void compileStr(Operand& op) {
  nextToken();
  expectLParen();
  allocTemp(TEMP_STRING_MAX);
  emitPush();
  Operand value, radix;
  compileNumeric(value);
  emitOp(OP_PUSHLONG);
  if (tok.code == TK_COMMA) {
    nextToken();
    compileNumeric(radix);
  } else {
    radix.isConst = 1;
    radix.value = 10;
    emitOp(OP_LDZERO);
  }
  expectRParen();
  if (internalSource && value.isConst && radix.isConst) {
    releaseTemp();
    setConstantText(op, numberText(value.value, radix.value));
    return;
  }
  emitOp(OP_PUSHINT);
  emitCode(CODE_STR);
  op.type = T_STR;
  op.isConst = 0;
  op.length = TEMP_STRING_MAX;
}

void compileMinMax(Operand& op) {
  int instruction = tok.code == KW_MIN ? OP_MIN : OP_MAX;
  nextToken();
  expectLParen();
  Operand a, b;
  compileNumeric(a);
  emitPush();
  expectComma();
  compileNumeric(b);
  expectRParen();
  emitOp(instruction);
  op.type = T_INT;
  op.isConst = 0;
  op.length = 4;
}

void compileKeyname(Operand& op) {
  nextToken();
  expectLParen();
  int32_t start = codeBuffer.codePos;
  Operand key;
  compileNumeric(key);
  if (key.isConst) {
    truncateCode(start);
    std::string name = key.value == 0 ? std::string() : keyCodeToName(uint16_t(key.value)).text;
    if (tok.code != TK_RPAREN) expectRParen();
    // The name stands in the source as if it were a string literal in place of ")".
    std::string text = name;
    if (compileContext >= CTX_PROC && text.size() == 1) {
      op.type = T_CHAR;
      op.value = (unsigned char)text[0];
      op.length = 1;
      op.isConst = 1;
      emitIntLiteral(op.value);
    } else {
      setConstantText(op, text);
    }
    nextToken();
    return;
  }
  emitOp(OP_PUSHINT);
  allocTemp(TEMP_STRING_MAX);
  emitPush();
  emitCode(CODE_KEYNAME);
  expectRParen();
  op.type = T_STR;
  op.isConst = 0;
  op.length = TEMP_STRING_MAX;
}

// Color names at the index of their color; the list ends in a null entry.
constexpr const char* COLOR_NAMES[] = {
    "black",    // 0
    "blue",     // 1
    "green",    // 2
    "cyan",     // 3
    "red",      // 4
    "magenta",  // 5
    "yellow",   // 6
    "white",    // 7
    nullptr,
};
static_assert(sizeof(COLOR_NAMES) / sizeof(COLOR_NAMES[0]) == 9, "eight colors and the end mark");
constexpr int32_t COLOR_BLINK = 128;  // blink or intense
constexpr int32_t COLOR_BRIGHT = 8;
constexpr int32_t COLOR_BACKGROUND = 16;  // the background index is multiplied by this

// color -> "color" "(" [ "blink" ] [ "intense" ] [ "bright" ] name [ "on" name ] ")"
void compileColor(Operand& op) {
  nextToken();
  expectLParen();
  int32_t attribute = 0;
  bool blink = matchWord("blink");
  bool intense = matchWord("intense");
  if (blink || intense) attribute |= COLOR_BLINK;
  if (matchWord("bright")) attribute |= COLOR_BRIGHT;
  attribute += expectWordList(COLOR_NAMES);
  if (matchWord("on")) attribute += COLOR_BACKGROUND * expectWordList(COLOR_NAMES);
  expectRParen();
  setConstant(op, T_INT, attribute);
}

void compileSet(Operand& op) {
  bool tabs = tok.code == KW_TABSET;
  nextToken();
  expectLParen();
  SourcePos pos = tokenPos();
  int32_t start = codeBuffer.codePos;
  // The set's temporary holds only 32 characters: a concatenation that follows must not
  // append to it, so the marker of a temporary in use is left as it was before.
  bool savedInUse = temps.tempInUse;
  Operand text;
  compileString(text);
  if (!text.isConst) {
    if (tabs) reportAtPos(DIAG_CONSTANT_STRING, pos);
    emitPush();
    allocTemp(SET_BYTES);
    emitOp(OP_SWAP);
    emitOp(OP_PUSHSTR);
    emitCode(CODE_CHRSET);
    temps.tempInUse = savedInUse;
    expectRParen();
    op.type = T_STR;
    op.isConst = 0;
    op.length = SET_BYTES;
    return;
  }
  std::string chars = text.text;
  if (chars.size() >= 256) {
    reportAtPos(DIAG_INVALID_STRING_LENGTH, pos);
    chars.resize(255);
  }
  truncateCode(start);
  SetText set = tabs ? tabSetOf(chars) : characterSetOf(chars);
  if (!set.valid) reportAtPos(tabs ? DIAG_INVALID_TABSET : DIAG_INVALID_CHARSET, pos);
  expectRParen();
  setConstantText(op, set.bytes);
}

void compileDefined(Operand& op) {
  nextToken();
  expectLParen();
  bool marking = markingUsed;
  markingUsed = false;
  bool declared = false;
  if (tok.code == TK_IDENT) {
    Symbol* s = lookupSymbol(tokenText());
    nextToken();
    if (s && s->type == T_REGISTER && tok.code == TK_DOT) {
      nextToken();
      s = s->members ? findInTable(tokenText(), *s->members) : nullptr;
      nextToken();
    }
    declared = s != nullptr;
  } else {
    expectIdentifier("symbol");
  }
  markingUsed = marking;
  expectRParen();
  setConstant(op, T_INT, declared ? 1 : 0);
}

}  // namespace

bool isBuiltinFunctionToken(int code) {
  switch (code) {
    case KW_ABS:
    case KW_ASC:
    case KW_CHR:
    case KW_LENGTH:
    case KW_SIZEOF:
    case KW_STR:
    case KW_MIN:
    case KW_MAX:
    case KW_KEYNAME:
    case KW_COLOR:
    case KW_CHRSET:
    case KW_TABSET:
    case KW_DEFINED: return true;
    default: return false;
  }
}

void compileBuiltinFunction(Operand& op) {
  switch (tok.code) {
    case KW_ABS: compileAbs(op); break;
    case KW_ASC: compileAsc(op); break;
    case KW_CHR: compileChr(op); break;
    case KW_LENGTH: compileLength(op); break;
    case KW_SIZEOF: compileSizeof(op); break;
    case KW_STR: compileStr(op); break;
    case KW_MIN:
    case KW_MAX: compileMinMax(op); break;
    case KW_KEYNAME: compileKeyname(op); break;
    case KW_COLOR: compileColor(op); break;
    case KW_CHRSET:
    case KW_TABSET: compileSet(op); break;
    case KW_DEFINED: compileDefined(op); break;
    default: reportSyntaxError(); break;
  }
}

void compileIdentifierOperand(Operand& op) {
  std::string name = tokenText();
  Symbol* s = lookupSymbol(name);
  if (s && (s->kind == SK_PROC || s->kind == SK_MENU)) {
    op.type = compileUserCall(s);
    op.isConst = 0;
    op.length = isStringType(op.type) ? TEMP_STRING_MAX : 4;
  } else if (s && s->kind == SK_DATA) {
    compileVariable(op);
  } else if (s) {
    reportAtToken(diag, DIAG_INVALID_USE, {name});
    nextToken();
  } else if (const BuiltinCommand* row = findBuiltin(name, BUILTIN_COMMANDS, internalSource)) {
    op.type = compileBuiltinCall(row);
    op.isConst = 0;
    op.length = isStringType(op.type) ? row->resultMaxLength : 4;
  } else {
    reportAtToken(diag, DIAG_UNDEFINED_SYMBOL, {name});
    nextToken();
  }
}

Symbol* findVariable() {
  std::string name = tokenText();
  Symbol* s = lookupCurrent(true);
  if (!s || s->kind != SK_DATA) {
    reportAtToken(diag, DIAG_VARIABLE_NOT_FOUND, {tok.code == TK_IDENT ? tokenText() : name});
    return nullptr;
  }
  return s;
}

Symbol* findAssignable() {
  Symbol* s = findVariable();
  if (s && (s->flags & SF_CONST)) reportAtToken(diag, DIAG_CONSTANT_NOT_ALLOWED);
  return s;
}

Symbol* findVariableOfClass(int32_t typeOfClass) {
  if (tok.code != TK_IDENT) return nullptr;
  Symbol* s = lookupSymbol(tokenText());
  if (!s || s->kind != SK_DATA || (s->flags & SF_CONST)) return nullptr;
  return typeClass(s->type) == typeClass(typeOfClass) ? s : nullptr;
}

Symbol* expectStringVariable() {
  Symbol* s = findVariableOfClass(T_STR);
  if (s) nextToken();
  else expectMessage("String variable");
  return s;
}

Symbol* expectIntegerVariable() {
  Symbol* s = findVariableOfClass(T_INT);
  if (s) nextToken();
  else expectMessage("Integer variable");
  return s;
}

int32_t compileVariable(Operand& op) {
  op.codeStart = codeBuffer.codePos;
  Symbol* s = findVariable();
  if (!s) {
    op.type = T_NONE;
    nextToken();
    return op.type;
  }
  op.isConst = 0;
  op.text.clear();
  op.length = s->size;
  op.type = s->type;
  if (s->flags & SF_CONST) {
    nextToken();
    op.isConst = 1;
    op.value = s->value;
    op.length = 4;
    reemitConstant(op.codeStart, false, std::string_view(), s->value);
    return op.type;
  }
  SourcePos pos = tokenPos();
  nextToken();
  if (isStringType(s->type)) {
    if (s->type & TF_BYREF) emitLoadSlot(*s);
    else emitLoadStringAddress(*s);
    if (tok.code == TK_LBRACKET) compileSubstring(op, s);
  } else {
    bool array = internalSource && (s->type & TF_ARRAY);
    if (array) {
      emitLoadStringAddress(*s);
      emitPush();
      expectLBracket();
      Operand index;
      compileNumeric(index);
      expectRBracket();
      emitInstruction(OP_INDEX, s->count);
      emitDeref();
      op.length = 4;
    }
    if (tok.code == TK_EQUAL || tok.code == TK_PLUSEQ || tok.code == TK_MINUSEQ) {
      compileAssignment(s, false);
      embeddedAssignmentEnd = codeBuffer.codePos;
      return op.type;
    }
    if (!array) emitLoadInt(*s);
  }
  if (!(s->flags & SF_DEFINED)) reportAtPos(DIAG_USED_BEFORE_INIT, pos, {s->name});
  return op.type;
}
