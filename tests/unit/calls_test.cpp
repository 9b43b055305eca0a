// Calls compiled from small sources, for what no row of the command table and no construct
// compiled so far can show end to end: rows with columns no real row has (a string result
// above code 1023, the register kind, a default for every kind, bad forms, kinds and
// modes), a menu already placed, the LDLITINT warning for positions beyond 16 signed bits,
// and the command of a menu item or cmdmap slot.
#include <gtest/gtest.h>

#include "fixture.h"

#include <string>
#include <vector>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "language/language.h"
#include "source/source.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

namespace {

using Bytes = std::vector<int>;

ArgumentList listOf(std::vector<ArgumentDescriptor> args) {
  return ArgumentList{int32_t(args.size()), 0, std::move(args)};
}

BuiltinCommand rowOf(const char* name, int32_t result, uint8_t size, int16_t code, uint8_t form,
                     uint8_t optional, const ArgumentList* args) {
  return BuiltinCommand{0, name, result, size, code, form, optional, args, nullptr};
}

class Calls : public RunTest {
 protected:
  Calls() {
    allocCodeBuffer(code());
    code().compileContext = CTX_PROC;
    resetUnitTable(code());
    resetUnitTemps(p());
  }

  // Opens the text as the main source and reads its first token; code starts afresh.
  void open(const std::string& text) {
    while (sourceOpen(src())) nextChar(src());
    openText(text, "calls_test_" + std::to_string(++sources) + ".s");
    code().codePos = 0;
    code().lastOpPos = -1;
    p().insideArgumentList = false;
    resetUnitTemps(p());
  }

  // Compiles one call of `row` written as the text; the bytes it emitted.
  Bytes compileRow(const std::string& text, const BuiltinCommand& row) {
    open(text);
    compileBuiltinCall(p(), &row);
    return emitted();
  }

  // Compiles the calls of the text one after another, each named by its first token.
  Bytes compileCalls(const std::string& text) {
    open(text);
    while (tok().code != TK_EOF) {
      const BuiltinCommand* row = findBuiltin(tokenText(src()), BUILTIN_COMMANDS, src().internalSource);
      if (row) compileBuiltinCall(p(), row);
      else compileCommand(p());
    }
    return emitted();
  }

  Bytes emitted() { return Bytes(code().codeBytes.get(), code().codeBytes.get() + code().codePos); }

  Symbol* declare(const char* name, SymbolTable& table, int32_t kind, int32_t type, int32_t address) {
    Symbol* s =
        declareSymbol(syms(), name, table,
                      DECLARE_NO_DUPLICATE | (&table == &syms().globalTable ? DECLARE_GLOBAL : 0), 0, 0, 0);
    s->kind = kind;
    s->type = type;
    s->address = address;
    s->flags = SF_SET | SF_USED;
    return s;
  }

