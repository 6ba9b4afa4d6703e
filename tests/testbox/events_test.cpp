// The event wait: the clock, the function keys and the two bars turned into
// commands, plain waits, the busy flag, clicks on windows, F10 for a lone Alt.
#include "testbox/events.h"

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/windows.h"
#include "tests/testbox/main_screen_fixture.h"

namespace {

using headless::AttrAt;
using headless::Script;
using headless::TextAt;
using testbox::event;
using testbox::input;

constexpr int kF1 = platform::kScanF1;
constexpr int kF10 = platform::kScanF10;

// Clock reads the 13 cells at row 1, column 68, where "hh:mm:ss Time" is drawn.
class Events : public testsupport::MainScreenTest {
 protected:
  static std::string Clock() { return TextAt(1, 68, 13); }
};

TEST_F(Events, FunctionKeysRunTheirCommands) {
  const char* const names[] = {"F1 Help", "F2 Quit",   "F3 Unselect", "F4 Select",
                               "F5 Copy", "F6 Delete", "F7 Remove",   "F8 Make"};
  // SetUp runs again for each key, so earlier commands and screens do not carry over. In modes 1,
  // 0 and -1 a function key runs the command named on the key bar.
  for (int mode : {1, 0, -1}) {
    for (int i = 0; i < 8; ++i) {
      SetUp();
      RecordCommands();
      Feed(Script().Scan(kF1 + i));
      testbox::WaitForEvent(mode);
      EXPECT_EQ(commands, std::vector<std::string>{names[i]}) << "mode " << mode;
      EXPECT_EQ(testbox::EventCommand(), names[i]);
      EXPECT_EQ(event.Scan, kF1 + i);
      // Busy is back to 0 after the command has run.
      EXPECT_EQ(testbox::events.Busy, 0);
    }
  }
}

TEST_F(Events, PlainWaitReturnsKeysAndClicksToTheCaller) {
  RecordCommands();
  const platform::Page before = platform::VideoPage(0);
  Feed(Script().Scan(kF1).Scan(kF10).AltKey(30).Click(10, 1).Click(45, 24));
  // Mode 2 runs no commands and draws nothing. F1, F10, an Alt key and clicks are all handed back
  // as they came.
  testbox::WaitForEvent(2);
  EXPECT_EQ(event.Scan, kF1);
  testbox::WaitForEvent(2);
  EXPECT_EQ(event.Scan, kF10);
  testbox::WaitForEvent(2);
  EXPECT_EQ(event.Scan, 30);  // the key typed with Alt, as it came
  testbox::WaitForEvent(2);
  EXPECT_EQ(input.MouseButtons, 1);
  EXPECT_EQ(input.MouseRow, 1);
  testbox::WaitForEvent(2);  // the release is no event; the next press is
  EXPECT_EQ(input.MouseRow, 24);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(platform::VideoPage(0) == before);  // no clock, no menu
}

TEST_F(Events, WhileBusyCommandsAreNotStartedAgain) {
  RecordCommands();
  // While Busy is set F1 runs no command and a lone Alt tap opens no menu, so the next event is
  // 'x'.
  testbox::events.Busy = 1;
  Feed(Script().Scan(kF1).AltTap().Char('x'));
  testbox::WaitForEvent(1);
  EXPECT_EQ(event.Scan, kF1);
  EXPECT_EQ(testbox::EventCommand(), "");
  testbox::WaitForEvent(1);
  EXPECT_EQ(event.Key, 'x');
  EXPECT_TRUE(commands.empty());
}

TEST_F(Events, CommandThatWaitsGetsItsKeysPlainly) {
  std::vector<int> scans;
  // The F2 command waits for a key itself. The F1 it reads comes back plainly, and F1 Help is not
  // started inside it, so scans records one F1 only.
  testbox::InstallDispatcher(
      [&](const std::string&) {
        testbox::WaitForEvent(1);
        scans.push_back(event.Scan);
      },
      {});
  Feed(Script().Scan(kF1 + 1).Scan(kF1));
  testbox::WaitForEvent(1);
  EXPECT_EQ(scans, std::vector<int>{kF1});
}

TEST_F(Events, ClockRunsOnlyInModesOneAndMinusOne) {
  const struct {
    int mode;
    std::string clock;
  } cases[] = {
      {1, "10:00:00 Time"}, {-1, "10:00:00 Time"}, {0, "             "}, {2, "             "}};
  for (const auto& c : cases) {
    SetUp();
    Feed(Script().Char('x'));
    testbox::WaitForEvent(c.mode);
    EXPECT_EQ(Clock(), c.clock) << "mode " << c.mode;
  }
  EXPECT_EQ(AttrAt(1, 68), 0x17);
}

TEST_F(Events, ClockChangesOncePerSecond) {
  // After 1.5 seconds the clock shows 10:00:01.
  Feed(Script().Wait(1500).Char('x'));
  testbox::WaitForEvent(1);
  EXPECT_EQ(Clock(), "10:00:01 Time");
  EXPECT_EQ(AttrAt(1, 80), 0x17);
  EXPECT_FALSE(platform::CursorVisible());
  // Within the same second the clock is not drawn again.
  platform::PutCell(0, 67, {'Z', 0x17});
  testbox::WaitForEvent(-1);
  EXPECT_EQ(Clock(), "Z0:00:01 Time");
  Backend().AdvanceClock(1000);
  testbox::WaitForEvent(-1);
  EXPECT_EQ(Clock(), "10:00:02 Time");
  // LastTime holds the time last drawn, which decides when the next redraw is due.
  EXPECT_EQ(testbox::events.LastTime, "10:00:02");
}

TEST_F(Events, MinusOneReturnsAtOnce) {
  // With no input, Key ' ', Scan 0 and an empty command mean nothing happened.
  testbox::WaitForEvent(-1);  // no input scripted: a wait would end the test
  EXPECT_EQ(event.Key, ' ');
  EXPECT_EQ(event.Scan, 0);
  EXPECT_EQ(testbox::EventCommand(), "");
}

TEST_F(Events, KeysAreCopiedIntoTheEventRecord) {
  Feed(Script().MouseMove(30, 10).Char('a').Scan(platform::kScanUp));
  // A mouse move is no event. A character sets Key and clears Scan; a scan key sets Scan and puts
  // ' ' in Key.
  testbox::WaitForEvent(1);
  EXPECT_EQ(event.Key, 'a');
  EXPECT_EQ(event.Scan, 0);
  EXPECT_EQ(event.HotKey, ' ');
  testbox::WaitForEvent(1);
  EXPECT_EQ(event.Key, ' ');
  EXPECT_EQ(event.Scan, 72);
}

TEST_F(Events, AltWithShiftOrCtrlOpensNoMenu) {
  RecordCommands();
  const platform::Page before = platform::VideoPage(0);
  for (int flags : {platform::kAlt | platform::kLeftShift, platform::kAlt | platform::kCtrl,
                    platform::kAlt | platform::kRightShift}) {
    // Alt pressed together with Shift or Ctrl and then released opens no menu, and the next key
    // comes through.
    Feed(Script().Shift(flags).Shift(0).Char('x'));
    testbox::WaitForEvent(0);
    EXPECT_EQ(event.Key, 'x');
  }
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(platform::VideoPage(0) == before);
}

TEST_F(Events, LeftClickInsideAWindowIsReported) {
  ASSERT_EQ(testbox::OpenWindow(3, "Files", 46, 3, 35, 21, 256), 3);
  testbox::ActivateWindow(3);
  // A left click inside the active window reports Source 1, the window's number and the Code given
  // to OpenWindow (256).
  Feed(Script().Click(60, 10));
  testbox::WaitForEvent(1);
  EXPECT_EQ(input.MouseButtons, 1);
  EXPECT_EQ(event.Source, 1);
  EXPECT_EQ(event.Window, 3);
  EXPECT_EQ(event.Code, 256);
}

TEST_F(Events, ClicksOnTheBarsRunTheirCommands) {
  const struct {
    Script mouse;
    std::string command;
  } cases[] = {
      {Script().Click(45, 24), "F5 Copy"},
      {Script().Click(3, 24), "F1 Help"},
      {Script().Press(10, 1).Wait(100).Release(10, 1).Click(12, 4), "View zip"},
      {Script().Press(28, 1).Wait(100).MouseMove(30, 3, 1).Wait(100).Release(30, 3),
       "dos-Command line"},
  };
  for (const auto& c : cases) {
    SetUp();
    RecordCommands();
    const platform::Page before = platform::VideoPage(0);
    Feed(c.mouse);
    testbox::WaitForEvent(1);
    EXPECT_EQ(commands, std::vector<std::string>{c.command});
    EXPECT_EQ(event.Source, 3);
    // The screen is as before, but for the clock.
    platform::Page after = platform::VideoPage(0);
    // The first 80 page cells are row 1. Cells 67 to 79 hold the clock, so they are copied from
    // the old page before comparing.
    for (int col = 67; col < 80; ++col) after[col] = before[col];
    EXPECT_TRUE(after == before) << c.command;
  }
}

TEST_F(Events, BarsFollowTheScreenLines) {
  // On a 43-line screen the key bar moves to row 42, and the clicks follow it.
  testsupport::ResetAllState(43);
  testbox::InitMouse();
  testbox::BuildMenus();
  testbox::DrawMainScreen();
  RecordCommands();
  Feed(Script().Click(45, 42));
  testbox::WaitForEvent(1);
  EXPECT_EQ(commands, std::vector<std::string>{"F5 Copy"});
  Feed(Script().MouseMove(40, 10).AltTap());  // off the key bar, which would choose at once
  EXPECT_THROW(testbox::WaitForEvent(1), headless::ScriptExhausted);
  // With the menu open, the bottom row shows the text for General, padded to 80 cells.
  EXPECT_EQ(headless::RowText(43), testbox::PadField("General Options", 80));
  EXPECT_EQ(TextAt(42, 43, 7), "F5 Copy");
}

TEST_F(Events, MenuLeftWithoutCommandKeepsWaiting) {
  RecordCommands();
  // Leaving the menu with Esc runs no command, and the wait goes on to 'x'.
  Feed(Script().Press(10, 1).Wait(100).Release(10, 1).Esc().Char('x'));
  testbox::WaitForEvent(1);
  EXPECT_EQ(event.Key, 'x');
  EXPECT_TRUE(commands.empty());
}

TEST_F(Events, UnknownCommandEndsTheWait) {
  Feed(Script().Scan(kF1));  // no dispatcher: every command is unknown
  testbox::WaitForEvent(1);
  // A command the dispatcher does not know ends the wait with HotKey '?'.
  EXPECT_EQ(event.HotKey, '?');
}

TEST_F(Events, F10StandsForALoneAltTap) {
  Feed(Script().Scan(kF10));
  // F10 opens the menu bar with General highlighted, as a lone Alt tap does, and waits there.
  EXPECT_THROW(testbox::WaitForEvent(1), headless::ScriptExhausted);
  EXPECT_EQ(TextAt(1, 1, 8), "General ");
  EXPECT_EQ(AttrAt(1, 1), 0x71);
  EXPECT_EQ(headless::RowText(2), std::string(80, '\xB1'));

  for (int mode : {1, 0, -1}) {
    SetUp();
    RecordCommands();
    // Left from General and two Enters choose "dos-Command line" in every mode, and Scan is
    // cleared afterwards.
    Feed(Script().Scan(kF10).Scan(platform::kScanLeft).Enter().Enter());
    testbox::WaitForEvent(mode);
    EXPECT_EQ(commands, std::vector<std::string>{"dos-Command line"}) << "mode " << mode;
    EXPECT_EQ(event.Scan, 0);
  }
}

}  // namespace
