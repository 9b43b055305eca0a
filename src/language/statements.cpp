// Statements and control flow. Every construct is written in terms of forward chains
// and known positions; the fixup tables do the patching.
#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

bool loopExitFlag = false;
int32_t embeddedAssignmentEnd = -1;

namespace {

// The loop context: where `break` and `continue` go. A continue target is a known
// position or, for loops whose continuation follows the body, a forward chain.
struct LoopContext {
  int32_t breakChain;
  int32_t continueTarget;
};

LoopContext saveLoop() { return LoopContext{unitFixups.breakChain, unitFixups.continuePos}; }
void restoreLoop(const LoopContext& c) {
  unitFixups.breakChain = c.breakChain;
  unitFixups.continuePos = c.continueTarget;
}

void placeHere(int32_t chain) { resolveChain(unitFixups, chain, codeBuffer.codePos); }

bool textIs(const char* word) {
  return compareNames(std::string_view(tok.text, size_t(tok.length)), word) == 0;
}

// Hidden integer temporaries stay alive for a whole statement: the statements inside
// start their own temporaries above them.
struct KeptTemps {
  int32_t top;   // before the statement allocated any
  int32_t base;  // the enclosing statement's base
};
KeptTemps keepTemps(int32_t topBefore) {
  KeptTemps k{topBefore, temps.tempBase};
  temps.tempBase = temps.tempTop;
  return k;
}
void releaseKeptTemps(const KeptTemps& k) {
  temps.tempBase = k.base;
  temps.tempTop = k.top;
}

void storeSlot(int32_t offset) {
  Symbol slot = frameSlot(offset);
  emitStoreSlot(slot);
}
void loadSlot(int32_t offset) {
  Symbol slot = frameSlot(offset);
  emitLoadSlot(slot);
}

void compileStatement();

// One value of a "when" or "in" list: its code, and where it starts for the type check.
struct ListValue {
  Operand op;
  SourcePos pos;
};
void compileListValue(ListValue& v) {
  v.pos = tokenPos();
  compileExpression(v.op);
}
void emitCaseCompare(const Operand& selector, ListValue& value, bool equal, bool swapFirst);

// if -> "if" condition statements { "elseif" ... } [ "else" statements ] "endif"
void compileIf(bool outermost) {
  nextToken();
  compileCondition();
  int32_t elseChain = emitJump(OP_JZ, -1, true);
  compileStatements();
  if (tok.code == KW_ELSE) {
    recordLine();
    nextToken();
    int32_t endChain = emitJump(OP_JMP, -1, false);
    placeHere(elseChain);
    compileStatements();
    placeHere(endChain);
  } else if (tok.code == KW_ELSEIF) {
    int32_t endChain = emitJump(OP_JMP, -1, false);
    placeHere(elseChain);
    compileIf(false);
    placeHere(endChain);
  } else {
    placeHere(elseChain);
  }
  if (outermost) expectKeyword(KW_ENDIF);
}

// while -> "while" condition statements "endwhile"
void compileWhile() {
  LoopContext saved = saveLoop();
  int32_t head = markPosition(FIXUP_MARK, codeBuffer.codePos);
  unitFixups.continuePos = head;
  unitFixups.breakChain = newChain(unitFixups);
  nextToken();
  compileCondition();
  emitJump(OP_JZ, unitFixups.breakChain, true);
  compileStatements();
  expectKeyword(KW_ENDWHILE);
  emitJump(OP_JMP, head, false);
  placeHere(unitFixups.breakChain);
  restoreLoop(saved);
}

// loop -> "loop" statements "endloop"
void compileLoop() {
  LoopContext saved = saveLoop();
  bool savedExit = loopExitFlag;
  SourcePos loopPos = tokenPos();
  int32_t head = markPosition(FIXUP_MARK, codeBuffer.codePos);
  unitFixups.continuePos = head;
  unitFixups.breakChain = newChain(unitFixups);
  nextToken();
  loopExitFlag = false;
  compileStatements();
  if (!loopExitFlag) reportAtPos(DIAG_INFINITE_LOOP, loopPos);
  expectKeyword(KW_ENDLOOP);
  emitJump(OP_JMP, head, false);
  placeHere(unitFixups.breakChain);
  restoreLoop(saved);
  loopExitFlag = savedExit;
}

// repeat -> "repeat" statements "until" condition
void compileRepeat() {
  int32_t savedBreak = unitFixups.breakChain;
  int32_t head = markPosition(OP_JZ, codeBuffer.codePos);
  unitFixups.breakChain = newChain(unitFixups);
  nextToken();
  compileStatements();
  recordLine();
  expectKeyword(KW_UNTIL);
  compileCondition();
  emitJump(OP_JZ, head, true);
  placeHere(unitFixups.breakChain);
  unitFixups.breakChain = savedBreak;
}

// for -> "for" variable "=" expr ("to" | "downto") expr [ "by" expr ] statements "endfor"
void compileFor() {
  int32_t topBefore = temps.tempTop;
  nextToken();
  bool marking = markingUsed;
  markingUsed = false;
  Symbol* v = findAssignable();
  markingUsed = marking;
  nextToken();
  if (v) {
    compileAssignment(v, true);
    v->flags |= SF_USED;
  }
  bool up = textIs("to");
  if (!up && !textIs("downto")) expectMessage("'to' or 'downto'");
  nextToken();

  int32_t limit = allocIntTemp();
  Operand bound;
  compileExpression(bound);
  storeSlot(limit);
  int32_t step = 0;
  bool hasStep = false;
  if (tok.code == KW_BY) {
    SourcePos byPos = tokenPos();
    nextToken();
    Operand s;
    compileExpression(s);
    if (s.isConst && (s.value == 0 || (s.value < 0 && !up))) reportAtPos(DIAG_INFINITE_LOOP_BY, byPos);
    step = allocIntTemp();
    hasStep = true;
    storeSlot(step);
  }
  KeptTemps kept = keepTemps(topBefore);
  if (v) emitLoadInt(*v);

  LoopContext saved = saveLoop();
  int32_t head = markPosition(FIXUP_MARK, codeBuffer.codePos);
  emitPush();
  loadSlot(limit);
  if (up) emitOp(OP_SWAP);
  emitOp(OP_LT);
  int32_t exitChain = emitJump(OP_JNZ, -1, false);

  // `continue` goes to the step, which follows the body.
  unitFixups.continuePos = newChain(unitFixups);
  unitFixups.breakChain = newChain(unitFixups);
  int32_t continueChain = unitFixups.continuePos;
  compileStatements();
  expectKeyword(KW_ENDFOR);
  placeHere(continueChain);
  if (v) {
    emitLoadInt(*v);
    if (hasStep) {
      emitPush();
      loadSlot(step);
      emitOp(up ? OP_ADD : OP_SUB);
    } else {
      emitOp(up ? OP_INC : OP_DEC);
    }
    emitStoreInt(*v);
  }
  emitJump(OP_JMP, head, false);
  placeHere(exitChain);
  placeHere(unitFixups.breakChain);
  restoreLoop(saved);
  releaseKeptTemps(kept);
}

// do -> "do" expr "times" statements "enddo"
void compileDo() {
  int32_t topBefore = temps.tempTop;
  nextToken();
  int32_t count = allocIntTemp();
  Operand n;
  compileNumeric(n);
  storeSlot(count);
  if (textIs("times")) nextToken();
  else expectMessage("'times'");
  KeptTemps kept = keepTemps(topBefore);
  int32_t skipChain = 0;
  if (!(n.isConst && n.value > 0)) {
    emitPush();
    emitOp(OP_LDZERO);
    emitOp(OP_SWAP);
    emitOp(OP_LT);
    skipChain = emitJump(OP_JZ, -1, false);
  }
  LoopContext saved = saveLoop();
  int32_t head = markPosition(FIXUP_MARK, codeBuffer.codePos);
  // `continue` goes to the decrement of the count, which follows the body.
  unitFixups.continuePos = newChain(unitFixups);
  unitFixups.breakChain = newChain(unitFixups);
  int32_t continueChain = unitFixups.continuePos;
  compileStatements();
  expectKeyword(KW_ENDDO);
  placeHere(continueChain);
  loadSlot(count);
  emitOp(OP_DEC);
  storeSlot(count);
  emitJump(OP_JNZ, head, false);
  if (skipChain) placeHere(skipChain);
  placeHere(unitFixups.breakChain);
  restoreLoop(saved);
  releaseKeptTemps(kept);
}

void compileBreak() {
  recordLine();
  if (unitFixups.breakChain == 0) reportAtToken(diag, DIAG_BREAK_OUTSIDE_LOOP);
  else emitJump(OP_JMP, unitFixups.breakChain, false);
  nextToken();
  loopExitFlag = true;
  recordLine();
}

void compileContinue() {
  if (unitFixups.continuePos == 0) reportAtToken(diag, DIAG_BREAK_OUTSIDE_LOOP);
  else emitJump(OP_JMP, unitFixups.continuePos, false);
  nextToken();
}

void compileGoto() {
  nextToken();
  if (tok.code != TK_IDENT) expectMessage("label identifier");
  else gotoLabel(OP_JMP);
  loopExitFlag = true;
}

void compileHalt() {
  nextToken();
  emitOp(OP_HALT);
  loopExitFlag = true;
}

// return -> "return" "(" [ expr ] [ "," statements ] ")"
void compileReturn() {
  valueContext = true;
  nextToken();
  expectLParen();
  Operand value;
  if ((unit.resultType & T_BASE_MASK) == T_INT) compileNumeric(value);
  else if ((unit.resultType & T_BASE_MASK) == T_STR) compileString(value);
  if (internalSource && tok.code == TK_COMMA) {
    nextToken();
    emitPush();
    compileStatements();
    emitOp(OP_POP);
  }
  expectRParen();
  valueContext = false;
  emitOp(OP_RET);
  loopExitFlag = true;
}

// case -> "case" expr { "when" list statements } [ "otherwise" statements ] "endcase"
void compileCase() {
  int32_t topBefore = temps.tempTop;
  nextToken();
  Operand selector;
  compileExpression(selector);
  KeptTemps kept = keepTemps(topBefore);
  emitPush();
  int32_t endChain = -1;
  while (tok.code == KW_WHEN) {
    recordLine();
    int32_t match = newChain(unitFixups);
    int32_t rangeMiss = 0;
    std::vector<int32_t> misses;
    do {
      nextToken();  // past "when" or ","
      if (rangeMiss) {
        placeHere(rangeMiss);
        rangeMiss = 0;
      }
      emitOp(OP_DUP);
      ListValue v;
      compileListValue(v);
      if (tok.code == TK_DOTDOT) {
        emitCaseCompare(selector, v, false, false);
        emitOp(OP_NOT);
        rangeMiss = emitJump(OP_JZ, -1, true);
        nextToken();
        emitOp(OP_DUP);
        ListValue hi;
        compileListValue(hi);
        emitCaseCompare(selector, hi, false, true);
        if (tok.code == TK_COMMA) {
          emitJump(OP_JZ, match, true);
        } else {
          emitOp(OP_NOT);
          emitJump(OP_JZ, rangeMiss, true);
          misses.push_back(rangeMiss);
          rangeMiss = 0;
        }
      } else {
        emitCaseCompare(selector, v, true, false);
        if (tok.code == TK_COMMA) {
          emitOp(OP_NOT);
          emitJump(OP_JZ, match, true);
        } else {
          misses.push_back(emitJump(OP_JZ, -1, true));
        }
      }
    } while (tok.code == TK_COMMA);
    placeHere(match);
    emitOp(OP_POP);
    compileStatements();
    endChain = emitJump(OP_JMP, endChain, false);
    for (int32_t miss : misses) placeHere(miss);
  }
  emitOp(OP_POP);
  if (tok.code == KW_OTHERWISE) {
    recordLine();
    nextToken();
    compileStatements();
  }
  expectKeyword(KW_ENDCASE);
  if (endChain != -1) placeHere(endChain);
  releaseKeptTemps(kept);
}

void compileIdentifierStatement() {
  std::string name = tokenText();
  SourcePos pos = tokenPos();
  bool marking = markingUsed;
  markingUsed = false;
  Symbol* s = lookupSymbol(name);
  markingUsed = marking;
  if (s) {
    switch (s->kind) {
      case SK_LABEL:
        defineLabel(name, pos.file, pos.line, pos.column);
        nextToken();
        expectSymbol(TK_COLON);
        return;
      case SK_PROC:
      case SK_MENU:
        s->flags |= SF_USED;
        compileUserCall(s);
        return;
      case SK_DATA:
        if (s->type & TF_VAR) s->flags |= SF_USED;
        compileAssignmentStatement();
        return;
      default: reportAtToken(diag, DIAG_INVALID_USE, {name}); return;
    }
  }
  if (const BuiltinCommand* row = findBuiltin(name, BUILTIN_COMMANDS, internalSource)) {
    compileBuiltinCall(row);
    return;
  }
  nextToken();
  if (tok.code == TK_COLON) {
    defineLabel(name, pos.file, pos.line, pos.column);
    nextToken();
    return;
  }
  reportAtPos(DIAG_UNDEFINED_SYMBOL, pos, {name});
}

void compileIifStatement() { compileIif(); }

struct StatementRow {
  int token;
  void (*compile)();
};
constexpr StatementRow STATEMENTS[] = {
    {TK_IDENT, compileIdentifierStatement},
    {KW_DO, compileDo},
    {KW_IF, [] { compileIf(true); }},
    {KW_FOR, compileFor},
    {KW_IIF, compileIifStatement},
    {KW_CASE, compileCase},
    {KW_GOTO, compileGoto},
    {KW_HALT, compileHalt},
    {KW_LOOP, compileLoop},
    {KW_BREAK, compileBreak},
    {KW_WHILE, compileWhile},
    {KW_REPEAT, compileRepeat},
    {KW_RETURN, compileReturn},
    {KW_CONTINUE, compileContinue},
    {TK_HASH, handleDirective},
};

void compileStatement() {
  for (const StatementRow& row : STATEMENTS) {
    if (row.token == tok.code) {
      row.compile();
      return;
    }
  }
  reportSyntaxError();
}

}  // namespace

