// The position that the configuration image records for the key-assignment help: the help
// definition named KeyAssignments (in any case), at its lines right after the title; -1
// before there is one.
#include <gtest/gtest.h>

#include "fixture.h"

#include <fstream>
#include <string>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

namespace {


TEST(HelpDefinitions, KeyAssignmentsLinesFollowRecordAndTitle) {
  Diag savedHooks = diag;
  resetCounters(diag);
  diag.bannerShown = true;
  createReservedWords();
  buildBuiltinIndex();
  allocCodeBuffer();
  int32_t helpTotal = mapTotal(MAP_HELP);  // the map totals are left as they were
  testing::internal::CaptureStdout();

  EXPECT_EQ(-1, keyAssignmentsAddress());
  std::string path = testing::TempDir() + "helpdata_test.s";
  std::ofstream(path, std::ios::binary) << "helpdef NotTheKeys title = 'abc'\nend\n"
                                           "helpdef KEYassignments title = 'Keys' 'F1'\nend\n";
  ASSERT_GE(openSource(path), 0);
  diag.lastReportedFile = reader->fileNumber;
  nextToken();
  compileHelpOrData(true);
  EXPECT_EQ(-1, keyAssignmentsAddress());
  EXPECT_EQ(14, codeBuffer.codePos);  // record and counted title, no lines
  compileHelpOrData(true);
  EXPECT_EQ(14 + 10 + 5, keyAssignmentsAddress());
  EXPECT_EQ(TK_EOF, tok.code);
  EXPECT_EQ(0, diag.errorCount);

  while (sourceOpen()) nextChar();
  testing::internal::GetCapturedStdout();
  addToMapTotal(MAP_HELP, helpTotal - mapTotal(MAP_HELP));
  diag = savedHooks;
  resetCounters(diag);
  compileContext = CTX_TOP;
}

}  // namespace
