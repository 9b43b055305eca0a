// Statements and control flow. Every construct is written in terms of forward chains
// and known positions; the fixup tables do the patching.
#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

namespace {

// The loop context: where `break` and `continue` go. A continue target is a known
// position or, for loops whose continuation follows the body, a forward chain.
struct LoopContext {
  // Zero means no loop is open; compileBreak tests for that before it emits a jump.
  int32_t breakChain;
  // Zero outside any loop, as compileContinue tests. Both forms are handed to emitJump in the same
  // way, so compileContinue need not know which one it has.
  int32_t continueTarget;
};

// A nested loop overwrites the two fixup fields, so the enclosing loop's values wait in the
// caller's local copy until restoreLoop puts them back.
LoopContext saveLoop(Parser& p) {
  return LoopContext{p.code.unitFixups.breakChain, p.code.unitFixups.continuePos};
}
void restoreLoop(Parser& p, const LoopContext& c) {
  p.code.unitFixups.breakChain = c.breakChain;
  p.code.unitFixups.continuePos = c.continueTarget;
}

void placeHere(Parser& p, int32_t chain) { placeChain(p.code, p.code.unitFixups, chain); }

// For words such as "to", "downto" and "times", which have no token code of their own here and are
// recognised by their spelling.
bool textIs(Parser& p, const char* word) {
  return compareNames(std::string_view(p.tok.text, size_t(p.tok.length)), word) == 0;
}

// Hidden integer temporaries stay alive for a whole statement: the statements inside
// start their own temporaries above them.
struct KeptTemps {
  int32_t top;   // before the statement allocated any
  int32_t base;  // the enclosing statement's base
};
// Call this once the statement has allocated its temporaries. `topBefore` must be read before the
// first allocation, or releaseKeptTemps would leave the slots occupied.
KeptTemps keepTemps(Parser& p, int32_t topBefore) {
  KeptTemps k{topBefore, p.temps.tempBase};
  p.temps.tempBase = p.temps.tempTop;
  return k;
}
void releaseKeptTemps(Parser& p, const KeptTemps& k) {
  p.temps.tempBase = k.base;
  p.temps.tempTop = k.top;
}

void compileStatement(Parser& p);

// if -> "if" condition statements { "elseif" condition statements } [ "else" statements ]
//       "endif"
// Every arm that is left by its end jumps to the one exit chain, placed after the last arm.
void compileIf(Parser& p) {
  // -1 means that no arm has needed an exit jump yet; passing it to emitJump starts a new chain.
  int32_t endChain = -1;
  for (;;) {
    nextToken(p.src);  // past "if" or "elseif"
    compileCondition(p);
    int32_t elseChain = emitJump(p.code, OP_JZ, -1, true);
    compileStatements(p);
    if (p.tok.code == KW_ELSEIF) {
      // The exit jump must be emitted before the false branch is placed. That way a finished arm
      // jumps away, while a failed condition lands just behind the jump, on the next test.
      endChain = emitJump(p.code, OP_JMP, endChain, false);
      placeHere(p, elseChain);
      continue;
    }
    if (p.tok.code == KW_ELSE) {
      recordLine(p);
      nextToken(p.src);
      endChain = emitJump(p.code, OP_JMP, endChain, false);
      placeHere(p, elseChain);
      compileStatements(p);
    } else {
      placeHere(p, elseChain);
    }
    break;
  }
  // A plain if without further arms emits no exit jump, so there may be nothing to place.
  if (endChain != -1) placeHere(p, endChain);
  expectKeyword(p, KW_ENDIF);
}

// while -> "while" condition statements "endwhile"
void compileWhile(Parser& p) {
  LoopContext saved = saveLoop(p);
  // The head lies before the condition, so `continue` and the jump at the end of the body both
  // test it again.
  int32_t head = markPosition(p.code, FIXUP_MARK, p.code.codePos);
  p.code.unitFixups.continuePos = head;
  p.code.unitFixups.breakChain = newChain(p.code, p.code.unitFixups);
  nextToken(p.src);
  compileCondition(p);
  // A false condition leaves through the break chain, so one placement after the back jump serves
  // both exits. The chain must therefore exist before the condition is compiled.
  emitJump(p.code, OP_JZ, p.code.unitFixups.breakChain, true);
  compileStatements(p);
  expectKeyword(p, KW_ENDWHILE);
  emitJump(p.code, OP_JMP, head, false);
  placeHere(p, p.code.unitFixups.breakChain);
  restoreLoop(p, saved);
}

// loop -> "loop" statements "endloop"
void compileLoop(Parser& p) {
  LoopContext saved = saveLoop(p);
  // The flag is cleared for this body and put back afterwards, so a `break` that leaves a nested
  // `loop` does not pass for an exit from the enclosing one.
  bool savedExit = p.loopExitFlag;
  SourcePos loopPos = tokenPos(p);
  int32_t head = markPosition(p.code, FIXUP_MARK, p.code.codePos);
  p.code.unitFixups.continuePos = head;
  p.code.unitFixups.breakChain = newChain(p.code, p.code.unitFixups);
  nextToken(p.src);
  p.loopExitFlag = false;
  compileStatements(p);
  // The check is textual: a break, goto, halt or return in the body sets the flag even when it
  // sits under a condition. The message points at the opening keyword, whose position was taken
  // before the body was parsed.
  if (!p.loopExitFlag) reportAtPos(p, DIAG_INFINITE_LOOP, loopPos);
  expectKeyword(p, KW_ENDLOOP);
  emitJump(p.code, OP_JMP, head, false);
  placeHere(p, p.code.unitFixups.breakChain);
  restoreLoop(p, saved);
  p.loopExitFlag = savedExit;
}

// repeat -> "repeat" statements "until" condition
void compileRepeat(Parser& p) {
  int32_t savedBreak = p.code.unitFixups.breakChain;
  int32_t head = markPosition(p.code, OP_JZ, p.code.codePos);
  p.code.unitFixups.breakChain = newChain(p.code, p.code.unitFixups);
  nextToken(p.src);
  compileStatements(p);
  // The token is still "until" here, so the code of the condition gets that line and not the line
  // of the last body statement.
  recordLine(p);
  expectKeyword(p, KW_UNTIL);
  compileCondition(p);
  // A false condition goes back to the head; a true one falls through to where the breaks land.
  emitJump(p.code, OP_JZ, head, true);
  placeHere(p, p.code.unitFixups.breakChain);
  p.code.unitFixups.breakChain = savedBreak;
}

// for -> "for" variable "=" expr ("to" | "downto") expr [ "by" expr ] statements "endfor"
void compileFor(Parser& p) {
  int32_t topBefore = p.temps.tempTop;
  nextToken(p.src);
  // Marking is off during the lookup because being assigned is not a use. The loop itself reads
  // the variable, so SF_USED is set explicitly once the symbol is found.
  bool marking = p.syms.markingUsed;
  p.syms.markingUsed = false;
  Symbol* v = findAssignable(p);
  p.syms.markingUsed = marking;
  nextToken(p.src);
  // Without a valid variable the rest of the statement is still parsed; just the code that loads
  // or stores it is left out.
  if (v) {
    compileAssignment(p, v, true);
    v->flags |= SF_USED;
  }
  bool up = textIs(p, "to");
  if (!up && !textIs(p, "downto")) expectMessage(p, "'to' or 'downto'");
  nextToken(p.src);

  // Limit and step are computed once, before the loop, and kept in hidden slots, so changes the
  // body makes to their operands do not alter the number of passes.
  int32_t limit = allocIntTemp(p);
  Operand bound;
  compileExpression(p, bound);
  storeSlot(p, limit);
  int32_t step = 0;
  bool hasStep = false;
  if (p.tok.code == KW_BY) {
    SourcePos byPos = tokenPos(p);
    nextToken(p.src);
    Operand s;
    compileExpression(p, s);
    // A constant step of 0 never moves the variable. The step is subtracted for "downto", so `10
    // downto 1 by -2` would go to 12, away from the limit.
    if (s.isConst && (s.value == 0 || (s.value < 0 && !up))) reportAtPos(p, DIAG_INFINITE_LOOP_BY, byPos);
    step = allocIntTemp(p);
    hasStep = true;
    storeSlot(p, step);
  }
  KeptTemps kept = keepTemps(p, topBefore);
  // The head expects the variable's value to be loaded already. This load provides it on entry,
  // and the step code at the bottom provides it for the back jump.
  if (v) emitLoadInt(p.code, *v);

  LoopContext saved = saveLoop(p);
  int32_t head = markPosition(p.code, FIXUP_MARK, p.code.codePos);
  emitPush(p.code);
  loadSlot(p, limit);
  // OP_LT asks whether the pushed value is below the loaded one. Unswapped that is variable <
  // limit, the exit test for "downto"; swapped it is limit < variable. The limit is inclusive: `1
  // to 3` runs for 1, 2 and 3 and leaves when 3 < 4.
  if (up) emitOp(p.code, OP_SWAP);
  emitOp(p.code, OP_LT);
  int32_t exitChain = emitJump(p.code, OP_JNZ, -1, false);

  // `continue` goes to the step, which follows the body.
  p.code.unitFixups.continuePos = newChain(p.code, p.code.unitFixups);
  p.code.unitFixups.breakChain = newChain(p.code, p.code.unitFixups);
  int32_t continueChain = p.code.unitFixups.continuePos;
  compileStatements(p);
  expectKeyword(p, KW_ENDFOR);
  placeHere(p, continueChain);
  if (v) {
    // The body and any `continue` arrive with an arbitrary value loaded, so the variable is
    // fetched again before it is stepped.
    emitLoadInt(p.code, *v);
    if (hasStep) {
      emitPush(p.code);
      loadSlot(p, step);
      emitOp(p.code, up ? OP_ADD : OP_SUB);
    } else {
      emitOp(p.code, up ? OP_INC : OP_DEC);
    }
    emitStoreInt(p.code, *v);
  }
  emitJump(p.code, OP_JMP, head, false);
  placeHere(p, exitChain);
  // Breaks land at the same place as the limit test's exit. This has to come before restoreLoop,
  // which replaces the chain with the enclosing loop's.
  placeHere(p, p.code.unitFixups.breakChain);
  restoreLoop(p, saved);
  releaseKeptTemps(p, kept);
}

// do -> "do" expr "times" statements "enddo"
void compileDo(Parser& p) {
  int32_t topBefore = p.temps.tempTop;
  nextToken(p.src);
  int32_t count = allocIntTemp(p);
  Operand n;
  compileNumeric(p, n);
  storeSlot(p, count);
  if (textIs(p, "times")) nextToken(p.src);
  else expectMessage(p, "'times'");
  KeptTemps kept = keepTemps(p, topBefore);
  // Zero means that no skip jump was emitted, which is checked before placing.
  int32_t skipChain = 0;
  // The loop tests its count at the bottom, so a count of zero or less has to be caught here: the
  // body is skipped unless 0 < n. A positive constant needs no such test.
  if (!(n.isConst && n.value > 0)) {
    emitPush(p.code);
    emitOp(p.code, OP_LDZERO);
    emitOp(p.code, OP_SWAP);
    emitOp(p.code, OP_LT);
    skipChain = emitJump(p.code, OP_JZ, -1, false);
  }
  LoopContext saved = saveLoop(p);
  int32_t head = markPosition(p.code, FIXUP_MARK, p.code.codePos);
  // `continue` goes to the decrement of the count, which follows the body.
  p.code.unitFixups.continuePos = newChain(p.code, p.code.unitFixups);
  p.code.unitFixups.breakChain = newChain(p.code, p.code.unitFixups);
  int32_t continueChain = p.code.unitFixups.continuePos;
  compileStatements(p);
  expectKeyword(p, KW_ENDDO);
  placeHere(p, continueChain);
  loadSlot(p, count);
  emitOp(p.code, OP_DEC);
  storeSlot(p, count);
  // With a count of 3 the decrement gives 2, 1 and 0; the jump is taken for 2 and 1, so the body
  // runs three times.
  emitJump(p.code, OP_JNZ, head, false);
  if (skipChain) placeHere(p, skipChain);
  placeHere(p, p.code.unitFixups.breakChain);
  restoreLoop(p, saved);
  releaseKeptTemps(p, kept);
}

void compileBreak(Parser& p) {
  recordLine(p);
  if (p.code.unitFixups.breakChain == 0) reportAtToken(p.diag, DIAG_BREAK_OUTSIDE_LOOP);
  else emitJump(p.code, OP_JMP, p.code.unitFixups.breakChain, false);
  nextToken(p.src);
  // Tells compileLoop that its body can be left.
  p.loopExitFlag = true;
  // The token is now the one after `break`, so code following the jump is recorded under its own
  // line.
  recordLine(p);
}

// Leaves loopExitFlag alone: a loop whose body has nothing but `continue` still has no way out.
void compileContinue(Parser& p) {
  if (p.code.unitFixups.continuePos == 0) reportAtToken(p.diag, DIAG_BREAK_OUTSIDE_LOOP);
  else emitJump(p.code, OP_JMP, p.code.unitFixups.continuePos, false);
  nextToken(p.src);
}

void compileGoto(Parser& p) {
  nextToken(p.src);
  if (p.tok.code != TK_IDENT) expectMessage(p, "label identifier");
  else gotoLabel(p, OP_JMP);
  // Counts as an exit wherever the label lies, since a forward label's position is not known yet.
  p.loopExitFlag = true;
}

void compileHalt(Parser& p) {
  nextToken(p.src);
  emitOp(p.code, OP_HALT);
  p.loopExitFlag = true;
}

// return -> "return" "(" [ expr ] [ "," statements ] ")"
void compileReturn(Parser& p) {
  p.code.valueContext = true;
  nextToken(p.src);
  expectLParen(p);
  Operand value;
  // The unit's result type decides what is parsed; for a type that is neither integer nor string
  // no value is expected between the parentheses.
  if ((p.unit.resultType & T_BASE_MASK) == T_INT) compileNumeric(p, value);
  else if ((p.unit.resultType & T_BASE_MASK) == T_STR) compileString(p, value);
  if (p.src.internalSource && p.tok.code == TK_COMMA) {
    nextToken(p.src);
    // The result is pushed so that it survives the statements that run after it. They end at the
    // closing parenthesis, which isStatementEnd accepts as a terminator.
    emitPush(p.code);
    compileStatements(p);
    emitOp(p.code, OP_POP);
  }
  expectRParen(p);
  p.code.valueContext = false;
  emitOp(p.code, OP_RET);
  p.loopExitFlag = true;
}

// case -> "case" expr { "when" list statements } [ "otherwise" statements ] "endcase"
void compileCase(Parser& p) {
  int32_t topBefore = p.temps.tempTop;
  nextToken(p.src);
  Operand selector;
  compileExpression(p, selector);
  KeptTemps kept = keepTemps(p, topBefore);
  // The selector stays on the stack while the arms are tested, and each path removes it once: a
  // matching arm before its body, or the pop after the last arm. Exit jumps land behind that last
  // pop.
  emitPush(p.code);
  int32_t endChain = -1;
  while (p.tok.code == KW_WHEN) {
    recordLine(p);
    // Collects the jumps from list items that match before the last one; the last item falls into
    // the body instead.
    int32_t match = newChain(p.code, p.code.unitFixups);
    int32_t rangeMiss = 0;
    std::vector<int32_t> misses;
    do {
      nextToken(p.src);  // past "when" or ","
      // Set when the previous item was a range with another item after it: a selector below that
      // range's low bound continues with this item.
      if (rangeMiss) {
        placeHere(p, rangeMiss);
        rangeMiss = 0;
      }
      // The comparison uses up a copy, leaving the selector for later items and arms.
      emitOp(p.code, OP_DUP);
      ListValue v;
      compileListValue(p, v);
      if (p.tok.code == TK_DOTDOT) {
        emitCaseCompare(p, selector, v, false, false);
        emitOp(p.code, OP_NOT);
        // Jumps when the selector is below the low bound. For `when 1..5, 9`, selector 0 goes
        // straight to the test for 9.
        rangeMiss = emitJump(p.code, OP_JZ, -1, true);
        nextToken(p.src);
        emitOp(p.code, OP_DUP);
        ListValue hi;
        compileListValue(p, hi);
        emitCaseCompare(p, selector, hi, false, true);
        if (p.tok.code == TK_COMMA) {
          // The comparison is high bound < selector, so JZ is taken inside the range. In `1..5,
          // 9`, selector 3 jumps to the body, while 7 falls through to the test for 9.
          emitJump(p.code, OP_JZ, match, true);
        } else {
          emitOp(p.code, OP_NOT);
          emitJump(p.code, OP_JZ, rangeMiss, true);
          // For the last item both bounds share one miss chain, which leads past this arm's body.
          misses.push_back(rangeMiss);
          rangeMiss = 0;
        }
      } else {
        emitCaseCompare(p, selector, v, true, false);
        if (p.tok.code == TK_COMMA) {
          emitOp(p.code, OP_NOT);
          emitJump(p.code, OP_JZ, match, true);
        } else {
          misses.push_back(emitJump(p.code, OP_JZ, -1, true));
        }
      }
    } while (p.tok.code == TK_COMMA);
    placeHere(p, match);
    emitOp(p.code, OP_POP);
    compileStatements(p);
    endChain = emitJump(p.code, OP_JMP, endChain, false);
    // Placed behind the exit jump, so a miss goes on to the next "when" or, after the last arm, to
    // the pop of the selector.
    for (int32_t miss : misses) placeHere(p, miss);
  }
  emitOp(p.code, OP_POP);
  if (p.tok.code == KW_OTHERWISE) {
    recordLine(p);
    nextToken(p.src);
    compileStatements(p);
  }
  expectKeyword(p, KW_ENDCASE);
  if (endChain != -1) placeHere(p, endChain);
  releaseKeptTemps(p, kept);
}

// Declared symbols are tried first, then built-in commands, and an unknown name is accepted only
// as a new label followed by a colon. A symbol therefore hides a command of the same name.
void compileIdentifierStatement(Parser& p) {
  std::string name = tokenText(p.src);
  SourcePos pos = tokenPos(p);
  // The name may be a mere assignment target, so the lookup must not mark it as used; the cases
  // below set the flag where it applies.
  bool marking = p.syms.markingUsed;
  p.syms.markingUsed = false;
  Symbol* s = lookupSymbol(p.syms, name);
  p.syms.markingUsed = marking;
  if (s) {
    switch (s->kind) {
      case SK_LABEL:
        defineLabel(p, name, pos.file, pos.line, pos.column);
        nextToken(p.src);
        expectSymbol(p, TK_COLON);
        return;
      case SK_PROC:
      case SK_MENU:
        s->flags |= SF_USED;
        compileUserCall(p, s);
        return;
      case SK_DATA:
        if (s->type & TF_VAR) s->flags |= SF_USED;
        compileAssignmentStatement(p);
        return;
      default: reportAtToken(p.diag, DIAG_INVALID_USE, {name}); return;
    }
  }
  if (const BuiltinCommand* row = findBuiltin(name, BUILTIN_COMMANDS, p.src.internalSource)) {
    compileBuiltinCall(p, row);
    return;
  }
  nextToken(p.src);
  if (p.tok.code == TK_COLON) {
    defineLabel(p, name, pos.file, pos.line, pos.column);
    nextToken(p.src);
    return;
  }
  // The name has already been consumed to look for the colon, hence the saved position.
  reportAtPos(p, DIAG_UNDEFINED_SYMBOL, pos, {name});
}

void compileIifStatement(Parser& p) { compileIif(p); }

struct StatementRow {
  int token;
  void (*compile)(Parser& p);
};
constexpr StatementRow STATEMENTS[] = {
    {TK_IDENT, compileIdentifierStatement},
    {KW_DO, compileDo},
    {KW_IF, compileIf},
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

// A handler is entered with its own token still current.
void compileStatement(Parser& p) {
  for (const StatementRow& row : STATEMENTS) {
    if (row.token == p.tok.code) {
      row.compile(p);
      return;
    }
  }
  reportSyntaxError(p.src);
}

}  // namespace

// Ties the current code position to the line of the current token, so call it before that token is
// consumed.
void recordLine(Parser& p) {
  addLineRecord(p.code, currentDebugFile(p.src), p.tok.startLine, p.code.codePos);
}

// Closing keywords end a list whichever construct is open. A stray "endif" inside a while body
// thus stops the body, and the expectKeyword for "endwhile" meets it. End of file must be
// included, or compileStatements would not stop there.
bool isStatementEnd(Parser& p) {
  switch (p.tok.code) {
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
      return p.code.compileContext == CTX_PROC || p.code.compileContext == CTX_KEYS ||
             p.code.compileContext == CTX_CMDMAP;
    case TK_LBRACKET: return p.code.compileContext == CTX_CMDMAP;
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
    case TK_KEY: return p.code.compileContext == CTX_KEYS;
    default: return false;
  }
}

// Returns the terminating token without consuming it; the caller decides whether it fits.
int compileStatements(Parser& p) {
  NestingGuard guard(p);
  while (!isStatementEnd(p)) {
    resetStatementTemps(p);
    // `loop` and `repeat` emit nothing ahead of their body, whose first statement records its own
    // line.
    if (p.tok.code != KW_LOOP && p.tok.code != KW_REPEAT) recordLine(p);
    compileStatement(p);
  }
  return p.tok.code;
}

void compileCondition(Parser& p) {
  SourcePos start = tokenPos(p);
  p.embeddedAssignmentEnd = -1;
  Operand op;
  compileExpression(p, op);
  // Equality means that the condition's code ends with an assignment, as in `if x = 1`, with no
  // comparison after it. The initial -1 cannot equal a code position.
  if (p.embeddedAssignmentEnd == p.code.codePos) reportAtPos(p, DIAG_COMPARISON_REQUIRED, start);
}

// ---- Labels ------------------------------------------------------------------------

void defineLabel(Parser& p, const std::string& name, int file, int line, int column) {
  bool marking = p.syms.markingUsed;
  p.syms.markingUsed = false;
  Symbol* s = findInTable(p.syms, name, p.syms.localTable);
  p.syms.markingUsed = marking;
  if (s && s->kind != SK_LABEL) {
    reportAt(p.diag, DIAG_TYPE_MISMATCH, file, line, column);
    return;
  }
  if (!s) {
    s = declareSymbol(p.syms, name, p.syms.localTable, 0, file, line, column);
    s->kind = SK_LABEL;
    s->type = T_NONE;
    s->flags = SF_SET;
    // No goto has named this label yet, so there are no waiting jumps and the address is a
    // position from the start.
    s->address = markPosition(p.code, FIXUP_MARK, p.code.codePos);
    return;
  }
  if (s->flags & SF_DEFINED) {
    reportAt(p.diag, DIAG_DUPLICATE_LABEL, file, line, column, {name});
    return;
  }
  // Until a label is defined its address holds the chain of jumps waiting for it. They are
  // resolved here, and the field then becomes the real position for later gotos.
  placeChain(p.code, p.code.unitFixups, s->address);
  s->address = p.code.codePos;
  s->flags |= SF_SET;
}

void gotoLabel(Parser& p, int op) {
  std::string name = tokenText(p.src);
  Symbol* s = findInTable(p.syms, name, p.syms.localTable);
  if (s && s->kind != SK_LABEL) {
    reportAtToken(p.diag, DIAG_TYPE_MISMATCH);
  } else if (s) {
    // The address may be a position or a chain still waiting; emitJump accepts both.
    emitJump(p.code, op, s->address, false);
  } else {
    s = declareSymbol(p.syms, name, p.syms.localTable, 0, p.tok.startFile, p.tok.startLine,
                      p.tok.startColumn);
    s->kind = SK_LABEL;
    s->type = T_NONE;
    s->flags = SF_USED;
    // The first goto to an unknown label declares it and starts its chain. SF_SET stays off until
    // defineLabel reaches the label.
    s->address = emitJump(p.code, op, -1, false);
  }
  nextToken(p.src);
}
