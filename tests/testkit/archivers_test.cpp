// The extract calls of the external archivers.
#include "testkit/archivers.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the tool, switch, archive and target as typed, and the expected split call: the
// switch loses its surrounding spaces and the target its trailing backslash, so "C:\" becomes
// "C:".
TEST(Archivers, ExtractCalls) {
  struct Case {
    const char *tool, *extractSwitch, *archive, *target;
    // With the exact switch " x ", the target keeps its backslash and gets "*.*" added, so
    // "D:\OUT\" becomes "D:\OUT\*.*".
    testkit::ToolCall call;
  } cases[] = {
      {"C:\\PK\\PKUNZIP.EXE",
       " -x ",
       "C:\\DL\\A.ZIP",
       "C:\\WORK\\",
       {"C:\\PK\\PKUNZIP.EXE", "-x", "C:\\DL\\A.ZIP", "C:\\WORK"}},
      {"C:\\PK\\PKUNZIP.EXE",
       " -e ",
       "C:\\DL\\A.ZIP",
       "C:\\",
       {"C:\\PK\\PKUNZIP.EXE", "-e", "C:\\DL\\A.ZIP", "C:"}},
      {"C:\\ARC\\ARC.EXE",
       " x ",
       "C:\\DL\\B.ARC",
       "C:\\",
       {"C:\\ARC\\ARC.EXE", "x", "C:\\DL\\B.ARC", "C:\\*.*"}},
      {"C:\\ARC\\ARC.EXE",
       " x ",
       "C:\\DL\\B.ARC",
       "D:\\OUT\\",
       {"C:\\ARC\\ARC.EXE", "x", "C:\\DL\\B.ARC", "D:\\OUT\\*.*"}},
      // Only the exact text " x " is the ARC form.
      {"C:\\ARC\\ARC.EXE",
       " X ",
       "C:\\B.ARC",
       "C:\\OUT\\",
       {"C:\\ARC\\ARC.EXE", "X", "C:\\B.ARC", "C:\\OUT"}},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ does not stop the loop, so every case is checked even after one fails.
    EXPECT_EQ(testkit::ExtractCall(c.tool, c.extractSwitch, c.archive, c.target), c.call);
  }
}

}  // namespace
