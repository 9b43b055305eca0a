// Binary blocks compiled from small sources. No source with such a block produces an output
// file (every block is reported as not supported), so the bytes a block puts into the code
// image and the routines it declares are checked here, in the code buffer and the symbols.
#include <gtest/gtest.h>

#include "fixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

namespace {

using Bytes = std::vector<int>;

constexpr int32_t ROUTINE_FLAGS = SF_EXTERNAL | SF_ASSIGNED | SF_DEFINED | SF_USED;  // 0x9A

class BinaryBlocks : public RunTest {
 protected:
  BinaryBlocks() { allocCodeBuffer(code()); }

  static std::string writeFile(const std::string& name, const std::string& bytes) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Compiles the text, a binary block, with `before` bytes of 0x11 already in the code.
  void compile(const std::string& text, int32_t before) {
    openSourceText(text);
    code().codePos = 0;
    code().lastOpPos = -1;
    for (int32_t i = 0; i < before; ++i) emitByte(code(), 0x11);
    nextToken(src());
    compileBinaryBlock(p());
  }

  Bytes emitted() { return Bytes(code().codeBytes.get(), code().codeBytes.get() + code().codePos); }

  Symbol* global(const char* name) { return findInTable(syms(), name, syms().globalTable); }
};

TEST_F(BinaryBlocks, InlineBytesFollowTheAlignmentAndBecomeTheRoutinesWithoutOffset) {
  // From position 5 the block is filled with 0x90 up to 16. Alpha has no ":" and gets the
  // position of the bytes that follow it; Beta's ":" offset counts from the block's start;
  // the variable's storage stays in the block (4 bytes), the routines' headings leave none.
  compile(
      "binary\n"
      "  proc pascal InlineAlpha(integer a) 0x55 0xC3\n"
      "  integer proc InlineBeta() : 1\n"
      "  0x1FF\n"
      "  integer inlineVar\n"
      "  string proc InlineGamma(string s : cstrval)\n"
      "end\n",
      5);
  Bytes expected(5, 0x11);
  expected.insert(expected.end(), 11, 0x90);
  expected.insert(expected.end(), {0x55, 0xC3, 0xFF, 0, 0, 0, 0});
  EXPECT_EQ(expected, emitted());
  EXPECT_EQ(TK_EOF, tok().code);
  EXPECT_EQ(1, diag().errorCount);  // the block itself: not supported

  Symbol* alpha = global("InlineAlpha");
  Symbol* beta = global("InlineBeta");
  Symbol* gamma = global("InlineGamma");
  ASSERT_TRUE(alpha && beta && gamma);
  EXPECT_EQ(16, alpha->address);
  EXPECT_EQ(17, beta->address);
  EXPECT_EQ(23, gamma->address);  // nothing follows it: the end of the block
  for (Symbol* s : {alpha, beta, gamma}) {
    EXPECT_EQ(SK_PROC, s->kind);
    EXPECT_EQ(16, s->libOffset);
    EXPECT_EQ(ROUTINE_FLAGS, s->flags & ROUTINE_FLAGS);
  }
  EXPECT_EQ(0, alpha->flags & SF_NOTPASCAL);
  EXPECT_NE(0, beta->flags & SF_NOTPASCAL);
  EXPECT_EQ(T_INT, beta->type);
  EXPECT_EQ(T_STR, gamma->type);
  ASSERT_TRUE(alpha->arguments);
  EXPECT_EQ(4, alpha->arguments->args[0].mode);  // an integer of an external routine
  ASSERT_TRUE(gamma->arguments);
  EXPECT_EQ(6, gamma->arguments->args[0].mode);  // cstrval
  EXPECT_EQ(SK_DATA, global("inlineVar")->kind);
  EXPECT_FALSE(p().unit.externalMode);
}

TEST_F(BinaryBlocks, FileBytesAreTheBlockAndOffsetsCountFromItsStart) {
  // From position 20 the block starts at 32; the file's five bytes follow and the code ends
  // behind them. The offsets are relative to the block's start and taken as 16 bits.
  std::string bin = writeFile("library_test_code.bin", std::string("\x01\x02\x03\x04\x05", 5));
  compile("binary '" + bin +
              "'\n"
              "  proc FileFirst(integer a, var string s) : 3\n"
              "  integer proc FileSecond() : 0x10002\n"
              "end\n",
          20);
  Bytes expected(20, 0x11);
  expected.insert(expected.end(), 12, 0x90);
  expected.insert(expected.end(), {1, 2, 3, 4, 5});
  EXPECT_EQ(expected, emitted());
  EXPECT_EQ(TK_EOF, tok().code);
  EXPECT_EQ(1, diag().errorCount);

  Symbol* first = global("FileFirst");
  Symbol* second = global("FileSecond");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(35, first->address);
  EXPECT_EQ(34, second->address);
  for (Symbol* s : {first, second}) {
    EXPECT_EQ(32, s->libOffset);
    EXPECT_EQ(ROUTINE_FLAGS, s->flags & ROUTINE_FLAGS);
  }
  ASSERT_TRUE(first->arguments);
  EXPECT_EQ(4, first->arguments->args[0].mode);   // integer
  EXPECT_EQ(12, first->arguments->args[1].mode);  // var string
}

TEST_F(BinaryBlocks, AnAlignedPositionIsTheBlockStartAndAnEmptyBlockTakesNoBytes) {
  compile("binary end\n", 48);
  EXPECT_EQ(Bytes(48, 0x11), emitted());
  EXPECT_EQ(TK_EOF, tok().code);
}

}  // namespace
