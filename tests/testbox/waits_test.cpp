// No waiting loop spins: each wait is fed the input that once made it return
// at once again and again, and must sleep (block in the backend) instead.
// The platform's wait counter says how often a loop waited.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/interpreter.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/messages.h"
#include "tests/support/fixture.h"
#include "tests/support/spin_guard.h"

namespace {

using headless::Script;
using testbox::input;

class Waits : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testbox::InitMouse();
    testbox::ShowMouse(1);
  }
};

TEST_F(Waits, PauseSleepsWhileTheMouseMoves) {
  testsupport::SpinGuard guard;
  Feed(Script().MouseMove(3, 3).MouseMove(4, 3).Click(5, 5).Char('x'));
  const long before = platform::WaitCount();
  EXPECT_FALSE(platform::RunCommandLine("pause"));
  EXPECT_LE(platform::WaitCount() - before, 6);
  // Mouse reports alone never end the pause: it waits for a key.
  Feed(Script().MouseMove(7, 7));
  EXPECT_THROW(platform::IgnoreError(platform::RunCommandLine("pause")), headless::ScriptExhausted);
}

TEST_F(Waits, AltReleaseSleepsWhileTheMouseMoves) {
  testsupport::SpinGuard guard;
  Feed(Script().Shift(platform::kAlt).MouseMove(3, 3).MouseMove(9, 3, 1).Shift(0));
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), platform::kAlt);
  const long before = platform::WaitCount();
  testbox::WaitForAltRelease();
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), 0);
  EXPECT_LE(platform::WaitCount() - before, 6);
  // The mouse reports were set aside, not lost: the press is still there.
  testbox::ReadMouse();
  testbox::ReadMouse();
  EXPECT_EQ(input.MouseButtons, 1);
  EXPECT_EQ(input.MouseColumn, 9);
}

TEST_F(Waits, AltHeldWithTheMouseMovingSleepsInTheScriptEnd) {
  testsupport::SpinGuard guard;
  Feed(Script().Shift(platform::kAlt).MouseMove(3, 3));
  EXPECT_EQ(testbox::TestShiftKeys(platform::kAlt), platform::kAlt);
  EXPECT_THROW(testbox::WaitForAltRelease(), headless::ScriptExhausted);
}

TEST_F(Waits, KeyOrClickSleepsBetweenMouseMoves) {
  testsupport::SpinGuard guard;
  Feed(Script().MouseMove(3, 3).MouseMove(4, 4).MouseMove(5, 5).Char('q'));
  const long before = platform::WaitCount();
  testbox::WaitForKeyOrClick();
  EXPECT_LE(platform::WaitCount() - before, 6);
}

TEST_F(Waits, AWaitThatReadsNoMouseIsNotWokenTwiceByOneReport) {
  testsupport::SpinGuard guard;
  // A loop that waits for keys and mouse but reads only keys.
  Feed(Script().MouseMove(3, 3).Wait(500).Char('k'));
  platform::Key key;
  long waits = 0;
  while (!platform::ReadKey(key)) {
    platform::WaitForInput("keys only", platform::WaitFor::KeysAndMouse);
    ASSERT_LT(++waits, 10);
  }
  EXPECT_EQ(key.ch, 'k');
}

TEST_F(Waits, WaitUntilAsksBeforeEachWaitAndKeepsToTheTimeout) {
  struct Case {
    int asksUntilDone;
    int timeoutMs;  // -1: no limit but the next second of the clock
  };
  for (const Case c : {Case{1, -1}, Case{3, 100}, Case{4, 30}}) {
    SCOPED_TRACE(c.asksUntilDone);
    Feed(Script().Wait(5000));
    std::vector<std::int64_t> askedAt;
    int timeout = c.timeoutMs;
    const long before = platform::WaitCount();
    platform::WaitUntil(
        "test", platform::WaitFor::KeysAndMouse,
        [&] {
          askedAt.push_back(platform::Milliseconds());
          return static_cast<int>(askedAt.size()) == c.asksUntilDone;
        },
        &timeout);
    ASSERT_EQ(static_cast<int>(askedAt.size()), c.asksUntilDone);
    // Asked first, then once after each wait: never asked twice without waiting.
    EXPECT_EQ(platform::WaitCount() - before, c.asksUntilDone - 1);
    for (std::size_t i = 1; i < askedAt.size(); ++i) {
      EXPECT_GT(askedAt[i] - askedAt[i - 1], 0);
      EXPECT_LE(askedAt[i] - askedAt[i - 1], c.timeoutMs);
    }
  }
}

TEST_F(Waits, HeldButtonRepeatsAtAHumanRate) {
  testsupport::SpinGuard guard;
  // A list's loop: every return of the event wait with the button down is a step.
  Feed(Script().Press(40, 10).Wait(1010).Release(40, 10).Char('x'));
  int steps = 0;
  const long before = platform::WaitCount();
  for (;;) {
    testbox::WaitForEvent(2);
    if (input.KeyChar == "x") break;
    if (input.MouseButtons == 1) ++steps;
  }
  // At the press, then at 400 ms and every 75 ms up to the release at 1010 ms.
  EXPECT_EQ(steps, 10);
  EXPECT_LE(platform::WaitCount() - before, 16);
}

TEST_F(Waits, ShortClickIsOneStep) {
  testsupport::SpinGuard guard;
  Feed(Script().Press(40, 10, 2).Wait(100).Release(40, 10).Char('x'));
  int steps = 0;
  for (;;) {
    testbox::WaitForEvent(2);
    if (input.KeyChar == "x") break;
    if (input.MouseButtons != 0) ++steps;
  }
  EXPECT_EQ(steps, 1);
}

TEST_F(Waits, HeldButtonWithNothingElseSleeps) {
  testsupport::SpinGuard guard;
  Feed(Script().Press(40, 10));
  testbox::WaitForEvent(2);
  EXPECT_EQ(input.MouseButtons, 1);
  EXPECT_THROW(testbox::WaitForEvent(2), headless::ScriptExhausted);
}

TEST_F(Waits, MouseReleaseSleepsBetweenMoves) {
  testsupport::SpinGuard guard;
  Feed(Script().Press(3, 3).MouseMove(4, 3, 1).MouseMove(5, 3, 1).Release(5, 3));
  testbox::ReadMouse();
  ASSERT_EQ(input.MouseButtons, 1);
  const long before = platform::WaitCount();
  testbox::WaitForMouseRelease();
  EXPECT_EQ(input.MouseButtons, 0);
  EXPECT_LE(platform::WaitCount() - before, 6);
}

TEST_F(Waits, PressMergedWithItsDragKeepsItsPlace) {
  // Press, drag and release arrive in one read: the press keeps its position.
  platform::InputEvent press;
  press.type = platform::InputEvent::Type::Mouse;
  press.buttons = 1;
  press.column = 10;
  press.row = 1;
  platform::InputEvent drag = press;
  drag.row = 3;
  platform::InputEvent drag2 = press;
  drag2.row = 4;
  platform::InputEvent release = drag2;
  release.buttons = 0;
  for (const auto& e : {press, drag, drag2, release}) platform::QueueInput(e);
  platform::MouseState state = platform::MouseRead();
  EXPECT_EQ(state.buttons, 1);
  EXPECT_EQ(state.y, 0);  // row 1
  state = platform::MouseRead();
  EXPECT_EQ(state.y, 3 * 8);  // motion merged into motion: the newest place
  state = platform::MouseRead();
  EXPECT_EQ(state.buttons, 0);
}

}  // namespace
