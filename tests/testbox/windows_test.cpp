// The window manager: frames and titles, the stack of shown windows, covered
// windows redrawn, hiding, the hit test, scroll bars and the main screen.
#include "testbox/windows.h"

#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "tests/testbox/main_screen_fixture.h"

namespace {

using headless::AttrAt;
using headless::CellAt;
using headless::Script;
using headless::TextAt;
using testbox::windows;

constexpr int kFrameAttr = 0x71;     // WindowColor 1 on TextColor 7
constexpr int kInteriorAttr = 0x17;  // TextColor 7 on WindowColor 1
constexpr int kDesktopAttr = 0x17;   // TextColor 7 on BackgroundColor 1
constexpr int kTitleAttr = 0x17;
constexpr int kActiveTitleAttr = 0x1F;
// The main screen fills the desktop with this character, so a cell showing it again is covered by
// no window.
constexpr unsigned char kDesktop = 0xB1;

// Show opens a window and then activates it. It fails the test at once if OpenWindow refuses; a
// refusal returns 0 instead of the window number.
class Windows : public testsupport::MainScreenTest {
 protected:
  static void Show(int n, const std::string& title, int column, int row, int width, int height,
                   int flags = 256) {
    ASSERT_EQ(testbox::OpenWindow(n, title, column, row, width, height, flags), n);
    testbox::ActivateWindow(n);
  }
  // Leaves a mark in a cell, as a window's owner would paint its interior.
  static void Mark(int row, int column) { platform::PutCell(row - 1, column - 1, {'X', 0x17}); }
  // Marked pairs with Mark: a cell still holding 'X' after an operation was not redrawn by it.
  static bool Marked(int row, int column) { return CellAt(row, column).ch == 'X'; }
  // WindowStack is 1-based. Entries 1 to StackTop hold the shown windows from bottom to top, with
  // the active window last.
  static std::vector<int> Stack() {
    return {windows.WindowStack.begin() + 1, windows.WindowStack.begin() + 1 + windows.StackTop};
  }
};

// The window spans columns 27 to 27 + 24 - 1 = 50 and rows 3 to 9. Flag 1 puts the close box in
// the top-left corner, and State 2 marks a shown window.
TEST_F(Windows, HelpIndexWindowHasCloseBoxAndBrightCentredTitle) {
  Show(4, "Help Index", 27, 3, 24, 7, 1);
  EXPECT_EQ(CellAt(3, 27).ch, 0x04);
  EXPECT_EQ(CellAt(3, 50).ch, 0xBB);
  EXPECT_EQ(CellAt(9, 27).ch, 0xC8);
  EXPECT_EQ(CellAt(9, 50).ch, 0xBC);
  EXPECT_EQ(CellAt(6, 27).ch, 0xBA);
  EXPECT_EQ(CellAt(6, 50).ch, 0xBA);
  EXPECT_EQ(CellAt(9, 40).ch, 0xCD);
  EXPECT_EQ(AttrAt(3, 27), kFrameAttr);
  EXPECT_EQ(AttrAt(9, 50), kFrameAttr);
  // "< Help Index >" is 14 wide: column 27 + (24 - 14) / 2.
  EXPECT_EQ(TextAt(3, 32, 14), "< Help Index >");
  EXPECT_EQ(AttrAt(3, 32), kActiveTitleAttr);
  EXPECT_EQ(AttrAt(3, 45), kActiveTitleAttr);
  EXPECT_EQ(TextAt(5, 28, 22), std::string(22, ' '));
  EXPECT_EQ(AttrAt(5, 28), kInteriorAttr);
  EXPECT_EQ(CellAt(3, 51).ch, kDesktop);
  EXPECT_EQ(CellAt(10, 27).ch, kDesktop);
  EXPECT_EQ(windows.ActiveWindow, 4);
  EXPECT_EQ(windows.WindowSlot[4].State, 2);
  EXPECT_EQ(Stack(), std::vector<int>{4});
}

// The title is centred: "< Drv >" is 7 wide, so it starts at 1 + (15 - 7) / 2 = 5.
TEST_F(Windows, FrameWithoutCloseBoxBitHasPlainCorner) {
  Show(1, "Drv", 1, 3, 15, 21, 256);
  EXPECT_EQ(CellAt(3, 1).ch, 0xC9);
  EXPECT_EQ(TextAt(3, 5, 7), "< Drv >");
}

// At width 20, titles of up to 13 letters fit; a longer title keeps 12 letters and ends in a dot.
// The 17-wide bracketed title starts at 10 + (20 - 17) / 2 = 11 with integer halving, and "< Short
// >" starts at 10 + 11 / 2 = 15.
TEST_F(Windows, LongTitlesAreCutWithADot) {
  struct Case {
    std::string title;
    int width;
    std::string shown;
    int column;
  } cases[] = {
      {"ABCDEFGHIJKLM", 20, "< ABCDEFGHIJKLM >", 11},   // Width - 7 characters fit
      {"ABCDEFGHIJKLMN", 20, "< ABCDEFGHIJKL. >", 11},  // one more is cut to Width - 8
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20, "< ABCDEFGHIJKL. >", 11},
      {"Short", 20, "< Short >", 15},
  };
  // Every case reopens window 2, so all state and the main screen are rebuilt first.
  for (const Case& c : cases) {
    testsupport::ResetAllState();
    testbox::BuildMenus();
    testbox::DrawMainScreen();
    Show(2, c.title, 10, 5, c.width, 6);
    EXPECT_EQ(TextAt(5, c.column, static_cast<int>(c.shown.size())), c.shown) << c.title;
    EXPECT_EQ(CellAt(5, 10).ch, 0xC9) << c.title;
    EXPECT_EQ(CellAt(5, 29).ch, 0xBB) << c.title;
  }
}

