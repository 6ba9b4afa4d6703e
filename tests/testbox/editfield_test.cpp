// The one-line input field: typing in overwrite and insert mode, cursor keys,
// deleting, Ctrl+U and Ctrl+Y, mouse placement and the keys that end it.
#include "testbox/editfield.h"

#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "tests/support/fixture.h"

namespace {

using headless::Script;
using testbox::input;

// The field sits at row 5, column 10 counting from 1; the platform cursor counts from 0.
constexpr int kColumn = 10;
constexpr int kRow = 5;

// The text and position that EditField wrote back through its reference parameters.
struct Edited {
  std::string text;
  int position;
};

class EditFieldTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testbox::InitMouse();
  }

  // Runs the field at row 5, column 10 in white on blue with the script.
  static Edited Edit(std::string text, int length, int position, const Script& script) {
    Feed(script);
    // fg 7 on bg 1 draws the field as attribute 0x17. EditField takes every argument by reference.
    int column = kColumn, row = kRow, mode = 0, fg = 7, bg = 1, wait = 2;
    testbox::EditField(text, length, column, row, mode, position, fg, bg, wait);
    return {text, position};
  }
};

// The raw character codes of Ctrl+U, Ctrl+Y, Ctrl+K, Ctrl+L and Backspace.
constexpr char kCtrlU = 21, kCtrlY = 25, kCtrlK = 11, kCtrlL = 12, kBackspace = 8;
constexpr int kIns = platform::kScanIns;
constexpr int kDel = platform::kScanDel;
constexpr int kLeft = platform::kScanLeft;
constexpr int kRight = platform::kScanRight;
constexpr int kHome = platform::kScanHome;
constexpr int kEnd = platform::kScanEnd;
constexpr int kCtrlLeft = platform::kScanCtrlLeft;
constexpr int kCtrlRight = platform::kScanCtrlRight;

TEST_F(EditFieldTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string text;
    int length, position;
    Script keys;  // Enter is added
    std::string expected;
    int expectedPosition;
  } cases[] = {
      {"overwrite replaces", "ABC", 8, 0, Script().Char('X'), "XBC", 1},
      {"insert inserts", "ABC", 8, 0, Script().Scan(kIns).Char('X'), "XABC", 1},
      {"overwrite appends at the end", "ABC", 8, 3, Script().Char('D'), "ABCD", 4},
      {"full field, overwrite last", "ABCDEFGH", 8, 7, Script().Char('Z'), "ABCDEFGZ", 7},
      {"full field, insert drops", "ABCDEFGH", 8, 7, Script().Scan(kIns).Char('Z'), "ABCDEFGH", 7},
      {"typing stops at the field end", "", 3, 0, Script().Text("ABCDE"), "ABE", 2},
      {"Ins toggles back", "ABC", 8, 0, Script().Scan(kIns).Scan(kIns).Char('X'), "XBC", 1},
      {"Ctrl+Y empties", "ABC", 8, 2, Script().Char(kCtrlY), "", 0},
      {"Ctrl+U restores", "ABC", 8, 0, Script().Text("XY").Char(kCtrlU), "ABC", 0},
      {"Ctrl+U after Ctrl+Y", "ABC", 8, 0, Script().Char(kCtrlY).Char(kCtrlU), "ABC", 0},
      {"Ctrl+K and Ctrl+L do nothing", "ABC", 8, 1, Script().Char(kCtrlK).Char(kCtrlL), "ABC", 1},
      {"Backspace", "ABC", 8, 2, Script().Char(kBackspace), "AC", 1},
      {"Backspace at the start", "ABC", 8, 0, Script().Char(kBackspace), "ABC", 0},
      {"Del", "ABC", 8, 1, Script().Scan(kDel), "AC", 1},
      {"Del at the end", "ABC", 8, 3, Script().Scan(kDel), "ABC", 3},
      {"Left", "ABC", 8, 2, Script().Scan(kLeft), "ABC", 1},
      {"Left at the start", "ABC", 8, 0, Script().Scan(kLeft), "ABC", 0},
      {"Right", "ABC", 8, 1, Script().Scan(kRight), "ABC", 2},
      {"Right at the end", "ABC", 8, 3, Script().Scan(kRight), "ABC", 3},
      {"Home", "ABC", 8, 3, Script().Scan(kHome), "ABC", 0},
      {"Ctrl+Left", "ABC", 8, 3, Script().Scan(kCtrlLeft), "ABC", 0},
      {"End", "ABC", 8, 0, Script().Scan(kEnd), "ABC", 3},
      {"Ctrl+Right", "ABC", 8, 0, Script().Scan(kCtrlRight), "ABC", 3},
      {"End of a full field stays on the last column", "ABCDEFGH", 8, 0, Script().Scan(kEnd),
       "ABCDEFGH", 7},
      {"trailing blanks removed", "", 8, 0, Script().Text("AB  "), "AB", 4},
      {"insert in the middle", "AC", 8, 1, Script().Scan(kIns).Char('B'), "ABC", 2},
      {"negative start position", "ABC", 8, -5, Script().Char('X'), "XBC", 1},
      {"start position past the text", "ABC", 8, 9, Script().Char('D'), "ABCD", 4},
      {"click two columns past the text", "ABC", 8, 0, Script().Click(kColumn + 5, kRow).Char('D'),
       "ABCD", 4},
      {"click inside the text", "ABC", 8, 0, Script().Click(kColumn + 1, kRow).Char('X'), "AXC", 2},
  };
  for (Case& c : cases) {
    // Each case resets all state and sets up the mouse again, so insert mode and a click from one
    // case cannot reach the next.
    testsupport::ResetAllState();
    testbox::InitMouse();
    const Edited result = Edit(c.text, c.length, c.position, c.keys.Enter());
    EXPECT_EQ(result.text, c.expected) << c.name;
    EXPECT_EQ(result.position, c.expectedPosition) << c.name;
    EXPECT_EQ(input.KeyChar, platform::kEnterKey) << c.name;
  }
}

