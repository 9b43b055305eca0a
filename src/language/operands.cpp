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

// s[...] after the string's address has been loaded; "[" is the current token.
void compileSubstring(Parser& p, Operand& op, const Symbol* sym) {
  // A by-reference string's real maximum is not known from its symbol, so a substring with
  // variable bounds then gets a temporary of the largest size instead of sym->size.
  bool byRef = (sym->type & TF_BYREF) != 0;
  // Saves the string's address first; the start and the count are pushed after it, and
  // emitSubstring works on the three together.
  emitPush(p.code);
  nextToken(p.src);
  Operand start;
  compileNumeric(p, start);
  if (p.tok.code == TK_RBRACKET) {
    // s[i] reads as s[i:1]: the lexer delivers ":", then the number 1, then the "]".
    insertNumberOne(p.src);
    // With the current token forced to ":", s[i] goes through the same branch as s[i:n], and the
    // nextToken there picks up the inserted 1.
    p.tok.code = TK_COLON;
  }
  if (p.tok.code == TK_COLON) {
    // allocTemp can change the marker of a temporary in use. It is put back once the substring is
    // done, so this result does not count as a temporary that later code may append to.
    bool savedInUse = p.temps.tempInUse;
    nextToken(p.src);
    emitPush(p.code);
    Operand count;
    compileNumeric(p, count);
    emitPush(p.code);
    int32_t size;
    // With constant bounds the temporary is cut to fit: s[2:10] needs 10 characters, s[2:300] is
    // held to 255, and a zero or negative start or count needs none.
    if (start.isConst && count.isConst)
      size = (start.value > 0 && count.value > 0) ? std::min(count.value, TEMP_STRING_MAX) : 0;
    else size = byRef ? TEMP_STRING_MAX : sym->size;
    allocTemp(p, size);
    emitSubstring(p.code, size);
    expectRBracket(p);
    p.temps.tempInUse = savedInUse;
  } else if (p.tok.code == TK_DOTDOT) {
    bool savedInUse = p.temps.tempInUse;
    nextToken(p.src);
    emitPush(p.code);
    // The start is pushed twice: the first copy is the substring's argument, the second is used up
    // by the subtraction that computes the length. This position lets the constant case below drop
    // the second copy.
    int32_t secondCopy = p.code.codePos;
    emitPush(p.code);
    Operand end;
    compileNumeric(p, end);
    int32_t size;
    if (start.isConst && end.isConst) {
      // Removes the second push of the start and the code of the end bound, since the length is
      // known now. The first push must stay, because emitSubstring still needs it.
      truncateCode(p.code, secondCopy);
      // Both ends belong to the range, hence the 1: s[3..7] gives 5. Unsigned arithmetic lets
      // extreme bounds wrap instead of overflowing a signed integer.
      int32_t length = int32_t(uint32_t(end.value) - uint32_t(start.value) + 1u);
      // The emitted length is not clamped; only the temporary's size is. For s[5..2] the code gets
      // -2 and the size becomes 0.
      emitIntLiteral(p.code, length);
      emitPush(p.code);
      // A range ending before its start copies nothing: its temporary holds no character.
      size = (start.value > 0 && end.value > 0) ? std::clamp(length, 0, TEMP_STRING_MAX) : 0;
    } else {
      // The subtraction leaves start minus end, so it is negated and then incremented: for s[3..7]
      // that is -4, 4 and 5.
      emitOp(p.code, OP_SUB);
      emitOp(p.code, OP_NEG);
      emitOp(p.code, OP_INC);
      emitPush(p.code);
      size = byRef ? TEMP_STRING_MAX : sym->size;
    }
    allocTemp(p, size);
    emitSubstring(p.code, size);
    expectRBracket(p);
    p.temps.tempInUse = savedInUse;
  } else {
    // The current token is known not to be "]" here, so this call is made for its error report.
    expectRBracket(p);
  }
  // Only isConst is written; the type and length stay as compileVariable took them from the
  // symbol.
  op.isConst = 0;
}

// ---- Built-in functions --------------------------------------------------------------