// Column and row 0 ask for centring: the column is (82 - width) / 2 and the row is (25 - height +
// 2) / 2, each with halves rounded to even. Opening without activating leaves State at -1.
TEST_F(Windows, OpenWindowCentresWithHalvesToEven) {
  struct Case {
    int width, height, column, row;
  } cases[] = {
      {41, 7, 20, 10},  // (82 - 41) / 2 = 20.5 -> 20; (25 - 7 + 2) / 2 = 10
      {39, 8, 22, 10},  // 21.5 -> 22; 9.5 -> 10
      {40, 6, 21, 10},  // 21; 10.5 -> 10
      {43, 10, 20, 8},  // 19.5 -> 20; 8.5 -> 8
  };
  // Each case takes a new number because the earlier windows stay open.
  int n = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(testbox::OpenWindow(n, "Centred", 0, 0, c.width, c.height, 256), n);
    int column = 0, row = 0, width = 0, height = 0, flags = 0;
    testbox::GetWindowGeometry(n, column, row, width, height, flags);
    EXPECT_EQ(column, c.column) << "width " << c.width;
    EXPECT_EQ(row, c.row) << "height " << c.height;
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(flags, 256);
    EXPECT_EQ(windows.WindowSlot[n].State, -1);
    ++n;
  }
}

// Each refused number returns 0 and beeps once, and no window enters the stack.
TEST_F(Windows, OpenWindowRefusesNumbersOutOfRange) {
  for (int n : {9, 12, 0, -1}) {
    const int beeps = Backend().beeps;
    EXPECT_EQ(testbox::OpenWindow(n, "Bad", 1, 3, 10, 5, 256), 0) << n;
    EXPECT_EQ(Backend().beeps, beeps + 1) << n;
  }
  EXPECT_EQ(windows.StackTop, 0);
}

