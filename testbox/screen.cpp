// Screen access and box drawing straight into video memory.
#include "testbox/screen.h"

#include <cmath>

#include "platform/host.h"
#include "platform/video.h"
#include "testbox/settings.h"

namespace testbox {

// The one shared colour state: SetColor writes CurrentFg and CurrentBg, and every later Print and
// ClearScreen uses them, so a colour set by one caller carries over to the next print.
ScreenState screen;

namespace {

// Nine characters per style, in the order DrawPatternBox reads them: top-left, top, top-right,
// left, fill, right, bottom-left, bottom, bottom-right; DrawBox replaces index 4 with the caller's
// fill.
const char* const kBoxStyles[] = {
    "\xDA\xC4\xBF\xB3\x20\xB3\xC0\xC4\xD9",  // single line
    "\xC9\xCD\xBB\xBA\x20\xBA\xC8\xCD\xBC",  // double line
    "\xB1\xB1\xB1\xB1\x20\xB1\xB1\xB1\xB1",  // shaded border
    "**** ****",
    ":::: ::::",
    "!!!! !!!!",
    "???? ????",
};

// One row of a box: left character, fill (skipped when code 0), right character.
void DrawBoxRow(int col0, int row0, int innerWidth, std::uint8_t attr, char left, char fill,
                char right) {
  platform::PutCell(row0, col0, {static_cast<std::uint8_t>(left), attr});
  // A NUL fill leaves the interior cells as they are, which is how a frame drawn with a NUL centre
  // keeps what lies inside it.
  if (fill != '\0') {
    for (int i = 1; i <= innerWidth; ++i) {
      platform::PutCell(row0, col0 + i, {static_cast<std::uint8_t>(fill), attr});
    }
  }
  platform::PutCell(row0, col0 + innerWidth + 1, {static_cast<std::uint8_t>(right), attr});
}

void ShadowCell(int row0, int col0) {
  const platform::Cell old = platform::GetCell(row0, col0);
  // Keeps the character and clears the high nibble, so the background becomes colour 0 and bit 7
  // is off; attribute 0x1F becomes 0x0F.
  platform::PutCell(row0, col0, {old.ch, static_cast<std::uint8_t>(old.attr & 0x0F)});
}

}  // namespace

bool IsEgaOrVga(int displayCode) {
  return displayCode == kEgaDisplay || displayCode == kEgaMonoMonitorDisplay ||
         displayCode == kVgaMonoMonitorDisplay || displayCode == kVgaDisplay;
}

bool IsKnownDisplay(int displayCode) {
  return displayCode == kCgaDisplay || IsEgaOrVga(displayCode);
}

int GetVideoSegment() { return platform::VideoMode() == 7 ? 0xB000 : 0xB800; }

void CheckVideoAdapter() {
  // Mode 7 gives segment 0xB000, so the program ends here before the display code is read.
  if (GetVideoSegment() != 0xB800) {
    SetColor(7, 1);
    ClearScreen();
    Locate(5, 5);
    Print("Sorry, Hercules and/or monochrome video not supported, Program ends");
    platform::EndProgram(1);
  }
  const int code = platform::DisplayCombinationCode();
  // A code of 0 leaves DisplayCode, the line count and blinking as they were.
  if (code == 0) return;
  screen.DisplayCode = code;
  switch (code) {
    case kCgaDisplay:
      SetScreenLines(25);
      platform::SetBlinking(false);
      break;
    case kEgaDisplay:
    case kEgaMonoMonitorDisplay:
      SetScreenLines(43);
      platform::SetBlinking(false);
      break;
    case kVgaMonoMonitorDisplay:
    case kVgaDisplay:
      SetScreenLines(50);
      platform::SetBlinking(false);
      break;
    // Any other code is still stored in DisplayCode but changes neither the line count nor
    // blinking.
    default:
      break;
  }
}

void DrawPatternBox(int col0, int row0, int innerWidth, int innerRows, int attribute,
                    const std::string& pattern) {
  // Padding or cutting to nine characters keeps p[0] to p[8] in range; a short pattern gets blank
  // pieces.
  const std::string p = PadField(pattern, 9);
  const auto attr = static_cast<std::uint8_t>(attribute & 0xFF);
  // At most 63 middle rows are drawn: 70 becomes 6.
  const int middleRows = innerRows & 63;
  DrawBoxRow(col0, row0, innerWidth, attr, p[0], p[1], p[2]);
  for (int r = 1; r <= middleRows; ++r)
    DrawBoxRow(col0, row0 + r, innerWidth, attr, p[3], p[4], p[5]);
  DrawBoxRow(col0, row0 + middleRows + 1, innerWidth, attr, p[6], p[7], p[8]);
}

void DrawBox(int col0, int row0, int innerWidth, int innerRows, int attribute, int style,
             const std::string& fill) {
  // A style outside 0 to 6 gives an all-blank border.
  std::string pattern = (style >= 0 && style <= 6) ? kBoxStyles[style] : std::string(9, ' ');
  pattern[4] = fill.empty() ? '\0' : fill[0];
  DrawPatternBox(col0, row0, innerWidth, innerRows, attribute, pattern);
}

void DrawShadow(int col0, int row0, int innerWidth, int innerRows) {
  // The box spans rows row0 to row0+innerRows+1, so the right shadow is the column just past the
  // border, one row lower; for col0 0, row0 1, innerWidth 10, innerRows 3 it is column 12, rows 2
  // to 6, and the bottom shadow is row 6, columns 1 to 11.
  if (col0 + innerWidth + 2 < platform::kColumns) {
    for (int row = row0 + 2; row <= row0 + innerRows + 3; ++row) {
      ShadowCell(row - 1, col0 + innerWidth + 2);
    }
  }
  if (row0 + innerRows + 3 < settings.ScreenLines) {
    for (int col = col0 + 2; col <= col0 + innerWidth + 2; ++col) {
      ShadowCell(row0 + innerRows + 2, col - 1);
    }
  }
}

void SaveRect(int col0, int row0, int width, int height, CellBuffer& buffer) {
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The buffer grows when too small and never shrinks; cells are stored row by row.
  if (buffer.size() < cells) buffer.resize(cells + 1);
  std::size_t i = 0;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const platform::Cell cell = platform::GetCell(row0 + r, col0 + c);
      buffer[i++] = static_cast<std::uint16_t>(cell.ch | cell.attr << 8);
    }
  }
}

