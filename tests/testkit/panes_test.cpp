// The list control: drawing, keys, clicks, the scroll bar, keeping the current
// line in view, colours and the byte total; the file marks and how long they
// live; the operations on the marks; the rebuild of the main panes.
#include "testkit/panes.h"

#include <vector>

#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::AttrAt;
using headless::Script;
using headless::TextAt;
using testbox::input;
using testkit::marks;
using testkit::PaneList;
using testkit::panes;

// Colours 7, 1, 1, 4: plain lines 7 on 1, the current line 1 on 7, marked
// lines 1 on 4, the byte total 7 on 1.
constexpr int kPlain = 0x17;
constexpr int kCurrent = 0x71;
constexpr int kMarked = 0x41;
constexpr int kStatus = 0x17;

// Window 3 (column 46, row 3, 35 wide) with the list at 1, 1, 33 wide and 18
// lines: list line i on screen row 3 + i, text from column 47 to 77, column
// 78 left alone, the scroll bar in column 79 from row 4 (up arrow) to row 21
// (down arrow).
constexpr int kTopRow = 4;
constexpr int kBottomRow = 21;
constexpr int kTextColumn = 47;
constexpr int kBarColumn = 79;
constexpr int kVisible = 18;

int RowOfLine(int i) { return kTopRow + i - 1; }

// Lines LINE1 .. LINEn.
PaneList Lines(int n) {
  PaneList list(1);
  for (int k = 1; k <= n; ++k) list.push_back("LINE" + std::to_string(k));
  return list;
}

// File lines of the given sizes: F1, F2 ... with the size from column 17.
PaneList FileLines(const std::vector<long long>& sizes) {
  PaneList list(1);
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    list.push_back(testkit::FileLine("F" + std::to_string(k + 1), sizes[k]));
  }
  return list;
}

class Panes : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Reset();
  }
  void TearDown() override { testbox::InstallDispatcher(nullptr, nullptr); }

  // A fresh screen and input with window 3 shown.
  void Reset() {
    testsupport::ResetAllState();
    testbox::InitMouse();
    testsupport::OpenPaneWindow(3, "C:\\*.*");
    current = 0;
    start = 0;
  }

  // Runs window 3 interactively until the fed script ends the list.
  void Run(const PaneList& list, int count, int marking = testkit::kSingleChoice) {
    testkit::RunPaneList({.mode = testkit::kInteractive,
                          .window = 3,
                          .width = 33,
                          .visible = kVisible,
                          .list = list,
                          .count = count,
                          .current = current,
                          .start = start,
                          .waitMode = testbox::kWaitClockCommands,
                          .marking = marking});
  }
  void Show(const PaneList& list, int count, int marking = testkit::kSingleChoice) {
    testkit::RunPaneList({.mode = testkit::kDisplayOnly,
                          .window = 3,
                          .width = 33,
                          .visible = kVisible,
                          .list = list,
                          .count = count,
                          .current = current,
                          .start = start,
                          .marking = marking});
  }

  int current = 0;
  int start = 0;
};

TEST_F(Panes, DisplayOnlyDrawsTheLinesABlankTailAndTheScrollBar) {
  PaneList list = Lines(3);
  list[2] = std::string(40, 'X');
  Show(list, 3);
  EXPECT_EQ(TextAt(RowOfLine(1), kTextColumn, 31), " LINE1" + std::string(25, ' '));
  EXPECT_EQ(TextAt(RowOfLine(2), kTextColumn, 31), " " + std::string(29, 'X') + " ");
  EXPECT_EQ(TextAt(RowOfLine(3), kTextColumn, 6), " LINE3");
  for (int i = 4; i <= kVisible; ++i) {
    EXPECT_EQ(TextAt(RowOfLine(i), kTextColumn, 31), std::string(31, ' ')) << "line " << i;
  }
  for (int i = 1; i <= kVisible; ++i) EXPECT_EQ(AttrAt(RowOfLine(i), kTextColumn), kPlain);
  EXPECT_EQ(TextAt(kTopRow, kBarColumn, 1), "\x18");
  EXPECT_EQ(TextAt(kTopRow + 1, kBarColumn, 1), "\x12");  // thumb at the top
  EXPECT_EQ(TextAt(kTopRow + 2, kBarColumn, 1), "\xB2");
  EXPECT_EQ(TextAt(kBottomRow, kBarColumn, 1), "\x19");
  EXPECT_EQ(AttrAt(kTopRow, kBarColumn), kCurrent);
  EXPECT_EQ(current, 0);
  // Nothing but the list is written: no byte total outside marking mode.
  EXPECT_EQ(TextAt(25, 53, 27), std::string(27, ' '));
}