void compileAbs(Parser& p, Operand& op) {
  nextToken(p.src);
  SourcePos pos;
  // The position of the argument is kept so that a type error points at it and not at the token
  // after the closing parenthesis.
  compileParenthesized(p, op, &pos.line, &pos.column, &pos.file);
  if (!isNumericType(op.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, pos);
  // Only a negative constant needs a new value, as in abs(-5) giving 5. A constant of zero or more
  // takes the other branch and stays constant, since OP_ABS does not change it.
  if (op.isConst && op.value < 0) {
    int32_t type = op.type;
    // Negating as unsigned makes the smallest 32-bit integer wrap to itself, where a signed
    // negation would be undefined.
    setConstant(p, op, type, int32_t(0u - uint32_t(op.value)));
  } else {
    emitOp(p.code, OP_ABS);
  }
}

// The argument is reduced to a single character by stringToChar, and the result is then relabeled
// as an integer, because a character is already carried as its numeric code.
void compileAsc(Parser& p, Operand& op) {
  nextToken(p.src);
  SourcePos pos;
  compileParenthesized(p, op, &pos.line, &pos.column, &pos.file);
  if (!isStringType(op.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, pos);
  // An empty constant has no first character to take, so it is rejected before stringToChar sees
  // it.
  if (op.isConst && isStrType(op.type) && op.text.empty()) reportAtPos(p, DIAG_SYNTAX_ERROR, pos);
  stringToChar(p, op, true);
  op.type = T_INT;
  op.length = 4;
}

// No conversion code is emitted: the number stays where it is and only its type becomes a
// character. Constants must lie in 0 to 255, so chr(65) is accepted and chr(256) is reported.
void compileChr(Parser& p, Operand& op) {
  nextToken(p.src);
  SourcePos pos;
  compileParenthesized(p, op, &pos.line, &pos.column, &pos.file);
  if (!isNumericType(op.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, pos);
  if (op.isConst && (op.value < 0 || op.value > 255)) reportAtPos(p, DIAG_CONSTANT_OUT_OF_RANGE, pos);
  op.type = T_CHAR;
  op.length = 1;
}

// The length is found in one of three ways: a character has length 1, a constant string is
// measured now, and other strings are measured at run time by OP_LENGTH.
void compileLength(Parser& p, Operand& op) {
  nextToken(p.src);
  SourcePos pos;
  compileParenthesized(p, op, &pos.line, &pos.column, &pos.file);
  if (!isStringType(op.type)) {
    reportAtPos(p, DIAG_TYPE_MISMATCH, pos);
  } else if (isCharType(op.type)) {
    if (op.isConst) {
      setConstant(p, op, T_INT, 1);
      return;
    }
    // A character that is not constant still has a known length, so the literal 1 replaces its
    // loaded value; the operand itself stays non-constant.
    emitIntLiteral(p.code, 1);
    op.value = 1;
  } else if (op.isConst) {
    setConstant(p, op, T_INT, int32_t(op.text.size()));
    return;
  } else {
    emitOp(p.code, OP_LENGTH);
  }
  op.type = T_INT;
  op.length = 4;
  // The text belonged to the string argument and must not remain on an integer operand.
  op.text.clear();
}

// The answer is collected in op.value and emitted as one literal at the end. The exception is a
// var string parameter, whose maximum length is loaded at run time.
void compileSizeof(Parser& p, Operand& op) {
  nextToken(p.src);
  expectLParen(p);
  bool marking = p.syms.markingUsed;
  // Asking for a size does not count as using the symbol, so marking is off during the lookup and
  // restored before the name is consumed.
  p.syms.markingUsed = false;
  op.type = T_INT;
  op.isConst = 1;
  op.value = 0;
  op.length = 4;
  static const char* const WHAT = "Variable or Menu";
  if (p.tok.code == TK_IDENT) {
    std::string name = tokenText(p.src);
    Symbol* s = lookupCurrent(p.syms, true);
    if (!s) {
      reportAtToken(p.diag, DIAG_NOT_YET_DECLARED, {name});
    } else if (s->kind == SK_MENU) {
      // The byte at offset 3 of a defined menu's record is its number of entries.
      if ((s->flags & SF_DEFINED) && s->address >= 0 && s->address + 3 < p.code.codePos)
        op.value = p.code.codeBytes[size_t(s->address) + 3];
      else reportAtToken(p.diag, DIAG_NOT_YET_DECLARED, {name});
    } else if (s->kind == SK_DATA && isStringType(s->type)) {
      if (s->type == T_STR) {
        op.value = s->size;
      } else if (s->type == (T_STR | TF_BYREF | TF_VAR)) {
        // The caller passes the maximum length in a slot next to the address, so it is loaded
        // here, and clearing isConst keeps the final literal from being emitted over it.
        op.isConst = 0;
        emitLoadLengthSlot(p.code, *s);
      } else {
        reportAtToken(p.diag, DIAG_SIZE_NOT_KNOWN, {name});
      }
    } else if (s->kind == SK_DATA) {
      // The size of an array is its number of elements, not of bytes; an integer that is not an
      // array has no size to report.
      if (s->type & TF_ARRAY) op.value = s->count;
      else reportAtToken(p.diag, DIAG_SIZE_NOT_KNOWN, {name});
    } else {
      reportAtToken(p.diag, DIAG_EXPECTED, {std::string(WHAT) + " identifier"});
    }
  }
  p.syms.markingUsed = marking;
  // The lookups above leave the name as the current token. This call moves past it, and it also
  // reports the case where no identifier was given.
  expectIdentifier(p, WHAT);
  expectRParen(p);
  if (op.isConst) emitIntLiteral(p.code, op.value);
}

// Digits are produced from the lowest upward and inserted at the front: 255 in radix 16 gives 15
// twice, so "ff". A radix outside 2 to 36 counts as 10. A sign appears only in radix 10; elsewhere
// the bits are read as unsigned, so -1 in radix 16 is "ffffffff".
std::string numberText(int32_t value, int32_t radix) {
  if (radix < 2 || radix > 36) radix = 10;
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  bool negative = radix == 10 && value < 0;
  uint32_t v = negative ? 0u - uint32_t(value) : uint32_t(value);
  std::string text;
  // The loop body runs once even for zero, which yields "0" instead of an empty text.
  do {
    text.insert(text.begin(), digits[v % uint32_t(radix)]);
    v /= uint32_t(radix);
  } while (v);
  return negative ? "-" + text : text;
}

// The temporary for the result is allocated and pushed first, then the value as a long and the
// radix as an int. CODE_STR depends on this order.
void compileStr(Parser& p, Operand& op) {
  nextToken(p.src);
  expectLParen(p);
  allocTemp(p, TEMP_STRING_MAX);
  emitPush(p.code);
  Operand value, radix;
  compileNumeric(p, value);
  emitOp(p.code, OP_PUSHLONG);
  if (p.tok.code == TK_COMMA) {
    nextToken(p.src);
    compileNumeric(p, radix);
  } else {
    // Without a radix the emitted call receives 0, while the value 10 set here serves the text
    // folded at compile time below.
    radix.isConst = 1;
    radix.value = 10;
    emitOp(p.code, OP_LDZERO);
  }
  expectRParen(p);
  // Folding happens only in internal source and with both arguments constant. The temporary
  // reserved at the start is then no longer needed and is given back.
  if (p.src.internalSource && value.isConst && radix.isConst) {
    releaseTemp(p);
    setConstantText(p, op, numberText(value.value, radix.value));
    return;
  }
  emitOp(p.code, OP_PUSHINT);
  emitCode(p.code, CODE_STR);
  op.type = T_STR;
  op.isConst = 0;
  op.length = TEMP_STRING_MAX;
}

void compileMinMax(Parser& p, Operand& op) {
  // The choice is made before nextToken replaces the keyword that tells min from max.
  int instruction = p.tok.code == KW_MIN ? OP_MIN : OP_MAX;
  nextToken(p.src);
  expectLParen(p);
  Operand a, b;
  compileNumeric(p, a);
  emitPush(p.code);
  expectComma(p);
  compileNumeric(p, b);
  expectRParen(p);
  emitOp(p.code, instruction);
  op.type = T_INT;
  // The result is non-constant even for two constant arguments: min(2, 3) is worked out at run
  // time.
  op.isConst = 0;
  op.length = 4;
}

// A constant key is turned into its name during compilation, and any other key becomes a run-time
// call. That call takes the key first and the buffer second, the reverse of compileStr.
void compileKeyname(Parser& p, Operand& op) {
  nextToken(p.src);
  expectLParen(p);
  int32_t start = p.code.codePos;
  Operand key;
  compileNumeric(p, key);
  if (key.isConst) {
    // The code that loaded the key is dropped, because the constant name takes its place.
    truncateCode(p.code, start);
    std::string name = key.value == 0 ? std::string() : keyCodeToName(uint16_t(key.value)).text;
    // A correct ")" is deliberately left as the current token, so the closing nextToken passes it
    // only after the constant has been emitted.
    if (p.tok.code != TK_RPAREN) expectRParen(p);
    // The name stands in the source as if it were a string literal in place of ")".
    std::string text = name;
    // From procedure context upward, a name of one character becomes a character constant; "a",
    // for example, has the value 97. Other names and contexts get a string constant.
    if (p.code.compileContext >= CTX_PROC && text.size() == 1) {
      op.type = T_CHAR;
      op.value = (unsigned char)text[0];
      op.length = 1;
      op.isConst = 1;
      emitIntLiteral(p.code, op.value);
    } else {
      setConstantText(p, op, text);
    }
    nextToken(p.src);
    return;
  }
  emitOp(p.code, OP_PUSHINT);
  allocTemp(p, TEMP_STRING_MAX);
  emitPush(p.code);
  emitCode(p.code, CODE_KEYNAME);
  expectRParen(p);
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
// expectWordList returns an index that is used directly as the color's number, so the order of the
// entries matters as much as their count.
static_assert(sizeof(COLOR_NAMES) / sizeof(COLOR_NAMES[0]) == 9, "eight colors and the end mark");
constexpr int32_t COLOR_BLINK = 128;  // blink or intense
constexpr int32_t COLOR_BRIGHT = 8;
constexpr int32_t COLOR_BACKGROUND = 16;  // the background index is multiplied by this

// color -> "color" "(" [ "blink" ] [ "intense" ] [ "bright" ] name [ "on" name ] ")"
void compileColor(Parser& p, Operand& op) {
  // The words are added up to one constant. For "bright red on blue" that is 8 + 4 + 16 * 1 = 28.
  // The largest sum, 128 + 8 + 7 + 112, is 255.
  nextToken(p.src);
  expectLParen(p);
  int32_t attribute = 0;
  // Both words are tried in separate statements so that each is consumed if present; together they
  // still set the same bit only once.
  bool blink = matchWord(p.syms, "blink");
  bool intense = matchWord(p.syms, "intense");
  if (blink || intense) attribute |= COLOR_BLINK;
  if (matchWord(p.syms, "bright")) attribute |= COLOR_BRIGHT;
  attribute += expectWordList(p.syms, COLOR_NAMES);
  if (matchWord(p.syms, "on")) attribute += COLOR_BACKGROUND * expectWordList(p.syms, COLOR_NAMES);
  expectRParen(p);
  setConstant(p, op, T_INT, attribute);
}

void compileSet(Parser& p, Operand& op) {
  // Must be read before nextToken, as it decides the constant-only rule, the conversion and the
  // error reported.
  bool tabs = p.tok.code == KW_TABSET;
  nextToken(p.src);
  expectLParen(p);
  SourcePos pos = tokenPos(p);
  int32_t start = p.code.codePos;
  // The set's temporary holds only 32 characters: a concatenation that follows must not
  // append to it, so the marker of a temporary in use is left as it was before.
  bool savedInUse = p.temps.tempInUse;
  Operand text;
  compileString(p, text);
  if (!text.isConst) {
    if (tabs) reportAtPos(p, DIAG_CONSTANT_STRING, pos);
    // The string is compiled before its temporary exists, so its address is saved and then swapped
    // with the temporary's: the call receives the temporary first and the string second.
    emitPush(p.code);
    allocTemp(p, SET_BYTES);
    emitOp(p.code, OP_SWAP);
    emitOp(p.code, OP_PUSHSTR);
    emitCode(p.code, CODE_CHRSET);
    p.temps.tempInUse = savedInUse;
    expectRParen(p);
    op.type = T_STR;
    op.isConst = 0;
    op.length = SET_BYTES;
    return;
  }
  std::string chars = text.text;
  if (chars.size() >= 256) {
    reportAtPos(p, DIAG_INVALID_STRING_LENGTH, pos);
    // After the report the text is cut to 255 characters, so the conversion below does not receive
    // a longer one.
    chars.resize(255);
  }
  // The code that loaded the original string is removed, since the converted set replaces it as
  // the constant.
  truncateCode(p.code, start);
  SetText set = tabs ? tabSetOf(chars) : characterSetOf(chars);
  if (!set.valid) reportAtPos(p, tabs ? DIAG_INVALID_TABSET : DIAG_INVALID_CHARSET, pos);
  expectRParen(p);
  setConstantText(p, op, set.bytes);
}

// An unknown name is a normal answer here: it gives the constant 0 without a report. As in
// compileSizeof, the lookup does not mark the symbol as used.
void compileDefined(Parser& p, Operand& op) {
  nextToken(p.src);
  expectLParen(p);
  bool marking = p.syms.markingUsed;
  p.syms.markingUsed = false;
  bool declared = false;
  if (p.tok.code == TK_IDENT) {
    Symbol* s = lookupSymbol(p.syms, tokenText(p.src));
    nextToken(p.src);
    // For a register followed by a dot the member decides the answer: the result is 1 only if the
    // member is in its table, and a register with no table gives 0.
    if (s && s->type == T_REGISTER && p.tok.code == TK_DOT) {
      nextToken(p.src);
      s = s->members ? findInTable(p.syms, tokenText(p.src), *s->members) : nullptr;
      nextToken(p.src);
    }
    declared = s != nullptr;
  } else {
    expectIdentifier(p, "symbol");
  }
  p.syms.markingUsed = marking;
  expectRParen(p);
  setConstant(p, op, T_INT, declared ? 1 : 0);
}

}  // namespace

// Keep this list in step with compileBuiltinFunction: a keyword accepted here but absent there
// would end in its syntax error.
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

void compileBuiltinFunction(Parser& p, Operand& op) {
  switch (p.tok.code) {
    case KW_ABS: compileAbs(p, op); break;
    case KW_ASC: compileAsc(p, op); break;
    case KW_CHR: compileChr(p, op); break;
    case KW_LENGTH: compileLength(p, op); break;
    case KW_SIZEOF: compileSizeof(p, op); break;
    case KW_STR: compileStr(p, op); break;
    case KW_MIN:
    case KW_MAX: compileMinMax(p, op); break;
    case KW_KEYNAME: compileKeyname(p, op); break;
    case KW_COLOR: compileColor(p, op); break;
    case KW_CHRSET:
    case KW_TABSET: compileSet(p, op); break;
    case KW_DEFINED: compileDefined(p, op); break;
    default: reportSyntaxError(p.src); break;
  }
}

// Declared symbols are looked up before the built-in commands, so a user's procedure or variable
// hides a built-in of the same name.
void compileIdentifierOperand(Parser& p, Operand& op) {
  std::string name = tokenText(p.src);
  Symbol* s = lookupSymbol(p.syms, name);
  if (s && (s->kind == SK_PROC || s->kind == SK_MENU)) {
    op.type = compileUserCall(p, s);
    op.isConst = 0;
    // A user procedure's string result has no declared maximum, so the largest size is assumed;
    // built-in commands state theirs in their table row.
    op.length = isStringType(op.type) ? TEMP_STRING_MAX : 4;
  } else if (s && s->kind == SK_DATA) {
    compileVariable(p, op);
  } else if (s) {
    reportAtToken(p.diag, DIAG_INVALID_USE, {name});
    nextToken(p.src);
  } else if (const BuiltinCommand* row = findBuiltin(name, BUILTIN_COMMANDS, p.src.internalSource)) {
    op.type = compileBuiltinCall(p, row);
    op.isConst = 0;
    op.length = isStringType(op.type) ? row->resultMaxLength : 4;
  } else {
    reportAtToken(p.diag, DIAG_UNDEFINED_SYMBOL, {name});
    nextToken(p.src);
  }
}

// Reports a missing variable but leaves the name as the current token, so callers must move past
// it themselves.
Symbol* findVariable(Parser& p) {
  std::string name = tokenText(p.src);
  Symbol* s = lookupCurrent(p.syms, true);
  if (!s || s->kind != SK_DATA) {
    reportAtToken(p.diag, DIAG_VARIABLE_NOT_FOUND, {p.tok.code == TK_IDENT ? tokenText(p.src) : name});
    return nullptr;
  }
  return s;
}

Symbol* findAssignable(Parser& p) {
  Symbol* s = findVariable(p);
  // A constant is reported but its symbol is still returned, so null here means that no variable
  // was found.
  if (s && (s->flags & SF_CONST)) reportAtToken(p.diag, DIAG_CONSTANT_NOT_ALLOWED);
  return s;
}

// Reports nothing itself, so that the callers can word the message for the type they want.
// Constants are refused because these variables are meant to be written to.
Symbol* findVariableOfClass(Parser& p, int32_t typeOfClass) {
  if (p.tok.code != TK_IDENT) return nullptr;
  Symbol* s = lookupSymbol(p.syms, tokenText(p.src));
  if (!s || s->kind != SK_DATA || (s->flags & SF_CONST)) return nullptr;
  return typeClass(s->type) == typeClass(typeOfClass) ? s : nullptr;
}

Symbol* expectStringVariable(Parser& p) {
  Symbol* s = findVariableOfClass(p, T_STR);
  if (s) nextToken(p.src);
  else expectMessage(p, "String variable");
  return s;
}

Symbol* expectIntegerVariable(Parser& p) {
  Symbol* s = findVariableOfClass(p, T_INT);
  if (s) nextToken(p.src);
  else expectMessage(p, "Integer variable");
  return s;
}

// Emits the load of a variable and fills in the operand from its symbol. A name followed by an
// assignment sign turns into an embedded assignment instead.
int32_t compileVariable(Parser& p, Operand& op) {
  op.codeStart = p.code.codePos;
  Symbol* s = findVariable(p);
  if (!s) {
    op.type = T_NONE;
    nextToken(p.src);
    return op.type;
  }
  op.isConst = 0;
  op.text.clear();
  op.length = s->size;
  op.type = s->type;
  if (s->flags & SF_CONST) {
    nextToken(p.src);
    setConstant(p, op, s->type, s->value);
    return op.type;
  }
  // Taken before nextToken so that the report at the end points at the name and not at what
  // follows it.
  SourcePos pos = tokenPos(p);
  nextToken(p.src);
  if (isStringType(s->type)) {
    // The slot of a by-reference string already holds an address, which is loaded as it is; for
    // other strings the address of the variable itself is formed.
    if (s->type & TF_BYREF) emitLoadSlot(p.code, *s);
    else emitLoadStringAddress(p.code, *s);
    if (p.tok.code == TK_LBRACKET) compileSubstring(p, op, s);
  } else {
    bool array = p.src.internalSource && (s->type & TF_ARRAY);
    if (array) {
      emitLoadStringAddress(p.code, *s);
      emitPush(p.code);
      expectLBracket(p);
      Operand index;
      compileNumeric(p, index);
      expectRBracket(p);
      emitInstruction(p.code, OP_INDEX, s->count);
      emitDeref(p.code);
      op.length = 4;
    }
    // The early return skips the initialization check at the end, so a plain n = 5 inside an
    // expression is not reported as a use of an unset n.
    if (p.tok.code == TK_EQUAL || p.tok.code == TK_PLUSEQ || p.tok.code == TK_MINUSEQ) {
      compileAssignment(p, s, false);
      p.embeddedAssignmentEnd = p.code.codePos;
      return op.type;
    }
    // An array element has already been fetched through its index, so only plain integers are
    // loaded here.
    if (!array) emitLoadInt(p.code, *s);
  }
  // The flag is tested as it stands at this point of the source, so the check follows the order of
  // the text and not the order of execution.
  if (!(s->flags & SF_DEFINED)) reportAtPos(p, DIAG_USED_BEFORE_INIT, pos, {s->name});
  return op.type;
}
