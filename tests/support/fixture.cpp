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
  testbox::InstallErrorTrap(nullptr);
  // Panes and lists.
  testkit::directory = {};
  testkit::panes = {};
  testkit::marks = {};
  testkit::drives = {};
  testkit::newDirectory = {};
  // Program core.
  testit::start = {};
  testit::dispatcher = {};
  testit::config = {};
}

void ScreenTest::SetUp() { ResetAllState(); }

void ErrorRecordingTest::SetUp() {
  ScreenTest::SetUp();
  testbox::InstallErrorTrap([this](const testbox::Step& step, testbox::StepKind) {
    const platform::DosError error = step();
    if (error) errors_.push_back(error.number);
    return !error;
  });
}

void ErrorRecordingTest::TearDown() {
  testbox::InstallErrorTrap(nullptr);
  platform::SetDiskFault(nullptr);
}

}  // namespace testsupport
