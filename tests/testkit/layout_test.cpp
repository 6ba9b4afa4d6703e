// The window table: every fixed window's place and size for each line count,
// the order in which the panes are shown, and the lists' widths inside them.
#include "testkit/layout.h"

#include <gtest/gtest.h>

#include <utility>

#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"
#include "tests/support/fixture.h"

namespace {

using testbox::windows;

TEST(WindowTable, SizesEveryWindowFromTheLineCount) {
  for (const int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    testsupport::ResetAllState(lines);
    testbox::SetPaneSizes(lines);
    testkit::SetTreeTitle("Drive C: Tree");
    testkit::SetFileTitle("C:\\DOCS\\*.*");
    testkit::OpenWindowTable({testkit::kDriveWindow, testkit::kFileWindow, testkit::kTreeWindow});
    testsupport::ExpectWindowTable(lines - 5, "Drive C: Tree", "C:\\DOCS\\*.*");
    // The panes are shown in the order given: the last one is on top.
    EXPECT_EQ(windows.StackTop, 3);
    EXPECT_EQ(windows.ActiveWindow, testkit::kTreeWindow);
  }
}

TEST(WindowTable, ListsFillTheirWindowsInsideTheFrame) {
  testsupport::ResetAllState();
  testbox::SetPaneSizes(25);
  const std::pair<int, int> widths[] = {{1, 13}, {2, 28}, {3, 33}, {4, 22},
                                        {5, 22}, {7, 13}, {8, 28}};
  for (const auto& [n, width] : widths) EXPECT_EQ(testkit::ListWidth(n), width) << n;
}

}  // namespace
