// The terminal renderer, checked by feeding its output into libvterm and
// reading the terminal's cells back.
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>

#include "platform/terminal/cp437.h"

namespace platform::terminal {
namespace {

constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint32_t kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A libvterm terminal that the renderer's bytes are written into.
class FakeTerminal {
 public:
  FakeTerminal(int rows, int columns) : vt_(vterm_new(rows, columns), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    callbacks_.settermprop = &FakeTerminal::SetProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }

  void Write(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
  void Resize(int rows, int columns) { vterm_set_size(vt_.get(), rows, columns); }

  VTermScreenCell CellAt(int row, int column) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  char32_t CharAt(int row, int column) const {
    const char32_t ch = CellAt(row, column).chars[0];
    return ch == 0 ? U' ' : ch;
  }
  std::string RowText(int row, int from, int to) const {
    std::string text;
    for (int c = from; c < to; ++c) text += static_cast<char>(CharAt(row, c));
    return text;
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos;
  }
  bool cursorVisible = true;
  int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;

 private:
  static int SetProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<FakeTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
    return 1;
  }

  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// The program's side: a page and the state around it.
struct Screen {
  Page page{};
  PresentedScreen state{};
  Screen() {
    state.page = &page;
    state.rows = 25;
    state.cursorRow = state.cursorColumn = 0;
    state.cursorVisible = false;
    state.cursorBlock = false;
    state.blinking = false;
    state.mouseCursorShown = false;
    state.mouseScreenMask = 0xFFFF;
    state.mouseCursorMask = 0xFF00;
  }
  Cell& at(int row, int column) { return page[row * kColumns + column]; }
};

// Every character and every attribute somewhere on the screen.
void FillPattern(Screen& s, int seed) {
  for (int i = 0; i < kColumns * kMaxRows; ++i) {
    s.page[i] = Cell{static_cast<std::uint8_t>((i * 7 + seed) & 0xFF),
                     static_cast<std::uint8_t>((i * 13 + seed * 3) & 0xFF)};
  }
}

// The colour the terminal should show for a DOS colour number.
void ExpectColour(const VTermColor& got, int dos, bool trueColour, const std::string& where) {
  if (trueColour) {
    ASSERT_TRUE(VTERM_COLOR_IS_RGB(&got)) << where;
    const std::uint32_t rgb = got.rgb.red << 16 | got.rgb.green << 8 | got.rgb.blue;
    EXPECT_EQ(rgb, kVgaRgb[dos]) << where;
  } else {
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got)) << where;
    EXPECT_EQ(got.indexed.idx, kAnsiOrder[dos & 7] + (dos & 8)) << where;
  }
}

// The terminal shows the page's first rows as a PC would.
void ExpectShows(const FakeTerminal& term, const Screen& s, bool trueColour) {
  for (int row = 0; row < s.state.rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = s.page[row * kColumns + column];
      const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column);
      const VTermScreenCell got = term.CellAt(row, column);
      EXPECT_EQ(term.CharAt(row, column), cell.ch == 0 ? U' ' : Cp437ToUnicode(cell.ch)) << where;
      ExpectColour(got.fg, cell.attr & 0x0F, trueColour, where);
      const int background = cell.attr >> 4;
      ExpectColour(got.bg, s.state.blinking ? background & 7 : background, trueColour, where);
      EXPECT_EQ(got.attrs.blink != 0, s.state.blinking && background >= 8) << where;
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(Renderer, FullScreenWithEveryCharacterAndColour) {
  for (const bool trueColour : {false, true}) {
    Screen s;
    FillPattern(s, 1);
    Renderer renderer(RenderStyle{trueColour, false});
    FakeTerminal term(25, 80);
    term.Write(renderer.Frame(s.state));
    ExpectShows(term, s, trueColour);
  }
}

TEST(Renderer, GlyphTableForSymbolsAndBlank) {
  Screen s;
  s.at(0, 0) = Cell{0x00, 0x07};
  s.at(0, 1) = Cell{0x01, 0x07};
  s.at(0, 2) = Cell{0x7F, 0x07};
  s.at(0, 3) = Cell{0xB1, 0x07};
  s.at(0, 4) = Cell{0xFF, 0x07};
  Renderer renderer(RenderStyle{});
  FakeTerminal term(25, 80);
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(term.CharAt(0, 0), U' ');
  EXPECT_EQ(term.CharAt(0, 1), U'\u263A');
  EXPECT_EQ(term.CharAt(0, 2), U'\u2302');
  EXPECT_EQ(term.CharAt(0, 3), U'\u2592');
  EXPECT_EQ(term.CharAt(0, 4), U'\u00A0');
}

TEST(Renderer, ScreenAPlusUpdateEqualsScreenB) {
  for (const bool trueColour : {false, true}) {
    Screen s;
    FillPattern(s, 1);
    Renderer renderer(RenderStyle{trueColour, false});
    FakeTerminal term(25, 80);
    term.Write(renderer.Frame(s.state));
    // B: a box drawn over part of A, a changed row, the blink switch turned on.
    for (int row = 3; row < 12; ++row) {
      for (int column = 10; column < 50; ++column) s.at(row, column) = Cell{0xB0, 0x1F};
    }
    for (int column = 0; column < kColumns; ++column) s.at(24, column) = Cell{'x', 0xE4};
    term.Write(renderer.Frame(s.state));
    ExpectShows(term, s, trueColour);
    s.state.blinking = true;
    term.Write(renderer.Frame(s.state));
    ExpectShows(term, s, trueColour);
  }
}

TEST(Renderer, NothingChangedWritesNothing) {
  Screen s;
  FillPattern(s, 2);
  s.state.cursorVisible = true;
  Renderer renderer(RenderStyle{true, false});
  EXPECT_FALSE(renderer.Frame(s.state).empty());
  EXPECT_TRUE(renderer.Frame(s.state).empty());
}

TEST(Renderer, OneCellChangeWritesAFewDozenBytes) {
  for (const bool trueColour : {false, true}) {
    Screen s;
    FillPattern(s, 3);
    s.state.cursorVisible = true;
    s.state.cursorRow = 24;
    s.state.cursorColumn = 79;
    Renderer renderer(RenderStyle{trueColour, false});
    FakeTerminal term(25, 80);
    term.Write(renderer.Frame(s.state));
    s.at(12, 40) = Cell{0xDB, 0x4E};
    const std::string update = renderer.Frame(s.state);
    EXPECT_LE(update.size(), 60u) << (trueColour ? "true colour" : "16 colours");
    term.Write(update);
    ExpectShows(term, s, trueColour);
  }
}

TEST(Renderer, BlinkSwitchChangesOnlyCellsWithBit7) {
  Screen s;
  for (int column = 0; column < kColumns; ++column) s.at(0, column) = Cell{'a', 0x17};
  s.at(0, 5) = Cell{'b', 0xC7};
  Renderer renderer(RenderStyle{});
  FakeTerminal term(25, 80);
  term.Write(renderer.Frame(s.state));
  ExpectShows(term, s, false);  // bright red background
  s.state.blinking = true;
  const std::string update = renderer.Frame(s.state);
  EXPECT_LE(update.size(), 30u);
  term.Write(update);
  ExpectShows(term, s, false);  // dim red background, blinking
}

TEST(Renderer, LinuxConsoleShowsBrightBackgroundsThroughBlink) {
  Screen s;
  s.at(0, 0) = Cell{'a', 0xE1};
  Renderer renderer(RenderStyle{false, true});
  FakeTerminal term(25, 80);
  term.Write(renderer.Frame(s.state));
  const VTermScreenCell cell = term.CellAt(0, 0);
  EXPECT_TRUE(cell.attrs.blink);
  ExpectColour(cell.bg, 6, false, "dim form of the bright background");
}

TEST(Renderer, MouseCursorInvertsTheAttributeUnderIt) {
  Screen s;
  s.at(5, 7) = Cell{'M', 0x1E};
  s.state.mouseCursorShown = true;
  s.state.mouseRow = 5;
  s.state.mouseColumn = 7;
  Renderer renderer(RenderStyle{});
  FakeTerminal term(25, 80);
  term.Write(renderer.Frame(s.state));
  Screen shown = s;
  shown.state.page = &shown.page;
  shown.at(5, 7) = Cell{'M', 0xE1};  // (word & FFFF) ^ FF00: attribute bits inverted
  ExpectShows(term, shown, false);
  // Moved away: the cell is restored.
  s.state.mouseColumn = 8;
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(term.CellAt(5, 7).bg.indexed.idx, 4);  // DOS 1, blue
}

TEST(Renderer, TextCursorPositionVisibilityAndShape) {
  Screen s;
  Renderer renderer(RenderStyle{});
  FakeTerminal term(25, 80);
  s.state.cursorVisible = true;
  s.state.cursorRow = 10;
  s.state.cursorColumn = 33;
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(term.Cursor().row, 10);
  EXPECT_EQ(term.Cursor().col, 33);
  EXPECT_TRUE(term.cursorVisible);
  EXPECT_EQ(term.cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
  s.state.cursorBlock = true;
  s.at(0, 0) = Cell{'z', 0x07};  // a write elsewhere: the cursor goes back
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(term.cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_EQ(term.Cursor().row, 10);
  EXPECT_EQ(term.Cursor().col, 33);
  s.state.cursorVisible = false;
  term.Write(renderer.Frame(s.state));
  EXPECT_FALSE(term.cursorVisible);
}

TEST(Renderer, LargerTerminalKeepsTheRestBlankAndFewerRowsClearTheOld) {
  Screen s;
  FillPattern(s, 4);
  s.state.rows = 50;
  Renderer renderer(RenderStyle{});
  FakeTerminal term(60, 100);
  renderer.Resize(60, 100);
  term.Write(renderer.Frame(s.state));
  ExpectShows(term, s, false);
  s.state.rows = 25;
  term.Write(renderer.Frame(s.state));
  ExpectShows(term, s, false);
  for (const auto& [row, column] : {std::pair{30, 10}, std::pair{49, 79}, std::pair{5, 85}}) {
    EXPECT_EQ(term.CharAt(row, column), U' ') << row << "," << column;
    ExpectColour(term.CellAt(row, column).bg, 0, false, "blank area");
  }
}

TEST(Renderer, SmallTerminalShowsOnlyANoticeUntilResized) {
  Screen s;
  FillPattern(s, 5);
  Renderer renderer(RenderStyle{});
  FakeTerminal term(20, 70);
  renderer.Resize(20, 70);
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(term.RowText(0, 0, 70).substr(0, 33), "Tarnvex needs a terminal of 80 x ");
  EXPECT_EQ(term.RowText(1, 0, 28), "Esc, F2, q or Ctrl+C: quit. ");
  EXPECT_EQ(term.CharAt(2, 0), U' ');
  EXPECT_FALSE(term.cursorVisible);
  EXPECT_TRUE(renderer.Frame(s.state).empty());  // nothing more while still too small
  term.Resize(25, 80);
  renderer.Resize(25, 80);
  term.Write(renderer.Frame(s.state));
  ExpectShows(term, s, false);
}

// A terminal one row short of the screen shows it without the shaded row
// above the function-key bar; the rows below it move up one, and the mouse,
// the pointer and the text cursor are translated across the gap.
TEST(Renderer, OneRowShortLeavesOutTheShadedRowAboveTheKeyBar) {
  for (const int rows : {25, 43, 50}) {
    SCOPED_TRACE(rows);
    Screen s;
    FillPattern(s, 7);
    s.state.rows = rows;
    const int shaded = rows - 3;
    for (int column = 0; column < kColumns; ++column) s.at(shaded, column) = Cell{0xB1, 0x17};
    s.state.cursorVisible = true;
    s.state.cursorRow = rows - 1;
    s.state.cursorColumn = 9;
    s.state.mouseCursorShown = true;
    s.state.mouseRow = rows - 2;
    s.state.mouseColumn = 4;
    Renderer renderer(RenderStyle{});
    FakeTerminal term(rows - 1, 80);
    renderer.Resize(rows - 1, 80);
    term.Write(renderer.Frame(s.state));
    EXPECT_FALSE(renderer.NoticeShown());
    EXPECT_EQ(renderer.OmittedRow(), shaded);
    for (int row = 0; row < rows - 1; ++row) {
      const int from = row < shaded ? row : row + 1;
      for (int column = 0; column < kColumns; ++column) {
        const std::uint8_t ch = s.at(from, column).ch;
        ASSERT_EQ(term.CharAt(row, column), ch == 0 ? U' ' : Cp437ToUnicode(ch))
            << "terminal row " << row << " column " << column;
      }
    }
    EXPECT_EQ(term.Cursor().row, rows - 2);
    EXPECT_EQ(term.Cursor().col, 9);
    EXPECT_TRUE(term.cursorVisible);
    // The pointer on the key bar inverts the cell the terminal shows it in.
    ExpectColour(term.CellAt(rows - 3, 4).fg, (s.at(rows - 2, 4).attr & 0x0F) ^ 0x0F, false,
                 "pointer");
    // Terminal rows to screen rows and back.
    EXPECT_EQ(renderer.ScreenRowOf(shaded - 1), shaded - 1);
    EXPECT_EQ(renderer.ScreenRowOf(shaded), shaded + 1);
    EXPECT_EQ(renderer.ScreenRowOf(rows - 2), rows - 1);
    EXPECT_EQ(renderer.TerminalRowOf(rows - 1), rows - 2);
    // A text cursor on the row left out is not shown.
    s.state.cursorRow = shaded;
    term.Write(renderer.Frame(s.state));
    EXPECT_FALSE(term.cursorVisible);
  }
}

// Where a picture puts text on the shaded row (the calendar's sixth week),
// the nearest row without text is left out instead, so no text is lost.
TEST(Renderer, OneRowShortNeverLeavesOutText) {
  Screen s;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      s.at(row, column) = Cell{static_cast<std::uint8_t>('A' + row), 0x17};
    }
  }
  // Only row 19 (a frame line) and row 2 (shades) carry no text.
  for (int column = 0; column < kColumns; ++column) {
    s.at(19, column) = Cell{0xCD, 0x17};
    s.at(2, column) = Cell{0xB1, 0x17};
  }
  Renderer renderer(RenderStyle{});
  FakeTerminal term(24, 80);
  renderer.Resize(24, 80);
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(renderer.OmittedRow(), 19);
  for (int row = 0; row < 24; ++row) {
    const int from = row < 19 ? row : row + 1;
    EXPECT_EQ(term.CharAt(row, 0), from == 2 ? U'\u2592' : static_cast<char32_t>('A' + from))
        << "terminal row " << row;
  }
  // Once the shaded row is plain again, it is the one left out.
  for (int column = 0; column < kColumns; ++column) s.at(22, column) = Cell{' ', 0x17};
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(renderer.OmittedRow(), 22);
  EXPECT_EQ(term.CharAt(19, 0), U'\u2550');
  EXPECT_EQ(term.CharAt(22, 0), U'X');
}

TEST(Renderer, TwoRowsShortShowTheNoticeWithTheRowsThatWouldDo) {
  Screen s;
  Renderer renderer(RenderStyle{});
  FakeTerminal term(23, 80);
  renderer.Resize(23, 80);
  term.Write(renderer.Frame(s.state));
  EXPECT_TRUE(renderer.NoticeShown());
  EXPECT_EQ(term.RowText(0, 0, 64),
            "Tarnvex needs a terminal of 80 x 24 cells; this one has 80 x 23.");
}

// The notice is wrapped to the terminal's width, whatever it is, and names
// the ways out: Esc back to a smaller height the terminal can show, or quit.
TEST(Renderer, TheNoticeFitsANarrowTerminalAndNamesTheWaysOut) {
  const auto padded = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  Screen s;
  s.state.rows = 50;
  Renderer narrow(RenderStyle{});
  FakeTerminal small(25, 30);
  narrow.Resize(25, 30);
  narrow.SetFallbackRows(25);  // 25 rows of 80 columns do not fit either
  small.Write(narrow.Frame(s.state));
  const char* const lines[] = {"Tarnvex needs a terminal of 80", "x 49 cells; this one has 30 x",
                               "25.", "Esc, F2, q or Ctrl+C: quit."};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(small.RowText(row, 0, 30), padded(lines[row], 30));

  Renderer wide(RenderStyle{});
  FakeTerminal term(25, 80);
  wide.SetFallbackRows(25);
  term.Write(wide.Frame(s.state));
  EXPECT_EQ(term.RowText(1, 0, 60),
            padded("Esc: back to 25 lines for this run. F2, q or Ctrl+C: quit.", 60));
}

TEST(Renderer, RepaintRedrawsEverything) {
  Screen s;
  FillPattern(s, 6);
  Renderer renderer(RenderStyle{});
  FakeTerminal term(25, 80);
  term.Write(renderer.Frame(s.state));
  term.Write("\x1b[2J\x1b[Hgarbage");  // the screen was spoilt (stopped, resumed)
  renderer.Repaint();
  term.Write(renderer.Frame(s.state));
  ExpectShows(term, s, false);
}

// After a child process: its output stays until the program writes over it.
TEST(Renderer, ChildOutputStaysUntilTheProgramWritesOverIt) {
  Screen s;
  for (Cell& cell : s.page) cell = Cell{' ', 0x07};  // the caller cleared the screen
  Renderer renderer(RenderStyle{});
  FakeTerminal term(25, 80);
  term.Write(renderer.Frame(s.state));
  term.Write("\x1b[1;1Hchild line one\x1b[24;1Hchild line two and more");
  renderer.ForeignOutput();
  // Nothing written by the program: nothing changes on the screen.
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(term.RowText(0, 0, 14), "child line one");
  // The pause line: only the stretch it covers is rewritten.
  const std::string pause = " to continue";
  for (std::size_t i = 0; i < pause.size(); ++i) {
    s.at(23, 9 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(pause[i]), 0x07};
  }
  term.Write(renderer.Frame(s.state));
  EXPECT_EQ(term.RowText(23, 0, 24), "child lineto continuere ");
  EXPECT_EQ(term.RowText(0, 0, 14), "child line one");
  // The program clears the screen: the child's output goes.
  for (Cell& cell : s.page) cell = Cell{' ', 0x07};
  term.Write(renderer.Frame(s.state));
  ExpectShows(term, s, false);
}

// The pointer is drawn from the program's picture, which does not hold a
// child's output: from the hand-over until the program repaints the whole
// screen it is not drawn, so moving the mouse over the output at the pause
// line blanks nothing.  Both ways a child meets the screen: the program's
// own screen (the Linux console), and the main screen while the picture
// stands on the alternate one.
TEST(Renderer, PointerIsHiddenWhileAChildsOutputStands) {
  for (const bool alternate : {false, true}) {
    SCOPED_TRACE(alternate ? "alternate screen" : "one screen");
    Screen s;
    for (Cell& cell : s.page) cell = Cell{' ', 0x07};  // cleared for the child
    s.state.mouseCursorShown = true;
    s.state.mouseRow = 0;
    s.state.mouseColumn = 3;
    Renderer renderer(RenderStyle{});
    FakeTerminal term(25, 80);
    term.Write(renderer.Frame(s.state));
    renderer.HidePointer();
    if (alternate) {
      term.Write("\x1b[2J");  // the main screen
      renderer.ForeignOutputOver(s.state);
    } else {
      term.Write(renderer.Frame(s.state));
    }
    EXPECT_EQ(term.CellAt(0, 3).bg.indexed.idx, 0);  // no pointer left where the child writes
    term.Write("\x1b[1;1Hchild line one");
    renderer.ForeignOutput();
    for (int column = 0; column < 14; ++column) {
      s.state.mouseColumn = column;
      term.Write(renderer.Frame(s.state));
    }
    EXPECT_EQ(term.RowText(0, 0, 14), "child line one");
    // The pause is answered, the program draws its screen again: the
    // pointer is back.
    FillPattern(s, 9);
    term.Write(renderer.Frame(s.state));
    const int inverted = ~s.at(0, 13).attr & 0x0F;  // the foreground under the pointer
    EXPECT_EQ(term.CellAt(0, 13).fg.indexed.idx, kAnsiOrder[inverted & 7] + (inverted & 8));
  }
}

TEST(Renderer, ProgramRedrawingMostOfTheScreenRepaintsAll) {
  Screen s;
  FillPattern(s, 7);
  Renderer renderer(RenderStyle{});
  FakeTerminal term(25, 80);
  term.Write(renderer.Frame(s.state));
  term.Write("\x1b[3;1Hchild");
  renderer.ForeignOutput();
  FillPattern(s, 8);
  term.Write(renderer.Frame(s.state));
  ExpectShows(term, s, false);
}

}  // namespace
}  // namespace platform::terminal