// Reopening an open number beeps, shows an error box and waits for a key. With no key scripted,
// the headless backend throws ScriptExhausted while the box is still up.
TEST_F(Windows, OpenWindowInUseShowsStillActiveAndKeepsTheWindow) {
  Show(4, "Help Index", 27, 3, 24, 7, 1);
  // The message waits for a key: with none scripted, its box is on the screen.
  EXPECT_THROW(testbox::OpenWindow(4, "Other", 1, 1, 10, 5, 256), headless::ScriptExhausted);
  EXPECT_NE(RowHolding("Error: Window 4 Still Active"), 0);
  EXPECT_EQ(Backend().beeps, 1);

  // The first half stopped inside the message's wait, so state is rebuilt before retrying with Esc
  // scripted to dismiss it.
  testsupport::ResetAllState();
  testbox::DrawMainScreen();
  Show(4, "Help Index", 27, 3, 24, 7, 1);
  const platform::Page before = platform::VideoPage(0);
  Feed(Script().Esc());
  EXPECT_EQ(testbox::OpenWindow(4, "Other", 1, 1, 10, 5, 256), 0);
  EXPECT_TRUE(platform::VideoPage(0) == before);
  // The title is stored padded with spaces, so TrimField is needed before comparing it.
  EXPECT_EQ(testbox::TrimField(windows.WindowSlot[4].Title), "Help Index");
  EXPECT_EQ(windows.WindowSlot[4].Column, 27);
  EXPECT_EQ(windows.WindowSlot[4].State, 2);
}

// Window 1 spans columns 5 to 24 and rows 3 to 10; window 2 spans columns 15 to 34 and rows 6 to
// 13. Raising window 1 redraws it in full, which wipes the mark, and moves it to the top of the
// stack.
TEST_F(Windows, ActivatingACoveredWindowRedrawsItInFull) {
  Show(1, "One", 5, 3, 20, 8);
  Show(2, "Two", 15, 6, 20, 8);
  Mark(4, 7);  // inside window 1, not under window 2
  testbox::ActivateWindow(1);
  EXPECT_FALSE(Marked(4, 7));
  EXPECT_EQ(Stack(), (std::vector<int>{2, 1}));
  // Window 1 now lies over window 2: its frame crosses window 2's interior.
  EXPECT_EQ(CellAt(10, 24).ch, 0xBC);
  EXPECT_EQ(AttrAt(3, 12), kActiveTitleAttr);
  // Window 2's title shows where window 1 does not cover it, no longer bright.
  EXPECT_EQ(TextAt(6, 25, 3), "o >");
  EXPECT_EQ(AttrAt(6, 25), kTitleAttr);
}

// Window 1 (columns 5 to 24) and window 3 (columns 50 to 69) share no cell. Raising window 1
// therefore redraws only the two titles, and both marks survive.
TEST_F(Windows, ActivatingAnUncoveredWindowRedrawsOnlyTitles) {
  Show(1, "One", 5, 3, 20, 8);
  Show(3, "Three", 50, 3, 20, 8);
  Mark(5, 55);
  Mark(5, 7);
  testbox::ActivateWindow(1);  // window 3 above it does not overlap
  EXPECT_TRUE(Marked(5, 7));
  EXPECT_TRUE(Marked(5, 55));
  EXPECT_EQ(AttrAt(3, 12), kActiveTitleAttr);
  EXPECT_EQ(AttrAt(3, 56), kTitleAttr);
  testbox::ActivateWindow(1);  // already active: nothing happens
  EXPECT_EQ(Stack(), (std::vector<int>{3, 1}));
}

// Passing -1 raises the bottom window: {1, 2, 3} becomes {2, 3, 1}, then {3, 1, 2}, then {1, 2,
// 3}. With three windows shown, WindowStack[3] is the top.
TEST_F(Windows, ActivateMinusOneCyclesThroughTheShownWindows) {
  Show(1, "One", 1, 3, 15, 10);
  Show(2, "Two", 16, 3, 30, 10);
  Show(3, "Three", 46, 3, 35, 10);
  const int expected[] = {1, 2, 3, 1};
  for (int n : expected) {
    testbox::ActivateWindow(-1);
    EXPECT_EQ(windows.ActiveWindow, n);
    EXPECT_EQ(windows.WindowStack[3], n);
  }
  EXPECT_EQ(Stack(), (std::vector<int>{2, 3, 1}));
}

