#include "tests/support/fixture.h"

#include "platform/video.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/menus.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace testsupport {

void ResetToolkit(int screenLines) {
  headless::UseHeadless();
  testbox::settings = testbox::Settings{};
  testbox::settings.TextColor = 7;
  testbox::settings.BackgroundColor = 1;
  testbox::settings.WindowColor = 1;
  testbox::settings.CursorColor = 4;
  testbox::SetScreenLines(screenLines);
  platform::SetTextRows(screenLines);
  platform::SetBlinking(false);
  testbox::input = testbox::InputState{};
  testbox::events = testbox::EventsState{};
  testbox::screen = testbox::ScreenState{};
  testbox::windows = testbox::WindowsState{};
  testbox::menus = testbox::MenusState{};
  testbox::ClearEvent();
  testbox::SetColor(7, 0);
  testbox::SetQuitRestore(nullptr);
  testkit::panes = testkit::PanesState{};
  testkit::marks = testkit::MarksState{};
  testkit::drives = testkit::DrivesState{};
}

void ScreenTest::SetUp() { ResetToolkit(); }

}  // namespace testsupport
