// Line records are collected with the debugger-information option and follow the code when
// bytes are removed in front of them; source file records follow the include stack.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fixture.h"

namespace {

class DebugInfo : public RunTest {};

TEST_F(DebugInfo, LineRecordsFollowRemovedCode) {
  addLineRecord(code(), 1, 1, 0);
  EXPECT_TRUE(code().lines.empty());  // nothing without the option

  code().lineRecording = true;
  addLineRecord(code(), 1, 10, 5);
  addLineRecord(code(), 1, 11, 9);
  addLineRecord(code(), 1, 12, 20);
  shiftPositions(code(), code().unitFixups, 9, -3);  // above 9 only
  ASSERT_EQ(code().lines.size(), 3u);
  EXPECT_EQ(code().lines[0].offset, 5);
  EXPECT_EQ(code().lines[1].offset, 9);
  EXPECT_EQ(code().lines[2].offset, 17);
  EXPECT_EQ(code().lines[2].line, 12);
}

// Records are one length byte and the text; a field too narrow for its number is filled with
// "*", and a source file record too long for its length byte keeps the end of the path.
TEST_F(DebugInfo, RecordsStayWithinTheirFields) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kv32-debuginfo-" + std::to_string(::getpid())) /
                 std::string(170, 'd') / std::string(40, 'e');
  fs::create_directories(dir);
  std::string path = (dir / "name.s").string();
  std::ofstream(path) << "";
  src().settings.debugInfo = true;
  code().lineRecording = true;
  ASSERT_GE(openSource(src(), path), 0);
  addLineRecord(code(), currentDebugFile(src()), 7, 0x12345);
  finishSources();
  fs::remove_all(dir.parent_path().parent_path());

  std::vector<uint8_t> bytes = debugInfoBytes(out());
  std::vector<std::string> records;
  for (size_t p = 50; p < bytes.size(); p += 1 + bytes[p])
    records.emplace_back(bytes.begin() + long(p) + 1, bytes.begin() + long(p) + 1 + bytes[p]);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().substr(2), "****   7");  // the code offset does not fit four digits

  bool found = false;
  for (const std::string& r : records) {
    if (r.find("name.s") == std::string::npos) continue;
    found = true;
    EXPECT_EQ(r.size(), 255u);
    EXPECT_EQ(r.substr(r.size() - 7), "/name.s");
  }
  EXPECT_TRUE(found);
}

}  // namespace
