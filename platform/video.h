#pragma once
// The 80-column colour text screen as the video BIOS provides it: two pages of
// 80 x 50 cells (page 0 is shown, page 1 holds one saved screen), 25, 43 or 50
// rows, a text cursor, and the blink / bright-background switch.
//
// The pages are the truth: the program writes cells directly, the backend shows
// page 0.  Backends present page 0 before every input read and every wait; a
// caller that draws and then starts a long step without reading input calls
// Present() so the user sees the picture meanwhile.
#include <array>
#include <cstdint>
#include <string>

namespace platform {

constexpr int kColumns = 80;
constexpr int kMaxRows = 50;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

using Page = std::array<Cell, std::size_t{kColumns} * kMaxRows>;

// Page 0 is the shown screen, page 1 the saved copy.  Cell (row, col), both
// 0-based, is page[row * kColumns + col].
Page& VideoPage(int page);

// Writes one cell of page 0; a position outside the page is dropped.
void PutCell(int row, int col, Cell cell);
Cell GetCell(int row, int col);

// BIOS video mode: 3 for colour text, 7 when the display is monochrome.
int VideoMode();
// Display combination code (int 10h, 1A00h): 8 for VGA; 0 when unavailable.
int DisplayCombinationCode();

// Switches the text screen to 25, 43 or 50 rows; the screen is cleared.
void SetTextRows(int rows);
int TextRows();

// Text cursor, 0-based.  The shape is given in scan lines as the BIOS takes it:
// a start line of 0-2 shows a block (insert), 3 and more an underline.
void SetCursorPosition(int row, int col);
int CursorRow();
int CursorColumn();
void SetCursorVisible(bool visible);
bool CursorVisible();
void SetCursorShape(int startLine, int endLine);
bool CursorIsBlock();

// Teletype output at the text cursor: writes the bytes with the attribute and
// moves the cursor on, wrapping to the next row; nothing is written below the
// last row.
void WriteText(const std::string& text, std::uint8_t attr);

// Attribute bit 7: blinking (true) or bright backgrounds (false).
void SetBlinking(bool blinking);
bool Blinking();

void Beep();
void Present();

// Presents the screen and waits until the terminal shows all its rows.  A
// terminal too small for them shows a notice instead; the user can make the
// terminal larger, end the program (status 1), or, when fallbackRows is a
// smaller height (0: none) that the terminal can show, go back to it with
// Esc.  False in that last case: the caller then draws its screen again at
// fallbackRows.
bool WaitForScreenToFit(int fallbackRows);

}  // namespace platform
