// The position that the configuration image records for the key-assignment help: the help
// definition named KeyAssignments (in any case), at its lines right after the title; -1
// before there is one.
#include "fixture.h"

namespace {

class HelpDefinitions : public RunTest {};

TEST_F(HelpDefinitions, KeyAssignmentsLinesFollowRecordAndTitle) {
  allocCodeBuffer(code());
  EXPECT_EQ(-1, keyAssignmentsAddress(p()));
  openText(
      "helpdef NotTheKeys title = 'abc'\nend\n"
      "helpdef KEYassignments title = 'Keys' 'F1'\nend\n");
  compileHelpOrData(p(), true);
  EXPECT_EQ(-1, keyAssignmentsAddress(p()));
  EXPECT_EQ(14, code().codePos);  // record and counted title, no lines
  compileHelpOrData(p(), true);
  EXPECT_EQ(14 + 10 + 5, keyAssignmentsAddress(p()));
  EXPECT_EQ(TK_EOF, tok().code);
  EXPECT_EQ(0, diag().errorCount);
}

}  // namespace
