// Expressions: precedence climbing over one operator table, constant folding, the two
// type classes, string temporaries, and the helpers that require a token.
#include <algorithm>
#include <vector>

#include "codegen/codegen.h"
#include "language/language.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

TempState temps;

namespace {

struct OperatorRow {
  int8_t token;  // the token code that indexes this row
  int8_t level;  // lower binds tighter; 0: not an operator
  bool binary;
  bool unary;
  bool truth;     // the result is a truth value (and, or, not, comparisons)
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
constexpr bool operatorRowsInOrder() {
  for (int i = 0; i < TK_COMMA + 1; ++i)
    if (OPERATORS[i].token != i) return false;
  return true;
}
static_assert(operatorRowsInOrder(), "every operator row sits at the index of its token code");

constexpr int32_t TEMP_STRING_MAX = 255;

// The temporary values before each allocation of the current statement that may still be
// released, the latest last. A release undoes the latest allocation, so an operand folded
// inside another one gives its temporary back before the outer operand does.
std::vector<TempState> tempSnapshots;

bool isBinaryOperator(int code) { return code > 0 && code <= TK_COMMA && OPERATORS[code].binary; }

// Constant folding of a numeric binary operator; a division by zero is reported at the
// divisor.
int32_t fold(int opToken, int32_t a, int32_t b, const SourcePos& divisorPos) {
  uint32_t ua = uint32_t(a), ub = uint32_t(b);
  switch (opToken) {
    case TK_STAR: return int32_t(ua * ub);
    case TK_SLASH:
    case KW_MOD:
      if (b == 0) {
        reportAtPos(DIAG_DIVIDE_BY_ZERO, divisorPos);
        return 0;
      }
      if (a == INT32_MIN && b == -1) return opToken == TK_SLASH ? INT32_MIN : 0;
      return opToken == TK_SLASH ? a / b : a % b;
    case TK_PLUS: return int32_t(ua + ub);
    case TK_MINUS: return int32_t(ua - ub);
    case KW_SHL:
    case KW_SHR: {
      // The count is min(c, 32) taken modulo 32: 0 and 32 and more leave the value alone.
      uint32_t count = (b >= 0 && b > 32) ? 32u : uint32_t(b);
      count &= 31u;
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
    case KW_AND: return a != 0 && b != 0;
    case KW_OR: return a != 0 || b != 0;
    default: reportInternal(diag, DIAG_INVALID_CONSTANT_OPERATOR); return 0;
  }
}

std::string constantText(const Operand& op) {
  return isCharType(op.type) ? std::string(1, char(op.value)) : op.text;
}

int compareTexts(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return (unsigned char)a[i] < (unsigned char)b[i] ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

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

void compileBinary(Operand& left);

// The right operand of a numeric operator: one factor, then every tighter operator.
void compileRightOperand(Operand& right, int level) {
  compileFactor(right);
  while (isBinaryOperator(tok.code) && OPERATORS[tok.code].level < level) compileBinary(right);
}

void compileNumericBinary(Operand& left, int opToken) {
  const OperatorRow& row = OPERATORS[opToken];
  bool logical = opToken == KW_AND || opToken == KW_OR;
  SourcePos opPos = tokenPos();
  int32_t operatorPos = codeBuffer.codePos;
  int32_t leftType = left.type;
  int32_t join = 0;
  if (logical) {
    join = emitJump(opToken == KW_AND ? OP_JZ : OP_JNZ, -1, false);
  } else {
    toTruth(left);
    emitPush();
  }
  nextToken();
  SourcePos rightPos = tokenPos();
  Operand right;
  compileRightOperand(right, row.level);
  if (!isNumericType(right.type)) reportAtPos(DIAG_TYPE_MISMATCH, rightPos);

  if (left.isConst && right.isConst) {
    if (logical) dropLastFixup();
    int32_t result = 0;
    if (opToken == TK_EQUAL) reportInternal(diag, DIAG_INVALID_CONSTANT_OPERATOR);
    else result = fold(opToken, left.value, right.value, rightPos);
    truncateCode(left.codeStart);
    emitIntLiteral(result);
    left.type = row.truth ? T_BOOL : T_INT;
    left.value = result;
    left.needsTruth = 0;
    left.length = 4;
    return;
  }
  left.needsTruth = row.truth ? 1 : 0;
  left.type = row.truth ? T_BOOL : T_INT;
  left.isConst = 0;
  left.length = 4;
  if (!logical) toTruth(right);
  switch (opToken) {
    case TK_PLUS:
    case TK_MINUS: emitAddSub(opToken == TK_PLUS); break;
    case TK_NE:
      if (right.isConst && right.value == 0) {
        truncateCode(operatorPos);
        left.type = leftType;
      } else {
        emitOp(OP_NE);
      }
      break;
    case TK_EQEQ:
      if (right.isConst && right.value == 0) {
        truncateCode(operatorPos);
        emitOp(OP_NOT);
        left.type = leftType;
      } else {
        emitOp(OP_EQ);
      }
      break;
    case KW_AND:
    case KW_OR:
      left.type = ((leftType & T_BASE_MASK) == T_INT || (right.type & T_BASE_MASK) == T_INT) ? T_INT : T_BOOL;
      resolveChain(jumpTable(), join, codeBuffer.codePos);
      // The join is reachable by a jump: no peephole rule may look across it.
      codeBuffer.lastOpPos = -1;
      break;
    case TK_EQUAL: reportAtPos(DIAG_INVALID_OPERATION, opPos); break;
    default: emitOp(row.intOp); break;
  }
}

void compileConcatenation(Operand& left) {
  while (tok.code == TK_PLUS) {
    emitPush();
    bool allocated = false;
    if (!temps.tempInUse) {
      allocTemp(TEMP_STRING_MAX);
      emitOp(OP_SWAP);
      emitStoreString(left.type, TEMP_STRING_MAX);
      emitPush();
      allocated = true;
    }
    nextToken();
    SourcePos rightPos = tokenPos();
    Operand right;
    compileFactor(right);
    if (!isStringType(right.type)) reportAtPos(DIAG_TYPE_MISMATCH, rightPos);
    if (left.isConst && right.isConst) {
      if (allocated) releaseTemp();
      std::string joined = constantText(left) + constantText(right);
      truncateCode(left.codeStart);
      emitStringLiteral(joined);
      left.text = joined;
      left.length = int32_t(joined.size());
      left.value = 0;
    } else {
      emitAppendString(right.type);
      left.isConst = 0;
      left.text.clear();
      left.length = TEMP_STRING_MAX;
    }
    left.type = T_STR;
  }
}

void compileStringComparison(Operand& left, int opToken) {
  const OperatorRow& row = OPERATORS[opToken];
  emitPush();
  nextToken();
  SourcePos rightPos = tokenPos();
  Operand right;
  compileFactor(right);
  if (!isStringType(right.type)) reportAtPos(DIAG_TYPE_MISMATCH, rightPos);
  if (left.isConst && right.isConst) {
    int32_t truth = truthOfComparison(opToken, compareTexts(constantText(left), constantText(right)));
    truncateCode(left.codeStart);
    emitIntLiteral(truth);
    left.value = truth;
  } else if (isCharType(left.type) && isCharType(right.type)) {
    emitOp(row.intOp);
  } else {
    if (isCharType(right.type)) charToString(right, true);
    if (isCharType(left.type)) {
      emitOp(OP_SWAP);
      if (left.isConst) {
        emitStringLiteral(std::string(1, char(left.value)));
      } else {
        // A character known only at run time becomes a one-character temporary string.
        emitPush();
        allocTemp(1);
        emitOp(OP_SWAP);
        emitStoreString(T_CHAR, 1);
      }
      emitOp(OP_SWAP);
    }
    emitOp(row.strOp);
  }
  left.type = T_BOOL;
  left.isConst = 0;
  left.needsTruth = 1;
  left.length = 4;
  left.text.clear();
}

// Compiles one binary operation; the current token is the operator, `left` is compiled.
void compileBinary(Operand& left) {
  int opToken = tok.code;
  if (opToken == KW_IN) {
    compileIn(left);
    left.type = T_BOOL;
    left.isConst = 0;
    left.needsTruth = 0;
    left.length = 4;
    left.text.clear();
    return;
  }
  if (isNumericType(left.type)) {
    compileNumericBinary(left, opToken);
    return;
  }
  if (!isStringType(left.type)) reportAtToken(diag, DIAG_TYPE_MISMATCH);
  if (opToken == TK_PLUS) {
    compileConcatenation(left);
  } else if (OPERATORS[opToken].strOp) {
    compileStringComparison(left, opToken);
  } else {
    reportAtToken(diag, DIAG_TYPE_MISMATCH);
    nextToken();
  }
}

void compileUnary(Operand& op) {
  int opToken = tok.code;
  SourcePos opPos = tokenPos();
  nextToken();
  compileFactor(op);
  if (!isNumericType(op.type)) reportAtPos(DIAG_TYPE_MISMATCH, opPos);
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
        v = int32_t(0u - uint32_t(v));
        op.type = T_INT;
        break;
      default: op.type = T_INT; break;
    }
    truncateCode(op.codeStart);
    emitIntLiteral(v);
    op.value = v;
    op.needsTruth = 0;
    return;
  }
  toTruth(op);
  switch (opToken) {
    case TK_TILDE:
      emitUnary(OP_BITNOT);
      op.type = T_INT;
      break;
    case TK_MINUS:
      emitUnary(OP_NEG);
      op.type = T_INT;
      break;
    case KW_NOT: emitOp(OP_NOT); break;
    default: op.type = T_INT; break;
  }
}

void compileStringLiteral(Operand& op) {
  std::string text = tokenText();
  if (compileContext >= CTX_PROC && text.size() == 1) {
    op.type = T_CHAR;
    op.value = (unsigned char)text[0];
    op.length = 1;
    emitIntLiteral(op.value);
  } else {
    op.type = T_STR;
    op.text = text;
    op.length = int32_t(text.size());
    emitStringLiteral(text);
  }
  nextToken();
}

void compileKeyLiteral(Operand& op) {
  readKeyText();
  uint16_t code = 0xFFFF;
  keyTextToCode(std::string(tok.text, size_t(tok.length)), code);
  nextToken();
  op.type = T_INT;
  op.value = code;
  op.length = 4;
  emitIntLiteral(op.value);
}

void compileConfigOperand(Operand& op) {
  bool isString = tok.code == KW_CFGSTR;
  nextToken();
  expectLParen();
  const ConfigVariable* var = findConfigVariable();
  int32_t value = 0;
  if (var) {
    value = isString ? configStringNumber(var) : slotNumber(var);
    nextToken();
  }
  expectRParen();
  op.type = T_INT;
  op.value = value;
  op.length = 4;
  emitIntLiteral(value);
}

}  // namespace

SourcePos tokenPos() { return SourcePos{tok.startFile, tok.startLine, tok.startColumn}; }

void reportAtPos(DiagId id, const SourcePos& pos, std::initializer_list<FmtArg> args) {
  reportAt(diag, id, pos.file, pos.line, pos.column, args);
}

namespace {
int nesting = 0;
}  // namespace

NestingGuard::NestingGuard() {
  if (++nesting > NESTING_MAX) reportInternal(diag, DIAG_NESTING_TOO_DEEP);
}
NestingGuard::~NestingGuard() { --nesting; }

void compileFactor(Operand& op) {
  NestingGuard guard;
  op = Operand();
  op.codeStart = codeBuffer.codePos;
  op.isConst = 1;
  switch (tok.code) {
    case TK_TILDE:
    case KW_NOT:
    case TK_MINUS:
    case TK_PLUS: compileUnary(op); return;
    case TK_IDENT: compileIdentifierOperand(op); return;
    case TK_LPAREN:
      nextToken();
      compileExpression(op);
      expectRParen();
      return;
    case TK_LT:
    case TK_LE:
    case TK_KEY: compileKeyLiteral(op); return;
    case TK_NUMBER:
      op.value = tok.value;
      op.type = (tok.value == 0 || tok.value == 1) ? T_BOOL : T_INT;
      op.length = 4;
      emitIntLiteral(op.value);
      nextToken();
      return;
    case TK_STRING: compileStringLiteral(op); return;
    case KW_IIF:
      op.type = compileIif();
      op.isConst = 0;
      op.length = isStringType(op.type) ? TEMP_STRING_MAX : 4;
      return;
    case KW_CFGINT:
    case KW_CFGSTR:
      if (internalSource) {
        compileConfigOperand(op);
        return;
      }
      break;
    default:
      if (isBuiltinFunctionToken(tok.code)) {
        compileBuiltinFunction(op);
        return;
      }
      break;
  }
  // The value is 0 and the type stays 0, so whoever needs a value of a class reports it too.
  reportAtToken(diag, DIAG_UNKNOWN_OPERAND, {tokenText()});
  op.value = 0;
}

int32_t compileExpression(Operand& op) {
  bool savedInUse = temps.tempInUse;
  temps.tempInUse = false;
  compileFactor(op);
  while (isBinaryOperator(tok.code)) compileBinary(op);
  temps.tempInUse = savedInUse;
  return op.type;
}

void continueExpression(Operand& op, int operatorToken) {
  bool savedInUse = temps.tempInUse;
  temps.tempInUse = false;
  tok.code = operatorToken;
  while (isBinaryOperator(tok.code)) compileBinary(op);
  temps.tempInUse = savedInUse;
}

int32_t compileNumeric(Operand& op) {
  SourcePos start = tokenPos();
  compileExpression(op);
  if (!isNumericType(op.type)) reportAtPos(DIAG_NUMERIC_EXPECTED, start);
  return op.type;
}

int32_t compileConstantInt() {
  SourcePos start = tokenPos();
  int32_t codeStart = codeBuffer.codePos;
  Operand op;
  compileNumeric(op);
  if (!op.isConst) reportAtPos(DIAG_CONSTANT_EXPECTED, start);
  truncateCode(codeStart);
  return op.value;
}

void compileStringOrNumeric(Operand& op) {
  SourcePos start = tokenPos();
  compileExpression(op);
  if (isCharType(op.type)) charToString(op, true);
  else if (!isNumericType(op.type) && !isStringType(op.type)) reportAtPos(DIAG_STRING_OR_NUMERIC, start);
}

int32_t compileString(Operand& op) {
  SourcePos start = tokenPos();
  compileExpression(op);
  if (!isStringType(op.type)) reportAtPos(DIAG_TYPE_MISMATCH, start);
  else if (isCharType(op.type)) charToString(op, true);
  return op.length;
}

int32_t compileConstantString(Operand& op) {
  SourcePos start = tokenPos();
  int32_t length = compileString(op);
  if (!op.isConst) reportAtPos(DIAG_CONSTANT_STRING, start);
  return length;
}

std::string compileConstantStringValue() {
  Operand op;
  compileConstantString(op);
  return op.text;
}

int32_t compileStringValue() {
  Operand op;
  return compileString(op);
}

void compileChar(Operand& op) {
  SourcePos start = tokenPos();
  compileExpression(op);
  if (!isStringType(op.type)) reportAtPos(DIAG_TYPE_MISMATCH, start);
  else if (isStrType(op.type)) stringToChar(op, true);
}

int32_t compileParenthesized(Operand& op, int* line, int* column, int* file) {
  expectLParen();
  if (line) *line = tok.startLine;
  if (column) *column = tok.startColumn;
  if (file) *file = tok.startFile;
  compileExpression(op);
  expectRParen();
  return op.type;
}

std::string readConstantString(int32_t maxLength) {
  int32_t codeStart = codeBuffer.codePos;
  Operand op;
  SourcePos start = tokenPos();
  compileConstantString(op);
  std::string text = op.text;
  if (int32_t(text.size()) >= maxLength) {
    reportAtPos(DIAG_INVALID_STRING_LENGTH, start);
    text.resize(size_t(std::max(maxLength - 1, 0)));
  }
  truncateCode(codeStart);
  return text;
}

int32_t readStringLength() {
  SourcePos start = tokenPos();
  int32_t n = compileConstantInt();
  if (n < 0 || n > 255) reportAtPos(DIAG_INVALID_STRING_LENGTH, start);
  return n;
}

void toTruth(Operand& op) {
  if (op.needsTruth && (op.type & T_BASE_MASK) == T_INT) {
    emitOp(OP_TOBOOL);
    op.needsTruth = 0;
    op.type = T_BOOL;
  }
}

void charToString(Operand& op, bool emit) {
  if (!isCharType(op.type)) return;
  op.type = T_STR;
  op.length = 1;
  if (op.isConst) {
    op.text = std::string(1, char(op.value));
    if (emit) {
      truncateCode(op.codeStart);
      emitStringLiteral(op.text);
    }
  } else if (emit) {
    emitPush();
    allocTemp(1);
    emitOp(OP_SWAP);
    emitStoreString(T_CHAR, 1);
  }
}

void stringToChar(Operand& op, bool emit) {
  if (!isStrType(op.type)) return;
  if (op.isConst) {
    op.value = op.text.empty() ? 0 : (unsigned char)op.text[0];
    op.text.clear();
    op.length = 1;
    if (emit) {
      truncateCode(op.codeStart);
      emitIntLiteral(op.value);
    }
  } else if (emit) {
    emitOp(OP_INC);
    emitOp(OP_INC);
    emitOp(OP_LDCHAR);
  }
  op.type = T_CHAR;
}

// ---- Temporaries -------------------------------------------------------------------

void allocTemp(int32_t n) {
  tempSnapshots.push_back(temps);
  temps.tempTop += n + 2;
  temps.maxTemp = std::max(temps.maxTemp, temps.tempTop);
  temps.lastTemp = -(unit.localBytes + temps.tempTop);
  emitInstruction(OP_LDLADDR, temps.lastTemp);
  temps.tempInUse = true;
}

int32_t allocIntTemp() {
  temps.tempTop += 4;
  temps.maxTemp = std::max(temps.maxTemp, temps.tempTop);
  return -(unit.localBytes + temps.tempTop);
}

void releaseTemp() {
  if (tempSnapshots.empty()) return;
  temps = tempSnapshots.back();
  tempSnapshots.pop_back();
}

void resetStatementTemps() {
  tempSnapshots.clear();
  temps.lastTemp = unit.localBytes;
  temps.tempTop = temps.tempBase;
  temps.tempInUse = false;
}

void resetUnitTemps() {
  temps.tempBase = 0;
  temps.maxTemp = 0;
  resetStatementTemps();
}

Symbol frameSlot(int32_t offset) {
  Symbol s;
  s.kind = SK_DATA;
  s.type = T_INT;
  s.isGlobal = 0;
  s.address = offset;
  return s;
}

// ---- Expectations ------------------------------------------------------------------

void expectMessage(const char* what) { reportAtToken(diag, DIAG_EXPECTED, {what}); }

void expectToken(int token, const char* what) {
  if (tok.code == token) nextToken();
  else expectMessage(what);
}

void expectIdentifier(const char* what) {
  if (tok.code == TK_IDENT) {
    nextToken();
    return;
  }
  expectMessage((std::string(what) + " identifier").c_str());
}

void expectSymbol(int token) {
  if (tok.code == token) {
    nextToken();
    return;
  }
  std::string quoted = "' '";
  quoted[1] = tokenCharacter(token);
  reportAtToken(diag, DIAG_EXPECTED, {quoted});
}

void expectKeyword(int token) {
  if (tok.code == token) {
    nextToken();
    return;
  }
  if (keywordText(tok.code)) reportAtToken(diag, DIAG_KEYWORD_EXPECTED, {tokenText()});
  else reportInternal(diag, DIAG_UNKNOWN_KEYWORD_INTERNAL);
}

Symbol* expectTypedName(int32_t kind, const char* typeName) {
  Symbol* s = tok.code == TK_IDENT ? lookupCurrent(true) : nullptr;
  if (!s || s->kind != kind) {
    reportAtToken(diag, DIAG_TYPE_EXPECTED, {typeName});
    return nullptr;
  }
  return s;
}

void expectLParen() { expectSymbol(TK_LPAREN); }
void expectRParen() { expectSymbol(TK_RPAREN); }
void expectLBracket() { expectSymbol(TK_LBRACKET); }
void expectRBracket() { expectSymbol(TK_RBRACKET); }
void expectComma() { expectSymbol(TK_COMMA); }
void expectEquals() { expectSymbol(TK_EQUAL); }
