// The diagnostic funnel: line format, categories, file headers, switches and limits.
#include <gtest/gtest.h>

#include "fixture.h"

#include <string>
#include <utility>

#include "diag/diag.h"

namespace {

// The reporter alone: a Diag on a console of its own, with two source files.
class Report : public ::testing::Test {
 protected:
  Report() {
    diag.console = &console;
    diag.bannerShown = true;
    diag.fileName = [](int n) { return std::string(n == 0 ? "main.s" : "inc.s"); };
  }
  // Empties the console as it reads, so a second call returns only what was printed in between.
  std::string output() { return std::exchange(console.text, {}); }
  // Declared before diag, which points to it, so it is destroyed after diag.
  StringConsole console;
  Diag diag;
};

TEST_F(Report, LineFormatAndCategories) {
  report(diag, 7, 0, 1, 1, "Message directive: hi");
  report(diag, 105, 0, 123456, 1234567, "String truncated");
  report(diag, 230, 0, 3, 14, "Incompatible modifier 'strref'");
  EXPECT_THROW(report(diag, 330, 0, 12, 5, "String not terminated"), RunStopped);
  // The printed number is 1000 times the category plus the code: 105 becomes 1105. The position
  // takes exactly 11 characters, padded or cut, so (123456,1234567) loses its end and runs into
  // the message.
  EXPECT_EQ(output(),
            "Note    0007  (1,1)      Message directive: hi\n"
            "Warning 1105  (123456,123String truncated\n"
            "Error   2230  (3,14)     Incompatible modifier 'strref'\n"
            "Error   2330  (12,5)     String not terminated\n");
  EXPECT_EQ(diag.worstCategory, 2);
}

TEST_F(Report, FileHeadersFollowTheReportedFile) {
  // File 0 counts as current at the start, so a header appears only when the reported file
  // changes.
  report(diag, 203, 1, 2, 3, "a");
  report(diag, 203, 1, 3, 3, "b");
  report(diag, 203, 0, 9, 1, "c");
  EXPECT_EQ(output(),
            "File: inc.s\n"
            "Error   2203  (2,3)      a\n"
            "Error   2203  (3,3)      b\n"
            "File: main.s\n"
            "Error   2203  (9,1)      c\n");
}

TEST_F(Report, ProgressLineIsEndedBeforeADiagnostic) {
  printFileHeader(diag, 0);
  printProgressDot(diag);
  report(diag, 1, 0, 4, 1, "'x' declared but never used");
  EXPECT_EQ(output(), "File: main.s.\nNote    0001  (4,1)      'x' declared but never used\n");
  // Cleared by the report, or the next diagnostic would end the line again.
  EXPECT_FALSE(diag.progressLineOpen);
}

TEST_F(Report, DisabledWarningIsNeitherPrintedNorCounted) {
  diag.warningDisabled[warningIndexOfName("declaredbutneverused")] = true;
  report(diag, 1, 0, 1, 1, "x");
  EXPECT_EQ(output(), "");
  EXPECT_EQ(diag.messageCount, 0);
  EXPECT_EQ(diag.worstCategory, 0);
}

TEST_F(Report, DowngradedModeShowsErrorsAsWarnings) {
  // Code 228 prints as 1228 instead of 2228, and code 320 no longer throws.
  diag.reportMode = 1;
  reportAt(diag, DIAG_BURN_IN_ERROR, 0, 0, 0, {"j32.exe"});
  reportAt(diag, DIAG_CONFIG_AREA_NOT_FOUND, 0, 0, 0);  // fatal code, but the run goes on
  EXPECT_EQ(output(),
            "Warning 1228  (0,0)      Error burning in configuration in 'j32.exe'\n"
            "Warning 1320  (0,0)      Configuration area not found\n");
  EXPECT_EQ(diag.worstCategory, 1);
}

TEST_F(Report, FatalCodeEndsTheRun) {
  // The line is printed and the category recorded before the exception leaves.
  EXPECT_THROW(reportInFile(diag, DIAG_OPEN_ERROR, {"x.s"}), RunStopped);
  EXPECT_EQ(diag.worstCategory, 2);
  EXPECT_EQ(output(), "Error   2305  (0,0)      Error opening file 'x.s'\n");
}

TEST_F(Report, The257thDiagnosticEndsTheRun) {
  // Code 203 does not stop the run by itself, so only the count can end it. The 257th is still
  // printed, followed by the closing line.
  for (int i = 0; i < 256; ++i) report(diag, 203, 0, 1, 1, "e");
  int counted = diag.messageCount;
  bool ended = false;
  try {
    report(diag, 203, 0, 2, 1, "last");
  } catch (RunStopped&) {
    ended = true;
  }
  std::string out = output();
  EXPECT_EQ(counted, 256);
  EXPECT_TRUE(ended);
  EXPECT_NE(out.find("Error   2203  (2,1)      last\nToo many warnings/errors\n"), std::string::npos);
}

TEST(WarningTable, LookupsByCodeAndName) {
  // Code 8 and the name InfiniteLoopDownToBy lead to the same entry, 17. The result 0 means that
  // nothing matched.
  EXPECT_EQ(warningIndexOfCode(8), 17);
  EXPECT_EQ(warningIndexOfCode(101), 8);
  EXPECT_EQ(warningIndexOfCode(200), 0);
  EXPECT_EQ(warningIndexOfName("InfiniteLoopDownToBy"), 17);
  EXPECT_EQ(warningIndexOfName("nosuchwarning"), 0);
}

}  // namespace
