// What a check hands to tools beside its reports (the language server uses it): where each
// source file was included, each unit's local names at its end, and the constant table's
// rows by index.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/kv32.h"
#include "vocabulary/vocabulary.h"

namespace fs = std::filesystem;

namespace {

struct QuietConsole : Console {
  void write(std::string_view) override {}
};

struct Dir {
  fs::path path = fs::temp_directory_path() / ("kv32-hooks-" + std::to_string(getpid()));
  Dir() {
    fs::remove_all(path);
    fs::create_directories(path / "sub");
  }
  ~Dir() { fs::remove_all(path); }
};

struct Opened {
  int fileNumber, file, line, column;
  bool operator==(const Opened&) const = default;
};

// Each file opened, with the position of the name that included it (file -1: the main
// source); an include inside an included file names that file.
TEST(ToolHooks, SourceOpenedGivesTheIncludeSite) {
  Dir dir;
  std::ofstream(dir.path / "sub" / "inner.s") << "constant INNER = 2\n";
  std::ofstream(dir.path / "outer.s") << "constant OUTER = 1\n  #include 'sub/inner.s'\n";
  QuietConsole console;
  Compilation c(console, dir.path.string());
  std::string main = (dir.path / "main.s").string();
  c.files.memoryFiles[main] = "// main\n#include   \"outer.s\"\nproc Main()\nend\n";
  std::vector<Opened> opened;
  c.src.onSourceOpened = [&](int n, int file, int line, int column) {
    opened.push_back({n, file, line, column});
  };
  EXPECT_EQ(checkSource(c, {"kv32", "-q", main}), 0);
  EXPECT_EQ(opened, (std::vector<Opened>{{0, -1, -1, -1}, {1, 0, 2, 12}, {2, 1, 2, 12}}));
}

struct Unit {
  int context;
  bool forward;
  std::string proc;
  std::vector<std::string> locals;
  int line, column;
  bool operator==(const Unit&) const = default;
};

// Every unit ends with its local names still there, at the position of the token that ends
// it: the "end" of a procedure body; a forward declaration and a key assignment end too.
TEST(ToolHooks, UnitEndSeesTheLocalNames) {
  QuietConsole console;
  Compilation c(console, fs::temp_directory_path().string());
  std::string main = (fs::temp_directory_path() / "kv32-hooks-units.s").string();
  c.files.memoryFiles[main] =
      "forward integer proc Twice(integer n)\n"
      "integer proc Twice(integer n)\n"
      "  integer k = 2\n"
      "  constant LIMIT = 9\n"
      "  return(n * k + LIMIT)\n"
      "  end Twice\n"
      "<F2> Message(Twice(1))\n"
      "proc Main()\n"
      "end\n";
  std::vector<Unit> units;
  c.parser.onUnitEnd = [&](const Parser& p, int, int line, int column) {
    Unit u{p.code.compileContext,
           p.syms.forwardMode,
           p.unit.currentProc ? p.unit.currentProc->name : "",
           {},
           line,
           column};
    for (const Symbol* s = p.syms.localTable.first; s; s = s->next) u.locals.push_back(s->name);
    units.push_back(u);
  };
  EXPECT_EQ(checkSource(c, {"kv32", "-q", main}), 0);
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[0], (Unit{CTX_TOP, true, "Twice", {"n"}, 2, 1}));
  EXPECT_EQ(units[1], (Unit{CTX_PROC, false, "Twice", {"n", "k", "LIMIT"}, 6, 3}));
  EXPECT_EQ(units[2].context, CTX_KEYS);
  EXPECT_EQ(units[3], (Unit{CTX_PROC, false, "Main", {}, 9, 1}));
}

// The rows come in table order and each name finds its own value.
TEST(ToolHooks, ConstantRowsByIndex) {
  int32_t value = 0;
  EXPECT_EQ(predefinedConstantName(0, value), "quiet");
  EXPECT_EQ(value, 1);
  EXPECT_EQ(predefinedConstantName(PREDEFINED_CONSTANT_COUNT, value), "");
  EXPECT_EQ(predefinedConstantName(-1, value), "");
  for (int i = 0; i < PREDEFINED_CONSTANT_COUNT; ++i) {
    int32_t rowValue = 0, found = 0;
    std::string name(predefinedConstantName(i, rowValue));
    ASSERT_TRUE(findPredefinedConstant("_" + name + "_", found)) << name;
    EXPECT_EQ(found, rowValue) << name;
  }
}

}  // namespace