void recordLine() { addLineRecord(currentDebugFile(), tok.startLine, codeBuffer.codePos); }

bool isStatementEnd() {
  switch (tok.code) {
    case KW_DLL:
    case KW_ELSE:
    case KW_WHEN:
    case KW_ENDDO:
    case KW_ENDIF:
    case KW_UNTIL:
    case KW_BINARY:
    case KW_ELSEIF:
    case KW_ENDFOR:
    case KW_ENDCASE:
    case KW_ENDLOOP:
    case KW_ENDWHILE:
    case KW_OTHERWISE:
    case TK_RPAREN:
    case TK_EOF: return true;
    case KW_END:
      return compileContext == CTX_PROC || compileContext == CTX_KEYS || compileContext == CTX_CMDMAP;
    case TK_LBRACKET: return compileContext == CTX_CMDMAP;
    case KW_MENU:
    case KW_PROC:
    case KW_CONFIG:
    case KW_KEYDEF:
    case KW_PUBLIC:
    case KW_STRING:
    case KW_DATADEF:
    case KW_FORWARD:
    case KW_HELPDEF:
    case KW_INTEGER:
    case KW_MENUBAR:
    case KW_CONSTANT:
    case KW_PROTECTED:
    case TK_KEY: return compileContext == CTX_KEYS;
    default: return false;
  }
}

