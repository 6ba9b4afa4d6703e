// The colour scheme editor: its table and sample, the keys and clicks that
// change the colours, the ways out, the correction of invisible text, and a
// damaged colour from the record.
#include "testbox/coloreditor.h"

#include <array>
#include <string>

#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "tests/support/fixture.h"

namespace {

using headless::AttrAt;
using headless::Script;
using headless::TextAt;
using testbox::settings;

constexpr int kUp = platform::kScanUp;
constexpr int kLeft = platform::kScanLeft;
constexpr int kRight = platform::kScanRight;
constexpr int kDown = platform::kScanDown;
constexpr int kF10 = platform::kScanF10;

using Scheme = std::array<int, 4>;  // text, background, window, cursor

// Reads the four settings in Scheme order, so one EXPECT_EQ checks a whole case against a literal
// such as {7, 1, 1, 4}.
Scheme Colours() {
  return {settings.TextColor, settings.BackgroundColor, settings.WindowColor, settings.CursorColor};
}

// Each test starts on the drawn main screen, so the editor opens over a known background that the
// cancel test can compare with.
class ColorEditor : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testbox::InitMouse();
    // The first callback, for commands, is empty; the second runs on a redraw and only counts it,
    // which lets tests tell accepting (one redraw) from cancelling (none).
    testbox::InstallDispatcher({}, [this] { ++redraws_; });
    testbox::DrawMainScreen();
  }
  // Installing empty callbacks drops the lambda that captures this, so nothing outlives the
  // fixture.
  void TearDown() override { testbox::InstallDispatcher({}, {}); }

  // Runs the editor until the script has run out, leaving its screen up.
  static void ShowEditor(const Script& script = Script()) {
    Feed(script);
    // The editor returns only on a key that ends it, so an empty or unfinished script makes the
    // headless backend throw while the editor waits, and its screen is left to inspect.
    EXPECT_THROW(testbox::EditColorScheme(), headless::ScriptExhausted);
  }

  // Counts redraw callbacks; tests that check it set it to 0 before each run.
  int redraws_ = 0;
};

TEST_F(ColorEditor, DrawsTheTableAndTheSample) {
  ShowEditor();
  // The table frame has one corner at row 3, column 8 and the other at row 22, column 71.
  EXPECT_EQ(headless::CellAt(3, 8).ch, 0xDA);
  EXPECT_EQ(headless::CellAt(22, 71).ch, 0xD9);
  EXPECT_EQ(AttrAt(3, 8), 0x07);
  EXPECT_EQ(TextAt(4, 25, 36), " Text  Background   Window    Cursor");
  // The six #s on row 5 mark the selected column, which starts on Text at column 25.
  EXPECT_EQ(TextAt(5, 25, 40), "######" + std::string(34, ' '));
  EXPECT_EQ(TextAt(15, 10, 10), "Sample:   ");
  // Table rows 6 to 13 hold colours 0 to 7, and the columns at 25, 35, 45 and 55 are Text,
  // Background, Window and Cursor. For n = 3 the attributes are 0x13, 0x37, 0x37 and 0x31.
  for (int n = 0; n <= 7; ++n) {
    const int row = 6 + n;
    SCOPED_TRACE(row);
    EXPECT_EQ(TextAt(row, 10, 15), "Color Num. " + std::to_string(n) + " : ");
    EXPECT_EQ(AttrAt(row, 10), 0x07);
    EXPECT_EQ(AttrAt(row, 25), 0x10 | n);    // n on blue
    EXPECT_EQ(AttrAt(row, 35), n << 4 | 7);  // white on n
    EXPECT_EQ(AttrAt(row, 45), n << 4 | 7);
    EXPECT_EQ(AttrAt(row, 55), n << 4 | 1);  // blue on n
  }
  // The current colour of each column between triangles.
  EXPECT_EQ(TextAt(13, 25, 6), "\x10Text\x11");  // text white
  EXPECT_EQ(TextAt(12, 25, 6), " Text ");
  EXPECT_EQ(TextAt(7, 35, 6), "\x10Text\x11");   // background blue
  EXPECT_EQ(TextAt(7, 45, 6), "\x10Text\x11");   // window blue
  EXPECT_EQ(TextAt(10, 55, 6), "\x10Text\x11");  // cursor red
  // The sample uses the scheme in force: text 7 on background 1 gives 0x17, and blue on cursor 4
  // gives 0x41.
  struct Sample {
    int row, column;
    const char* text;
    int attr;
  } samples[] = {
      {15, 25, " Text normal,   ", 0x17}, {15, 41, " Text Cursor ", 0x41},
      {16, 25, " Window normal, ", 0x17}, {16, 41, " Window Cursor  ", 0x41},
      {17, 25, " Highlight,     ", 0x1F}, {17, 41, " Menu Shortcut  ", 0x79},
  };
  for (const Sample& s : samples) {
    EXPECT_EQ(TextAt(s.row, s.column, static_cast<int>(std::string(s.text).size())), s.text);
    EXPECT_EQ(AttrAt(s.row, s.column), s.attr) << s.text;
  }
}

