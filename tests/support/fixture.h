#pragma once
// A test fixture with the headless backend, the default colours (7, 1, 1, 4)
// and a 25-row screen, and helpers to run a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace testsupport {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Feeds the script to the program's input.
  static void Feed(const headless::Script& script) { headless::Feed(script); }
  static headless::HeadlessBackend& Backend() { return headless::Backend(); }
};

// A screen test whose error trap records the error number of each failing
// step and goes on after it, as Ignore would.
class ErrorRecordingTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::vector<int> errors_;  // the error numbers the trap saw, in order
};

// Puts every module's shared state back to what start-up finds before the
// configuration is read: a fresh headless backend with screenLines rows, the
// default colours, no event, window, menu, list, mark, chosen place, record or
// start location, and no command handler, error trap, disk fault, command
// recorder or quit step installed.  The drive map stays: each TempDrive maps
// its own drive when it is made, which a fixture's members do before SetUp.
void ResetAllState(int screenLines = 25);

// Opens main pane window n (1 to 3, or 7 and 8 of target selection) where
// the window table puts it, with the title given, and shows it.
void OpenPaneWindow(int n, const std::string& title);

// Expects the eight fixed windows registered as the window table has them for
// panes paneHeight rows high, with the three panes shown and the others
// hidden, and the tree and file windows titled as given.
void ExpectWindowTable(int paneHeight, const std::string& treeTitle, const std::string& fileTitle);

}  // namespace testsupport
