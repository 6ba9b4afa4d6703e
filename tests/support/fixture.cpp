/*
 * Resets the shared state the program's modules keep and sets up the screen fixtures that tests
 * derive from. ResetAllState clears platform, toolkit, pane and core state in that order. It
 * starts with a fresh headless backend so that the later platform calls act on it. OpenPaneWindow
 * and ExpectWindowTable place and check the fixed windows through the window table, and
 * ErrorRecordingTest adds an error trap on top of ScreenTest's reset.
 */
#include "tests/support/fixture.h"

#include "platform/disk.h"
#include "platform/interpreter.h"
#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/config.h"
#include "testit/dispatcher.h"
#include "testit/startup.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/follow.h"
#include "testkit/layout.h"
#include "testkit/newdirectory.h"
#include "testkit/panes.h"

namespace testsupport {

void ResetAllState(int screenLines) {
  // Platform: the backend with its video and input, and the hooks tests set.
  headless::UseHeadless();
  platform::SetTextRows(screenLines);
  platform::SetBlinking(false);
  platform::SetDiskFault(nullptr);
  platform::SetCommandRecorder(nullptr);
  // Toolkit.
  testbox::settings = testbox::Settings{};
  // The settings are reset to their defaults first; setting the colours before that assignment
  // would lose them.
  testbox::settings.TextColor = 7;
  testbox::settings.BackgroundColor = 1;
  testbox::settings.WindowColor = 1;
  testbox::settings.CursorColor = 4;
  testbox::SetScreenLines(screenLines);
  testbox::input = {};
  testbox::events = {};
  testbox::screen = {};
  testbox::windows = {};
  testbox::menus = {};
  testbox::ClearEvent();
  testbox::SetColor(7, 0);
  testbox::SetQuitRestore(nullptr);
  testbox::InstallDispatcher(nullptr, nullptr);
  testbox::InstallDiskFollower(nullptr);
  testbox::InstallErrorTrap(nullptr);
  // Panes and lists.
  testkit::directory = {};
  testkit::panes = {};
  testkit::marks = {};
  testkit::drives = {};
  testkit::newDirectory = {};
  testkit::follow = {};
  // Program core.
  testit::start = {};
  testit::dispatcher = {};
  testit::config = {};
}

void OpenPaneWindow(int n, const std::string& title) {
  const testkit::WindowPlace p = testkit::FixedWindowPlace(n);
  testbox::ActivateWindow(
      testbox::OpenWindow(n, title, p.column, p.row, p.width, p.height, p.flags));
}

void ExpectWindowTable(int paneHeight, const std::string& treeTitle, const std::string& fileTitle) {
  const int h = paneHeight;
  struct Slot {
    int n;
    std::string title;
    int column, width, height, flags;
    bool shown;
  } slots[] = {
      {1, "Drv", 1, 15, h, 256, true},          {2, treeTitle, 16, 30, h, 256, true},
      {3, fileTitle, 46, 35, h, 256, true},     {4, "Help Index", 27, 24, 7, 1, false},
      {5, "Data Fields", 27, 24, 11, 1, false}, {6, "Edit Configuration", 1, 80, h, 256, false},
      {7, "Drv", 1, 15, h, 256, false},         {8, treeTitle, 16, 30, h, 256, false},
  };
  // Every fixed window sits on row 3; a positive State means shown, and no slot may have State 0,
  // whether its window is shown or hidden.
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.n);
    const testbox::WindowRecord& w = testbox::windows.WindowSlot[s.n];
    EXPECT_EQ(testbox::TrimField(w.Title), s.title);
    EXPECT_EQ(w.Column, s.column);
    EXPECT_EQ(w.Row, 3);
    EXPECT_EQ(w.Width, s.width);
    EXPECT_EQ(w.Height, s.height);
    EXPECT_EQ(w.Flags, s.flags);
    EXPECT_EQ(w.State > 0, s.shown);
    EXPECT_NE(w.State, 0);
  }
}

void ScreenTest::SetUp() { ResetAllState(); }

void ErrorRecordingTest::SetUp() {
  ScreenTest::SetUp();
  testbox::InstallErrorTrap([this](const testbox::Step& step, testbox::StepKind) {
    // The step runs once: a failure is recorded and false is returned, so the step is given up and
    // the caller goes on without a retry.
    const platform::DosError error = step();
    if (error) errors_.push_back(error.number);
    return !error;
  });
}

// Removes the trap and any disk fault a test set, so that neither outlives the fixture.
void ErrorRecordingTest::TearDown() {
  testbox::InstallErrorTrap(nullptr);
  platform::SetDiskFault(nullptr);
}

}  // namespace testsupport
