// Predefined constants: the lookup of names written between underscores.
#include <gtest/gtest.h>

#include "vocabulary/vocabulary.h"

namespace {

struct ConstantCase {
  const char* text;  // as written in a source
  bool found;
  int32_t value;
};

TEST(PredefinedConstants, Lookup) {
  const ConstantCase cases[] = {
      {"_ON_", true, 1},
      {"_on_", true, 1},
      {"_O_n_", true, 1},
      {"_OFF_", true, 0},
      {"__o_F_f__", true, 0},
      {"_ATEOL_", true, -1},
      {"_At_EoL_", true, -1},
      {"_BEYONDEOL_", true, -2},
      {"_KV32_", true, 1},
      {"_kv_32_", true, 1},
      {"_NON_INCLUSIVE_", true, 2},
      {"_NONINCLUSIVE_", true, 2},
      {"_INCLUSIVE_", true, 1},
      {"_25LINES_", true, 1},
      {"_EXCLUSIVE_", true, 536870912},
      {"_MCPERSON_", true, 32672},  // the last row
      {"_QUIET_", true, 1},         // the first row
      {"_SIZEOFFINDINFO_", true, 3899},
      {"_forward_", true, 256},
      {"_FixCapsLock2_", true, 512},
      {"_START_NO_ACTIVATE_", true, 262144},
      {"_MCARROW_", true, 32512},
      {"_", false, 0},  // an empty name matches nothing
      {"___", false, 0},
      {"_FOO_", false, 0},
      {"_ONN_", false, 0},  // longer than a row: length differs
      {"_O_", false, 0},    // shorter
      {"_STARTNOACTIVATEXYZABCDEFGHIJKLMNOPQRSTUVWXYZ_", false, 0},
  };
  for (const ConstantCase& c : cases) {
    int32_t value = 12345;
    EXPECT_EQ(c.found, findPredefinedConstant(c.text, value)) << c.text;
    if (c.found) {
      EXPECT_EQ(c.value, value) << c.text;
    }
  }
}

}  // namespace