  int sources = 0;
};

constexpr int LDLITSTR_EMPTY[] = {OP_LDLITSTR, 0, 0};

TEST_F(Calls, StringResultsOfCodesFrom1024AreStored) {
  const ArgumentList text = listOf({{0x28, 5}});
  const BuiltinCommand high = rowOf("Fetch", T_STR, 80, 1100, CF_PLAIN, 0, &text);
  const BuiltinCommand low = rowOf("Fetch", T_STR, 80, 1023, CF_PLAIN, 0, &text);
  // The temporary of 80 characters at -82, the argument, the code, then STSTR 80.
  Bytes prefix = {OP_LDLADDR, 0xAE, 0xFF, OP_PUSH, OP_LDLITSTR, 2, 0, 'a', 'b', OP_PUSHSTR};
  Bytes stored = prefix;
  stored.insert(stored.end(), {251, 0x4C, OP_STSTR, 80});
  Bytes filled = prefix;
  filled.insert(filled.end(), {250, 0xFF});
  EXPECT_EQ(stored, compileRow("Fetch('ab')", high));
  EXPECT_EQ(filled, compileRow("Fetch('ab')", low));
}

TEST_F(Calls, DefaultsOfLeftOutArgumentsByKind) {
  // Mode 1 leaves each default alone in the accumulator.
  const ArgumentList all = listOf({{0x24, 1},
                                   {0x28, 1},
                                   {0x428, 1},
                                   {0x800, 1},
                                   {0xC28, 1},
                                   {0xC12, 1},
                                   {0x12, 1},
                                   {0x5C12, 1},
                                   {0x42, 1},
                                   {0x7000, 1},
                                   {0x12, 0x8001}});
  Bytes empty(std::begin(LDLITSTR_EMPTY), std::end(LDLITSTR_EMPTY));
  auto expected = [&](Bytes integer) {
    Bytes b;
    for (int i = 0; i < 4; ++i)
      b.insert(b.end(), empty.begin(), empty.end());  // character, strings, variable
    b.push_back(OP_LDZERO);                           // string variable
    for (int i = 0; i < 3; ++i) b.insert(b.end(), integer.begin(), integer.end());  // integer kinds
    b.insert(b.end(), {OP_LDLITBYTE, 0xFF});                                        // procedure: -1
    b.insert(b.end(), empty.begin(), empty.end());                                  // helpdef
    b.insert(b.end(), {OP_LDLITBYTE, 0xFF});                                        // bit 15: -1
    b.insert(b.end(), {248, 44});                                                   // code 300
    return b;
  };
  const BuiltinCommand plain = rowOf("Defaults", T_NONE, 0, 300, CF_PLAIN, 11, &all);
  const BuiltinCommand substr = rowOf("SUBSTR", T_NONE, 0, 300, CF_PLAIN, 11, &all);
  EXPECT_EQ(expected({OP_LDZERO}), compileRow("Defaults()", plain));
  EXPECT_EQ(expected({OP_LDLITINT, 255, 0}), compileRow("SubStr()", substr));
}

TEST_F(Calls, RegisterKindPassesTheRegistersAddress) {
  declare("TestRegs", syms().localTable, SK_DATA, T_REGISTER, -8);
  declare("TestCount", syms().localTable, SK_DATA, T_INT, -12);
  const ArgumentList reg = listOf({{0x100, 4}});
  const BuiltinCommand row = rowOf("Interrupt", T_NONE, 0, 300, CF_PLAIN, 0, &reg);
  EXPECT_EQ((Bytes{OP_LDLADDR, 0xF8, 0xFF, OP_PUSHLONG, 248, 44}), compileRow("Interrupt(TestRegs)", row));
  EXPECT_THROW(compileRow("Interrupt(TestCount)", row), RunStopped);
  EXPECT_NE(output().find("Error   2336  (1,11)     'Register' type expected"), std::string::npos);
}

TEST_F(Calls, UnknownFormsKindsAndModesAreSyntaxErrors) {
  struct Case {
    int form;
    int32_t kind;
    int32_t mode;
  };
  const Case cases[] = {{11, 0x12, 4}, {0, 0x99, 4},  {0, 0x12, 0},  {0, 0x12, 9},
                        {0, 0x12, 10}, {0, 0x12, 13}, {0, 0x12, 17}, {0, 0x12, 0x8011}};
  for (const Case& c : cases) {
    const ArgumentList args = listOf({{c.kind, c.mode}});
    const BuiltinCommand row = rowOf("Odd", T_NONE, 0, 300, uint8_t(c.form), 0, &args);
    EXPECT_THROW(compileRow("Odd(1)", row), RunStopped)
        << "form " << c.form << " kind " << c.kind << " mode " << c.mode;
  }
  std::string out = output();
  size_t reports = 0;
  for (size_t p = out.find("Error   2333"); p != std::string::npos; p = out.find("Error   2333", p + 1))
    ++reports;
  EXPECT_EQ(std::size(cases), reports) << out;
}

TEST_F(Calls, MenuOrIntegerPassesAnIntegerByValueForThatArgumentOnly) {
  declare("PlacedMenu", syms().globalTable, SK_MENU, T_INT, 0x1234)->flags |= SF_DEFINED;
  declare("TestChoice", syms().localTable, SK_DATA, T_INT, -4);
  size_t before = code().programFixups.entries.size();
  Bytes bytes = compileCalls("SetMenuBar(PlacedMenu) SetMenuBar(TestChoice) SetMenuBar(PlacedMenu)");
  EXPECT_EQ((Bytes{OP_LDLITINT, 0x34, 0x12, OP_PUSHINT, 250, 0x7F,  // the menu's position
                   OP_LDLOCB, 0xFC, OP_PUSHLONG, 250, 0x7F,         // the variable's value
                   OP_LDLITINT, 0x34, 0x12, OP_PUSHINT, 250, 0x7F}),
            bytes);
  // A placed menu's position is recorded in the program table all the same.
  ASSERT_EQ(before + 2, code().programFixups.entries.size());
  EXPECT_EQ(1, code().programFixups.entries[before].origin);
  EXPECT_EQ(0x1234, fixupDest(code().programFixups, before));
  EXPECT_EQ(12, code().programFixups.entries[before + 1].origin);
}

TEST_F(Calls, PositionsBeyondSixteenSignedBitsAreReported) {
  declare("FarMenu", syms().globalTable, SK_MENU, T_INT, 0x9000)->flags |= SF_DEFINED;
  diag().reportMode = 1;  // shown as warnings and not fatal, so the run goes on to PUSHINT
  Bytes bytes = compileCalls("SetMenuBar(FarMenu)\nMessage(MenuStr(FarMenu, 1))");
  std::string out = output();
  EXPECT_NE(out.find(":1:12) LDLITINT menu integer ptr may not work with offset: 36864\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Followed by PUSHINT"), std::string::npos) << out;
  // The kind "menu" of MenuStr is not checked.
  EXPECT_EQ(out.find("LDLITINT"), out.rfind("LDLITINT")) << out;
  EXPECT_EQ((Bytes{OP_LDLITINT, 0x00, 0x90, OP_PUSHINT, 250, 0x7F}), Bytes(bytes.begin(), bytes.begin() + 6));
}

TEST_F(Calls, ProceduresNotCompiledYetWaitOnTheirChain) {
  Symbol* later = declare("LaterProc", syms().globalTable, SK_PROC, T_NONE, -1);
  size_t before = code().programFixups.entries.size();
  Bytes bytes = compileCalls("LaterProc() LaterProc()");
  // Both words hold the low 16 bits of one chain identifier until the program is resolved.
  ASSERT_LT(later->address, 0);
  int low = later->address & 0xFF, high = (later->address >> 8) & 0xFF;
  EXPECT_EQ((Bytes{OP_CALL, low, high, OP_CALL, low, high}), bytes);
  ASSERT_EQ(before + 2, code().programFixups.entries.size());
  EXPECT_EQ(later->address, fixupDest(code().programFixups, before));
  EXPECT_EQ(later->address, fixupDest(code().programFixups, before + 1));
}

TEST_F(Calls, CommandsOfMenuItemsAndCmdmapSlots) {
  declare("ItemProc", syms().globalTable, SK_PROC, T_NONE, 0x40)->flags |= SF_DEFINED;
  declare("ItemData", syms().globalTable, SK_DATA, T_INT, 0x50);
  EXPECT_EQ((Bytes{OP_CALL, 0x40, 0x00, 23}), compileCalls("ItemProc() BegFile()"));
  EXPECT_THROW(compileCalls("ItemData()"), RunStopped);
  EXPECT_THROW(compileCalls("NoSuchCommand()"), RunStopped);
  std::string out = output();
  EXPECT_NE(out.find("Error   2343  (1,10)     Procedure or Menu 'ItemData' not found"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Error   2335  (1,1)      Undefined symbol 'NoSuchCommand' encountered"),
            std::string::npos)
      << out;
}

}  // namespace
