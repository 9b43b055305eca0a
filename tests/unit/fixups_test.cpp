// Jump emission and resolution on hand-built units: the short/long boundary, NOT folding,
// threading, chains, the one-pass shortening order, program addresses and code removal.
#include <gtest/gtest.h>

#include "fixture.h"

#include <vector>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "symbols/symbols.h"

namespace {

using Bytes = std::vector<int>;
constexpr int FILL = OP_DUP;  // any one-byte instruction

class FixupTest : public RunTest {
 protected:
  FixupTest() {
    diag().stopping = true;  // a fatal report is counted and the test goes on
    allocCodeBuffer(code());
    code().compileContext = CTX_PROC;
    code().lineRecording = true;
  }

  // The offset of the last debugger line record.
  int32_t lastLineOffset() { return code().lines.empty() ? -1 : code().lines.back().offset; }

  void fill(int n) {
    for (int i = 0; i < n; ++i) emitOp(code(), FILL);
  }
  void beginUnitAt(int32_t pos) {
    truncateCode(code(), 0);
    fill(pos);
    code().unitStart = pos;
    resetUnitTable(code());
  }
  Bytes emitted(int32_t from = 0) {
    Bytes out;
    for (int32_t i = from; i < code().codePos; ++i) out.push_back(code().codeBytes[i]);
    return out;
  }
  static Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
};

TEST_F(FixupTest, ShortFormsReachExactlyOneSignedByte) {
  // A backward jump of -128 becomes short, -129 stays long.
  for (int distance : {128, 129}) {
    beginUnitAt(5);
    int32_t head = code().codePos;
    fill(distance - 1);
    emitJump(code(), OP_JMP, head, false);
    resolveUnit(code());
    Bytes expected = concat(
        {Bytes(5 + distance - 1, FILL), distance == 128 ? Bytes{OP_JMPS, 0x80} : Bytes{OP_JMP, 0x7F, 0xFF}});
    EXPECT_EQ(emitted(), expected) << "backward " << distance;
    EXPECT_EQ(code().unitSize, int32_t(expected.size()) - 5);
  }
  // A forward jump whose displacement is 127 becomes short (the target moves down with the
  // dropped byte); one of 128 stays long.
  for (int displacement : {127, 128}) {
    beginUnitAt(5);
    int32_t chain = emitJump(code(), OP_JZ, -1, false);
    fill(displacement - 2);
    resolveChain(code().unitFixups, chain, code().codePos);
    resolveUnit(code());
    Bytes jump = displacement == 127 ? Bytes{OP_JZS, 126} : Bytes{OP_JZ, 128, 0};
    EXPECT_EQ(emitted(), concat({Bytes(5, FILL), jump, Bytes(displacement - 2, FILL)}))
        << "forward " << displacement;
  }
  EXPECT_EQ(diag().errorCount, 0);
}

TEST_F(FixupTest, NotBeforeAConditionalJumpIsFoldedIntoIt) {
  struct Case {
    const char* name;
    int op;
    bool fold;
    bool inValue;
    Bytes code;  // after the condition's load, before resolution
  };
  const Case cases[] = {
      {"JZ folded", OP_JZ, true, false, {OP_JNZ, 2, 0}},
      {"JNZ folded", OP_JNZ, true, false, {OP_JZ, 2, 0}},
      {"folding not asked", OP_JZ, false, false, {OP_NOT, OP_JZ, 2, 0}},
      {"value context", OP_JZ, true, true, {OP_NOT, OP_JZ, 2, 0}},
      {"JMP keeps the NOT", OP_JMP, true, false, {OP_NOT, OP_JMP, 2, 0}},
  };
  for (const Case& c : cases) {
    beginUnitAt(0);
    code().valueContext = c.inValue;
    emitIntLiteral(code(), 9);
    emitOp(code(), OP_NOT);
    emitJump(code(), c.op, -1, c.fold);
    EXPECT_EQ(emitted(), concat({{OP_LDLITBYTE, 9}, c.code})) << c.name;
    EXPECT_EQ(code().unitFixups.entries.back().kind, c.op) << c.name;  // the requested jump
  }
  code().valueContext = false;

  // Resolved, the inverted jump takes its short form from the byte actually emitted.
  beginUnitAt(0);
  emitIntLiteral(code(), 9);
  emitOp(code(), OP_NOT);
  int32_t exit = emitJump(code(), OP_JZ, -1, true);
  fill(2);
  resolveChain(code().unitFixups, exit, code().codePos);
  resolveUnit(code());
  EXPECT_EQ(emitted(), (Bytes{OP_LDLITBYTE, 9, OP_JNZS, 3, FILL, FILL}));
}

TEST_F(FixupTest, AJumpLandingOnAJumpIsThreaded) {
  // while c: if x then break endif endwhile. The if's exit lands on the loop's back jump
  // and goes straight to the loop head instead.
  beginUnitAt(0);
  int32_t head = markPosition(code(), FIXUP_MARK, code().codePos);
  emitLoadSlot(code(), [] {
    Symbol s;
    s.address = -4;
    return s;
  }());
  int32_t otherwise = emitJump(code(), OP_JZ, -1, true);
  int32_t breaks = emitJump(code(), OP_JMP, -1, false);
  resolveChain(code().unitFixups, otherwise, code().codePos);
  emitJump(code(), OP_JMP, head, false);
  resolveChain(code().unitFixups, breaks, code().codePos);
  resolveUnit(code());
  EXPECT_EQ(emitted(), (Bytes{OP_LDLOCB, 0xFC, OP_JZS, 0xFD, OP_JMPS, 3, OP_JMPS, 0xF9}));

  // Per condition: an earlier jump of kind `first` lands where a jump `second` begins.
  enum Lands { SAME, PAST, HERE };  // where the second goes, just after it, unchanged
  struct Case {
    int first, second;
    Lands lands;
  };
  const Case cases[] = {
      {OP_JZ, OP_JZ, SAME},  {OP_JNZ, OP_JNZ, SAME}, {OP_JZ, OP_JMP, SAME}, {OP_JMP, OP_JMP, SAME},
      {OP_JNZ, OP_JZ, PAST}, {OP_JZ, OP_JNZ, PAST},  {OP_JMP, OP_JZ, HERE},
  };
  for (const Case& c : cases) {
    beginUnitAt(0);
    emitJump(code(), c.first, -1, false);
    int32_t start = code().codePos;
    resolveChain(code().unitFixups, fixupDest(code().unitFixups, 0), start);
    int32_t target = emitJump(code(), c.second, -1, false);
    int32_t expected = c.lands == SAME ? target : c.lands == PAST ? start + 3 : start;
    EXPECT_EQ(fixupDest(code().unitFixups, 0), expected) << c.first << " then " << c.second;
  }

  // In value context nothing is threaded.
  beginUnitAt(0);
  emitJump(code(), OP_JZ, -1, false);
  resolveChain(code().unitFixups, fixupDest(code().unitFixups, 0), code().codePos);
  code().valueContext = true;
  emitJump(code(), OP_JMP, -1, false);
  code().valueContext = false;
  EXPECT_EQ(fixupDest(code().unitFixups, 0), 3);
}

TEST_F(FixupTest, ChainsCollectJumpsUntilTheirPlaceIsKnown) {
  beginUnitAt(0);
  int32_t chain = emitJump(code(), OP_JMP, -1, false);
  EXPECT_EQ(chain, FIRST_CHAIN);
  fill(1);
  EXPECT_EQ(emitJump(code(), OP_JZ, chain, false), chain);  // joins the chain
  fill(1);
  EXPECT_EQ(newChain(code(), code().unitFixups), FIRST_CHAIN - 1);
  EXPECT_FALSE(chainHasEntries(code(), code().codePos));
  resolveChain(code().unitFixups, chain, code().codePos);
  EXPECT_TRUE(chainHasEntries(code(), code().codePos));
  emitOp(code(), OP_RET);
  resolveUnit(code());
  EXPECT_EQ(emitted(), (Bytes{OP_JMPS, 5, FILL, OP_JZS, 2, FILL, OP_RET}));
}

TEST_F(FixupTest, ShorteningVisitsEachJumpOnceInTableOrder) {
  // A: a forward jump of 128, in reach only after the two short jumps inside it have
  // shrunk, stays long. C: a back jump of -130 at the end is seen after those two and so
  // is measured as -128: short.
  beginUnitAt(0);
  int32_t a = emitJump(code(), OP_JZ, -1, false);
  for (int i = 0; i < 2; ++i) {
    int32_t b = emitJump(code(), OP_JMP, -1, false);
    resolveChain(code().unitFixups, b, code().codePos);
    fill(1);
  }
  fill(129 - code().codePos);
  int32_t aTarget = code().codePos;
  emitJump(code(), OP_JMP, 0, false);
  resolveChain(code().unitFixups, a, aTarget);  // after C, so that A is not threaded onto it
  resolveUnit(code());
  Bytes expected =
      concat({{OP_JZ, 126, 0, OP_JMPS, 1, FILL, OP_JMPS, 1, FILL}, Bytes(118, FILL), {OP_JMPS, 0x80}});
  EXPECT_EQ(emitted(), expected);
  EXPECT_EQ(code().codePos, 129);
}

TEST_F(FixupTest, ShorteningMovesRecordedPositionsInBothTables) {
  beginUnitAt(3);
  int32_t over = emitJump(code(), OP_JZ, -1, false);
  addLineRecord(code(), 1, 1, code().codePos);  // a statement after the jump
  emitOp(code(), OP_CALL);
  int32_t proc = addProgramFixup(code(), code().codePos, -1);
  emitWord(code(), proc);
  int32_t loopHead = code().codePos;
  markPosition(code(), FIXUP_MARK, loopHead);
  resolveChain(code().unitFixups, over, code().codePos);
  emitOp(code(), OP_RET);
  resolveUnit(code());
  EXPECT_EQ(emitted(3), (Bytes{OP_JZS, 4, OP_CALL, 0xFC, 0xFF, OP_RET}));
  EXPECT_EQ(code().programFixups.entries[0].origin, 6);
  EXPECT_EQ(fixupDest(code().unitFixups, 1), loopHead - 1);
  EXPECT_EQ(lastLineOffset(), 5);  // moved down with the code behind the short jump

  // The procedure is placed later; its address is patched at the shifted operand.
  resolveChain(code().programFixups, proc, 0x0102);
  resolveProgram(code());
  EXPECT_EQ(emitted(3), (Bytes{OP_JZS, 4, OP_CALL, 0x02, 0x01, OP_RET}));
}

TEST_F(FixupTest, RemovingAnEmptyFrameShiftsPendingProgramEntries) {
  // proc P: FRAME 0; loop: CALL Later; endloop; RET. The frame turns out empty.
  beginUnitAt(10);
  emitInstruction(code(), OP_FRAME, 0);
  addLineRecord(code(), 1, 1, code().codePos);
  int32_t head = markPosition(code(), FIXUP_MARK, code().codePos);
  emitOp(code(), OP_CALL);
  int32_t later = addProgramFixup(code(), code().codePos, -1);
  emitWord(code(), later);
  emitJump(code(), OP_JMP, head, false);
  emitOp(code(), OP_RET);
  resolveUnit(code());
  EXPECT_EQ(emitted(10), (Bytes{OP_FRAME, 0, 0, OP_CALL, 0xFC, 0xFF, OP_JMPS, 0xFC, OP_RET}));

  removeCode(code(), code().unitStart, 3);
  EXPECT_EQ(lastLineOffset(), 10);
  EXPECT_EQ(code().codePos, 16);
  EXPECT_EQ(code().programFixups.entries[0].origin, 11);
  EXPECT_EQ(fixupDest(code().unitFixups, 0), 10);

  // The p().unit is placed at 10 and another p().unit calls it, then the pending call is patched.
  resolveChain(code().programFixups, later, 10);
  resolveProgram(code());
  EXPECT_EQ(diag().errorCount, 0);
  EXPECT_EQ(emitted(0), concat({Bytes(10, FILL), {OP_CALL, 10, 0, OP_JMPS, 0xFC, OP_RET}}));
}

TEST_F(FixupTest, UnresolvableTablesAreReportedAndLeftAlone) {
  // A chain never given a place: "Undefined Fixup".
  beginUnitAt(0);
  emitJump(code(), OP_JMP, -1, false);
  resolveUnit(code());
  EXPECT_EQ(diag().errorCount, 1);

  // Once an error has been counted nothing is resolved at all.
  beginUnitAt(0);
  int32_t chain = emitJump(code(), OP_JMP, -1, false);
  resolveChain(code().unitFixups, chain, code().codePos);
  resolveUnit(code());
  EXPECT_EQ(emitted(), (Bytes{OP_JMP, 2, 0}));
  EXPECT_EQ(diag().errorCount, 1);

  // A back jump of 32767 is patched; one of 32768 is out of range.
  for (int32_t distance : {32767, 32768}) {
    resetCounters(diag());
    beginUnitAt(0);
    fill(distance - 1);
    emitJump(code(), OP_JMP, 0, false);
    resolveUnit(code());
    EXPECT_EQ(diag().errorCount, distance == 32767 ? 0 : 1) << distance;
    if (distance == 32767) {
      EXPECT_EQ(emitted(distance - 1), (Bytes{OP_JMP, 0x01, 0x80}));
    }
  }

  // A program entry never resolved.
  resetCounters(diag());
  beginUnitAt(0);
  emitOp(code(), OP_CALL);
  emitWord(code(), addProgramFixup(code(), code().codePos, -1));
  resolveProgram(code());
  EXPECT_EQ(diag().errorCount, 1);

  // Taking back a jump from an empty table is an internal error.
  resetCounters(diag());
  resetUnitTable(code());
  dropLastFixup(code());
  EXPECT_EQ(diag().errorCount, 1);
}

TEST_F(FixupTest, DiscardingAUnitDropsItsProgramEntries) {
  beginUnitAt(4);
  emitOp(code(), OP_CALL);
  emitWord(code(), addProgramFixup(code(), code().codePos, -1));
  emitOp(code(), OP_RET);
  discardUnitCode(code());
  EXPECT_EQ(code().codePos, 4);
  EXPECT_EQ(code().unitSize, 0);
  resolveProgram(code());
  EXPECT_EQ(diag().errorCount, 0);
}

}  // namespace
