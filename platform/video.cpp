// Video memory and the video BIOS state.  The pages are plain arrays; the
// backend shows page 0 when asked to present.
#include "platform/video.h"

#include <algorithm>

#include "platform/backend.h"

namespace platform {
namespace {

// rows is the height in use; the cursor fields are checked against the whole 50-row page, not
// against rows.
struct VideoState {
  Page pages[2];
  int rows = 25;
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = true;
  bool cursorBlock = false;
  bool blinking = true;
};

VideoState& State() {
  static VideoState state;
  return state;
}

bool OnPage(int row, int col) { return row >= 0 && row < kMaxRows && col >= 0 && col < kColumns; }

}  // namespace

// Any page number other than 0 gives the saved copy, so VideoPage(5) is page 1.
Page& VideoPage(int page) { return State().pages[page == 0 ? 0 : 1]; }

void PutCell(int row, int col, Cell cell) {
  if (OnPage(row, col)) State().pages[0][row * kColumns + col] = cell;
}

Cell GetCell(int row, int col) {
  return OnPage(row, col) ? State().pages[0][row * kColumns + col] : Cell{};
}

int VideoMode() { return CurrentBackend().HasColour() ? 3 : 7; }

int DisplayCombinationCode() { return CurrentBackend().HasColour() ? 8 : 0; }

// Out-of-range heights are clamped, so 60 gives 50 and 0 gives 1. Only page 0 is cleared; the
// saved page 1 is kept. The cursor goes to the top left.
void SetTextRows(int rows) {
  VideoState& s = State();
  s.rows = std::clamp(rows, 1, kMaxRows);
  s.pages[0].fill(Cell{});
  s.cursorRow = s.cursorColumn = 0;
}

int TextRows() { return State().rows; }

// Clamping uses kMaxRows, so at 25 rows the cursor can sit below the last shown row.
void SetCursorPosition(int row, int col) {
  State().cursorRow = std::clamp(row, 0, kMaxRows - 1);
  State().cursorColumn = std::clamp(col, 0, kColumns - 1);
}

int CursorRow() { return State().cursorRow; }
int CursorColumn() { return State().cursorColumn; }
void SetCursorVisible(bool visible) { State().cursorVisible = visible; }
bool CursorVisible() { return State().cursorVisible; }
// Only the start line decides the shape; the end line is ignored.
void SetCursorShape(int startLine, int /*endLine*/) { State().cursorBlock = startLine <= 2; }
bool CursorIsBlock() { return State().cursorBlock; }

// With 25 rows and the cursor at (24, 78), "abc" writes a at column 78 and b at 79. The cursor
// then stays at 79 and c is dropped. A cursor already at or below rows writes nothing.
void WriteText(const std::string& text, std::uint8_t attr) {
  VideoState& s = State();
  for (unsigned char ch : text) {
    if (s.cursorRow >= s.rows) break;
    PutCell(s.cursorRow, s.cursorColumn, Cell{ch, attr});
    if (++s.cursorColumn == kColumns) {
      if (s.cursorRow + 1 >= s.rows) {
        s.cursorColumn = kColumns - 1;  // the last cell: stay there, no scrolling
        break;
      }
      s.cursorColumn = 0;
      ++s.cursorRow;
    }
  }
}

void SetBlinking(bool blinking) { State().blinking = blinking; }
bool Blinking() { return State().blinking; }

void Beep() { CurrentBackend().Beep(); }
void Present() { CurrentBackend().Present(); }
bool WaitForScreenToFit(int fallbackRows) { return CurrentBackend().WaitForFit(fallbackRows); }

// Both pages return to blank cells with attribute 0x07, and every other field returns to its
// default.
void ResetVideo() { State() = VideoState{}; }

namespace detail {
// page points into the static state, so it stays valid and shows later writes. The other fields
// are copies.
PresentedScreen VideoPart() {
  const VideoState& s = State();
  PresentedScreen out{};
  out.page = &s.pages[0];
  out.rows = s.rows;
  out.cursorRow = s.cursorRow;
  out.cursorColumn = s.cursorColumn;
  out.cursorVisible = s.cursorVisible;
  out.cursorBlock = s.cursorBlock;
  out.blinking = s.blinking;
  return out;
}
}  // namespace detail

}  // namespace platform