// The ending key is left in input.KeyChar or input.ScanCode for the caller, and the text keeps its
// value. A right click reports as Esc.
TEST_F(EditFieldTest, KeysThatEndTheEditing) {
  struct Case {
    const char* name;
    Script keys;
    std::string keyChar;
    int scanCode;
  } cases[] = {
      {"Enter", Script().Enter(), "\r", 0},
      {"Esc", Script().Esc(), "\x1B", 0},
      {"Tab", Script().Tab(), "\t", 0},
      {"Ctrl+C", Script().Char(3), "\x03", 0},
      {"Ctrl+J", Script().Char(10), "\n", 0},
      {"Ctrl+P", Script().Char(16), "\x10", 0},
      {"Up", Script().Scan(platform::kScanUp), "", platform::kScanUp},
      {"Down", Script().Scan(platform::kScanDown), "", platform::kScanDown},
      {"Shift+Tab", Script().Scan(platform::kScanShiftTab), "", platform::kScanShiftTab},
      {"F1", Script().Scan(platform::kScanF1), "", platform::kScanF1},
      {"right click", Script().Click(kColumn, kRow, 2), "\x1B", 0},
  };
  for (Case& c : cases) {
    testsupport::ResetAllState();
    testbox::InitMouse();
    const Edited result = Edit("ABC", 8, 1, c.keys);
    EXPECT_EQ(result.text, "ABC") << c.name;
    EXPECT_EQ(input.KeyChar, c.keyChar) << c.name;
    EXPECT_EQ(input.ScanCode, c.scanCode) << c.name;
  }
}

// "xyz" goes in at position 1 in overwrite mode too, giving "AxyzB" with the cursor at 4; '!' then
// overwrites B.
TEST_F(EditFieldTest, APasteGoesInWholeOrNotAtAll) {
  // Fits: inserted at the cursor (in overwrite mode too), typing goes on and
  // overwrites; Enter typed after it ends.
  Edited result = Edit("AB", 10, 1, Script().Paste("xyz").Char('!').Enter());
  EXPECT_EQ(result.text, "Axyz!");
  EXPECT_EQ(Backend().beeps, 0);
  // Too long for the room left: nothing goes in, a beep, the field goes on.
  testsupport::ResetAllState();
  testbox::InitMouse();
  const std::string command = "rm -rf /x/cache_entries_tmp/logs/and/some/more";
  // The 46-character paste cannot fit the 40-character field, so it is refused with a beep and the
  // field waits for more keys.
  result = Edit("", 40, 0, Script().Paste(command).Esc());
  EXPECT_EQ(result.text, "");
  EXPECT_EQ(Backend().beeps, 1);
  EXPECT_EQ(input.KeyChar, platform::kEscKey);  // only the typed Esc ended it
  // Exactly the room left fits.
  testsupport::ResetAllState();
  testbox::InitMouse();
  // Four characters into the four places left fill the field to length 8.
  result = Edit("1234", 8, 4, Script().Paste("5678").Enter());
  EXPECT_EQ(result.text, "12345678");
}