// With nothing shown, -1 finds no window to raise, and window 5 was never opened, so neither call
// changes anything.
TEST_F(Windows, ActivateIgnoresFreeWindowsAndAnEmptyStack) {
  testbox::ActivateWindow(-1);
  testbox::ActivateWindow(5);
  EXPECT_EQ(windows.ActiveWindow, 0);
  EXPECT_EQ(windows.StackTop, 0);
}

// Hiding window 3 redraws the rest of the stack from bottom to top, each window in full, so both
// marks go. Cells that only window 3 covered (columns 25 to 54, rows 9 to 20) return to the
// desktop.
TEST_F(Windows, HidingTheTopOfThreeOverlappingWindowsRedrawsTheOthers) {
  Show(1, "One", 5, 3, 30, 12);
  Show(2, "Two", 15, 6, 30, 12);
  Show(3, "Three", 25, 9, 30, 12);
  Mark(4, 7);    // window 1
  Mark(8, 20);   // window 2
  Mark(19, 50);  // window 3 only
  testbox::HideWindow(3);
  EXPECT_FALSE(Marked(4, 7));
  EXPECT_FALSE(Marked(8, 20));
  EXPECT_EQ(CellAt(19, 50).ch, kDesktop);
  EXPECT_EQ(AttrAt(19, 50), kDesktopAttr);
  EXPECT_EQ(CellAt(20, 54).ch, kDesktop);
  // Window 2 is drawn after window 1, so it lies on top again.
  EXPECT_EQ(CellAt(6, 15).ch, 0xC9);
  EXPECT_EQ(CellAt(17, 15).ch, 0xC8);
  // Column 34 is window 1's right frame, but window 2's blank interior is drawn over it
  // afterwards.
  EXPECT_EQ(CellAt(10, 34).ch, ' ');
  EXPECT_EQ(windows.ActiveWindow, 2);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 2}));
  // State -2 marks a hidden window, which keeps its record.
  EXPECT_EQ(windows.WindowSlot[3].State, -2);
  // Window 2's title starts at 15 + (30 - 7) / 2 = 26; window 1's title starts at 5 + 11 = 16 and
  // is no longer bright.
  EXPECT_EQ(AttrAt(6, 26), kActiveTitleAttr);
  EXPECT_EQ(AttrAt(3, 16), kTitleAttr);
}

// The page is captured before the window opens. Hiding the only window must give that exact page
// back and show the mouse cursor again.
TEST_F(Windows, HidingTheOnlyWindowLeavesTheDesktop) {
  const platform::Page empty = platform::VideoPage(0);
  Show(4, "Help Index", 27, 3, 24, 7, 1);
  testbox::HideWindow(4);
  EXPECT_TRUE(platform::VideoPage(0) == empty);
  EXPECT_EQ(windows.ActiveWindow, 0);
  EXPECT_EQ(windows.StackTop, 0);
  EXPECT_TRUE(platform::MouseCursorShown());
  testbox::HideWindow(4);  // not shown: nothing happens
  EXPECT_EQ(windows.WindowSlot[4].State, -2);
}

// Activating a hidden window redraws it in full. CloseWindow then sets State 0, which lets
// OpenWindow take the number again.
TEST_F(Windows, HiddenWindowComesBackInFullAndCloseFreesTheNumber) {
  Show(2, "Two", 10, 5, 20, 8);
  testbox::HideWindow(2);
  Mark(7, 12);
  testbox::ActivateWindow(2);
  EXPECT_FALSE(Marked(7, 12));
  EXPECT_EQ(windows.WindowSlot[2].State, 2);
  testbox::CloseWindow(2);
  EXPECT_EQ(windows.WindowSlot[2].State, 0);
  EXPECT_EQ(windows.StackTop, 0);
  EXPECT_EQ(testbox::OpenWindow(2, "Again", 10, 5, 20, 8, 256), 2);
}

