// Line records are collected with the debugger-information option and follow the code when
// bytes are removed in front of them.
#include <gtest/gtest.h>

#include "codegen/codegen.h"
#include "driver/driver.h"
#include "output/output.h"

namespace {

TEST(DebugInfo, LineRecordsFollowRemovedCode) {
  bool saved = run.optDebugInfo;
  size_t before = lineRecords().size();
  run.optDebugInfo = false;
  recordLine(1, 0);
  EXPECT_EQ(lineRecords().size(), before);  // nothing without the option

  run.optDebugInfo = true;
  recordLine(10, 5);
  recordLine(11, 9);
  recordLine(12, 20);
  shiftLines(9, -3);  // above 9 only
  ASSERT_EQ(lineRecords().size(), before + 3);
  EXPECT_EQ(lineRecords()[before].offset, 5);
  EXPECT_EQ(lineRecords()[before + 1].offset, 9);
  EXPECT_EQ(lineRecords()[before + 2].offset, 17);
  EXPECT_EQ(lineRecords()[before + 2].line, 12);
  run.optDebugInfo = saved;
}

TEST(DebugInfo, IncludedFilesReturnToTheirIncluder) {
  recordSourceFile("/main.s", 1, 2);
  int32_t main = currentDebugFile();
  recordSourceFile("/inc.s", 3, 4);
  EXPECT_EQ(currentDebugFile(), main + 1);
  leaveSourceFile();
  EXPECT_EQ(currentDebugFile(), main);
}

// Records are one length byte and the text; a field too narrow for its number is filled with
// "*", and a source file record too long for its length byte keeps the end of the path.
TEST(DebugInfo, RecordsStayWithinTheirFields) {
  bool saved = run.optDebugInfo;
  run.optDebugInfo = true;
  std::string longPath = "/" + std::string(240, 'd') + "/name.s";  // 248 characters
  recordSourceFile(longPath, 0x1234, 0xABCD);
  recordLine(7, 0x12345);
  run.optDebugInfo = saved;

  std::vector<uint8_t> bytes = debugInfoBytes();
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
    EXPECT_EQ(r.substr(4, 8), "1234abcd");
    EXPECT_EQ(r.substr(r.size() - 7), "/name.s");
  }
  EXPECT_TRUE(found);
}

}  // namespace