TEST_F(Panes, AStartIndexAtEntryBecomesTheCurrentLineShownOnTheLastRow) {
  start = 30;
  Show(Lines(100), 100);
  EXPECT_EQ(current, 30);
  EXPECT_EQ(start, 12);
  EXPECT_EQ(TextAt(kBottomRow, kTextColumn, 7), " LINE30");
  EXPECT_EQ(AttrAt(kBottomRow, kTextColumn), kCurrent);
  EXPECT_EQ(TextAt(kTopRow, kTextColumn, 7), " LINE13");
  EXPECT_EQ(AttrAt(kTopRow, kTextColumn), kPlain);
}

TEST_F(Panes, KeysMoveTheCurrentLineAndKeepItInView) {
  struct Case {
    const char* name;
    int lines;
    int startAtEntry;
    int downs, ups;
    int wantCurrent, wantStart;
  } cases[] = {
      {"short list stops at its last line", 3, 0, 5, 0, 3, 0},
      {"down to the last visible row", 100, 0, 18, 0, 18, 0},
      {"one further scrolls by one", 100, 0, 19, 0, 19, 1},
      {"up stops at line 1", 100, 0, 3, 5, 1, 0},
      {"empty list keeps no current line", 0, 0, 2, 1, 0, 0},
      {"up from a start index scrolls back", 100, 30, 0, 18, 12, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = 0;
    start = c.startAtEntry;
    Script script;
    for (int i = 0; i < c.downs; ++i) script.Scan(80);
    for (int i = 0; i < c.ups; ++i) script.Scan(72);
    Feed(script.Tab());
    Run(Lines(c.lines), c.lines);
    EXPECT_EQ(current, c.wantCurrent);
    EXPECT_EQ(start, c.wantStart);
    EXPECT_EQ(input.KeyChar, "\t");
  }
}

// Home and End go to the first and the last line, PgUp and PgDn a visible
// page (18 lines) up or down; the current line stays in view as with the
// arrows, and an empty list keeps no current line.
TEST_F(Panes, HomeEndAndThePageKeysMoveThroughALongList) {
  constexpr int kHome = 71, kPgUp = 73, kEnd = 79, kPgDn = 81;
  struct Case {
    const char* name;
    int lines;
    int startAtEntry;
    std::vector<int> keys;
    int wantCurrent, wantStart;
  } cases[] = {
      {"End goes to the last line", 60, 0, {kEnd}, 60, 42},
      {"Home goes back to the first", 60, 0, {kEnd, kHome}, 1, 0},
      {"PgDn from no line", 60, 0, {kPgDn}, 18, 0},
      {"PgDn twice", 60, 0, {kPgDn, kPgDn}, 36, 18},
      {"PgDn stops at the last line", 60, 0, {kPgDn, kPgDn, kPgDn, kPgDn}, 60, 42},
      {"PgUp from the end", 60, 0, {kEnd, kPgUp}, 42, 41},
      {"PgUp stops at line 1", 60, 30, {kPgUp, kPgUp}, 1, 0},
      {"a short list", 3, 0, {kPgDn}, 3, 0},
      {"an empty list", 0, 0, {kEnd, kHome, kPgDn, kPgUp}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = 0;
    start = c.startAtEntry;
    Script script;
    for (const int key : c.keys) script.Scan(key);
    Feed(script.Tab());
    Run(Lines(c.lines), c.lines);
    EXPECT_EQ(current, c.wantCurrent);
    EXPECT_EQ(start, c.wantStart);
  }
}

// A change of the screen lines while the list waits (the configuration
// editor runs from its wait) reaches the list: it ends drawn at the new
// height, not over what lies below the new panes.
TEST_F(Panes, AListFollowsAChangeOfListHeightWhileItWaits) {
  platform::SetTextRows(50);
  testbox::SetPaneSizes(50);
  testbox::settings.ScreenLines = 50;
  const PaneList list = Lines(60);
  int count = 60;
  testbox::InstallDispatcher(
      [&](const std::string&) {
        testbox::SetPaneSizes(25);
        testbox::settings.ScreenLines = 25;
        for (int row = 1; row <= 50; ++row) testbox::PrintAt(1, row, 7, 0, std::string(80, '.'));
        testkit::Unselect();
      },
      nullptr);
  Feed(Script().Scan(63));
  testkit::RunPaneList({.mode = testkit::kInteractive,
                        .window = 3,
                        .width = 33,
                        .visible = testbox::settings.ListHeight,
                        .list = list,
                        .count = count,
                        .current = current,
                        .start = start,
                        .waitMode = testbox::kWaitClockCommands});
  EXPECT_EQ(TextAt(RowOfLine(18), kTextColumn, 7), " LINE18");
  EXPECT_EQ(TextAt(RowOfLine(19), kTextColumn, 7), ".......");
  EXPECT_EQ(TextAt(RowOfLine(43), kTextColumn, 7), ".......");
}

TEST_F(Panes, TheListEndsOnTheseEvents) {
  struct Case {
    const char* name;
    Script script;
    int marking;
  } cases[] = {
      {"Enter in a single-choice list", Script().Scan(80).Enter(), testkit::kSingleChoice},
      {"Tab", Script().Tab(), testkit::kMarking},
      {"Esc", Script().Esc(), testkit::kMarking},
      {"Shift+Tab", Script().Scan(15), testkit::kMarking},
      {"right button", Script().Click(50, 8, 2), testkit::kMarking},
      {"click above the list", Script().Click(50, 3), testkit::kMarking},
      {"click below the list", Script().Click(50, 22), testkit::kMarking},
      {"click beside the list", Script().Click(20, 8), testkit::kMarking},
      {"click on the column before the scroll bar", Script().Click(78, 8), testkit::kMarking},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Feed(c.script);
    Run(Lines(5), 5, c.marking);  // would wait on (and fail) if the event did not end it
  }
}

TEST_F(Panes, AHeldAltKeyEndsAListThatWaitsPlainly) {
  Feed(Script().Shift(8).Char('x'));
  testkit::RunPaneList({.mode = testkit::kInteractive,
                        .window = 3,
                        .width = 33,
                        .visible = kVisible,
                        .list = Lines(5),
                        .count = 5,
                        .current = current,
                        .start = start,
                        .waitMode = testbox::kPlainWait});
  EXPECT_EQ(input.KeyChar, "x");
}

TEST_F(Panes, EnterInTheFilePaneTogglesTheMarkInsteadOfEnding) {
  Feed(Script().Enter().Scan(80).Enter().Scan(80).Enter().Enter().Tab());
  Run(Lines(5), 5, testkit::kMarking);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(marks.MarkedCount, 1);  // Enter with no current line marked nothing
  EXPECT_EQ(marks.MarkFlags[1], 1);
  EXPECT_EQ(marks.MarkedNames[1], "LINE1");
  EXPECT_EQ(marks.MarkFlags[2], 0);
  EXPECT_EQ(marks.MarkedNames[2], "");
}

TEST_F(Panes, ClicksChooseLines) {
  // A first click makes a line current.
  Feed(Script().Click(50, RowOfLine(5)).Tab());
  Run(Lines(10), 10);
  EXPECT_EQ(current, 5);

  // A second click on the current line is Enter in a single-choice list.
  current = 0;
  Feed(Script().Click(50, RowOfLine(5)).Click(60, RowOfLine(5)));
  Run(Lines(10), 10);
  EXPECT_EQ(current, 5);
  EXPECT_EQ(input.KeyChar, "\r");
  EXPECT_EQ(testbox::event.Source, 0);  // the click is no longer reported

  // A click below the last line of a short list makes the last line current.
  current = 0;
  Feed(Script().Click(50, RowOfLine(10)).Tab());
  Run(Lines(3), 3);
  EXPECT_EQ(current, 3);

  // Clicks count from the first visible line.
  current = 0;
  start = 20;  // line 20 current on the last row: lines 3 to 20 shown
  Feed(Script().Click(50, RowOfLine(1)).Tab());
  Run(Lines(40), 40);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(start, 2);
}

TEST_F(Panes, ClicksInTheFilePaneMarkTheCurrentLine) {
  const PaneList files = FileLines({10, 20, 30, 40, 50, 60});
  Feed(Script().Click(50, RowOfLine(5)).Click(50, RowOfLine(5)).Tab());
  Run(files, 6, testkit::kMarking);
  EXPECT_EQ(current, 5);
  EXPECT_EQ(marks.MarkFlags[5], 1);
  EXPECT_EQ(marks.MarkedCount, 1);
  EXPECT_EQ(marks.MarkedBytes, 50);
  EXPECT_EQ(AttrAt(RowOfLine(5), kTextColumn), kMarked);

  // The pane entered again starts without marks; a third click unmarks.
  current = 0;
  Feed(Script().Click(50, RowOfLine(5)).Click(50, RowOfLine(5)).Click(50, RowOfLine(5)).Tab());
  Run(files, 6, testkit::kMarking);
  EXPECT_EQ(marks.MarkFlags[5], 0);
  EXPECT_EQ(marks.MarkedCount, 0);
  EXPECT_EQ(marks.MarkedBytes, 0);
  EXPECT_EQ(AttrAt(RowOfLine(5), kTextColumn), kPlain);
}

TEST_F(Panes, AnEmptyListIgnoresLeftClicks) {
  Feed(Script().Click(50, RowOfLine(2)).Click(20, 8).Click(kBarColumn, 10).Tab());
  Run(PaneList(1), 0);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(input.KeyChar, "\t");
}

TEST_F(Panes, TheScrollBarMovesThroughTheList) {
  struct Case {
    const char* name;
    int currentAtEntry;
    Script script;
    int wantCurrent, wantStart;
  } cases[] = {
      // Track rows 5 to 20: row 12 is 7/15 of the way, 100 x 7/15 = 46.7.
      {"click in the middle of the track", 0, Script().Click(kBarColumn, 12), 47, 29},
      {"drag to the bottom of the track", 0,
       Script()
           .Press(kBarColumn, 5)
           .MouseMove(kBarColumn, 12, 1)
           .MouseMove(kBarColumn, 20, 1)
           .Release(kBarColumn, 20),
       100, 82},
      {"drag to the middle of the track", 0,
       Script().Press(kBarColumn, 5).MouseMove(kBarColumn, 12, 1).Release(kBarColumn, 12), 47, 29},
      {"drag past the end stays at the last line", 0,
       Script().Press(kBarColumn, 6).MouseMove(kBarColumn, 24, 1).Release(kBarColumn, 24), 100, 82},
      {"drag above the track gives line 1", 50,
       Script().Press(kBarColumn, 10).MouseMove(kBarColumn, 2, 1).Release(kBarColumn, 2), 1, 0},
      {"up arrow", 10, Script().Click(kBarColumn, kTopRow), 9, 0},
      {"down arrow", 10, Script().Click(kBarColumn, kBottomRow), 11, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = c.currentAtEntry;
    start = 0;
    Feed(c.script.Tab());
    Run(Lines(100), 100);
    EXPECT_EQ(current, c.wantCurrent);
    EXPECT_EQ(start, c.wantStart);
  }
}

TEST_F(Panes, AHeldScrollBarArrowRepeatsAtAHumanRate) {
  struct Case {
    const char* name;
    int heldMs;
    int wantCurrent;
  } cases[] = {
      {"a click of 100 ms is one line", 100, 11},
      {"held 0.43 s: a second line after the delay", 430, 12},
      {"held 1.01 s: the press, then every 75 ms from 0.4 s", 1010, 20},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = 10;
    start = 0;
    Feed(Script()
             .Press(kBarColumn, kBottomRow)
             .Wait(c.heldMs)
             .Release(kBarColumn, kBottomRow)
             .Tab());
    const long before = platform::WaitCount();
    Run(Lines(100), 100);
    EXPECT_EQ(current, c.wantCurrent);
    EXPECT_LE(platform::WaitCount() - before, 20);  // asleep between the steps
  }
}

TEST_F(Panes, AWheelStepMovesThreeLinesAndChoosesNothing) {
  current = 10;
  Feed(Script().Wheel(20, 10, 1).Wheel(20, 10, 1).Wheel(20, 10, -1).Tab());
  Run(Lines(100), 100);
  EXPECT_EQ(current, 13);
  EXPECT_EQ(testbox::EventCommand(), "");
  current = 2;
  Feed(Script().Wheel(20, 10, -1).Tab());
  Run(Lines(100), 100);
  EXPECT_EQ(current, 1);
  current = 99;
  Feed(Script().Wheel(20, 10, 1).Tab());
  Run(Lines(100), 100);
  EXPECT_EQ(current, 100);
}

TEST_F(Panes, TheThumbFollowsTheCurrentLine) {
  Script script;
  for (int i = 0; i < 50; ++i) script.Scan(80);
  Feed(script.Tab());
  Run(Lines(100), 100);
  // 50 of 100: thumb index 15 x 0.5 + 1 = 8.5, to the even neighbour 8.
  EXPECT_EQ(TextAt(kTopRow + 8, kBarColumn, 1), "\x12");
  EXPECT_EQ(TextAt(kTopRow + 1, kBarColumn, 1), "\xB2");
}

TEST_F(Panes, TheListEndsWithoutAHighlight) {
  Feed(Script().Scan(80).Scan(80).Tab());
  Run(Lines(5), 5);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(AttrAt(RowOfLine(2), kTextColumn), kPlain);
}

TEST_F(Panes, MarkedLinesAndTheByteTotal) {
  Feed(Script().Scan(80).Enter().Scan(80).Enter().Scan(80).Tab());
  Run(FileLines({1000, 2500, 7}), 3, testkit::kMarking);
  EXPECT_EQ(marks.MarkedCount, 2);
  EXPECT_EQ(marks.MarkedBytes, 3500);
  EXPECT_EQ(TextAt(25, 53, 28), "       3,500 bytes selected ");
  EXPECT_EQ(AttrAt(25, 53), kStatus);
  EXPECT_EQ(AttrAt(25, 79), kStatus);
  EXPECT_EQ(AttrAt(RowOfLine(1), kTextColumn), kMarked);
  EXPECT_EQ(AttrAt(RowOfLine(2), kTextColumn), kMarked);
  EXPECT_EQ(AttrAt(RowOfLine(3), kTextColumn), kPlain);
}

TEST_F(Panes, ColoursWhileTheListWaits) {
  // F5 runs a command inside the list's wait; it notes the colours of lines 1 to 3.
  std::vector<std::vector<int>> seen;
  testbox::InstallDispatcher(
      [&seen](const std::string&) {
        seen.push_back({AttrAt(RowOfLine(1), kTextColumn), AttrAt(RowOfLine(2), kTextColumn),
                        AttrAt(RowOfLine(3), kTextColumn)});
      },
      nullptr);
  const PaneList files = FileLines({1, 2, 3});
  Feed(Script().Scan(80).Scan(80).Scan(63).Tab());
  Run(files, 3);
  current = 0;
  Feed(Script().Scan(80).Enter().Scan(80).Enter().Scan(63).Scan(80).Scan(63).Tab());
  Run(files, 3, testkit::kMarking);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::vector<int>{kPlain, kCurrent, kPlain}));
  EXPECT_EQ(seen[1], (std::vector<int>{kMarked, kMarked, kPlain}));  // marking wins over current
  EXPECT_EQ(seen[2], (std::vector<int>{kMarked, kMarked, kCurrent}));
}

TEST_F(Panes, ACommandRunWhileTheListWaitsMayReadTheListAgain) {
  PaneList list = Lines(3);
  int count = 3;
  testbox::InstallDispatcher(
      [&](const std::string&) {
        list = Lines(5);
        count = 5;
        testkit::Unselect();
      },
      nullptr);
  Feed(Script().Scan(80).Scan(63));
  testkit::RunPaneList({.mode = testkit::kInteractive,
                        .window = 3,
                        .width = 33,
                        .visible = kVisible,
                        .list = list,
                        .count = count,
                        .current = current,
                        .start = start,
                        .waitMode = testbox::kWaitClockCommands});
  EXPECT_EQ(input.KeyChar, "\x1b");
  EXPECT_EQ(TextAt(RowOfLine(5), kTextColumn, 6), " LINE5");
}

TEST_F(Panes, TheByteTotalPicture) {
  constexpr long long kLargest = 9223372036854775807LL;  // the largest file size
  struct Case {
    std::vector<long long> sizes;
    std::string text;  // columns 53 to 80 of the last row
  } cases[] = {
      {{0}, "           0 bytes selected "},
      {{999}, "         999 bytes selected "},
      {{999999999}, " 999,999,999 bytes selected "},
      // Totals too wide for the field are shown in the first unit that fits,
      // to the nearest, never left of column 53.
      {{1000000000}, "     976,563 KB selected    "},
      {{5497558138880LL}, "   5,242,880 MB selected    "},
      {{kLargest, kLargest - 1}, "  16,777,216 TB selected    "},
      {{kLargest, kLargest, kLargest, kLargest}, "  33,554,432 TB selected    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reset();
    testbox::Locate(25, 1);
    testbox::Print(std::string(52, 'D'));  // stands for the disk line
    const std::string diskLine = TextAt(25, 1, 52);
    Script script;
    for (std::size_t k = 0; k < c.sizes.size(); ++k) script.Scan(80).Enter();
    Feed(script.Tab());
    const int count = static_cast<int>(c.sizes.size());
    Run(FileLines(c.sizes), count, testkit::kMarking);
    EXPECT_EQ(TextAt(25, 53, 28), c.text);
    EXPECT_EQ(TextAt(25, 1, 52), diskLine);
    // Clearing the marks takes every digit away.
    Feed(Script().Esc());
    Run(FileLines(c.sizes), count, testkit::kMarking);
    EXPECT_EQ(TextAt(25, 53, 28), "           0 bytes selected ");
  }
}

// Sizes of 10^12 bytes and more show every digit in the 29 text columns.
TEST_F(Panes, HugeSizesShowWholeInTheFilePane) {
  PaneList list(1);
  list.push_back(testkit::FileLine("HUGE.IMG", 5497558138880ULL));
  list.push_back(testkit::FileLine("MAX.IMG", 9223372036854775807ULL));
  Show(list, 2, testkit::kMarking);
  EXPECT_EQ(TextAt(RowOfLine(1), kTextColumn, 31), " HUGE.IMG        5497558138880 ");
  EXPECT_EQ(TextAt(RowOfLine(2), kTextColumn, 31), " MAX.IMG   9223372036854775807 ");
}

// Sizes near 2^63 (sparse files) added and taken away again never overflow.
TEST_F(Panes, TheTotalOfHugeFilesIsExact) {
  constexpr long long kLargest = 9223372036854775807LL;
  const PaneList files = FileLines({kLargest, kLargest - 1, 5});
  Feed(Script().Scan(80).Enter().Scan(80).Enter().Scan(80).Enter().Scan(72).Enter().Tab());
  Run(files, 3, testkit::kMarking);
  EXPECT_EQ(marks.MarkedCount, 2);
  EXPECT_TRUE(marks.MarkedBytes == testkit::ByteTotal{kLargest} + 5);
}

TEST_F(Panes, OnA50RowScreenTheByteTotalIsOnRow50) {
  testsupport::ResetAllState(50);
  testbox::settings.WindowHeight = 45;  // the pane sizes of a 50-row screen
  const int visible = 43;
  testbox::InitMouse();
  testsupport::OpenPaneWindow(3, "C:\\*.*");
  Feed(Script().Scan(80).Enter().Tab());
  testkit::RunPaneList({.mode = testkit::kInteractive,
                        .window = 3,
                        .width = 33,
                        .visible = visible,
                        .list = FileLines({1234}),
                        .count = 1,
                        .current = current,
                        .start = start,
                        .waitMode = testbox::kWaitClockCommands,
                        .marking = testkit::kMarking});
  EXPECT_EQ(TextAt(50, 53, 27), "       1,234 bytes selected");
  EXPECT_EQ(TextAt(3 + 43, kBarColumn, 1), "\x19");  // the scroll bar spans the 43 lines
}

TEST_F(Panes, LineSizeReadsTheNumberAfterTheName) {
  struct Case {
    std::string line;
    std::int64_t size;
  } cases[] = {
      {"COMMAND.COM      512", 512},
      {testkit::kEmptyDirectoryLine, 0},
      {"SHORT", 0},
      {"BIG.DAT          4294967296", 4294967296LL},
      {"AB               12x", 12},
      {"HUGE.IMG        5497558138880", 5497558138880LL},
      {"ABCDEFGH.IMG 9999999999999999", 9999999999999999LL},
      {"MAX.IMG   9223372036854775807", 9223372036854775807LL},
      // A number past the largest file size does not wrap.
      {"X 99999999999999999999", 9223372036854775807LL},
  };
  for (const Case& c : cases) EXPECT_EQ(testkit::LineSize(c.line), c.size) << c.line;
}

// The marks live from the entry into the file pane until it is entered
// again, until Esc or the right button ends any pane, or until Unselect.
class Marks : public Panes {
 protected:
  // Enters the file pane, marks lines 1 and 2 and leaves it with Tab.
  void MarkTwoFiles() {
    Feed(Script().Scan(80).Enter().Scan(80).Enter().Tab());
    current = 0;
    start = 0;
    Run(files, 3, testkit::kMarking);
    ASSERT_EQ(marks.MarkedCount, 2);
  }
  // Runs the single-choice list of window 3 (standing in for another pane).
  void RunOtherPane(const Script& script) {
    Feed(script);
    current = 0;
    start = 0;
    Run(Lines(5), 5);
  }
  const PaneList files = FileLines({1000, 2500, 7});
};

TEST_F(Marks, TabLeavesTheMarksForCommandsRunFromAnotherPane) {
  MarkTwoFiles();
  RunOtherPane(Script().Scan(80).Tab());
  EXPECT_EQ(marks.MarkedCount, 2);
  EXPECT_EQ(marks.MarkedNames[1], files[1]);
  EXPECT_EQ(marks.MarkedNames[2], files[2]);
  EXPECT_EQ(marks.MarkedBytes, 3500);
}

TEST_F(Marks, EscOrTheRightButtonInAnyPaneClearsThem) {
  for (const Script& ending : {Script().Esc(), Script().Click(50, 8, 2)}) {
    MarkTwoFiles();
    RunOtherPane(ending);
    EXPECT_EQ(marks.MarkedCount, 0);
    EXPECT_EQ(marks.MarkedBytes, 0);
    for (const std::string& name : marks.MarkedNames) EXPECT_EQ(name, "");
    for (int flag : marks.MarkFlags) EXPECT_EQ(flag, 0);
    EXPECT_GE(marks.MarkFlags.size(), static_cast<std::size_t>(kVisible + 1));
  }
}

TEST_F(Marks, EnteringTheFilePaneAgainClearsThem) {
  MarkTwoFiles();
  Feed(Script().Tab());
  Run(files, 3, testkit::kMarking);
  EXPECT_EQ(marks.MarkedCount, 0);
  EXPECT_EQ(marks.MarkedBytes, 0);
  EXPECT_EQ(marks.MarkFlags[1], 0);
  EXPECT_EQ(marks.MarkSizes[2], 2500);
}

TEST_F(Marks, UnselectClearsThemLeavesEscPendingAndBlanksTheTotal) {
  MarkTwoFiles();
  testkit::Unselect();
  EXPECT_EQ(marks.MarkedCount, 0);
  EXPECT_EQ(marks.MarkedBytes, 0);
  EXPECT_EQ(marks.MarkFlags[1], 0);
  EXPECT_EQ(marks.MarkedNames[2], "");
  EXPECT_EQ(input.KeyChar, "\x1b");
  EXPECT_EQ(TextAt(25, 53, 28), std::string(28, ' '));
  EXPECT_EQ(AttrAt(25, 80), kStatus);
}

TEST_F(Marks, UnselectRunFromTheWaitingFilePaneEndsIt) {
  testbox::InstallDispatcher([](const std::string&) { testkit::Unselect(); }, nullptr);
  Feed(Script().Scan(80).Enter().Scan(61));  // F3
  Run(files, 3, testkit::kMarking);
  EXPECT_EQ(input.KeyChar, "\x1b");
  EXPECT_EQ(marks.MarkedCount, 0);
  EXPECT_EQ(AttrAt(RowOfLine(1), kTextColumn), kPlain);
  EXPECT_EQ(TextAt(25, 53, 27), "           0 bytes selected");
}

class MarksOnADrive : public Marks {
 protected:
  void SetUp() override {
    Marks::SetUp();
    drive.MakeDir("DOS");
    testkit::SetSelectedPath(testkit::kNotSelected);
  }
  testsupport::TempDrive drive{'C'};
};

TEST_F(MarksOnADrive, SelectAllMarksEveryFileOfTheActiveFilePane) {
  testkit::directory.FileCount = 3;
  ASSERT_EQ(testbox::windows.ActiveWindow, 3);
  testkit::SelectAll(files);
  EXPECT_EQ(marks.MarkedCount, 3);
  EXPECT_EQ(marks.MarkedBytes, 3507);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(marks.MarkFlags[k], 1);
    EXPECT_EQ(marks.MarkedNames[k], files[k]);
  }
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), "C:\\");
  // The waiting file pane shows them at its next draw.
  Feed(Script().Scan(62).Tab());  // F4
  testbox::InstallDispatcher([this](const std::string&) { testkit::SelectAll(files); }, nullptr);
  Run(files, 3, testkit::kMarking);
  EXPECT_EQ(marks.MarkedCount, 3);
  EXPECT_EQ(AttrAt(RowOfLine(3), kTextColumn), kMarked);
  EXPECT_EQ(TextAt(25, 53, 27), "       3,507 bytes selected");
}

