// Keyboard and mouse input: key codes, the Alt key table, the mouse driver
// calls and the event record.
#include "testbox/input.h"

#include <cstring>

#include "platform/keys.h"
#include "platform/mouse.h"
#include "tests/support/fixture.h"

namespace {

using headless::Script;
using testbox::input;

class Input : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Base setup runs first so the mouse is initialised on the fresh backend; the no-mouse test
    // below shows InitMouse reading the backend's options, so a mouse is present unless a test
    // turns it off and initialises again.
    testbox::InitMouse();
  }
};

// Each PollInput takes one scripted event. A plain character fills KeyChar and leaves ScanCode 0.
// An extended key leaves KeyChar empty and sets ScanCode. Once the script is used up, a poll
// clears both instead of waiting.
TEST_F(Input, CharacterAndExtendedKeys) {
  Feed(Script().Char('a').Scan(platform::kScanUp).Enter());
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, "a");
  EXPECT_EQ(input.ScanCode, 0);
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, "");
  EXPECT_EQ(input.ScanCode, platform::kScanUp);
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, platform::kEnterKey);
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, "");
  EXPECT_EQ(input.ScanCode, 0);
}

// Each scan code is mapped by MapAltKey into event.HotKey and a one-character KeyChar; 104 to 113
// give 1 to 10, the same codes the menu tests call Alt+F1 to Alt+F10, and the zero rows are codes
// with no mapping.
TEST_F(Input, MapAltKeyFollowsKeyPositions) {
  struct Case {
    int scan;
    char hot;
  } cases[] = {
      {14, 8},      {16, 'Q'},    {25, 'P'},  {26, '\x9A'}, {30, 'A'},  {38, 'L'},
      {39, '\x99'}, {40, '\x8E'}, {43, '#'},  {44, 'Z'},    {50, 'M'},  {104, 1},
      {107, 4},     {113, 10},    {120, '1'}, {129, '0'},   {130, '-'}, {15, 0},
      {27, 0},      {51, 0},      {114, 0},   {131, 0},
  };
  for (const Case& c : cases) {
    input.ScanCode = c.scan;
    testbox::MapAltKey();
    EXPECT_EQ(testbox::event.HotKey, c.hot) << "scan " << c.scan;
    // For the zero rows, std::string(1, c.hot) is a one-character string holding NUL, not an empty
    // string, so MapAltKey must still store one character.
    EXPECT_EQ(input.KeyChar, std::string(1, c.hot)) << "scan " << c.scan;
  }
}

TEST_F(Input, ClearEventBlanksTheRecord) {
  // Every field is first given a value that differs from its cleared value, so each check below
  // shows ClearEvent resetting that field.
  testbox::event.Source = 3;
  testbox::event.Window = 2;
  testbox::event.Code = 256;
  testbox::event.Scan = 59;
  testbox::SetEventCommand("F1 Help");
  testbox::ClearEvent();
  EXPECT_EQ(testbox::event.Source, 0);
  EXPECT_EQ(testbox::event.Window, 0);
  EXPECT_EQ(testbox::event.Code, 0);
  EXPECT_EQ(testbox::event.Scan, 0);
  // The two key fields clear to different values: HotKey to a blank, Key to NUL.
  EXPECT_EQ(testbox::event.HotKey, ' ');
  EXPECT_EQ(testbox::event.Key, '\0');
  EXPECT_EQ(testbox::event.Command[0], '\0');
  EXPECT_EQ(testbox::EventCommand(), "");
}

TEST_F(Input, CommandFieldIsBlankPaddedToTwentyCharacters) {
  testbox::SetEventCommand("dos-Command line");
  // Exactly 20 bytes are read: the 16-character text plus four padding blanks, with no terminator
  // inside the field; EventCommand returns the text without the padding.
  EXPECT_EQ(std::string(testbox::event.Command, 20), "dos-Command line    ");
  EXPECT_EQ(testbox::EventCommand(), "dos-Command line");
}

TEST_F(Input, ShowMouseCountsHides) {
  testbox::ShowMouse(1);
  EXPECT_TRUE(platform::MouseCursorShown());
  testbox::ShowMouse(0);
  testbox::ShowMouse(0);
  EXPECT_FALSE(platform::MouseCursorShown());
  testbox::ShowMouse(1);  // two shows: visible again after two hides
  EXPECT_TRUE(platform::MouseCursorShown());
}

TEST_F(Input, MousePositionInCellsAndClicksAreNotLost) {
  // Positions arrive in character cells: Click(12, 7) reads back as column 12, row 7. The first
  // poll reports the press even though the release follows it in the script. WaitForMouseRelease
  // then takes the release.
  Feed(Script().Click(12, 7));
  testbox::PollInput();
  EXPECT_EQ(input.MouseButtons, 1);
  EXPECT_EQ(input.MouseColumn, 12);
  EXPECT_EQ(input.MouseRow, 7);
  testbox::WaitForMouseRelease();
  EXPECT_EQ(input.MouseButtons, 0);
}

TEST_F(Input, MouseRowsAreKeptWithinTheLimits) {
  // With rows limited to 1..25, a move to row 40 is reported as 25, the upper limit.
  testbox::SetMouseRows(1, 25);
  Feed(Script().MouseMove(3, 40));
  testbox::ReadMouse();
  EXPECT_EQ(input.MouseRow, 25);
}

TEST_F(Input, WaitForMouseChangeReturnsTheNewButtons) {
  Feed(Script().MouseMove(5, 5).Press(5, 5).Release(5, 5));
  // The move is read first, so the first WaitForMouseChange stops at the press (buttons 1) and the
  // second at the queued release (buttons 0).
  testbox::ReadMouse();
  EXPECT_EQ(testbox::WaitForMouseChange(), 1);
  // A press just read and its release queued: the release is the change.
  EXPECT_EQ(testbox::WaitForMouseChange(), 0);
}