// A window reaching past row lines - 1 is moved up so that its bottom sits on that row: 25 - 10 =
// 15 and 43 - 10 = 33. A window taller than lines - 2 starts at row 2 and is cut to lines - 2
// rows, which is 23 on 25 lines.
TEST_F(Windows, FullDrawMovesWindowsUpThatReachPastTheScreen) {
  struct Case {
    int row, height, lines, fittedRow, fittedHeight;
  } cases[] = {
      {3, 21, 25, 3, 21},    // rows 3 to 23 fit
      {20, 10, 25, 15, 10},  // moved up
      {1, 30, 25, 2, 23},    // taller than the screen: row 2, shortened
      {30, 10, 43, 30, 10}, {40, 10, 43, 33, 10},
  };
  for (const Case& c : cases) {
    testsupport::ResetAllState(c.lines);
    testbox::BuildMenus();
    testbox::DrawMainScreen();
    Show(5, "Data Fields", 10, c.row, 30, c.height);
    EXPECT_EQ(windows.WindowSlot[5].Row, c.fittedRow) << c.row << "/" << c.height;
    EXPECT_EQ(windows.WindowSlot[5].Height, c.fittedHeight) << c.row << "/" << c.height;
    // The bottom-left corner is looked for on the fitted bottom row, showing the drawing used the
    // moved geometry.
    EXPECT_EQ(CellAt(c.fittedRow + c.fittedHeight - 1, 10).ch, 0xC8);
  }
}

// WindowsOverlap returns -1 when a corner cell of either window lies inside the other, and 0
// otherwise. A plus-shaped crossing has no corner inside, so it counts as no overlap. Both
// argument orders are checked.
TEST_F(Windows, WindowsOverlapByTheCornerRule) {
  struct Case {
    int column, row, width, height;
    int expected;
    const char* what;
  } cases[] = {
      {20, 8, 10, 5, -1, "corner inside"},       {5, 8, 40, 3, 0, "plus-shaped crossing"},
      {10, 5, 20, 10, -1, "the same rectangle"}, {12, 7, 5, 3, -1, "wholly inside"},
      {5, 3, 40, 15, -1, "wholly around"},       {30, 5, 10, 10, 0, "side by side"},
      {10, 15, 20, 5, 0, "just below"},          {29, 14, 5, 5, -1, "sharing one corner cell"},
  };
  // Window 1 covers columns 10 to 29 and rows 5 to 14.
  ASSERT_EQ(testbox::OpenWindow(1, "A", 10, 5, 20, 10, 256), 1);
  // SetWindowRecord rewrites window 2's place and size for every case. It passes -1 for flags and
  // state, so those keep their values.
  ASSERT_EQ(testbox::OpenWindow(2, "B", 1, 1, 1, 1, 256), 2);
  for (const Case& c : cases) {
    testbox::SetWindowRecord(2, "", c.column, c.row, c.width, c.height, -1, -1);
    EXPECT_EQ(testbox::WindowsOverlap(1, 2), c.expected) << c.what;
    EXPECT_EQ(testbox::WindowsOverlap(2, 1), c.expected) << c.what;
  }
}

// PointInRect takes x, y, left, top, width and height, and returns -1 for inside and 0 for
// outside. The range is half-open: with left 10 and width 3, columns 10 to 12 count but 13 does
// not.
TEST_F(Windows, PointInRectIncludesLeftAndTopOnly) {
  EXPECT_EQ(testbox::PointInRect(10, 5, 10, 5, 3, 2), -1);
  EXPECT_EQ(testbox::PointInRect(12, 6, 10, 5, 3, 2), -1);
  EXPECT_EQ(testbox::PointInRect(13, 6, 10, 5, 3, 2), 0);
  EXPECT_EQ(testbox::PointInRect(12, 7, 10, 5, 3, 2), 0);
  EXPECT_EQ(testbox::PointInRect(9, 5, 10, 5, 3, 2), 0);
}

