// Runs in one process, one after the other, behave exactly as separate processes do: every
// source of the end-to-end tests and the examples is compiled by the kv32 executable, each
// in its own process, and again back to back through runCompiler in this one process; every
// printed line and every byte written must be the same.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/kv32.h"

namespace fs = std::filesystem;

namespace {

struct StringConsole : Console {
  std::string text;
  void write(std::string_view t) override { text += t; }
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the kv32 executable in `dir` and returns what it printed.
std::string runProcess(const fs::path& dir, const std::vector<std::string>& args, int& status) {
  std::string command = "cd '" + dir.string() + "' && '" KV32_BINARY "'";
  for (const std::string& a : args) command += " '" + a + "'";
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int rc = pipe ? pclose(pipe) : -1;
  status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// Every file below `root`, by its path relative to it, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readAll(e.path());
  return files;
}

// Two copies of the test sources with paths of the same length, so that the recorded paths
// of one copy turn into the other's by replacing one letter.
struct Copies {
  fs::path a, b;
  Copies() {
    std::string base = (fs::temp_directory_path() / ("kv32-inproc-" + std::to_string(getpid()))).string();
    a = base + "-A";
    b = base + "-B";
    for (const fs::path& dir : {a, b}) {
      fs::remove_all(dir);
      fs::create_directories(dir);
      fs::copy(KV32_SOURCE_DIR "/tests/lit", dir / "lit", fs::copy_options::recursive);
      fs::copy(KV32_SOURCE_DIR "/examples", dir / "examples", fs::copy_options::recursive);
      // Debugger records carry the sources' times: both copies get the same ones.
      for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
          fs::last_write_time(e.path(), fs::file_time_type(std::chrono::hours(24 * 365 * 40)));
    }
  }
  ~Copies() {
    fs::remove_all(a);
    fs::remove_all(b);
  }
  std::string toB(std::string text) const {
    for (size_t at = text.find(a.string()); at != std::string::npos; at = text.find(a.string(), at))
      text.replace(at, a.string().size(), b.string());
    return text;
  }
};

TEST(InProcess, BackToBackRunsMatchSeparateProcesses) {
  Copies copies;
  struct Run {
    fs::path dir;  // relative to a copy
    std::vector<std::string> args;
  };
  std::vector<Run> runs;
  for (const auto& e : fs::recursive_directory_iterator(copies.a)) {
    fs::path rel = fs::relative(e.path(), copies.a);
    std::string ext = rel.extension().string();
    if (!e.is_regular_file() || (ext != ".s" && ext != ".si")) continue;
    std::string name = rel.filename().string();
    runs.push_back({rel.parent_path(), {"-q", "-m", "-v", name}});
    if (ext == ".si") runs.push_back({rel.parent_path(), {"-q", "-a", "-v", "-dEXTRA=3", name}});
    else runs.push_back({rel.parent_path(), {"-q", "-!", "-dEXTRA", name}});
  }
  std::sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.args < y.args; });
  ASSERT_GT(runs.size(), 50u);

  std::string processOutput, libraryOutput;
  for (const Run& r : runs) {
    int status = 0;
    std::string printed = runProcess(copies.a / r.dir, r.args, status);
    processOutput += copies.toB(printed) + "status " + std::to_string(status) + "\n";
  }
  for (const Run& r : runs) {
    StringConsole console;
    std::vector<std::string> args{"kv32"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    int status = runCompiler(args, (copies.b / r.dir).string(), console);
    libraryOutput += console.text + "status " + std::to_string(status) + "\n";
  }
  EXPECT_EQ(processOutput, libraryOutput);

  std::map<std::string, std::string> written = snapshot(copies.a), inProcess = snapshot(copies.b);
  ASSERT_EQ(written.size(), inProcess.size());
  for (const auto& [name, bytes] : written) {
    auto other = inProcess.find(name);
    ASSERT_NE(other, inProcess.end()) << name;
    EXPECT_TRUE(copies.toB(bytes) == other->second) << name << " differs";
  }
}

// A check compiles a text given from memory, hands over every report as data, and writes
// and deletes nothing: not even the older compiled file of a source with errors goes.
TEST(InProcess, CheckWritesNothingAndHandsOverTheReports) {
  fs::path dir = fs::temp_directory_path() / ("kv32-check-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "buffer.mac") << "older";
  StringConsole console;
  Compilation c(console, dir.string());
  c.files.memoryFiles[(dir / "buffer.s").string()] =
      "proc Main()\n  integer unused\nend\nproc Other()\n  x = 1\nend\n";
  std::vector<Report> reports;
  c.diag.onReport = [&](const Report& r) { reports.push_back(r); };
  int status = checkSource(c, {"kv32", "-q", "-m", "-v", "buffer.s"});
  EXPECT_EQ(status, 2);
  ASSERT_EQ(reports.size(), 2u) << console.text;
  EXPECT_EQ(reports[0].category, 0);
  EXPECT_EQ(reports[0].number, 1);
  EXPECT_EQ(reports[0].line, 2);
  EXPECT_EQ(reports[0].column, 11);
  EXPECT_EQ(reports[0].text, "'unused' declared but never used");
  EXPECT_EQ(reports[1].category, 2);
  EXPECT_EQ(reports[1].number, 2335);
  EXPECT_EQ(reports[1].line, 5);
  EXPECT_EQ(reports[1].column, 3);
  EXPECT_NE(findInTable(c.syms, "Main", c.syms.globalTable), nullptr);  // the run's state stays
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"buffer.mac"});
  EXPECT_EQ(readAll(dir / "buffer.mac"), "older");
  fs::remove_all(dir);
}

}  // namespace