void RestoreRect(int col0, int row0, int width, int height, const CellBuffer& buffer) {
  std::size_t i = 0;
  for (int r = 0; r < height; ++r) {
    // A buffer shorter than width times height stops the restore early, leaving the rest of the
    // rectangle as it is.
    for (int c = 0; c < width && i < buffer.size(); ++c, ++i) {
      platform::PutCell(
          row0 + r, col0 + c,
          {static_cast<std::uint8_t>(buffer[i] & 0xFF), static_cast<std::uint8_t>(buffer[i] >> 8)});
    }
  }
}

void SaveScreen(int save) {
  // Only one full-screen save exists, so each save overwrites the last.
  if (save != kRestoreScreen) {
    platform::VideoPage(1) = platform::VideoPage(0);
  } else {
    platform::VideoPage(0) = platform::VideoPage(1);
  }
}

void PrintAt(int col, int row, int fg, int bg, const std::string& text) {
  // Passing 0 for both keeps the current cursor position.
  if (col != 0 || row != 0) Locate(row, col);
  std::size_t start = 0;
  for (;;) {
    SetColor(fg, bg);
    // A "&" is not printed; the character after it is shown bright ("&Open" with fg 7 prints "O"
    // in 15, "pen" in 7), and a trailing "&" ends the text.
    const std::size_t amp = text.find('&', start);
    if (amp == std::string::npos) {
      Print(text.substr(start));
      return;
    }
    Print(text.substr(start, amp - start));
    if (amp + 1 >= text.size()) return;
    SetColor(fg == 0 ? Bright(bg) : Bright(fg), bg);
    Print(text.substr(amp + 1, 1));
    start = amp + 2;
  }
}

std::string TrimField(const std::string& text) {
  // A NUL cuts the text first, keeping any blanks before it; otherwise trailing blanks go, and an
  // all-blank text gives an empty one.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) return text.substr(0, nul);
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::uint8_t Attribute(int fg, int bg) {
  // Foreground 20 on background 1 gives 0x80 | 0x10 | 4 = 0x94.
  const int blink = (fg >= 16 && fg <= 31) ? 0x80 : 0;
  return static_cast<std::uint8_t>(((bg & 15) << 4) | (fg & 15) | blink);
}

void SetColor(int fg, int bg) {
  screen.CurrentFg = fg;
  screen.CurrentBg = bg;
}

void Print(const std::string& text) {
  platform::WriteText(text, Attribute(screen.CurrentFg, screen.CurrentBg));
}

// The platform's cursor is 0-based, so Locate(1, 1) is its (0, 0).
void Locate(int row, int col) { platform::SetCursorPosition(row - 1, col - 1); }

std::string PadField(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

void ClearScreen() {
  const std::uint8_t attr = Attribute(screen.CurrentFg, screen.CurrentBg);
  for (int row = 0; row < platform::TextRows(); ++row) {
    for (int col = 0; col < platform::kColumns; ++col) platform::PutCell(row, col, {' ', attr});
  }
  platform::SetCursorPosition(0, 0);
}

int Bright(int colour) { return colour < 8 ? colour + 8 : colour; }

}  // namespace testbox