TEST_F(MarksOnADrive, SelectAllOutsideTheFilePaneOnlyTellsTheUser) {
  testkit::directory.FileCount = 3;
  testsupport::OpenPaneWindow(2, "Drive C: Tree");
  Feed(Script().Enter());
  testkit::SelectAll(files);
  EXPECT_EQ(marks.MarkedCount, 0);
  EXPECT_EQ(testbox::event.HotKey, '?');
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), testkit::kNotSelected);
  EXPECT_TRUE(Backend().ScriptDone());  // the message waited for its key
}

TEST_F(MarksOnADrive, ListMarkedFilesGivesFullPathsInListOrder) {
  testkit::directory.FileCount = 3;
  std::string dos = "C:\\DOS";
  ASSERT_FALSE(platform::ChangeDirectory(dos));
  testkit::PaneList list = {"", files[1], files[2], files[3]};
  list.source.hostNames.emplace("F1", platform::HostName("first file.txt"));
  std::vector<std::string> names = {"", files[1], "", files[3]};
  testkit::MarkedFiles marked;
  testkit::ListMarkedFiles(list, names, marked);
  ASSERT_EQ(marked.files.size(), 3u);
  EXPECT_EQ(marked.files[1].dosPath, "C:\\DOS\\F1");
  EXPECT_EQ(marked.files[1].hostName, platform::HostName("first file.txt"));
  EXPECT_EQ(marked.files[2].dosPath, "C:\\DOS\\F3");
  EXPECT_TRUE(marked.files[2].hostName.Empty());  // a line the list has no source for
  EXPECT_EQ(testkit::drives.SelectedPath, testbox::PadField("C:\\DOS\\", 67));

  // A chosen directory is used as it is; one without "\" gets it.
  testkit::SetSelectedPath("C:\\GAMES");
  names = {"", testkit::kEmptyDirectoryLine};
  testkit::ListMarkedFiles(list, names, marked);
  ASSERT_EQ(marked.files.size(), 2u);
  EXPECT_EQ(marked.files[1].dosPath, std::string("C:\\GAMES\\Dir.") + '\0' + "Empty");
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), "C:\\GAMES\\");
}

