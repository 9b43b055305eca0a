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

}  // namespace
