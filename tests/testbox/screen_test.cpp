// Screen primitives: boxes, shadows, rectangle and screen saves, PrintAt, TrimField.
#include "testbox/screen.h"

#include <algorithm>

#include "platform/video.h"
#include "testbox/settings.h"
#include "tests/support/fixture.h"

namespace {

using headless::AttrAt;
using headless::CellAt;
using headless::TextAt;
using testbox::DrawBox;

// Fixture for the drawing primitives. Paint gives each test a known screen, so a cell a primitive
// left alone can be told apart from one it wrote.
class ScreenPrimitives : public testsupport::ScreenTest {
 protected:
  // Fills the screen with a known character and attribute.
  static void Paint(char ch, int attr) {
    // Paint writes through 0-based PutCell over the 25 by 80 grid, while TextAt, AttrAt and CellAt
    // read 1-based rows and columns. PutCell(3, 4) is therefore seen at row 4, column 5.
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        platform::PutCell(r, c, {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)});
      }
    }
  }
};

// DrawBox takes the corner's 0-based column and row, then the inner width and inner rows.
// DrawBox(10, 3, 2, 1, ...) frames 1-based rows 4 to 6 and columns 11 to 14: 2 + 2 cells wide and
// 1 + 2 high. Style 9 draws its frame in blanks.
TEST_F(ScreenPrimitives, BoxStylesDrawTheirPatterns) {
  struct Case {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
  } cases[] = {
      {0, "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
      {1, "\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},
      {2, "\xB1\xB1\xB1\xB1", "\xB1  \xB1", "\xB1\xB1\xB1\xB1"},
      {3, "****", "*  *", "****"},
      {4, "::::", ":  :", "::::"},
      {5, "!!!!", "!  !", "!!!!"},
      {6, "????", "?  ?", "????"},
      {9, "    ", "    ", "    "},
  };
  for (const Case& c : cases) {
    // Repainting before every case keeps one style's cells from passing for the next style.
    Paint('x', 0x07);
    DrawBox(10, 3, 2, 1, 0x1E, c.style, " ");
    EXPECT_EQ(TextAt(4, 11, 4), c.top) << "style " << c.style;
    EXPECT_EQ(TextAt(5, 11, 4), c.middle) << "style " << c.style;
    EXPECT_EQ(TextAt(6, 11, 4), c.bottom) << "style " << c.style;
    EXPECT_EQ(AttrAt(5, 12), 0x1E);
    EXPECT_EQ(TextAt(4, 10, 1), "x");  // nothing left of the box
    EXPECT_EQ(TextAt(7, 11, 1), "x");  // nothing below it
  }
}

// An empty fill string draws only the frame. A one-character fill writes that character with the
// box attribute into every interior cell.
TEST_F(ScreenPrimitives, EmptyFillLeavesTheInteriorAsItWas) {
  Paint('x', 0x4F);
  DrawBox(0, 0, 3, 2, 0x17, 0, "");
  EXPECT_EQ(TextAt(2, 2, 3), "xxx");
  EXPECT_EQ(AttrAt(2, 2), 0x4F);
  EXPECT_EQ(TextAt(2, 1, 1), "\xB3");
  DrawBox(0, 0, 3, 2, 0x17, 0, " ");
  EXPECT_EQ(TextAt(2, 2, 3), "   ");
  EXPECT_EQ(AttrAt(2, 2), 0x17);
}

// With both inner sizes zero the box is only its four corners. The row count is masked to six
// bits, so 64 & 63 = 0 draws the same two-row box and row 3 stays untouched.
TEST_F(ScreenPrimitives, InnerSizesZeroAndTheSixBitRowMask) {
  Paint('x', 7);
  DrawBox(0, 0, 0, 0, 7, 0, " ");
  EXPECT_EQ(TextAt(1, 1, 3), "\xDA\xBFx");
  EXPECT_EQ(TextAt(2, 1, 3), "\xC0\xD9x");
  Paint('x', 7);
  DrawBox(0, 0, 0, 64, 7, 0, " ");  // 64 middle rows draw like 0
  EXPECT_EQ(TextAt(2, 1, 2), "\xC0\xD9");
  EXPECT_EQ(TextAt(3, 1, 1), "x");
}

TEST_F(ScreenPrimitives, TransparentFillInTheFramePattern) {
  Paint('x', 0x20);
  // The pattern is three rows of three cells: corner, edge, corner; side, fill, side; then the
  // bottom row. A zero fill byte leaves the interior's characters and attributes as they were. The
  // length 9 is passed because the literal holds a zero byte that would otherwise end it early.
  testbox::DrawPatternBox(0, 0, 2, 1, 0x17, std::string("\xC9\xCD\xBB\xBA\0\xBA\xC8\xCD\xBC", 9));
  EXPECT_EQ(TextAt(2, 1, 4), "\xBAxx\xBA");
  EXPECT_EQ(AttrAt(2, 2), 0x20);
}

// Shaded cells keep their character and foreground and get background 0, so 0x1E becomes 0x0E. The
// shadow is offset one cell down and right of the box, which leaves the box's first row and first
// column unshaded.
TEST_F(ScreenPrimitives, ShadowKeepsCharacterAndForegroundOnBlack) {
  Paint('x', 0x1E);
  DrawBox(10, 5, 4, 2, 0x70, 0, " ");  // covers columns 11-16, rows 6-9
  testbox::DrawShadow(10, 5, 4, 2);
  for (int row = 7; row <= 10; ++row) EXPECT_EQ(AttrAt(row, 17), 0x0E) << row;
  for (int col = 12; col <= 16; ++col) EXPECT_EQ(AttrAt(10, col), 0x0E) << col;
  EXPECT_EQ(CellAt(10, 17).ch, 'x');
  EXPECT_EQ(AttrAt(6, 17), 0x1E);   // the first row has no shadow
  EXPECT_EQ(AttrAt(10, 11), 0x1E);  // the first column has no shadow
  EXPECT_EQ(AttrAt(11, 12), 0x1E);
}

// In 1-based terms the right shadow column is col0 + innerWidth + 3 and the bottom shadow row is
// row0 + innerRows + 3. For example, 75 + 2 + 3 = 80 is on screen, but 76 + 2 + 3 = 81 is not, so
// column 80 stays plain.
TEST_F(ScreenPrimitives, ShadowAtTheRightAndBottomEdges) {
  struct Case {
    int col0, row0, innerWidth, innerRows;
    int checkRow, checkCol;
    bool shaded;
  } cases[] = {
      {75, 2, 2, 1, 5, 80, true},    // box ends in column 79: shadow in column 80
      {76, 2, 2, 1, 5, 80, false},   // box ends in column 80: no right shadow
      {10, 19, 2, 2, 24, 12, true},  // bottom border on row 23: shadow on row 24
  };
  for (const Case& c : cases) {
    Paint('x', 0x1E);
    testbox::DrawShadow(c.col0, c.row0, c.innerWidth, c.innerRows);
    EXPECT_EQ(AttrAt(c.checkRow, c.checkCol) == 0x0E, c.shaded) << c.col0 << "," << c.row0;
  }
  // A box whose bottom border is on the second-to-last row gets no shadow on the last row.
  Paint('x', 0x1E);
  // Here the bottom shadow row would be 20 + 2 + 3 = 25, the last line, and it is left out. The
  // right column 10 + 2 + 3 = 15 still runs from row 22 down to row 25.
  testbox::DrawShadow(10, 20, 2, 2);  // rows 21-24; shadow row would be 25 = ScreenLines
  for (int col = 1; col <= 14; ++col) EXPECT_EQ(AttrAt(25, col), 0x1E) << col;
  EXPECT_EQ(AttrAt(25, 15), 0x0E);  // the right shadow still reaches the last row
}

TEST_F(ScreenPrimitives, SaveAndRestoreRectangle) {
  Paint('a', 0x12);
  platform::PutCell(3, 4, {'Q', 0x34});
  // SaveRect and RestoreRect take a 0-based column, row, width and height. The buffer must hold at
  // least width times height cells.
  testbox::CellBuffer buffer(3 * 2 + 1);
  testbox::SaveRect(4, 3, 3, 2, buffer);
  // Each saved cell packs the character in the low byte and the attribute in the high byte.
  EXPECT_EQ(buffer[0], 'Q' | 0x34 << 8);
  Paint('z', 0x07);
  testbox::RestoreRect(4, 3, 3, 2, buffer);
  EXPECT_EQ(TextAt(4, 5, 3), "Qaa");
  EXPECT_EQ(TextAt(5, 5, 3), "aaa");
  EXPECT_EQ(AttrAt(4, 5), 0x34);
  // Column 8 lies just right of the three restored columns, so it must keep the repaint.
  EXPECT_EQ(TextAt(4, 8, 1), "z");
}

TEST_F(ScreenPrimitives, SaveScreenRoundTripKeepsAttributes) {
  Paint('s', 0x5A);
  platform::PutCell(24, 79, {'E', 0xC1});
  // SaveScreen(1) stores the whole page and SaveScreen(0) puts it back, so the drawing in between
  // must leave no trace. The last cell gets its own attribute, so a restore that stops one cell
  // short or drops attributes fails.
  testbox::SaveScreen(1);
  DrawBox(0, 0, 78, 23, 0x07, 1, "#");
  testbox::PrintAt(1, 1, 15, 4, "over");
  testbox::SaveScreen(0);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool corner = r == 25 && c == 80;
      // ASSERT stops at the first wrong cell instead of reporting up to 2000 failures.
      ASSERT_EQ(CellAt(r, c), (platform::Cell{corner ? std::uint8_t('E') : std::uint8_t('s'),
                                              corner ? std::uint8_t(0xC1) : std::uint8_t(0x5A)}));
    }
  }
}

