// The colour scheme editor: a table of the eight colours per scheme colour,
// a marker under the selected column, and three sample rows drawn in the
// colours as they stand.
#include "testbox/coloreditor.h"

#include <array>

#include "platform/keys.h"
#include "testbox/dispatch.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"

namespace testbox {

namespace {

// The editor's rectangle: rows 3 to 22, columns 8 to 71 (0-based origin).
constexpr int kLeft0 = 7, kTop0 = 2, kWidth = 64, kHeight = 20;
constexpr int kWhiteOnBlack = 0x07;
constexpr int kFirstColourRow = 6;  // colour n is on row 6 + n
constexpr int kMarkerRow = 5;
constexpr int kFirstCellColumn = 25;  // the Text column; the others 10 apart
constexpr int kCellWidth = 6;

// The installer's scheme, which stands in for a colour outside 0 to 7.
constexpr std::array<int, 4> kDefaultScheme = {kDefaultTextColor, kDefaultBackgroundColor,
                                               kDefaultWindowColor, kDefaultCursorColor};

const char* const kColorNames[8] = {"Black", "Blue",    "Green", "Cyan",
                                    "Red",   "Magenta", "Brown", "White"};

// The scheme colour of column 1 (Text) to 4 (Cursor).
int& SchemeColour(int column) {
  switch (column) {
    case 1:
      return settings.TextColor;
    case 2:
      return settings.BackgroundColor;
    case 3:
      return settings.WindowColor;
    default:
      return settings.CursorColor;
  }
}

void ReplaceDamagedColours() {
  for (int column = 1; column <= 4; ++column) {
    int& colour = SchemeColour(column);
    if (colour < 0 || colour > 7) colour = kDefaultScheme[column - 1];
  }
}

void PrintIn(int column, int row, int fg, int bg, const std::string& text) {
  Locate(row, column);
  SetColor(fg, bg);
  Print(text);
}

void DrawFrame() {
  DrawBox(kLeft0, kTop0, kWidth - 2, kHeight - 2, kWhiteOnBlack, 0, " ");
  PrintIn(25, 4, 7, 0, " Text  Background   Window    Cursor");
  PrintIn(10, 15, 7, 0, "Sample:   ");
}

void DrawMarker(int selected) {
  PrintIn(kFirstCellColumn, kMarkerRow, 7, 0, std::string(40, ' '));
  PrintIn(15 + 10 * selected, kMarkerRow, 7, 0, "######");
}

// One cell of the table: the word Text, between triangles when n is the
// column's colour.
std::string Cell(int column, int n) {
  return SchemeColour(column) == n ? "\x10Text\x11" : " Text ";
}

void DrawColourRows() {
  const Settings& s = settings;
  for (int n = 0; n <= 7; ++n) {
    const int row = kFirstColourRow + n;
    PrintIn(10, row, 7, 0, "Color Num. " + std::to_string(n) + " : ");
    PrintIn(25, row, n, s.BackgroundColor, Cell(1, n));
    PrintIn(35, row, s.TextColor, n, Cell(2, n));
    PrintIn(45, row, s.TextColor, n, Cell(3, n));
    PrintIn(55, row, s.BackgroundColor, n, Cell(4, n));
  }
}

void DrawSample() {
  const Settings& s = settings;
  PrintIn(25, 15, s.TextColor, s.BackgroundColor, " Text normal,   ");
  PrintIn(41, 15, s.BackgroundColor, s.CursorColor, " Text Cursor ");
  PrintIn(25, 16, s.TextColor, s.WindowColor, " Window normal, ");
  PrintIn(41, 16, s.WindowColor, s.CursorColor, " Window Cursor  ");
  PrintIn(25, 17, Bright(s.TextColor), s.WindowColor, " Highlight,     ");
  PrintIn(41, 17, Bright(s.BackgroundColor), s.TextColor, " Menu Shortcut  ");
}

// A left click on a colour row sets the colour of the column under the
// mouse; the selected column stays.  The click counts once, however long the
// button is held.
void HandleClick() {
  const int n = input.MouseRow - kFirstColourRow;
  if (n < 0 || n > 7) return;
  for (int column = 1; column <= 4; ++column) {
    const int first = kFirstCellColumn + 10 * (column - 1);
    if (input.MouseColumn >= first && input.MouseColumn < first + kCellWidth) {
      SchemeColour(column) = n;
    }
  }
  WaitForMouseRelease();
}

void HandleKey(int& selected) {
  switch (input.ScanCode) {
    case platform::kScanRight:
      selected = selected % 4 + 1;
      break;
    case platform::kScanLeft:
      selected = (selected + 2) % 4 + 1;
      break;
    case platform::kScanUp:
      SchemeColour(selected) = (SchemeColour(selected) + 7) % 8;
      break;
    case platform::kScanDown:
      SchemeColour(selected) = (SchemeColour(selected) + 9) % 8;
      break;
    default:
      break;
  }
}

bool LeavesEditor() {
  return input.KeyChar == platform::kEnterKey || input.KeyChar == platform::kEscKey ||
         input.MouseButtons == kRightButton || input.ScanCode == platform::kScanF10;
}

// Text drawn in its own background or window colour would be invisible: the
// text colour moves on until it differs from both.
void SeparateTextColour() {
  Settings& s = settings;
  while (s.BackgroundColor == s.TextColor || s.WindowColor == s.TextColor) {
    s.TextColor = (s.TextColor + 1) % 8;
  }
}

}  // namespace

std::string ColorName(int colour) {
  return colour >= 0 && colour <= 7 ? kColorNames[colour] : std::to_string(colour);
}

void EditColorScheme() {
  const Settings old = settings;
  ReplaceDamagedColours();
  CellBuffer under;
  SaveRect(kLeft0, kTop0, kWidth, kHeight, under);
  ShowMouse(0);
  DrawFrame();
  int selected = 1;
  do {
    ShowMouse(0);
    DrawMarker(selected);
    DrawColourRows();
    DrawSample();
    ShowMouse(1);
    WaitForEvent(kPlainWait);
    if (input.MouseButtons == kLeftButton) HandleClick();
    HandleKey(selected);
  } while (!LeavesEditor());
  if (input.MouseButtons == kRightButton) WaitForMouseRelease();
  SeparateTextColour();
  ShowMouse(0);
  RestoreRect(kLeft0, kTop0, kWidth, kHeight, under);
  ShowMouse(1);
  if (input.KeyChar == platform::kEnterKey) {
    RedrawScreen();
  } else {
    settings.TextColor = old.TextColor;
    settings.BackgroundColor = old.BackgroundColor;
    settings.WindowColor = old.WindowColor;
    settings.CursorColor = old.CursorColor;
  }
}

}  // namespace testbox