int compileStatements() {
  NestingGuard guard;
  while (!isStatementEnd()) {
    resetStatementTemps();
    if (tok.code != KW_LOOP && tok.code != KW_REPEAT) recordLine();
    compileStatement();
  }
  return tok.code;
}

void compileCondition() {
  SourcePos start = tokenPos();
  embeddedAssignmentEnd = -1;
  Operand op;
  compileExpression(op);
  if (embeddedAssignmentEnd == codeBuffer.codePos) reportAtPos(DIAG_COMPARISON_REQUIRED, start);
}

// iif -> "iif" "(" condition "," expr "," expr ")"
int32_t compileIif() {
  bool savedValue = valueContext;
  nextToken();
  expectLParen();
  valueContext = false;
  compileCondition();
  int32_t elseChain = emitJump(OP_JZ, -1, true);
  valueContext = true;
  expectComma();
  Operand a;
  compileExpression(a);
  if (isCharType(a.type)) charToString(a, true);
  int32_t endChain = emitJump(OP_JMP, -1, false);
  placeHere(elseChain);
  expectComma();
  SourcePos bPos = tokenPos();
  Operand b;
  compileExpression(b);
  if (isCharType(b.type)) charToString(b, true);
  placeHere(endChain);
  expectRParen();
  if (typeClass(a.type) != typeClass(b.type)) reportAtPos(DIAG_TYPE_MISMATCH, bPos);
  valueContext = savedValue;
  codeBuffer.lastOpPos = -1;
  return a.type;
}

