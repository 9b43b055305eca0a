// Expressions: precedence climbing over one operator table, constant folding, the two
// type classes, string temporaries, iif and in with the list comparisons they share with
// case statements, and the helpers that require a token.
#include <algorithm>
#include <vector>

#include "codegen/codegen.h"
#include "language/language.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

namespace {

// One row drives both forms of an operator: compileNumericBinary uses level, truth and intOp,
// while compileBinary takes a nonzero strOp as the sign that strings can be compared with it.
struct OperatorRow {
  int8_t token;  // the token code that indexes this row
  int8_t level;  // lower binds tighter; 0: not an operator
  bool binary;
  bool unary;
  bool truth;     // the result is a truth value (and, or, not, comparisons)
  // This also compares two characters, which need no string form. It is 0 for and, or, in and "=",
  // which are compiled by other means than one instruction.
  int16_t intOp;  // instruction for numeric operands
  int16_t strOp;  // instruction for string comparisons
};

// Indexed by token code 0..26. "(" and "[" bind tightest and "," loosest; none of the three
// is an operator.
// clang-format off
constexpr OperatorRow OPERATORS[] = {
    {TK_INVALID,  0,  false, false, false, 0,         0},
    {TK_IDENT,    0,  false, false, false, 0,         0},
    {TK_LBRACKET, 1,  false, false, false, 0,         0},
    {TK_LPAREN,   1,  false, false, false, 0,         0},
    {TK_TILDE,    2,  false, true,  false, OP_BITNOT, 0},
    {KW_NOT,      2,  false, true,  true,  OP_NOT,    0},
    {KW_MOD,      3,  true,  false, false, OP_MOD,    0},
    {TK_SLASH,    3,  true,  false, false, OP_DIV,    0},
    {TK_STAR,     3,  true,  false, false, OP_MUL,    0},
    {TK_MINUS,    5,  true,  true,  false, OP_SUB,    0},
    {TK_PLUS,     5,  true,  true,  false, OP_ADD,    0},
    {KW_SHR,      6,  true,  false, false, OP_SHR,    0},
    {KW_SHL,      6,  true,  false, false, OP_SHL,    0},
    {TK_GT,       7,  true,  false, true,  OP_GT,     OP_SGT},
    {TK_GE,       7,  true,  false, true,  OP_GE,     OP_SGE},
    {TK_LE,       7,  true,  false, true,  OP_LE,     OP_SLE},
    {TK_LT,       7,  true,  false, true,  OP_LT,     OP_SLT},
    {TK_NE,       8,  true,  false, true,  OP_NE,     OP_SNE},
    {TK_EQEQ,     8,  true,  false, true,  OP_EQ,     OP_SEQ},
    {TK_AMP,      9,  true,  false, false, OP_BITAND, 0},
    {TK_CARET,    10, true,  false, false, OP_BITXOR, 0},
    {TK_BAR,      11, true,  false, false, OP_BITOR,  0},
    {KW_IN,       12, true,  false, false, 0,         0},
    {KW_AND,      13, true,  false, true,  0,         0},
    {KW_OR,       14, true,  false, true,  0,         0},
    {TK_EQUAL,    15, true,  false, false, 0,         0},
    {TK_COMMA,    16, false, false, false, 0,         0},
};
// clang-format on
static_assert(sizeof(OPERATORS) / sizeof(OPERATORS[0]) == TK_COMMA + 1, "one row per token code 0..26");
// The row count alone would accept two swapped rows, and a swapped row would silently give an
// operator another one's level and instruction.
constexpr bool operatorRowsInOrder() {
  for (int i = 0; i < TK_COMMA + 1; ++i)
    if (OPERATORS[i].token != i) return false;
  return true;
}
static_assert(operatorRowsInOrder(), "every operator row sits at the index of its token code");

// Serves both as the size of a concatenation buffer and as the assumed length of a string whose
// real length is known only at run time.
constexpr int32_t TEMP_STRING_MAX = 255;

// Codes outside the table, such as that of ")", are turned away before they can be used as an
// index; that is also how an operator loop ends.
bool isBinaryOperator(int code) { return code > 0 && code <= TK_COMMA && OPERATORS[code].binary; }

// Constant folding of a numeric binary operator; a division by zero is reported at the
// divisor.
int32_t fold(Parser& p, int opToken, int32_t a, int32_t b, const SourcePos& divisorPos) {
  // Unsigned copies make overflow wrap, where signed overflow would be undefined: 2147483647 + 1
  // folds to -2147483648.
  uint32_t ua = uint32_t(a), ub = uint32_t(b);
  switch (opToken) {
    case TK_STAR: return int32_t(ua * ub);
    case TK_SLASH:
    case KW_MOD:
      if (b == 0) {
        reportAtPos(p, DIAG_DIVIDE_BY_ZERO, divisorPos);
        return 0;
      }
      // The true quotient, 2147483648, does not fit and the C++ division would be undefined, so
      // the wrapped quotient and a remainder of 0 are given directly.
      if (a == INT32_MIN && b == -1) return opToken == TK_SLASH ? INT32_MIN : 0;
      // Division truncates toward zero and the remainder takes the sign of the dividend: -7 / 2
      // gives -3 and -7 mod 2 gives -1.
      return opToken == TK_SLASH ? a / b : a % b;
    case TK_PLUS: return int32_t(ua + ub);
    case TK_MINUS: return int32_t(ua - ub);
    case KW_SHL:
    case KW_SHR: {
      // The count is min(c, 32) taken modulo 32: 0 and 32 and more leave the value alone.
      uint32_t count = (b >= 0 && b > 32) ? 32u : uint32_t(b);
      // A count of 33 was cut to 32 and becomes 0 here, while a negative count keeps its low five
      // bits, so -1 shifts by 31.
      count &= 31u;
      // The left shift works on the unsigned copy, the right shift on the signed value, which
      // keeps its sign: -8 shifted right by 1 is -4.
      return opToken == KW_SHL ? int32_t(ua << count) : a >> count;
    }
    case TK_GT: return a > b;
    case TK_GE: return a >= b;
    case TK_LE: return a <= b;
    case TK_LT: return a < b;
    case TK_NE: return a != b;
    case TK_EQEQ: return a == b;
    case TK_AMP: return int32_t(ua & ub);
    case TK_CARET: return int32_t(ua ^ ub);
    case TK_BAR: return int32_t(ua | ub);
    // Folding gives a plain 0 or 1, so "5 and 3" is 1 here; the run-time code may leave the 3
    // itself until toTruth turns it into 1.
    case KW_AND: return a != 0 && b != 0;
    case KW_OR: return a != 0 || b != 0;
    default: reportInternal(p.diag, DIAG_INVALID_CONSTANT_OPERATOR); return 0;
  }
}

// A character constant lives in op.value and a string constant in op.text; this gives both as text
// so that they can be joined or compared.
std::string constantText(const Operand& op) {
  return isCharType(op.type) ? std::string(1, char(op.value)) : op.text;
}

// Bytes compare as unsigned, so characters above 127 sort after ASCII, and a prefix sorts first:
// "ab" against "abc" gives -1, "b" against "abc" gives 1.
int compareTexts(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return (unsigned char)a[i] < (unsigned char)b[i] ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Turns the -1, 0 or 1 of compareTexts into the operator's truth value. The default stands for
// "==", since compileBinary lets only operators with a strOp get this far.
int32_t truthOfComparison(int opToken, int c) {
  switch (opToken) {
    case TK_GT: return c > 0;
    case TK_GE: return c >= 0;
    case TK_LE: return c <= 0;
    case TK_LT: return c < 0;
    case TK_NE: return c != 0;
    default: return c == 0;
  }
}

void compileBinary(Parser& p, Operand& left);

// The right operand of a numeric operator: one factor, then every tighter operator.
void compileRightOperand(Parser& p, Operand& right, int level) {
  // Stopping at an equal level makes operators group to the left: in 10 - 4 - 3 the second "-"
  // (level 5) is not below 5, so the caller first finishes 10 - 4 and the result is 3. In 1 + 2 *
  // 3 the "*" (level 3) is below 5 and is taken into the right operand.
  compileFactor(p, right);
  while (isBinaryOperator(p.tok.code) && OPERATORS[p.tok.code].level < level) compileBinary(p, right);
}

void compileNumericBinary(Parser& p, Operand& left, int opToken) {
  const OperatorRow& row = OPERATORS[opToken];
  bool logical = opToken == KW_AND || opToken == KW_OR;
  SourcePos opPos = tokenPos(p);
  // Taken before toTruth and the push add code, so that a comparison with 0 can cut back to the
  // bare left operand.
  int32_t operatorPos = p.code.codePos;
  // Kept because toTruth may change left.type and the result type overwrites it below, while the
  // cases for 0, and and or still need the type the operand came with.
  int32_t leftType = left.type;
  int32_t join = 0;
  if (logical) {
    // Nothing is pushed for and and or: the jump leaves the left value in the accumulator as the
    // result, and otherwise the right operand replaces it. "0 and x" thus ends with 0 and "7 or x"
    // with 7, without running x.
    join = emitJump(p.code, opToken == KW_AND ? OP_JZ : OP_JNZ, -1, false);
  } else {
    // An operand such as "a and b" may hold 5 where its value is 1, so it must be normalized
    // before arithmetic or a comparison uses it.
    toTruth(p, left);
    emitPush(p.code);
  }
  nextToken(p.src);
  SourcePos rightPos = tokenPos(p);
  Operand right;
  compileRightOperand(p, right, row.level);
  if (!isNumericType(right.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, rightPos);

  if (left.isConst && right.isConst) {
    // The jump just emitted is about to be cut away with both operands, so its pending fixup has
    // to go too, or it would later patch code that is no longer there.
    if (logical) dropLastFixup(p.code);
    int32_t result = 0;
    if (opToken == TK_EQUAL) reportInternal(p.diag, DIAG_INVALID_CONSTANT_OPERATOR);
    else result = fold(p, opToken, left.value, right.value, rightPos);
    // This cuts back to the start of the left operand, so both operands and the push give way to a
    // single literal.
    setConstant(p, left, row.truth ? T_BOOL : T_INT, result);
    return;
  }
  // Marks the result as one that counts as a truth value; toTruth acts on the mark only if the
  // type ends up as T_INT.
  left.needsTruth = row.truth ? 1 : 0;
  left.type = row.truth ? T_BOOL : T_INT;
  left.isConst = 0;
  left.length = 4;
  if (!logical) toTruth(p, right);
  switch (opToken) {
    case TK_PLUS:
    case TK_MINUS: emitAddSub(p.code, opToken == TK_PLUS); break;
    case TK_NE:
      // "x != 0" needs no comparison: the push and the 0 are removed and x itself stays as the
      // result. With its old type restored, an integer x of 5 is still turned into 1 by toTruth
      // where the exact value matters.
      if (right.isConst && right.value == 0) {
        truncateCode(p.code, operatorPos);
        left.type = leftType;
      } else {
        emitOp(p.code, OP_NE);
      }
      break;
    case TK_EQEQ:
      if (right.isConst && right.value == 0) {
        truncateCode(p.code, operatorPos);
        emitOp(p.code, OP_NOT);
        left.type = leftType;
      } else {
        emitOp(p.code, OP_EQ);
      }
      break;
    case KW_AND:
    case KW_OR:
      // If either side is an integer, the accumulator may hold something other than 0 or 1, so
      // T_INT together with needsTruth asks for a later conversion. Two T_BOOL sides need none.
      left.type = ((leftType & T_BASE_MASK) == T_INT || (right.type & T_BASE_MASK) == T_INT) ? T_INT : T_BOOL;
      // The short-circuit jump lands here, behind the right operand, so both paths meet with their
      // result in the accumulator.
      placeChain(p.code, jumpTable(p.code), join);
      break;
    // The table gives "=" a binary row, so "a = b" within an expression is read to its end and
    // then reported at the "=" itself.
    case TK_EQUAL: reportAtPos(p, DIAG_INVALID_OPERATION, opPos); break;
    default: emitOp(p.code, row.intOp); break;
  }
}

// Handles a whole run of "+" from left to right. The first one copies the left operand into a
// temporary and later ones append to it, so a + b + c needs one buffer. Each right operand is a
// single factor.
void compileConcatenation(Parser& p, Operand& left) {
  while (p.tok.code == TK_PLUS) {
    emitPush(p.code);
    bool allocated = false;
    // While a temporary is in use the left operand is already the text being built there, so
    // another copy is not needed.
    if (!p.temps.tempInUse) {
      allocTemp(p, TEMP_STRING_MAX);
      emitOp(p.code, OP_SWAP);
      emitStoreString(p.code, left.type, TEMP_STRING_MAX);
      emitPush(p.code);
      allocated = true;
    }
    nextToken(p.src);
    SourcePos rightPos = tokenPos(p);
    Operand right;
    compileFactor(p, right);
    if (!isStringType(right.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, rightPos);
    if (left.isConst && right.isConst) {
      // A folded pair needs no buffer. Restoring the snapshot also clears tempInUse, so if a
      // run-time operand follows, the next round allocates a buffer for it.
      if (allocated) releaseTemp(p);
      // The joined text is the left literal lengthened: a long chain of constants costs no
      // more than its text.
      std::string more = constantText(right);
      // A character constant was emitted as an integer, not as a string literal, so it cannot be
      // lengthened in place; then, or when the append fails, the literal is rebuilt from
      // codeStart.
      if (isStrType(left.type) && appendStringLiteral(p.code, left.codeStart, left.text, more)) {
        left.text += more;
        left.length = int32_t(left.text.size());
      } else {
        setConstantText(p, left, constantText(left) + more);
      }
      left.value = 0;
    } else {
      // From here on the contents are known only at run time, so the operand stops being constant
      // and its length becomes the size of the buffer.
      emitAppendString(p.code, right.type);
      left.isConst = 0;
      left.text.clear();
      left.length = TEMP_STRING_MAX;
    }
    left.type = T_STR;
  }
}

void compileStringComparison(Parser& p, Operand& left, int opToken) {
  const OperatorRow& row = OPERATORS[opToken];
  emitPush(p.code);
  nextToken(p.src);
  SourcePos rightPos = tokenPos(p);
  Operand right;
  // The right side is one factor, so in a == b + c the "+ c" is applied to the truth value of a ==
  // b; a joined right side needs parentheses.
  compileFactor(p, right);
  if (!isStringType(right.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, rightPos);
  if (left.isConst && right.isConst) {
    setConstant(p, left, T_BOOL,
                truthOfComparison(opToken, compareTexts(constantText(left), constantText(right))));
  } else if (isCharType(left.type) && isCharType(right.type)) {
    // Two characters are plain numbers on the stack and in the accumulator, so the numeric
    // instruction does and no temporary is needed.
    emitOp(p.code, row.intOp);
  } else {
    if (isCharType(right.type)) charToString(p, right, true);
    if (isCharType(left.type)) {
      // The left character lies under the right string. One SWAP brings it up for conversion and
      // the SWAP after the conversion restores the order, without which "<" would compare the
      // operands the wrong way round.
      emitOp(p.code, OP_SWAP);
      if (left.isConst) {
        emitStringLiteral(p.code, std::string(1, char(left.value)));
      } else {
        // A character known only at run time becomes a one-character temporary string.
        emitPush(p.code);
        // allocTemp loads the buffer's address into the accumulator, which is why the character is
        // pushed first. The SWAP after it leaves the address on the stack and the character in the
        // accumulator for the store.
        allocTemp(p, 1);
        emitOp(p.code, OP_SWAP);
        emitStoreString(p.code, T_CHAR, 1);
      }
      emitOp(p.code, OP_SWAP);
    }
    emitOp(p.code, row.strOp);
  }
  left.type = T_BOOL;
  left.isConst = 0;
  left.needsTruth = 1;
  left.length = 4;
  left.text.clear();
}

// Compiles one binary operation; the current token is the operator, `left` is compiled.
void compileBinary(Parser& p, Operand& left) {
  int opToken = p.tok.code;
  if (opToken == KW_IN) {
    compileIn(p, left);
    // The test leaves 0 or 1 in the accumulator, so no conversion is pending, and the result is
    // never constant, even when the operand and the list are.
    left.type = T_BOOL;
    left.isConst = 0;
    left.needsTruth = 0;
    left.length = 4;
    left.text.clear();
    return;
  }
  if (isNumericType(left.type)) {
    compileNumericBinary(p, left, opToken);
    return;
  }
  if (!isStringType(left.type)) reportAtToken(p.diag, DIAG_TYPE_MISMATCH);
  if (opToken == TK_PLUS) {
    compileConcatenation(p, left);
  } else if (OPERATORS[opToken].strOp) {
    compileStringComparison(p, left, opToken);
  } else {
    reportAtToken(p.diag, DIAG_TYPE_MISMATCH);
    // Passing the operator is what lets the loop in compileExpression move on; left in place, the
    // same token would be met again without end.
    nextToken(p.src);
  }
}

// The operand is one factor, so a sign or not binds tighter than any binary operator: "not a == b"
// means (not a) == b.
void compileUnary(Parser& p, Operand& op) {
  int opToken = p.tok.code;
  SourcePos opPos = tokenPos(p);
  nextToken(p.src);
  compileFactor(p, op);
  if (!isNumericType(op.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, opPos);
  if (op.isConst) {
    int32_t v = op.value;
    switch (opToken) {
      case TK_TILDE:
        v = ~v;
        op.type = T_INT;
        break;
      case KW_NOT:
        v = v == 0;
        op.type = T_BOOL;
        break;
      case TK_MINUS:
        // Negating in unsigned arithmetic avoids overflow: -2147483648 stays as it is.
        v = int32_t(0u - uint32_t(v));
        op.type = T_INT;
        break;
      default: op.type = T_INT; break;
    }
    setConstant(p, op, op.type, v);
    return;
  }
  // The operand may be an and or or that left 5 in the accumulator; it has to become 1 first, so
  // that negating it gives -1 and not -5.
  toTruth(p, op);
  switch (opToken) {
    case TK_TILDE:
      emitUnary(p.code, OP_BITNOT);
      op.type = T_INT;
      break;
    case TK_MINUS:
      emitUnary(p.code, OP_NEG);
      op.type = T_INT;
      break;
    case KW_NOT: emitOp(p.code, OP_NOT); break;
    default: op.type = T_INT; break;
  }
}

void compileStringLiteral(Parser& p, Operand& op) {
  std::string text = tokenText(p.src);
  // From CTX_PROC on, a one-character literal is a character: "a" becomes the integer 97 with
  // length 1. In the contexts below that it stays a string, and charToString converts where a
  // string is wanted.
  if (p.code.compileContext >= CTX_PROC && text.size() == 1) {
    op.type = T_CHAR;
    op.value = (unsigned char)text[0];
    op.length = 1;
    emitIntLiteral(p.code, op.value);
  } else {
    op.type = T_STR;
    op.text = text;
    op.length = int32_t(text.size());
    emitStringLiteral(p.code, text);
  }
  nextToken(p.src);
}

// Also reached for "<" and "<=", which cannot begin an operand otherwise; readKeyText then reads
// the key's text from there. The code stays 0xFFFF unless keyTextToCode sets it.
void compileKeyLiteral(Parser& p, Operand& op) {
  readKeyText(p.src);
  uint16_t code = 0xFFFF;
  keyTextToCode(p, std::string(p.tok.text, size_t(p.tok.length)), code);
  nextToken(p.src);
  op.type = T_INT;
  op.value = code;
  op.length = 4;
  emitIntLiteral(p.code, op.value);
}

void compileConfigOperand(Parser& p, Operand& op) {
  bool isString = p.tok.code == KW_CFGSTR;
  nextToken(p.src);
  expectLParen(p);
  const ConfigVariable* var = findConfigVariable(p);
  int32_t value = 0;
  // Without a variable the value stays 0 and the name is not passed over, so expectRParen finds
  // the name in place of the parenthesis.
  if (var) {
    value = isString ? configStringNumber(p, var) : slotNumber(var);
    nextToken(p.src);
  }
  expectRParen(p);
  op.type = T_INT;
  op.value = value;
  op.length = 4;
  emitIntLiteral(p.code, value);
}

}  // namespace

// Take this before nextToken or before compiling an operand, since the token moves on; that is how
// a later report can still point at the start of an expression.
SourcePos tokenPos(Parser& p) { return SourcePos{p.tok.startFile, p.tok.startLine, p.tok.startColumn}; }

void reportAtPos(Parser& p, DiagId id, const SourcePos& pos, std::initializer_list<FmtArg> args) {
  reportAt(p.diag, id, pos.file, pos.line, pos.column, args);
}

// Held by compileFactor, through which parentheses, unary operators and nested operands all
// recurse, so one counter covers the depth of the expression.
NestingGuard::NestingGuard(Parser& p) : p(p) {
  if (++p.nesting > NESTING_MAX) reportInternal(p.diag, DIAG_NESTING_TOO_DEEP);
}
// Runs on each return from compileFactor, so the counter holds the factors open at the moment and
// not the number compiled so far.
NestingGuard::~NestingGuard() { --p.nesting; }

void compileFactor(Parser& p, Operand& op) {
  NestingGuard guard(p);
  op = Operand();
  // The folding helpers cut the code back to this position, so it has to be set before the operand
  // emits anything.
  op.codeStart = p.code.codePos;
  op.isConst = 1;
  switch (p.tok.code) {
    case TK_TILDE:
    case KW_NOT:
    case TK_MINUS:
    case TK_PLUS: compileUnary(p, op); return;
    case TK_IDENT: compileIdentifierOperand(p, op); return;
    case TK_LPAREN:
      nextToken(p.src);
      compileExpression(p, op);
      expectRParen(p);
      return;
    case TK_LT:
    case TK_LE:
    case TK_KEY: compileKeyLiteral(p, op); return;
    case TK_NUMBER:
      op.value = p.tok.value;
      // Typing 0 and 1 as truth values spares a conversion: "b and 1" stays T_BOOL if b is one,
      // while "b and 2" becomes T_INT and is normalized later.
      op.type = (p.tok.value == 0 || p.tok.value == 1) ? T_BOOL : T_INT;
      op.length = 4;
      emitIntLiteral(p.code, op.value);
      nextToken(p.src);
      return;
    case TK_STRING: compileStringLiteral(p, op); return;
    case KW_IIF:
      op.type = compileIif(p);
      // The branch is chosen at run time, so even two constant branches give a value that cannot
      // be folded.
      op.isConst = 0;
      op.length = isStringType(op.type) ? TEMP_STRING_MAX : 4;
      return;
    case KW_CFGINT:
    case KW_CFGSTR:
      // In other sources these words fall through to the unknown-operand report below.
      if (p.src.internalSource) {
        compileConfigOperand(p, op);
        return;
      }
      break;
    default:
      if (isBuiltinFunctionToken(p.tok.code)) {
        compileBuiltinFunction(p, op);
        return;
      }
      break;
  }
  // The value is 0 and the type stays 0, so whoever needs a value of a class reports it too.
  reportAtToken(p.diag, DIAG_UNKNOWN_OPERAND, {tokenText(p.src)});
  op.value = 0;
}

int32_t compileExpression(Parser& p, Operand& op) {
  // An inner expression starts with no temporary in use, so in a + (b + c) the inner "+" takes its
  // own buffer and does not append to the outer one. The outer state comes back at the end.
  bool savedInUse = p.temps.tempInUse;
  p.temps.tempInUse = false;
  compileFactor(p, op);
  while (isBinaryOperator(p.tok.code)) compileBinary(p, op);
  p.temps.tempInUse = savedInUse;
  return op.type;
}

void continueExpression(Parser& p, Operand& op, int operatorToken) {
  bool savedInUse = p.temps.tempInUse;
  p.temps.tempInUse = false;
  // The operand is already compiled and the current token stands where the operator belongs.
  // Overwriting its code makes compileBinary treat it as that operator and pass over it.
  p.tok.code = operatorToken;
  while (isBinaryOperator(p.tok.code)) compileBinary(p, op);
  p.temps.tempInUse = savedInUse;
}

int32_t compileNumeric(Parser& p, Operand& op) {
  SourcePos start = tokenPos(p);
  compileExpression(p, op);
  if (!isNumericType(op.type)) reportAtPos(p, DIAG_NUMERIC_EXPECTED, start);
  return op.type;
}

// Compiles an expression only for its value: the code it emitted is removed again, so the caller's
// code stays as it was. Conditions of #if and string lengths are read this way.
int32_t compileConstantInt(Parser& p) {
  SourcePos start = tokenPos(p);
  int32_t codeStart = p.code.codePos;
  Operand op;
  compileNumeric(p, op);
  if (!op.isConst) reportAtPos(p, DIAG_CONSTANT_EXPECTED, start);
  truncateCode(p.code, codeStart);
  return op.value;
}

// A character is widened to a string, so that callers have to deal with just two forms, numbers
// and strings.
void compileStringOrNumeric(Parser& p, Operand& op) {
  SourcePos start = tokenPos(p);
  compileExpression(p, op);
  if (isCharType(op.type)) charToString(p, op, true);
  else if (!isNumericType(op.type) && !isStringType(op.type)) reportAtPos(p, DIAG_STRING_OR_NUMERIC, start);
}

// The returned length is exact for a constant and for a character, while concatenations and a
// string iif report 255.
int32_t compileString(Parser& p, Operand& op) {
  SourcePos start = tokenPos(p);
  compileExpression(p, op);
  if (!isStringType(op.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, start);
  else if (isCharType(op.type)) charToString(p, op, true);
  return op.length;
}

int32_t compileConstantString(Parser& p, Operand& op) {
  SourcePos start = tokenPos(p);
  int32_t length = compileString(p, op);
  if (!op.isConst) reportAtPos(p, DIAG_CONSTANT_STRING, start);
  return length;
}

// The literal's code stays in the output; readConstantString is the variant that removes it.
std::string compileConstantStringValue(Parser& p) {
  Operand op;
  compileConstantString(p, op);
  return op.text;
}

int32_t compileStringValue(Parser& p) {
  Operand op;
  return compileString(p, op);
}

void compileChar(Parser& p, Operand& op) {
  SourcePos start = tokenPos(p);
  compileExpression(p, op);
  if (!isStringType(op.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, start);
  else if (isStrType(op.type)) stringToChar(p, op, true);
}

// The position written through line, column and file is that of the first token inside the
// parentheses; each pointer may be null.
int32_t compileParenthesized(Parser& p, Operand& op, int* line, int* column, int* file) {
  expectLParen(p);
  if (line) *line = p.tok.startLine;
  if (column) *column = p.tok.startColumn;
  if (file) *file = p.tok.startFile;
  compileExpression(p, op);
  expectRParen(p);
  return op.type;
}

std::string readConstantString(Parser& p, int32_t maxLength) {
  int32_t codeStart = p.code.codePos;
  Operand op;
  SourcePos start = tokenPos(p);
  compileConstantString(p, op);
  std::string text = op.text;
  // maxLength counts one place more than the text may fill: with 8, seven characters pass, while
  // eight are reported and cut to seven. The max keeps the size from going negative when maxLength
  // is 0.
  if (int32_t(text.size()) >= maxLength) {
    reportAtPos(p, DIAG_INVALID_STRING_LENGTH, start);
    text.resize(size_t(std::max(maxLength - 1, 0)));
  }
  truncateCode(p.code, codeStart);
  return text;
}

int32_t readStringLength(Parser& p) {
  SourcePos start = tokenPos(p);
  int32_t n = compileConstantInt(p);
  // A length out of range is reported but still returned unchanged.
  if (n < 0 || n > 255) reportAtPos(p, DIAG_INVALID_STRING_LENGTH, start);
  return n;
}

// Replaces everything emitted since op.codeStart by one literal. Code that follows the operand,
// such as a push, is cut as well, so nothing emitted after codeStart may still be needed.
void setConstant(Parser& p, Operand& op, int32_t type, int32_t value) {
  truncateCode(p.code, op.codeStart);
  op.type = type;
  op.isConst = 1;
  op.needsTruth = 0;
  op.value = value;
  op.length = isCharType(type) ? 1 : 4;
  op.text.clear();
  emitIntLiteral(p.code, value);
}

void setConstantText(Parser& p, Operand& op, const std::string& text) {
  truncateCode(p.code, op.codeStart);
  op.type = T_STR;
  op.isConst = 1;
  op.needsTruth = 0;
  op.text = text;
  op.length = int32_t(text.size());
  emitStringLiteral(p.code, text);
}

// Emits the conversion at most once and only for T_INT, since a T_BOOL value is 0 or 1 already.
// The value must still be in the accumulator when this is called.
void toTruth(Parser& p, Operand& op) {
  if (op.needsTruth && (op.type & T_BASE_MASK) == T_INT) {
    emitOp(p.code, OP_TOBOOL);
    op.needsTruth = 0;
    op.type = T_BOOL;
  }
}

// With emit false only the description of the operand changes and no code is written. At run time
// the character is stored in a temporary, whose address takes its place.
void charToString(Parser& p, Operand& op, bool emit) {
  if (!isCharType(op.type)) return;
  op.type = T_STR;
  op.length = 1;
  if (op.isConst) {
    int32_t value = op.value;
    if (emit) setConstantText(p, op, std::string(1, char(op.value)));
    else op.text = std::string(1, char(op.value));
    op.value = value;
  } else if (emit) {
    emitPush(p.code);
    allocTemp(p, 1);
    emitOp(p.code, OP_SWAP);
    emitStoreString(p.code, T_CHAR, 1);
  }
}

void stringToChar(Parser& p, Operand& op, bool emit) {
  if (!isStrType(op.type)) return;
  if (op.isConst) {
    // An empty string becomes character 0. The cast keeps the value in 0..255, where a plain char
    // might turn 200 into -56.
    int32_t value = op.text.empty() ? 0 : (unsigned char)op.text[0];
    if (emit) {
      setConstant(p, op, T_CHAR, value);
    } else {
      op.value = value;
      op.text.clear();
      op.length = 1;
    }
  } else if (emit) {
    // The two increments step over the two bytes ahead of the first character, the same two that
    // allocTemp adds to a string's size.
    emitOp(p.code, OP_INC);
    emitOp(p.code, OP_INC);
    emitOp(p.code, OP_LDCHAR);
  }
  op.type = T_CHAR;
}

// ---- Temporaries -------------------------------------------------------------------

void allocTemp(Parser& p, int32_t n) {
  // The whole state is saved, maxTemp included, so releasing a folded string's buffer also takes
  // back the frame space it would have claimed.
  p.tempSnapshots.push_back(p.temps);
  p.temps.tempTop += n + 2;
  p.temps.maxTemp = std::max(p.temps.maxTemp, p.temps.tempTop);
  // Temporaries lie below the locals and grow downward: with 10 bytes of locals and none in use, a
  // 255-character string takes 257 bytes and starts at offset -267.
  p.temps.lastTemp = -(p.unit.localBytes + p.temps.tempTop);
  emitInstruction(p.code, OP_LDLADDR, p.temps.lastTemp);
  p.temps.tempInUse = true;
}

// Makes no snapshot and emits no code; the caller puts tempTop back itself, as compileIn does.
int32_t allocIntTemp(Parser& p) {
  p.temps.tempTop += 4;
  p.temps.maxTemp = std::max(p.temps.maxTemp, p.temps.tempTop);
  return -(p.unit.localBytes + p.temps.tempTop);
}

void releaseTemp(Parser& p) {
  if (p.tempSnapshots.empty()) return;
  p.temps = p.tempSnapshots.back();
  p.tempSnapshots.pop_back();
}

// Space is reused from one statement to the next, but maxTemp is kept, as it records the most that
// any statement of the unit needed. Slots below tempBase survive.
void resetStatementTemps(Parser& p) {
  p.tempSnapshots.clear();
  p.temps.lastTemp = p.unit.localBytes;
  p.temps.tempTop = p.temps.tempBase;
  p.temps.tempInUse = false;
}

void resetUnitTemps(Parser& p) {
  p.temps.tempBase = 0;
  p.temps.maxTemp = 0;
  resetStatementTemps(p);
}

// A made-up local symbol that is in no table, so that a bare frame offset can go through the load
// and store routines that expect a symbol.
Symbol frameSlot(int32_t offset) {
  Symbol s;
  s.kind = SK_DATA;
  s.type = T_INT;
  s.isGlobal = 0;
  s.address = offset;
  return s;
}

// ---- Expectations ------------------------------------------------------------------

void expectMessage(Parser& p, const char* what) { reportAtToken(p.diag, DIAG_EXPECTED, {what}); }

// On a mismatch the token is reported but not consumed, so the caller carries on from the same
// token; expectSymbol does the same.
void expectToken(Parser& p, int token, const char* what) {
  if (p.tok.code == token) nextToken(p.src);
  else expectMessage(p, what);
}

void expectIdentifier(Parser& p, const char* what) {
  if (p.tok.code == TK_IDENT) {
    nextToken(p.src);
    return;
  }
  expectMessage(p, (std::string(what) + " identifier").c_str());
}

void expectSymbol(Parser& p, int token) {
  if (p.tok.code == token) {
    nextToken(p.src);
    return;
  }
  std::string quoted = "' '";
  quoted[1] = tokenCharacter(token);
  reportAtToken(p.diag, DIAG_EXPECTED, {quoted});
}

void expectKeyword(Parser& p, int token) {
  if (p.tok.code == token) {
    nextToken(p.src);
    return;
  }
  if (keywordText(p.tok.code)) reportAtToken(p.diag, DIAG_KEYWORD_EXPECTED, {tokenText(p.src)});
  else reportInternal(p.diag, DIAG_UNKNOWN_KEYWORD_INTERNAL);
}

// The name stays the current token even on success, so that the caller can still read it. An
// unknown name and a symbol of another kind give the same report and null.
Symbol* expectTypedName(Parser& p, int32_t kind, const char* typeName) {
  Symbol* s = p.tok.code == TK_IDENT ? lookupCurrent(p.syms, true) : nullptr;
  if (!s || s->kind != kind) {
    reportAtToken(p.diag, DIAG_TYPE_EXPECTED, {typeName});
    return nullptr;
  }
  return s;
}

void expectLParen(Parser& p) { expectSymbol(p, TK_LPAREN); }
void expectRParen(Parser& p) { expectSymbol(p, TK_RPAREN); }
void expectLBracket(Parser& p) { expectSymbol(p, TK_LBRACKET); }
void expectRBracket(Parser& p) { expectSymbol(p, TK_RBRACKET); }
void expectComma(Parser& p) { expectSymbol(p, TK_COMMA); }
void expectEquals(Parser& p) { expectSymbol(p, TK_EQUAL); }

// ---- Frame slots ---------------------------------------------------------------------

void storeSlot(Parser& p, int32_t offset) {
  Symbol slot = frameSlot(offset);
  emitStoreSlot(p.code, slot);
}
void loadSlot(Parser& p, int32_t offset) {
  Symbol slot = frameSlot(offset);
  emitLoadSlot(p.code, slot);
}

// ---- Lists of values, iif and in -------------------------------------------------------

void compileListValue(Parser& p, ListValue& v) {
  // Noted before the value is compiled, since emitCaseCompare reports a type mismatch only
  // afterwards and should point at the value.
  v.pos = tokenPos(p);
  compileExpression(p, v.op);
}

// Compares the selector (on the stack) with a list value (in the accumulator): EQ or SEQ
// when `equal`, else LT or SLT for selector < value, or value < selector after the SWAP that
// `swapFirst` asks for. Mixed character and string operands are brought to one form first.
void emitCaseCompare(Parser& p, const Operand& selector, ListValue& value, bool equal, bool swapFirst) {
  Operand& op = value.op;
  if (typeClass(op.type) != typeClass(selector.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, value.pos);
  int intOp = equal ? OP_EQ : OP_LT;
  int strOp = equal ? OP_SEQ : OP_SLT;
  int32_t sel = selector.type & T_BASE_MASK;
  if (isNumericType(selector.type)) {
    if (swapFirst) emitOp(p.code, OP_SWAP);
    emitOp(p.code, intOp);
  } else if (sel == T_CHAR) {
    // A one-character literal is turned into a character, which makes the comparison numeric and
    // saves a temporary string.
    if (isStrType(op.type) && op.isConst && op.text.size() == 1) {
      stringToChar(p, op, true);
      if (swapFirst) emitOp(p.code, OP_SWAP);
      emitOp(p.code, intOp);
    } else if (isStrType(op.type)) {
      // The selector's copy lies under the value: SWAP brings it up, and its conversion
      // into a one-character string leaves it in the accumulator with the value under it,
      // the order that "value < selector" needs. "selector < value" takes one more SWAP;
      // for "value < selector" the SWAP that swapFirst asks for and that one cancel.
      emitOp(p.code, OP_SWAP);
      Operand copy;
      copy.type = T_CHAR;
      charToString(p, copy, true);
      if (!equal && !swapFirst) emitOp(p.code, OP_SWAP);
      emitOp(p.code, strOp);
    } else {
      if (swapFirst) emitOp(p.code, OP_SWAP);
      emitOp(p.code, intOp);
    }
  } else if (sel == T_STR) {
    if (isCharType(op.type)) charToString(p, op, true);
    if (swapFirst) emitOp(p.code, OP_SWAP);
    emitOp(p.code, strOp);
  }
}

// iif -> "iif" "(" condition "," expr "," expr ")"
int32_t compileIif(Parser& p) {
  bool savedValue = p.code.valueContext;
  nextToken(p.src);
  expectLParen(p);
  // The condition is compiled with valueContext off and the two branches with it on; the caller's
  // setting is put back at the end, so that nested calls do not disturb each other.
  p.code.valueContext = false;
  compileCondition(p);
  int32_t elseChain = emitJump(p.code, OP_JZ, -1, true);
  p.code.valueContext = true;
  expectComma(p);
  Operand a;
  compileExpression(p, a);
  // Both branches must leave the same form, since one result type covers either. If one left a
  // character and the other a string, the code after the join could not tell them apart.
  if (isCharType(a.type)) charToString(p, a, true);
  int32_t endChain = emitJump(p.code, OP_JMP, -1, false);
  // The else chain is placed behind the jump that ends the first branch, so a false condition
  // lands on the second expression and a true one skips it.
  placeChain(p.code, p.code.unitFixups, elseChain);
  expectComma(p);
  SourcePos bPos = tokenPos(p);
  Operand b;
  compileExpression(p, b);
  if (isCharType(b.type)) charToString(p, b, true);
  placeChain(p.code, p.code.unitFixups, endChain);
  expectRParen(p);
  if (typeClass(a.type) != typeClass(b.type)) reportAtPos(p, DIAG_TYPE_MISMATCH, bPos);
  p.code.valueContext = savedValue;
  return a.type;
}

// x in list: 1 when x matches a value or lies in a range, else 0.
void compileIn(Parser& p, Operand& left) {
  int32_t topBefore = p.temps.tempTop;
  int32_t t = allocIntTemp(p);
  // Each comparison uses up the pushed copy of x, so x is also kept in a slot, from which it is
  // reloaded for the next value.
  storeSlot(p, t);
  emitPush(p.code);
  int32_t found = -1;
  for (;;) {
    nextToken(p.src);  // past "in" or ","
    ListValue v;
    // Each value is a full expression, so operators after the last one belong to it: "x in 1, 2 or
    // y" has "2 or y" as its second value.
    compileListValue(p, v);
    if (p.tok.code == TK_DOTDOT) {
      emitCaseCompare(p, left, v, false, false);
      // Not (x < lo) is x >= lo. With x = 2 in 3..7 this gives 0 and the jump skips the upper
      // test, keeping that 0 as the result; with x = 5 it gives 1 and the upper bound is tested.
      emitOp(p.code, OP_NOT);
      int32_t notChain = emitJump(p.code, OP_JZ, -1, false);
      nextToken(p.src);
      ListValue hi;
      compileListValue(p, hi);
      // The comparison is wanted the other way round (hi < x): take the instruction back
      // and apply it to hi and the saved operand. A character operand against a longer
      // string has to become a string itself, and it is only there once it is loaded again,
      // so its conversion follows the load.
      if (isCharType(left.type) && isStrType(hi.op.type) && !(hi.op.isConst && hi.op.text.size() == 1)) {
        emitPush(p.code);
        loadSlot(p, t);
        Operand copy;
        copy.type = T_CHAR;
        charToString(p, copy, true);
        emitOp(p.code, OP_SLT);
      } else {
        // Called for its type check, the conversion of hi and the choice between LT and SLT; only
        // the instruction is dropped and emitted again in the new order.
        emitCaseCompare(p, left, hi, false, false);
        int comparison = lastOp(p.code);
        dropLastOp(p.code);
        emitPush(p.code);
        loadSlot(p, t);
        emitOp(p.code, comparison);
      }
      // Not (hi < x) is x <= hi: for x = 5 in 3..7, 7 < 5 gives 0 and this makes it 1. The failed
      // lower test joins behind this NOT, as it would otherwise turn its 0 into 1.
      emitOp(p.code, OP_NOT);
      placeChain(p.code, p.code.unitFixups, notChain);
    } else {
      emitCaseCompare(p, left, v, true, false);
    }
    if (p.tok.code != TK_COMMA) break;
    // A match leaves at once with its nonzero result in the accumulator. The exits are linked into
    // one chain, which starts at -1 and is placed behind the last comparison.
    found = emitJump(p.code, OP_JNZ, found, true);
    loadSlot(p, t);
    emitPush(p.code);
  }
  if (found != -1) placeChain(p.code, p.code.unitFixups, found);
  // Frees the slot together with temporaries that the list values took; maxTemp still counts them,
  // so the frame stays large enough.
  p.temps.tempTop = topBefore;
}
