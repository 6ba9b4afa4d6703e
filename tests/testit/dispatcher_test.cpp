// The command dispatcher: hot-letter forms, unknown names and the mouse speed.
#include "testit/dispatcher.h"

#include "platform/interpreter.h"
#include "platform/mouse.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "tests/support/fixture.h"

namespace {

using headless::Script;

// The fixture draws no files: each test starts with the mouse set up, the menus built and the
// dispatcher installed.
class Dispatcher : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testbox::InitMouse();
    testbox::BuildMenus();
    testit::InstallDispatcher();
  }
  void TearDown() override { testbox::InstallDispatcher(nullptr, nullptr); }
};

TEST_F(Dispatcher, HotLettersNameTheirItems) {
  struct Case {
    const char* letter;
    const char* command;
  } cases[] = {
      {"y", "copY file"},        {"Y", "copY file"}, {"a", "cAlendar"}, {"C", "dos-Command line"},
      {"j", "reJect directory"}, {"g", "g"},         {"P", "P"},        {"!", "!"},
  };
  // A hot letter in either case maps to the item's name with that letter capitalised. A letter no
  // item uses, such as g, P or !, comes back unchanged.
  for (const Case& c : cases) EXPECT_EQ(testit::FindCommandByHotKey(c.letter), c.command);
}

TEST_F(Dispatcher, UnknownAndDisabledCommandsMarkTheHotKey) {
  // Each of these names leaves '?' in the event's hot key, the same mark a disabled item leaves.
  for (const char* name : {"?g", "nonsense", "<View zip>"}) {
    testbox::ClearEvent();
    testit::RunCommand(name);
    EXPECT_EQ(testbox::event.HotKey, '?') << name;
  }
}

TEST_F(Dispatcher, ACommandThatWaitsForNothingLeavesItsNameAndClearsTheSource) {
  testbox::event.Source = 3;
  // ?n runs unselect, which reads no input. The event keeps the full item name, and its source is
  // reset from 3 to 0.
  testit::RunCommand("?n");
  EXPECT_EQ(testbox::EventCommand(), "uNselect");
  EXPECT_EQ(testbox::event.Source, 0);
}

TEST_F(Dispatcher, MouseSpeedTakesADigit) {
  struct Case {
    char answer;
    int horizontal, vertical;
  } cases[] = {{'9', 2, 4}, {'1', 10, 20}, {'a', 8, 16}, {'0', 8, 16}};
  for (const Case& c : cases) {
    // The speeds are reset before each case, so an ignored answer shows up as an unchanged 8 and
    // 16.
    platform::MouseSetSpeed(8, 16);
    Feed(Script().Char(c.answer));
    testit::RunCommand("mouse speed");
    EXPECT_EQ(platform::MouseSpeedHorizontal(), c.horizontal) << c.answer;
    EXPECT_EQ(platform::MouseSpeedVertical(), c.vertical) << c.answer;
  }
}

TEST_F(Dispatcher, CalendarByItsHotLetter) {
  EXPECT_THROW(testit::RunCommand("?A"), headless::ScriptExhausted);  // waits on the sheets
  int headers = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = headless::RowText(row);
    // Each month sheet carries one weekday header. Counting every match on every row counts the
    // sheets, and searching on from at + 1 catches several sheets side by side on one row.
    for (std::size_t at = text.find("Mo Tu We"); at != std::string::npos;
         at = text.find("Mo Tu We", at + 1)) {
      ++headers;
    }
  }
  EXPECT_EQ(headers, 6);  // six month sheets
}

}  // namespace
