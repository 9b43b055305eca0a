// The code buffer: shortest literal and slot forms, command code encoding, the peephole
// rules and the room checks.
#include <gtest/gtest.h>

#include "fixture.h"

#include <vector>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "symbols/symbols.h"

namespace {

using Bytes = std::vector<int>;

// Each test calls emitters on the buffer of the run and compares the raw bytes. Tests with several
// cases go back to position 0 with truncateCode before each one, which also forgets the last
// instruction, so that no peephole rule can reach into the case before.
class CodeBufferTest : public RunTest {
 protected:
  CodeBufferTest() {
    diag().stopping = true;  // a fatal report is counted and the test goes on
    allocCodeBuffer(code());
    // Inside a procedure a string literal is emitted as an instruction. The tests rely on this
    // context unless they set another one.
    code().compileContext = CTX_PROC;
  }

  // The bytes emitted since `from`.
  Bytes emitted(int32_t from = 0) {
    // The bytes are widened to int, so gtest prints them as numbers and they compare directly with
    // lists of opcodes and values.
    Bytes out;
    for (int32_t i = from; i < code().codePos; ++i) out.push_back(code().codeBytes[i]);
    return out;
  }

  // Makes a loose symbol that is in no table, with just the fields set here; the rest keep their
  // defaults.
  static Symbol slot(bool global, int32_t address, int32_t type = T_INT) {
    Symbol s;
    s.isGlobal = global;
    s.address = address;
    s.type = type;
    return s;
  }
};

TEST_F(CodeBufferTest, IntLiteralTakesTheShortestForm) {
  struct Case {
    int32_t value;
    Bytes bytes;
  };
  // The operand is signed and stored low byte first, so the cases sit on both sides of each limit.
  // 127 fits a byte but 128 needs a word, as the byte 0x80 means -128. In the same way -129 is
  // 0xFF7F, written 7F FF, and 32768 needs the long form.
  const Case cases[] = {
      {0, {OP_LDZERO}},
      {1, {OP_LDONE}},
      {2, {OP_LDLITBYTE, 2}},
      {-1, {OP_LDLITBYTE, 0xFF}},
      {127, {OP_LDLITBYTE, 127}},
      {128, {OP_LDLITINT, 128, 0}},
      {-128, {OP_LDLITBYTE, 0x80}},
      {-129, {OP_LDLITINT, 0x7F, 0xFF}},
      {32767, {OP_LDLITINT, 0xFF, 0x7F}},
      {32768, {OP_LDLITLONG, 0x00, 0x80, 0x00, 0x00}},
      {-32768, {OP_LDLITINT, 0x00, 0x80}},
      {-32769, {OP_LDLITLONG, 0xFF, 0x7F, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    truncateCode(code(), 0);
    emitIntLiteral(code(), c.value);
    EXPECT_EQ(emitted(), c.bytes) << c.value;
  }
}

TEST_F(CodeBufferTest, SlotAccessUsesAByteOffsetWhereItFits) {
  struct Case {
    bool global;
    int32_t address;
    bool store;
    Bytes bytes;
  };
  // Local offsets are signed and global ones unsigned. A local at 200 therefore takes a word, as
  // the byte 200 would read as -56, while a global keeps the byte form up to 255. The local at
  // -132 is 0xFF7C, written 7C FF.
  const Case cases[] = {
      {false, -128, false, {OP_LDLOCB, 0x80}},       {false, -129, false, {OP_LDLOCW, 0x7F, 0xFF}},
      {false, -132, false, {OP_LDLOCW, 0x7C, 0xFF}}, {false, 127, false, {OP_LDLOCB, 127}},
      {false, 200, false, {OP_LDLOCW, 200, 0}},      {true, 0, false, {OP_LDGLBB, 0}},
      {true, 255, false, {OP_LDGLBB, 255}},          {true, 256, false, {OP_LDGLBW, 0, 1}},
      {false, -128, true, {OP_STLOCB, 0x80}},        {false, -132, true, {OP_STLOCW, 0x7C, 0xFF}},
      {true, 255, true, {OP_STGLBB, 255}},           {true, 256, true, {OP_STGLBW, 0, 1}},
  };
  for (const Case& c : cases) {
    truncateCode(code(), 0);
    Symbol s = slot(c.global, c.address);
    if (c.store) emitStoreSlot(code(), s);
    else emitLoadSlot(code(), s);
    EXPECT_EQ(emitted(), c.bytes) << (c.global ? "global " : "local ") << c.address;
  }
}

TEST_F(CodeBufferTest, ReferenceParametersGoThroughTheirAddressSlot) {
  // The slot at 8 holds the address of the variable, not its value, hence the DEREF after the
  // load.
  Symbol byRef = slot(false, 8, T_INT | TF_BYREF);
  emitLoadInt(code(), byRef);
  EXPECT_EQ(emitted(), (Bytes{OP_LDLOCB, 8, OP_DEREF}));

  // The stored value stays in the accumulator: pushed, address loaded, swapped back.
  truncateCode(code(), 0);
  Symbol var = slot(false, 8, T_INT | TF_BYREF | TF_VAR);
  emitLoadSlot(code(), slot(false, -4));
  emitStoreInt(code(), var);
  EXPECT_EQ(emitted(), (Bytes{OP_LDLOCB, 0xFC, OP_PUSH, OP_LDLOCB, 8, OP_SWAP, OP_STREF}));

  truncateCode(code(), 0);
  // The length of a string parameter lies four bytes below its address slot: 12 - 4 = 8.
  emitLoadLengthSlot(code(), slot(false, 12, T_STR | TF_BYREF));
  EXPECT_EQ(emitted(), (Bytes{OP_LDLOCB, 8}));
}

TEST_F(CodeBufferTest, StringFormsFollowTheCharacterType) {
  emitStoreString(code(), T_CHAR, 1);
  emitStoreString(code(), T_STR, 80);
  // The by-reference flag must not hide the character type: this still gives APPCHR. With no size
  // passed, the operand is 255.
  emitAppendString(code(), T_CHAR | TF_BYREF);
  emitAppendString(code(), T_STR);
  emitStoreStringRef(code(), T_CHAR);
  emitStoreStringRef(code(), T_STR);
  EXPECT_EQ(emitted(),
            (Bytes{OP_STCHR, 1, OP_STSTR, 80, OP_APPCHR, 255, OP_APPSTR, 255, OP_STCHRREF, OP_STSTRREF}));

  truncateCode(code(), 0);
  // Addresses are words even when small: 300 is 1 * 256 + 44, written 44 1, and -20 is 0xFFEC,
  // written EC FF.
  emitLoadStringAddress(code(), slot(true, 300, T_STR));
  emitLoadStringAddress(code(), slot(false, -20, T_STR));
  EXPECT_EQ(emitted(), (Bytes{OP_LDGADDR, 44, 1, OP_LDLADDR, 0xEC, 0xFF}));
}

TEST_F(CodeBufferTest, CommandCodesUseAPageByteFrom256On) {
  struct Case {
    int code;
    Bytes bytes;
  };
  // From 256 on the first byte is 247 plus the code divided by 256, and the second is the
  // remainder. So 833 = 3 * 256 + 65 gives 250 65, and 2303 = 8 * 256 + 255 gives 255 255, the
  // highest pair. The code -1 emits nothing.
  const Case cases[] = {
      {36, {36}},      {143, {143}},       {274, {248, 18}},   {833, {250, 65}},
      {256, {248, 0}}, {1404, {252, 124}}, {2303, {255, 255}}, {-1, {}},
  };
  for (const Case& c : cases) {
    truncateCode(code(), 0);
    emitCode(code(), c.code);
    EXPECT_EQ(emitted(), c.bytes) << c.code;
  }
  // The page byte is the instruction the peephole rules see.
  truncateCode(code(), 0);
  emitCode(code(), 274);
  EXPECT_EQ(lastOp(code()), 248);
}

TEST_F(CodeBufferTest, StringLiteralIsAnInstructionOnlyInsideUnits) {
  emitStringLiteral(code(), "abc");
  EXPECT_EQ(emitted(), (Bytes{OP_LDLITSTR, 3, 0, 'a', 'b', 'c'}));

  truncateCode(code(), 0);
  emitStringLiteral(code(), "");
  EXPECT_EQ(emitted(), (Bytes{OP_LDLITSTR, 0, 0}));

  // In these contexts the text is plain data: a length word and the characters, with no opcode in
  // front.
  for (int context : {CTX_TOP, CTX_HELP_DATA, CTX_CONFIG}) {
    code().compileContext = context;
    truncateCode(code(), 0);
    emitStringLiteral(code(), "ab");
    EXPECT_EQ(emitted(), (Bytes{2, 0, 'a', 'b'})) << context;
  }
  // These contexts are not procedures either, yet here the literal keeps its opcode.
  for (int context : {CTX_KEYS, CTX_MENU, CTX_CMDMAP}) {
    code().compileContext = context;
    truncateCode(code(), 0);
    emitStringLiteral(code(), "ab");
    EXPECT_EQ(emitted(), (Bytes{OP_LDLITSTR, 2, 0, 'a', 'b'})) << context;
  }
}

TEST_F(CodeBufferTest, PushFusesWithALoadOfZeroOrOne) {
  struct Case {
    const char* name;
    void (*load)(CodeBuffer& cb);
    Bytes bytes;
  };
  // The push replaces the load before it, so two bytes become one. It applies to LDZERO and LDONE
  // alone; a literal 2 keeps both instructions.
  const Case cases[] = {
      {"zero", [](CodeBuffer& cb) { emitIntLiteral(cb, 0); }, {OP_PUSHZERO}},
      {"one", [](CodeBuffer& cb) { emitIntLiteral(cb, 1); }, {OP_PUSHONE}},
      {"two", [](CodeBuffer& cb) { emitIntLiteral(cb, 2); }, {OP_LDLITBYTE, 2, OP_PUSH}},
      // A jump target in between: the load may be skipped, so it must stay.
      {"after a join",
       [](CodeBuffer& cb) {
         emitIntLiteral(cb, 0);
         cb.lastOpPos = -1;
       },
       {OP_LDZERO, OP_PUSH}},
      {"after a truncation",
       [](CodeBuffer& cb) {
         emitIntLiteral(cb, 1);
         // Cuts no bytes, but the last instruction is forgotten, and that is enough to keep the
         // push separate.
         truncateCode(cb, cb.codePos);
       },
       {OP_LDONE, OP_PUSH}},
  };
  for (const Case& c : cases) {
    truncateCode(code(), 0);
    c.load(code());
    emitPush(code());
    EXPECT_EQ(emitted(), c.bytes) << c.name;
  }
}

TEST_F(CodeBufferTest, AddingOrSubtractingZeroOrOneTakesThePushBack) {
  struct Case {
    int32_t right;
    bool isAdd;
    Bytes tail;  // what follows the code of the left operand
  };
  // For a right operand of 0 or 1 both the literal and the push before it are removed, as the left
  // value is still in the accumulator. Adding 1 to the local thus ends as LDLOCB FC INC.
  // Subtracting -1 is not turned into INC.
  const Case cases[] = {
      {0, true, {}},
      {0, false, {}},
      {1, true, {OP_INC}},
      {1, false, {OP_DEC}},
      {2, true, {OP_PUSH, OP_LDLITBYTE, 2, OP_ADD}},
      {-1, false, {OP_PUSH, OP_LDLITBYTE, 0xFF, OP_SUB}},
  };
  for (const Case& c : cases) {
    truncateCode(code(), 0);
    emitLoadSlot(code(), slot(false, -4));
    emitPush(code());
    emitIntLiteral(code(), c.right);
    emitAddSub(code(), c.isAdd);
    Bytes expected = {OP_LDLOCB, 0xFC};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(emitted(), expected) << c.right << (c.isAdd ? " +" : " -");
  }
  // The left operand was a plain load: a further push must not merge into anything.
  truncateCode(code(), 0);
  emitIntLiteral(code(), 0);
  emitPush(code());
  emitIntLiteral(code(), 0);
  emitAddSub(code(), true);
  EXPECT_EQ(emitted(), (Bytes{}));
  EXPECT_EQ(lastOp(code()), -1);
}

TEST_F(CodeBufferTest, UnaryMinusAndComplementCancelTwins) {
  struct Case {
    const char* name;
    std::vector<int> ops;
    Bytes tail;
  };
  // The second of two equal operators removes the first and emits nothing, so a third one starts
  // afresh and stays. Different operators do not cancel, and neither does a repeated logical not.
  const Case cases[] = {
      {"- -x", {OP_NEG, OP_NEG}, {}},
      {"~~x", {OP_BITNOT, OP_BITNOT}, {}},
      {"- - -x", {OP_NEG, OP_NEG, OP_NEG}, {OP_NEG}},
      {"-~x", {OP_BITNOT, OP_NEG}, {OP_BITNOT, OP_NEG}},
      {"not not x", {OP_NOT, OP_NOT}, {OP_NOT, OP_NOT}},
  };
  for (const Case& c : cases) {
    truncateCode(code(), 0);
    emitLoadSlot(code(), slot(true, 8));
    for (int op : c.ops) emitUnary(code(), op);
    Bytes expected = {OP_LDGLBB, 8};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(emitted(), expected) << c.name;
  }
}

TEST_F(CodeBufferTest, RoomChecksStopAtTheCapacity) {
  // The positions below are written for a capacity of 65504 bytes; with another one they would
  // test nothing useful.
  ASSERT_EQ(code().codeCapacity, CODE_CAPACITY_MAX);
  struct Case {
    const char* name;
    int32_t pos;
    void (*emit)(CodeBuffer& cb);
    int32_t endPos;
    int errors;  // "Macro too long" reports
  };
  static const uint8_t text[] = {'a', 'b', 'c'};
  // A word or long that does not fit is refused whole and the position stays, while a run of bytes
  // is written up to the end: at 65502 two of three go in before the error. The checked word
  // accepts up to 65535 and also -4, since chain identifiers are negative.
  const Case cases[] = {
      {"word at 65502", 65502, [](CodeBuffer& cb) { emitWord(cb, 7); }, 65504, 0},
      {"word at 65503", 65503, [](CodeBuffer& cb) { emitWord(cb, 7); }, 65503, 1},
      {"byte at 65503", 65503, [](CodeBuffer& cb) { emitByte(cb, 7); }, 65504, 0},
      {"byte at 65504", 65504, [](CodeBuffer& cb) { emitByte(cb, 7); }, 65504, 1},
      {"long at 65500", 65500, [](CodeBuffer& cb) { emitLong(cb, 7); }, 65504, 0},
      {"long at 65501", 65501, [](CodeBuffer& cb) { emitLong(cb, 7); }, 65501, 1},
      {"op at 65504", 65504, [](CodeBuffer& cb) { emitOp(cb, OP_RET); }, 65504, 1},
      {"checked word 65535", 0, [](CodeBuffer& cb) { emitWordChecked(cb, 65535); }, 2, 0},
      {"checked chain identifier", 0, [](CodeBuffer& cb) { emitWordChecked(cb, -4); }, 2, 0},
      {"checked word 65536", 0, [](CodeBuffer& cb) { emitWordChecked(cb, 65536); }, 0, 1},
      {"bytes across the end", 65502, [](CodeBuffer& cb) { emitBytes(cb, text, 3); }, 65504, 1},
  };
  for (const Case& c : cases) {
    // The error count is compared per case, so it has to start from zero each time.
    resetCounters(diag());
    // Here truncateCode also moves the position forward, to just before the end, without anything
    // being emitted.
    truncateCode(code(), c.pos);
    c.emit(code());
    EXPECT_EQ(code().codePos, c.endPos) << c.name;
    EXPECT_EQ(diag().errorCount, c.errors) << c.name;
  }
  EXPECT_EQ(lastOp(code()), -1);  // the refused RET left no instruction to look at
}

TEST(InstructionDecoding, CodesOperandsAndTruncation) {
  // Six instructions back to back, starting at 0, 3, 5, 9, 10 and 15; the last is cut off by the
  // end of the array at 18.
  const uint8_t code[] = {OP_LDLITINT, 0x7F,        0xFF, 252, 124, OP_PASSTEMP, 0xF0,         0xFF, 32,
                          36,          OP_LDLITSTR, 2,    0,   'h', 'i',         OP_LDLITLONG, 1,    2};
  struct Expect {
    size_t pos;
    bool complete;
    int code;
    int length;
    int32_t a, b;
  };
  // The pair 252 124 decodes to (252 - 247) * 256 + 124 = 1404. PASSTEMP has a signed word, F0 FF
  // = -16, and a byte, 32. A string instruction counts its text: 1 + 2 + 2 = 5 bytes. A cut
  // instruction still reports its code and full length, but a position at the end gives CODE_NONE
  // and length 0.
  const Expect cases[] = {
      {0, true, OP_LDLITINT, 3, -129, 0},
      {3, true, 1404, 2, 0, 0},
      {5, true, OP_PASSTEMP, 4, -16, 32},
      {9, true, 36, 1, 0, 0},
      {10, true, OP_LDLITSTR, 5, 2, 0},
      {15, false, OP_LDLITLONG, 5, 0, 0},  // only two of four operand bytes left
      {18, false, CODE_NONE, 0, 0, 0},
  };
  for (const Expect& e : cases) {
    DecodedInstruction d = decodeInstruction(code, sizeof code, e.pos);
    EXPECT_EQ(d.complete, e.complete) << e.pos;
    EXPECT_EQ(d.code, e.code) << e.pos;
    EXPECT_EQ(d.length, e.length) << e.pos;
    if (d.complete) {
      EXPECT_EQ(d.operands[0], e.a) << e.pos;
      EXPECT_EQ(d.operands[1], e.b) << e.pos;
    }
  }
  // The text starts after the opcode and the length word: 10 + 3 = 13.
  EXPECT_EQ(decodeInstruction(code, sizeof code, 10).textOffset, 13u);
  // A page byte as the last byte, and a text whose length runs past the end.
  const uint8_t cut[] = {OP_LDLITSTR, 5, 0, 'a', 248};
  // The instruction would need 3 + 5 = 8 bytes and the array has 5.
  EXPECT_FALSE(decodeInstruction(cut, sizeof cut, 0).complete);
  EXPECT_FALSE(decodeInstruction(cut, sizeof cut, 4).complete);
}

}  // namespace