TEST_F(Input, MouseSpeedSetsHorizontalAndDoubleVertical) {
  // Speed 9 gives horizontal 9 and vertical 2 × 9 = 18.
  testbox::SetMouseSpeed(9);
  EXPECT_EQ(platform::MouseSpeedHorizontal(), 9);
  EXPECT_EQ(platform::MouseSpeedVertical(), 18);
}

TEST_F(Input, WithoutAMouseEveryMouseRoutineReturnsAtOnce) {
  // With the mouse option off, InitMouse sets NoMouse to 1. From then on ShowMouse never shows the
  // cursor and PollInput leaves the mouse fields at 0. Any wait on the empty script would throw
  // ScriptExhausted and fail the test.
  headless::UseHeadless(headless::Options{.mouse = false});
  testbox::InitMouse();
  EXPECT_EQ(input.NoMouse, 1);
  input.MouseButtons = 0;
  testbox::WaitForMouseRelease();
  testbox::ShowMouse(1);
  EXPECT_FALSE(platform::MouseCursorShown());
  testbox::PollInput();  // the script is empty: no wait may happen
  EXPECT_EQ(input.MouseButtons, 0);
  EXPECT_EQ(input.MouseColumn, 0);
}

// An Alt combination arrives as Alt down, the key, Alt up.  A program that
// polls keys and shift flags must see Alt held before the key, as on a PC.
TEST_F(Input, AltIsSeenHeldBeforeTheKeyTypedWithIt) {
  // The first poll sees only Alt going down: ScanCode stays 0, and the all-keys mask returns
  // exactly kAlt, so no other shift key is reported. The second poll delivers scan 34, and
  // WaitForAltRelease takes the Alt release.
  Feed(Script().AltKey(34));  // Alt+G
  testbox::PollInput();
  EXPECT_EQ(input.ScanCode, 0);
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAllShiftKeys), platform::kAlt);
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), platform::kAlt);
  testbox::PollInput();
  EXPECT_EQ(input.ScanCode, 34);
  testbox::WaitForAltRelease();
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), 0);
}

TEST_F(Input, AltIsStillHeldWhenAPlainWaitHasReadTheKey) {
  Feed(Script().AltKey(49).Char('z'));  // Alt+N, then z
  // Poll, and fall back to a plain wait, until the scan code arrives; the plain wait alone never
  // moves the shift state on.
  do {
    testbox::PollInput();
    if (input.ScanCode == 0) platform::WaitForInput("test");
  } while (input.ScanCode == 0);
  EXPECT_EQ(input.ScanCode, 49);
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), platform::kAlt);
  // The release is seen only after this poll, and the third poll then yields the z queued behind
  // it.
  testbox::PollInput();  // the next read lets Alt go up
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), 0);
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, "z");
}

TEST_F(Input, LoneAltTapIsSeenDownThenUp) {
  Feed(Script().AltTap().Char('x'));
  // One poll, two reads of the shift flags: the first sees Alt down and the second sees it up, so
  // a lone tap is reported once even with no poll between the reads.
  testbox::PollInput();
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAllShiftKeys), platform::kAlt);
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), 0);
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, "x");
}

TEST_F(Input, KeysAreNotStuckBehindAnUnreadShiftChange) {
  // A plain wait never reads the shift flags; the key still arrives.
  Feed(Script().AltKey(16));
  // Four passes bound the loop, so a key stuck behind the shift change fails the check instead of
  // hanging.
  for (int pass = 0; pass < 4 && input.ScanCode == 0; ++pass) {
    testbox::PollInput();
    if (input.ScanCode == 0) platform::WaitForInput("test");
  }
  EXPECT_EQ(input.ScanCode, 16);
}

TEST_F(Input, AnExhaustedScriptFailsTheWaitByName) {
  try {
    // On an empty script the wait throws ScriptExhausted, and its message carries the name passed
    // in; FAIL is reached only if the wait returns.
    platform::WaitForInput("the test's wait");
    FAIL() << "no input should be waited for forever";
  } catch (const headless::ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("the test's wait"), std::string::npos);
  }
}

TEST_F(Input, TimedPauseEndsByTimeOrByAKey) {
  const auto start = platform::Milliseconds();
  // With nothing queued, a 2000 ms wait returns false and the backend clock advances by exactly
  // 2000, so timing checks are exact. With a key queued the wait returns true.
  EXPECT_FALSE(platform::WaitForInputFor(2000));
  EXPECT_EQ(platform::Milliseconds() - start, 2000);
  Feed(Script().Char('k'));
  EXPECT_TRUE(platform::WaitForInputFor(2000));
}

}  // namespace

namespace {

TEST_F(Input, MotionReportsAreMergedButButtonChangesAreKept) {
  platform::InputEvent move;
  move.type = platform::InputEvent::Type::Mouse;
  // Fifty motion reports along row 3, then a press and a release at column 50.
  for (int column = 1; column <= 50; ++column) {
    move.column = column;
    move.row = 3;
    platform::QueueInput(move);
  }
  move.buttons = 1;
  platform::QueueInput(move);
  move.buttons = 0;
  platform::QueueInput(move);
  // The first read merges all the motion into one report at column 50 with no button down. The
  // press and the release are each left for a later read.
  testbox::ReadMouse();
  EXPECT_EQ(input.MouseColumn, 50);
  EXPECT_EQ(input.MouseButtons, 0);
  testbox::ReadMouse();
  EXPECT_EQ(input.MouseButtons, 1);
  testbox::ReadMouse();
  EXPECT_EQ(input.MouseButtons, 0);
}

}  // namespace