// x in list: 1 when x matches a value or lies in a range, else 0.
void compileIn(Operand& left) {
  int32_t topBefore = temps.tempTop;
  int32_t t = allocIntTemp();
  storeSlot(t);
  emitPush();
  int32_t found = -1;
  for (;;) {
    nextToken();  // past "in" or ","
    ListValue v;
    compileListValue(v);
    if (tok.code == TK_DOTDOT) {
      emitCaseCompare(left, v, false, false);
      emitOp(OP_NOT);
      int32_t notChain = emitJump(OP_JZ, -1, false);
      nextToken();
      ListValue hi;
      compileListValue(hi);
      // The comparison is wanted the other way round (hi < x): take the instruction back
      // and apply it to hi and the saved operand. A character operand against a longer
      // string has to become a string itself, and it is only there once it is loaded again,
      // so its conversion follows the load.
      if (isCharType(left.type) && isStrType(hi.op.type) && !(hi.op.isConst && hi.op.text.size() == 1)) {
        emitPush();
        loadSlot(t);
        Operand copy;
        copy.type = T_CHAR;
        charToString(copy, true);
        emitOp(OP_SLT);
      } else {
        emitCaseCompare(left, hi, false, false);
        int comparison = lastOp();
        dropLastOp();
        emitPush();
        loadSlot(t);
        emitOp(comparison);
      }
      emitOp(OP_NOT);
      codeBuffer.lastOpPos = -1;
      placeHere(notChain);
    } else {
      emitCaseCompare(left, v, true, false);
    }
    if (tok.code != TK_COMMA) break;
    found = emitJump(OP_JNZ, found, true);
    loadSlot(t);
    emitPush();
  }
  if (found != -1) placeHere(found);
  codeBuffer.lastOpPos = -1;
  temps.tempTop = topBefore;
}