// Source 1 means a window and 0 the desktop. Code is 0 on the frame, 1 on the close box and 256
// inside. Where windows overlap, the answer is the window that lies on top, so window 3 wins over
// window 1.
TEST_F(Windows, HitTestReportsWindowAndPart) {
  Show(1, "Plain", 10, 5, 20, 8, 256);
  Show(2, "Boxed", 40, 5, 20, 8, 1);
  Show(3, "Above", 25, 10, 20, 6, 256);
  struct Case {
    int column, row;
    int source, window, code;
  } cases[] = {
      {10, 5, 1, 1, 0},     // corner of a window without a close box
      {29, 8, 1, 1, 0},     // right frame cell
      {15, 8, 1, 1, 256},   // inside
      {40, 5, 1, 2, 1},     // close box
      {45, 5, 1, 2, 0},     // top frame
      {59, 8, 1, 2, 0},     // right frame
      {41, 6, 1, 2, 256},   // first interior cell
      {27, 11, 1, 3, 256},  // where window 3 covers window 1
      {25, 12, 1, 3, 0},    // window 3's left frame over window 1's interior
      {5, 20, 0, 0, 0},     // desktop
  };
  for (const Case& c : cases) {
    // Source starts at a value no hit test reports, so a call that leaves it unchanged fails.
    testbox::event.Source = 9;
    testbox::input.MouseColumn = c.column;
    testbox::input.MouseRow = c.row;
    testbox::HitTestWindows();
    EXPECT_EQ(testbox::event.Source, c.source) << c.column << "," << c.row;
    EXPECT_EQ(testbox::event.Window, c.window) << c.column << "," << c.row;
    EXPECT_EQ(testbox::event.Code, c.code) << c.column << "," << c.row;
  }
}

// Code 256 (a click inside) activates the window and clears event.Window but keeps Code. Code 1
// (the close box) hides the window, makes the next window active and clears Code.
TEST_F(Windows, HandleWindowClickHidesOnTheCloseBoxOnly) {
  Show(4, "Help Index", 27, 3, 24, 7, 1);
  Show(1, "One", 1, 3, 15, 10);
  testbox::event.Code = 256;
  testbox::event.Window = 4;
  testbox::HandleWindowClick(4);
  EXPECT_EQ(windows.ActiveWindow, 4);
  EXPECT_EQ(testbox::event.Code, 256);
  EXPECT_EQ(testbox::event.Window, 0);

  testbox::event.Code = 1;
  testbox::HandleWindowClick(4);
  EXPECT_EQ(windows.WindowSlot[4].State, -2);
  EXPECT_EQ(windows.ActiveWindow, 1);
  EXPECT_EQ(testbox::event.Code, 0);
  EXPECT_EQ(CellAt(3, 27).ch, kDesktop);
}

TEST_F(Windows, SetWindowRecordKeepsEmptyAndNegativeValues) {
  // The title is padded with trailing spaces. In the second call, the empty title and negative
  // values keep their fields, while 7, 0 and 3 are written.
  testbox::SetWindowRecord(6, "Edit Configuration", 5, 4, 70, 18, 256, -1);
  testbox::SetWindowRecord(6, "", -1, 7, -1, -5, 0, 3);
  const testbox::WindowRecord& w = windows.WindowSlot[6];
  EXPECT_EQ(w.Title, "Edit Configuration              ");
  EXPECT_EQ(w.Column, 5);
  EXPECT_EQ(w.Row, 7);
  EXPECT_EQ(w.Width, 70);
  EXPECT_EQ(w.Height, 18);
  EXPECT_EQ(w.Flags, 0);
  EXPECT_EQ(w.State, 3);
}

// Offsets are added to the frame corner: row 3 + 1 = 4 and column 46 + 1 = 47 in 1-based terms.
// CursorRow and CursorColumn report these 0-based.
TEST_F(Windows, WindowLocateIsRelativeToTheFrame) {
  ASSERT_EQ(testbox::OpenWindow(3, "Files", 46, 3, 35, 21, 256), 3);
  testbox::WindowLocate(3, 1, 1);
  EXPECT_EQ(platform::CursorRow(), 3);      // 0-based row 4
  EXPECT_EQ(platform::CursorColumn(), 46);  // 0-based column 47
}