// Every case starts from 7,1,1,4. Text is kept apart from the background and window colours. In
// the last case the window goes to 0 and the background to 7, and text 7 moves on past 0, the
// window's colour, to 1.
TEST_F(ColorEditor, KeysChangeTheColoursAndEnterKeepsThem) {
  struct Case {
    const char* name;
    Script keys;
    Scheme result;
  } cases[] = {
      {"Up lowers the text colour", Script().Scan(kUp), {6, 1, 1, 4}},
      {"Down from 7 wraps to 0", Script().Scan(kDown), {0, 1, 1, 4}},
      {"Up from 0 wraps to 7 (white on white: text moves on to black)",
       Script().Scan(kRight).Scan(kUp).Scan(kUp),
       {0, 7, 1, 4}},
      {"Left from Text selects Cursor", Script().Scan(kLeft).Scan(kDown), {7, 1, 1, 5}},
      {"Right from Cursor selects Text",
       Script().Scan(kRight).Scan(kRight).Scan(kRight).Scan(kRight).Scan(kDown),
       {0, 1, 1, 4}},
      {"Right, Right selects Window", Script().Scan(kRight).Scan(kRight).Scan(kDown), {7, 1, 2, 4}},
      {"text moves on past the window and the background colour",
       Script().Scan(kRight, 2).Scan(kUp, 2).Scan(kDown).Scan(kLeft, 2).Scan(kUp, 7),
       {2, 1, 0, 4}},
      {"white text on white with a black window gives blue text",
       Script().Scan(kRight).Scan(kRight).Scan(kUp).Scan(kLeft).Scan(kUp).Scan(kUp),
       {1, 7, 0, 4}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.TextColor = 7;
    settings.BackgroundColor = settings.WindowColor = 1;
    settings.CursorColor = 4;
    redraws_ = 0;
    // The appended Enter ends the editor and keeps the new scheme.
    Feed(c.keys.Enter());
    testbox::EditColorScheme();
    EXPECT_EQ(Colours(), c.result);
    EXPECT_EQ(testbox::input.KeyChar, platform::kEnterKey);
    EXPECT_EQ(redraws_, 1);  // the whole screen in the new colours
  }
}

// The script changes text to 0 and background to 2 and clicks cursor colour 0. Each way out then
// has to restore 7,1,1,4.
TEST_F(ColorEditor, OtherWaysOutPutTheOldColoursBack) {
  struct Case {
    const char* name;
    Script leave;
    const char* keyChar;
  } cases[] = {
      {"Esc", Script().Esc(), "\x1b"},
      {"F10", Script().Scan(kF10), ""},
      {"right button", Script().Click(40, 12, 2), ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The main screen is redrawn before each case, so the snapshot never holds a previous case's
    // editor.
    testbox::DrawMainScreen();
    const platform::Page before = platform::VideoPage(0);
    redraws_ = 0;
    Script script = Script().Scan(kDown).Scan(kRight).Scan(kDown).Click(57, 6);
    // The leaving steps are added after the changes, so they run against a changed scheme.
    for (const auto& step : c.leave.steps) script.steps.push_back(step);
    Feed(script);
    testbox::EditColorScheme();
    EXPECT_EQ(Colours(), (Scheme{7, 1, 1, 4}));
    EXPECT_EQ(testbox::input.KeyChar, c.keyChar);
    // Cancelling restores the saved rectangle instead of asking for a redraw.
    EXPECT_EQ(redraws_, 0);
    EXPECT_TRUE(platform::VideoPage(0) == before);  // the rectangle under the editor is back
    // The whole script was consumed, so no step is left over for later input.
    EXPECT_TRUE(Backend().ScriptDone());
  }
}

// Each click picks the colour of the cell's row (row 6 + colour) in the clicked column. Clicks in
// the gap between columns or below row 13 change nothing.
TEST_F(ColorEditor, AClickSetsTheColourUnderTheMouseWithoutMovingTheMarker) {
  struct Case {
    int column, row;
    Scheme result;
  } cases[] = {
      {47, 9, {7, 1, 3, 4}},   // window column, colour 3
      {25, 8, {2, 1, 1, 4}},   // text column, first cell
      {40, 6, {7, 0, 1, 4}},   // background column, last cell
      {55, 13, {7, 1, 1, 7}},  // cursor column, colour 7
      {32, 9, {7, 1, 1, 4}},   // between two columns: nothing
      {47, 14, {7, 1, 1, 4}},  // below the table: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    settings.TextColor = 7;
    settings.BackgroundColor = settings.WindowColor = 1;
    settings.CursorColor = 4;
    ShowEditor(Script().Click(c.column, c.row));
    EXPECT_EQ(Colours(), c.result);
    // A click does not move the selection marker, which stays under Text.
    EXPECT_EQ(TextAt(5, 25, 6), "######");
  }
}

TEST_F(ColorEditor, ADamagedColourIsShownAndSavedAsItsDefault) {
  settings.TextColor = 255;
  settings.CursorColor = -3;
  // A text colour of 255 and a cursor colour of -3 fall outside 0 to 7 and are shown at their
  // defaults, 7 and 4.
  ShowEditor();
  EXPECT_EQ(TextAt(13, 25, 6), "\x10Text\x11");  // shown as white
  EXPECT_EQ(TextAt(10, 55, 6), "\x10Text\x11");  // shown as red
  // The damaged values are set again, so the Enter run starts from them whatever the aborted run
  // left.
  settings.TextColor = 255;
  settings.CursorColor = -3;
  Feed(Script().Enter());
  testbox::EditColorScheme();
  EXPECT_EQ(Colours(), (Scheme{7, 1, 1, 4}));
  settings.TextColor = 255;
  Feed(Script().Esc());
  testbox::EditColorScheme();
  // Cancelling restores the value that was in force, even a damaged one.
  EXPECT_EQ(settings.TextColor, 255);  // cancelled: what was in force stays
}

TEST(ColorName, NamesTheEightColoursAndNumbersTheRest) {
  const char* const names[] = {"Black", "Blue",    "Green", "Cyan",
                               "Red",   "Magenta", "Brown", "White"};
  for (int n = 0; n <= 7; ++n) EXPECT_EQ(testbox::ColorName(n), names[n]);
  // Values outside 0 to 7, negatives included, come back as decimal text.
  EXPECT_EQ(testbox::ColorName(255), "255");
  EXPECT_EQ(testbox::ColorName(-1), "-1");
}

}  // namespace