// PrintAt takes column, row, foreground and background. Each '&' is hidden and brightens the next
// letter's foreground, so 7 becomes 15 and 0x17 turns into 0x1F. A trailing '&' has no letter
// after it and shows nothing.
TEST_F(ScreenPrimitives, PrintAtHighlightsTheLettersAfterAmpersands) {
  struct Case {
    const char* text;
    const char* shown;
    std::vector<int> brightColumns;  // 1-based, relative to column 1
    // clang-format off
  } cases[] = {
      {"&Quit", "Quit", {1}},
      {"c&Alendar", "cAlendar", {2}},
      {"&a&b", "ab", {1, 2}},
      {"tail&", "tail", {}},
      {"plain", "plain", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Paint(' ', 0x00);
    testbox::PrintAt(1, 2, 7, 1, c.text);
    const std::string shown = c.shown;
    // One column past the text is read as well, to show nothing was written beyond it.
    EXPECT_EQ(TextAt(2, 1, static_cast<int>(shown.size()) + 1), shown + " ") << c.text;
    for (int col = 1; col <= static_cast<int>(shown.size()); ++col) {
      const bool bright =
          std::find(c.brightColumns.begin(), c.brightColumns.end(), col) != c.brightColumns.end();
      EXPECT_EQ(AttrAt(2, col), bright ? 0x1F : 0x17) << c.text << " column " << col;
    }
    // Printing starts at 0-based column 0, so after n visible letters the cursor sits at 0-based
    // column n.
    EXPECT_EQ(platform::CursorColumn(), static_cast<int>(shown.size())) << c.text;
  }
}

TEST_F(ScreenPrimitives, PrintAtBlackForegroundHighlightsWithTheBrightBackground) {
  // With a black foreground the highlight uses the bright form of the background instead.
  // Background 3 gives foreground 3 + 8 = 11, so the attribute is 0x3B.
  testbox::PrintAt(1, 1, 0, 3, "&x");
  EXPECT_EQ(AttrAt(1, 1), 0x3B);
}

TEST_F(ScreenPrimitives, PrintAtZeroZeroPrintsAtTheCursor) {
  platform::SetCursorPosition(6, 9);
  // Column and row 0 mean the current cursor. The 0-based position 6, 9 shows at 1-based row 7,
  // column 10.
  testbox::PrintAt(0, 0, 7, 0, "here");
  EXPECT_EQ(TextAt(7, 10, 4), "here");
}

// A zero byte ends the field, together with any spaces after it. Spaces in front of a zero byte
// stay, so "a \0  " gives "a ". Without a zero byte, only trailing spaces are dropped and leading
// ones are kept.
TEST(TrimField, Cases) {
  // clang-format off
  struct Case {
    std::string field, trimmed;
  } cases[] = {
      {std::string("ab\0cd", 5), "ab"},
      {"  ab  ", "  ab"},
      {"     ", ""},
      {"", ""},
      {std::string("a \0  ", 5), "a "},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(testbox::TrimField(c.field), c.trimmed);
}

// Exact halves go to the even neighbour: 38.5 to 38 and 39.5 to 40. Other fractions go to the
// nearest whole number, so 21.4 gives 21.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(testbox::RoundHalfEven(38.5), 38);
  EXPECT_EQ(testbox::RoundHalfEven(39.5), 40);
  EXPECT_EQ(testbox::RoundHalfEven(20.5), 20);
  EXPECT_EQ(testbox::RoundHalfEven(21.4), 21);
}

// The background goes in the high four bits and the foreground in the low four, so (7, 1) gives
// 0x17. Foreground 31 keeps 15 in the low bits and adds 8 to the background: 1 becomes 9, giving
// 0x9F.
TEST(Attribute, ForegroundsAboveFifteenSetTheBackgroundBrightBit) {
  EXPECT_EQ(testbox::Attribute(7, 1), 0x17);
  EXPECT_EQ(testbox::Attribute(14, 4), 0x4E);
  EXPECT_EQ(testbox::Attribute(16 + 15, 1), 0x9F);
}

class VideoCheck : public testsupport::ScreenTest {};

// On a colour terminal the check sets 50 lines and derives the other sizes from that: 50 + 1, 50 -
// 4 and 50 - 6. Blinking is off, so high background bits give bright colours.
TEST_F(VideoCheck, ColourTerminalIsVgaWithFiftyLinesAndBrightBackgrounds) {
  testbox::CheckVideoAdapter();
  EXPECT_EQ(testbox::screen.DisplayCode, 8);
  EXPECT_EQ(testbox::settings.ScreenLines, 50);
  EXPECT_EQ(testbox::settings.PaneArraySize, 51);
  EXPECT_EQ(testbox::settings.WindowHeight, 46);
  EXPECT_EQ(testbox::settings.ListHeight, 44);
  EXPECT_FALSE(platform::Blinking());
  EXPECT_EQ(testbox::GetVideoSegment(), 0xB800);
}

// Without colour the segment is 0xB000 rather than 0xB800. CheckVideoAdapter then clears the
// screen, prints its refusal and ends with status 1, which the headless backend throws as
// ProgramEnded.
TEST_F(VideoCheck, MonochromeIsRefusedWithTheMessage) {
  headless::UseHeadless(headless::Options{.colour = false});
  EXPECT_EQ(testbox::GetVideoSegment(), 0xB000);
  try {
    testbox::CheckVideoAdapter();
    FAIL() << "the program should end";
  } catch (const headless::ProgramEnded& end) {
    EXPECT_EQ(end.status, 1);  // a refusal
  }
  EXPECT_EQ(TextAt(5, 5, 21), "Sorry, Hercules and/o");
  EXPECT_EQ(AttrAt(5, 5), 0x17);
  EXPECT_EQ(AttrAt(1, 1), 0x17);  // the screen was cleared in white on blue
}

}  // namespace