// The bar has an arrow at each end and length - 2 track cells between them. The thumb sits at
// (length - 3) * position + 1 with halves rounded to even, so 7 * 0.5 + 1 = 4.5 gives 4. Position
// is clamped to the range 0 to 1 and written back through the reference.
TEST_F(Windows, ScrollBarThumbRoundsHalvesToEvenAndClamps) {
  struct Case {
    int length;
    double position, clamped;
    int thumb;  // (length - 3) * position + 1, halves to even
  } cases[] = {
      {10, 0.0, 0.0, 1},    {10, 0.5, 0.5, 4},  // 4.5 -> 4
      {10, 1.0, 1.0, 8},    {10, 1.7, 1.0, 8},
      {10, -0.3, 0.0, 1},   {7, 0.125, 0.125, 2},  // 1.5 -> 2
      {7, 0.625, 0.625, 4},                        // 3.5 -> 4
  };
  for (const Case& c : cases) {
    testsupport::ResetAllState();
    double position = c.position;
    // Window 0 places the bar in screen coordinates. The track uses SetColor's foreground 1 on
    // background 7, which gives attribute 0x71.
    testbox::SetColor(1, 7);
    testbox::DrawScrollBar(0, 60, 3, c.length, position);
    EXPECT_DOUBLE_EQ(position, c.clamped);
    EXPECT_EQ(CellAt(3, 60).ch, 0x18);
    EXPECT_EQ(CellAt(3 + c.length - 1, 60).ch, 0x19);
    for (int i = 1; i <= c.length - 2; ++i) {
      EXPECT_EQ(CellAt(3 + i, 60).ch, i == c.thumb ? 0x12 : 0xB2)
          << c.length << "/" << c.position << " cell " << i;
    }
    EXPECT_EQ(AttrAt(4, 60), 0x71);
  }
}

// In window 3 the offsets are added to its frame: column 46 + 34 = 80 and row 3 + 1 = 4. With
// length 19 the bar ends at row 22, and position 0 puts the thumb on the first track cell.
TEST_F(Windows, ScrollBarInAWindowIsPlacedRelativeToIt) {
  Show(3, "Files", 46, 3, 35, 21);
  double position = 0.0;
  testbox::DrawScrollBar(3, 34, 1, 19, position);
  EXPECT_EQ(CellAt(4, 80).ch, 0x18);
  EXPECT_EQ(CellAt(5, 80).ch, 0x12);
  EXPECT_EQ(CellAt(22, 80).ch, 0x19);
}

// State is reset at 25 lines, then SetScreenLines switches the line count before drawing. Row 1
// holds the menu bar, row lines - 1 the key bar, rows 2 to lines - 2 the desktop, and the last row
// a blank status line.
TEST_F(Windows, MainScreenHasBarsDesktopAndBlankStatusLine) {
  for (int lines : {25, 43, 50}) {
    testsupport::ResetAllState(25);
    testbox::BuildMenus();
    testbox::SetScreenLines(lines);
    testbox::DrawMainScreen();
    EXPECT_EQ(platform::TextRows(), lines);
    EXPECT_EQ(TextAt(1, 1, 36), "General  Program  Options  System   ");
    EXPECT_EQ(TextAt(lines - 1, 1, 18), "F1 Help  F2 Quit  ");
    for (int row : {2, lines / 2, lines - 2}) {
      EXPECT_EQ(headless::RowText(row), std::string(80, static_cast<char>(kDesktop))) << row;
      EXPECT_EQ(AttrAt(row, 40), kDesktopAttr);
    }
    EXPECT_EQ(headless::RowText(lines), std::string(80, ' '));
    EXPECT_EQ(AttrAt(lines, 1), 0x17);
    EXPECT_EQ(AttrAt(1, 1), 0x17);  // no bright hot letters
    EXPECT_FALSE(platform::CursorVisible());
  }
}

}  // namespace