void compileCaseCompare(const Operand& selector, Operand& value, bool equal, bool swapFirst) {
  ListValue v{value, tokenPos()};
  emitCaseCompare(selector, v, equal, swapFirst);
  value = v.op;
}

namespace {

// Compares the selector (on the stack) with a list value (in the accumulator): EQ or SEQ
// when `equal`, else LT or SLT for selector < value, or value < selector after the SWAP that
// `swapFirst` asks for. Mixed character and string operands are brought to one form first.
void emitCaseCompare(const Operand& selector, ListValue& value, bool equal, bool swapFirst) {
  Operand& op = value.op;
  if (typeClass(op.type) != typeClass(selector.type)) reportAtPos(DIAG_TYPE_MISMATCH, value.pos);
  int intOp = equal ? OP_EQ : OP_LT;
  int strOp = equal ? OP_SEQ : OP_SLT;
  int32_t sel = selector.type & T_BASE_MASK;
  if (isNumericType(selector.type)) {
    if (swapFirst) emitOp(OP_SWAP);
    emitOp(intOp);
  } else if (sel == T_CHAR) {
    if (isStrType(op.type) && op.isConst && op.text.size() == 1) {
      stringToChar(op, true);
      if (swapFirst) emitOp(OP_SWAP);
      emitOp(intOp);
    } else if (isStrType(op.type)) {
      // The selector's copy lies under the value: SWAP brings it up, and its conversion
      // into a one-character string leaves it in the accumulator with the value under it,
      // the order that "value < selector" needs. "selector < value" takes one more SWAP;
      // for "value < selector" the SWAP that swapFirst asks for and that one cancel.
      emitOp(OP_SWAP);
      Operand copy;
      copy.type = T_CHAR;
      charToString(copy, true);
      if (!equal && !swapFirst) emitOp(OP_SWAP);
      emitOp(strOp);
    } else {
      if (swapFirst) emitOp(OP_SWAP);
      emitOp(intOp);
    }
  } else if (sel == T_STR) {
    if (isCharType(op.type)) charToString(op, true);
    if (swapFirst) emitOp(OP_SWAP);
    emitOp(strOp);
  }
}

}  // namespace

// ---- Labels ------------------------------------------------------------------------

void defineLabel(const std::string& name, int file, int line, int column) {
  bool marking = markingUsed;
  markingUsed = false;
  Symbol* s = findInTable(name, localTable);
  markingUsed = marking;
  if (s && s->kind != SK_LABEL) {
    reportAt(diag, DIAG_TYPE_MISMATCH, file, line, column);
    return;
  }
  if (!s) {
    s = declareSymbol(name, localTable, 0, file, line, column);
    s->kind = SK_LABEL;
    s->type = T_NONE;
    s->flags = SF_SET;
    s->address = markPosition(FIXUP_MARK, codeBuffer.codePos);
    return;
  }
  if (s->flags & SF_DEFINED) {
    reportAt(diag, DIAG_DUPLICATE_LABEL, file, line, column, {name});
    return;
  }
  resolveChain(unitFixups, s->address, codeBuffer.codePos);
  s->address = codeBuffer.codePos;
  s->flags |= SF_SET;
}

void gotoLabel(int op) {
  std::string name = tokenText();
  Symbol* s = findInTable(name, localTable);
  if (s && s->kind != SK_LABEL) {
    reportAtToken(diag, DIAG_TYPE_MISMATCH);
  } else if (s) {
    emitJump(op, s->address, false);
  } else {
    s = declareSymbol(name, localTable, 0, tok.startFile, tok.startLine, tok.startColumn);
    s->kind = SK_LABEL;
    s->type = T_NONE;
    s->flags = SF_USED;
    s->address = emitJump(op, -1, false);
  }
  nextToken();
}