TEST_F(EditFieldTest, APasteOutsideAFieldIsDropped) {
  // Away from a field a paste is dropped with one beep, and the poll reports no key; the next poll
  // reads the typed 'n' as usual.
  Feed(Script().Paste("y").Char('n'));
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, "");
  EXPECT_EQ(input.Paste, "");
  EXPECT_EQ(Backend().beeps, 1);
  testbox::PollInput();
  EXPECT_EQ(input.KeyChar, "n");
}

TEST_F(EditFieldTest, LeftClickOutsideTheFieldEndsAndKeepsTheClick) {
  struct Case {
    int column, row;
  } cases[] = {{kColumn, kRow + 1}, {kColumn - 1, kRow}, {kColumn + 8, kRow}};
  for (const Case& c : cases) {
    testsupport::ResetAllState();
    testbox::InitMouse();
    // The press ends the field and leaves the position unchanged. The click stays in input for the
    // caller, with no key.
    const Edited result = Edit("ABC", 8, 1, Script().Press(c.column, c.row));
    EXPECT_EQ(result.position, 1);
    EXPECT_EQ(input.MouseButtons, 1);
    EXPECT_EQ(input.MouseColumn, c.column);
    EXPECT_EQ(input.MouseRow, c.row);
    EXPECT_EQ(input.KeyChar, "");
  }
}

TEST_F(EditFieldTest, DrawsTheTextAndPadsWithUnderscores) {
  Edit("ABC", 8, 0, Script().Enter());
  // The empty places of the 8-wide field show '_' in the field colour; column 18 is not touched.
  EXPECT_EQ(headless::TextAt(kRow, kColumn, 9), "ABC_____ ");
  EXPECT_EQ(headless::AttrAt(kRow, kColumn), 0x17);
  EXPECT_EQ(headless::AttrAt(kRow, kColumn + 7), 0x17);
  // The cursor is hidden once editing ends.
  EXPECT_FALSE(platform::CursorVisible());
  EXPECT_FALSE(platform::CursorIsBlock());
}

TEST_F(EditFieldTest, TextLongerThanTheFieldShowsItsStart) {
  Edit("ABCDEFGHIJ", 4, 0, Script().Enter());
  // Only the first length characters are drawn.
  EXPECT_EQ(headless::TextAt(kRow, kColumn, 5), "ABCD ");
}

TEST_F(EditFieldTest, CursorShapeAndPlaceWhileEditing) {
  // The script runs out while the field waits: the screen shows that moment.
  EXPECT_THROW(Edit("ABC", 8, 2, Script()), headless::ScriptExhausted);
  EXPECT_TRUE(platform::CursorVisible());
  EXPECT_FALSE(platform::CursorIsBlock());
  // Row and column count from 0 here: position 2 puts the cursor at column 9 + 2.
  EXPECT_EQ(platform::CursorRow(), kRow - 1);
  EXPECT_EQ(platform::CursorColumn(), kColumn - 1 + 2);

  // Insert mode shows a block cursor, and End places it just after the three characters.
  EXPECT_THROW(Edit("ABC", 8, 0, Script().Scan(kIns).Scan(kEnd)), headless::ScriptExhausted);
  EXPECT_TRUE(platform::CursorIsBlock());
  EXPECT_EQ(platform::CursorColumn(), kColumn - 1 + 3);
}

TEST_F(EditFieldTest, InsertModeIsOffAtTheNextCall) {
  EXPECT_EQ(Edit("ABC", 8, 0, Script().Scan(kIns).Char('X').Enter()).text, "XABC");
  // Insert mode is not kept between calls.
  EXPECT_EQ(Edit("ABC", 8, 0, Script().Char('Y').Enter()).text, "YBC");
}

TEST_F(EditFieldTest, ZeroColumnAndRowTakeTheCursorPosition) {
  testbox::Locate(7, 12);
  Feed(Script().Enter());
  std::string text = "AB";
  int length = 4, column = 0, row = 0, mode = 0, position = 0, fg = 7, bg = 1, wait = 2;
  // Column and row 0 take the cursor position set by Locate(row, column) and are written back.
  testbox::EditField(text, length, column, row, mode, position, fg, bg, wait);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(headless::TextAt(7, 12, 4), "AB__");
}

}  // namespace