TEST_F(MarksOnADrive, RedrawPanesRebuildsTheMainScreen) {
  drive.MakeFile("A.TXT", "hello");
  testkit::SetTreeTitle("Drive C: Tree");
  testkit::SetFileTitle("C:\\*.*");
  testkit::directory.DriveList = {"", "", "", "C"};
  testkit::ResizePaneList(testkit::directory.TreeList, 2);
  testkit::PutTreeLine(testkit::directory.TreeList, 1, 0, "C:\\");
  testkit::PutTreeLine(testkit::directory.TreeList, 2, 1, "DOS");
  testkit::directory.FileList = {"", testkit::FileLine("A.TXT", 5)};
  panes.PaneCount = {0, 3, 2, 1};
  panes.StartIndex = {0, 2, 1, 1};
  testbox::CloseWindow(3);
  testkit::RedrawPanes({});
  EXPECT_EQ(panes.StartIndex[1] + panes.StartIndex[2] + panes.StartIndex[3], 0);
  EXPECT_EQ(testbox::windows.ActiveWindow, 3);
  EXPECT_EQ(testbox::windows.StackTop, 3);
  EXPECT_NE(headless::RowText(3).find("< Drv >"), std::string::npos);
  EXPECT_NE(headless::RowText(3).find("Drive C: Tree"), std::string::npos);
  EXPECT_NE(headless::RowText(3).find("C:\\*.*"), std::string::npos);
  EXPECT_EQ(TextAt(6, 2, 2), " C");         // drive list line 3 in window 1
  EXPECT_EQ(TextAt(4, 17, 7), " C:\\   ");  // tree line 1 in window 2
  EXPECT_EQ(TextAt(5, 17, 7), "    DOS");   // tree line 2, indented for its depth
  EXPECT_EQ(TextAt(4, 47, 6), " A.TXT");    // file line 1 in window 3
  EXPECT_EQ(TextAt(25, 1, 9), "Disk size");

  // Closing the three windows first rebuilds without complaint.
  testkit::RedrawPanes({1, 2, 3});
  EXPECT_EQ(testbox::windows.StackTop, 3);
  EXPECT_EQ(testbox::windows.ActiveWindow, 3);
}

}  // namespace