namespace platform::terminal {
namespace {

TEST(RendererColours, ChildrenRunInWhiteOnBlackInEveryColourForm) {
  EXPECT_EQ(Renderer(RenderStyle{}).ChildColours(), "\x1b[0;37;40m");
  EXPECT_EQ(Renderer(RenderStyle{true, false}).ChildColours(),
            "\x1b[0;38;2;170;170;170;48;2;0;0;0m");
  EXPECT_EQ(Renderer(RenderStyle{false, false, true}).ChildColours(), "\x1b[0;38;5;145;48;5;16m");
}

TEST(RendererColours, TheCubeTellsWhiteFromBrightWhite) {
  Renderer renderer(RenderStyle{false, false, true});
  renderer.Resize(25, 80);
  Page page{};
  for (Cell& cell : page) cell = Cell{' ', 0x07};
  page[0] = Cell{'A', 0x1F};  // bright white on blue
  page[1] = Cell{'B', 0x17};  // white on blue
  page[2] = Cell{'C', 0x16};  // brown on blue
  PresentedScreen screen{&page, 25, 0, 0, false, false, false, false, 0, 0, 0xFFFF, 0xFF00};
  const std::string frame = renderer.Frame(screen);
  EXPECT_NE(frame.find("38;5;231"), std::string::npos);  // FF FF FF
  EXPECT_NE(frame.find("38;5;145"), std::string::npos);  // AA AA AA
  EXPECT_NE(frame.find("38;5;130"), std::string::npos);  // AA 55 00
  EXPECT_NE(frame.find("48;5;19"), std::string::npos);   // 00 00 AA
}

}  // namespace
}  // namespace platform::terminal
