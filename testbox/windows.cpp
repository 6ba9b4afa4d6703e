// The window manager: a fixed table of numbered windows, the stack of shown
// windows, frames and titles drawn straight into video memory, and the hit
// test of left clicks.  Window interiors are not kept: a full draw blanks the
// interior and the window's owner paints it again.
#include "testbox/windows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/video.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"

namespace testbox {

WindowsState windows;

namespace {

constexpr std::size_t kTitleWidth = 32;
const char kDesktop = '\xB1';

// A number inside the table (0 to 8).
bool ValidNumber(int n) { return n >= 0 && n < static_cast<int>(windows.WindowSlot.size()); }

// The numbers callers open and show: number 0 is never a window of its own.
bool WindowNumber(int n) { return n >= 1 && n < static_cast<int>(windows.WindowSlot.size()); }

WindowRecord& Slot(int n) { return windows.WindowSlot[n]; }

// The stack position of window n, 0 when it is not on the stack.
int StackIndex(int n) {
  for (int i = 1; i <= windows.StackTop; ++i) {
    if (windows.WindowStack[i] == n) return i;
  }
  return 0;
}

void PushWindow(int n) { windows.WindowStack[++windows.StackTop] = n; }

// Takes entry i out of the stack; the entries above it move one place down.
void RemoveStackEntry(int i) {
  for (int j = i; j < windows.StackTop; ++j) windows.WindowStack[j] = windows.WindowStack[j + 1];
  windows.WindowStack[windows.StackTop--] = 0;
}

// Moves entry i to the top; the entries above it move one place down.
void RaiseStackEntry(int i) {
  const int n = windows.WindowStack[i];
  for (int j = i; j < windows.StackTop; ++j) windows.WindowStack[j] = windows.WindowStack[j + 1];
  windows.WindowStack[windows.StackTop] = n;
}

// The corrections of a window that does not fit above the last row: moved up,
// and shortened when even that is not enough.
void FitOnScreen(WindowRecord& w) {
  const int lines = settings.ScreenLines;
  if (w.Row + w.Height <= lines) return;
  w.Row = lines - w.Height;
  if (w.Row < 2) {
    w.Row = 2;
    w.Height = lines - 2;
  }
}

// The title as it is shown in the top border: cut with "." when it would not
// fit, between "< " and " >".
std::string FramedTitle(const WindowRecord& w) {
  std::string t = TrimField(w.Title);
  if (static_cast<int>(t.size()) > w.Width - 7) t = t.substr(0, std::max(0, w.Width - 8)) + ".";
  return "< " + t + " >";
}

}  // namespace

std::string FramePattern(int n) {
  std::string pattern = "\xC9\xCD\xBB\xBA" + std::string(1, '\0') + "\xBA\xC8\xCD\xBC";
  if ((Slot(n).Flags & kCloseBox) != 0) pattern[0] = '\x04';
  return pattern;
}

int OpenWindow(int n, const std::string& title, int column, int row, int width, int height,
               int flags) {
  if (!WindowNumber(n)) {
    platform::Beep();
    return 0;
  }
  if (Slot(n).State != 0) {
    platform::Beep();
    ShowMessage("Error: Window " + std::to_string(n) + " Still Active", kMessageWaits);
    return 0;
  }
  if (row == 0) row = RoundHalfEven((settings.ScreenLines - height + 2) / 2.0);
  if (column == 0) column = RoundHalfEven((82 - width) / 2.0);
  SetWindowRecord(n, title, column, row, width, height, flags, -1);
  return n;
}

void ActivateWindow(int n) {
  if (n == -1) n = windows.WindowStack[1];
  if (!WindowNumber(n) || Slot(n).State == 0 || n == windows.ActiveWindow) return;
  bool fullDraw = false;
  const int index = StackIndex(n);
  if (Slot(n).State < 0 || index == 0) {
    Slot(n).State = std::abs(Slot(n).State);
    if (index == 0) PushWindow(n);
    fullDraw = true;
  } else {
    // Only the windows above n can cover it.
    for (int i = windows.StackTop; i > index; --i) {
      if (WindowsOverlap(n, windows.WindowStack[i]) != 0) fullDraw = true;
    }
    RaiseStackEntry(index);
  }
  const int old = windows.ActiveWindow;
  windows.ActiveWindow = n;
  if (old != 0) DrawWindow(old, 1);
  DrawWindow(n, fullDraw ? 0 : 1);
}

void HideWindow(int n) {
  if (!ValidNumber(n) || Slot(n).State < 1) return;
  ShowMouse(0);
  EraseWindow(n);
  Slot(n).State = -Slot(n).State;
  const int index = StackIndex(n);
  if (index != 0) RemoveStackEntry(index);
  windows.ActiveWindow = windows.WindowStack[windows.StackTop];
  if (windows.ActiveWindow == 0) {
    ShowMouse(1);
    return;
  }
  DrawWindow(windows.ActiveWindow, 1);
}

void CloseWindow(int n) {
  if (!ValidNumber(n)) return;
  HideWindow(n);
  Slot(n).State = 0;
}

void DrawWindow(int n, int titleOnly) {
  if (!ValidNumber(n)) return;
  WindowRecord& w = Slot(n);
  ShowMouse(0);
  if (titleOnly == 0) {
    FitOnScreen(w);
    DrawPatternBox(w.Column - 1, w.Row - 1, w.Width - 2, w.Height - 2,
                   Attribute(settings.WindowColor, settings.TextColor), FramePattern(n));
    DrawPatternBox(w.Column, w.Row, w.Width - 4, w.Height - 4,
                   Attribute(settings.TextColor, settings.WindowColor), std::string(9, ' '));
    w.State = 2;
  }
  const std::string t = FramedTitle(w);
  Locate(w.Row, w.Column + (w.Width - static_cast<int>(t.size())) / 2);
  const int fg = n == windows.ActiveWindow ? Bright(settings.TextColor) : settings.TextColor;
  SetColor(fg, settings.WindowColor);
  Print(t);
  SetColor(settings.TextColor, settings.BackgroundColor);
  ShowMouse(1);
}

void EraseWindow(int n) {
  if (!ValidNumber(n)) return;
  const WindowRecord& w = Slot(n);
  DrawPatternBox(w.Column - 1, w.Row - 1, w.Width - 2, w.Height - 2,
                 Attribute(settings.TextColor, settings.BackgroundColor), std::string(9, kDesktop));
  bool covered = false;
  for (int i = 1; i <= windows.StackTop; ++i) {
    const int other = windows.WindowStack[i];
    if (other != n && WindowsOverlap(n, other) != 0) covered = true;
  }
  if (!covered) return;
  // Every other shown window is drawn again, bottom to top, so the stacking
  // order on the screen stays right.
  for (int i = 1; i <= windows.StackTop; ++i) {
    const int other = windows.WindowStack[i];
    if (other != n) DrawWindow(other, 0);
  }
}

void GetWindowGeometry(int n, int& column, int& row, int& width, int& height, int& flags) {
  if (!ValidNumber(n)) return;
  const WindowRecord& w = Slot(n);
  column = w.Column;
  row = w.Row;
  width = w.Width;
  height = w.Height;
  flags = w.Flags;
}

void SetWindowRecord(int n, const std::string& title, int column, int row, int width, int height,
                     int flags, int state) {
  if (!ValidNumber(n)) return;
  WindowRecord& w = Slot(n);
  if (!title.empty()) w.Title = title.size() < kTitleWidth ? PadField(title, kTitleWidth) : title;
  if (column >= 0) w.Column = column;
  if (row >= 0) w.Row = row;
  if (width >= 0) w.Width = width;
  if (height >= 0) w.Height = height;
  if (flags >= 0) w.Flags = flags;
  w.State = state;
}

void WindowLocate(int n, int column, int row) {
  if (!ValidNumber(n)) return;
  Locate(Slot(n).Row + row, Slot(n).Column + column);
}

int PointInRect(int x, int y, int left, int top, int width, int height) {
  return (left <= x && x < left + width && top <= y && y < top + height) ? -1 : 0;
}

int WindowsOverlap(int a, int b) {
  const auto cornerInside = [](const WindowRecord& p, const WindowRecord& q) {
    const int right = p.Column + p.Width - 1, bottom = p.Row + p.Height - 1;
    for (const auto& [x, y] : {std::pair{p.Column, p.Row}, std::pair{right, p.Row},
                               std::pair{p.Column, bottom}, std::pair{right, bottom}}) {
      if (PointInRect(x, y, q.Column, q.Row, q.Width, q.Height) != 0) return true;
    }
    return false;
  };
  if (!ValidNumber(a) || !ValidNumber(b)) return 0;
  return (cornerInside(Slot(a), Slot(b)) || cornerInside(Slot(b), Slot(a))) ? -1 : 0;
}

void HitTestWindows() {
  const int x = input.MouseColumn, y = input.MouseRow;
  int hit = 0;
  for (int i = windows.StackTop; i >= 1 && hit == 0; --i) {
    const WindowRecord& w = Slot(windows.WindowStack[i]);
    if (PointInRect(x, y, w.Column, w.Row, w.Width, w.Height) != 0) hit = windows.WindowStack[i];
  }
  ClearEvent();
  if (hit == 0) return;
  const WindowRecord& w = Slot(hit);
  event.Window = static_cast<std::int16_t>(hit);
  event.Source = 1;
  if (PointInRect(x, y, w.Column + 1, w.Row + 1, w.Width - 2, w.Height - 2) != 0) {
    event.Code = kInsideFrame;
  } else if (y == w.Row && x == w.Column && (w.Flags & kCloseBox) != 0) {
    event.Code = 1;
  }
}

void HandleWindowClick(int n) {
  ActivateWindow(n);
  const int code = event.Code;
  event.Code = 0;
  ShowMouse(0);
  if (code == 1) {
    HideWindow(n);
  } else {
    event.Code = static_cast<std::int16_t>(code);
  }
  event.Window = 0;
  ShowMouse(1);
}

void DrawScrollBar(int n, int column, int row, int length, double& position) {
  if (n != 0 && ValidNumber(n)) {
    column += Slot(n).Column;
    row += Slot(n).Row;
  }
  position = std::clamp(position, 0.0, 1.0);
  const int thumb = RoundHalfEven((length - 3) * position + 1);
  ShowMouse(0);
  Locate(row, column);
  Print("\x18");
  for (int i = 1; i <= length - 2; ++i) {
    Locate(row + i, column);
    Print(i == thumb ? "\x12" : "\xB2");
  }
  Locate(row + length - 1, column);
  Print("\x19");
  ShowMouse(1);
}

void DrawMainScreen() {
  const int lines = settings.ScreenLines;
  platform::SetTextRows(lines);
  SetMouseRows(1, lines);
  SetColor(settings.TextColor, settings.BackgroundColor);
  ShowMouse(0);
  DrawMenuBar(0);
  DrawBox(0, 1, 78, lines - 5, Attribute(settings.TextColor, settings.BackgroundColor), 2,
          std::string(1, kDesktop));
  platform::SetCursorVisible(false);
  SetColor(settings.TextColor, settings.BackgroundColor);
  Locate(lines, 1);
  Print(std::string(platform::kColumns, ' '));
  ShowMouse(1);
}

void UseScreenLines(int lines, int fallbackLines) {
  settings.ScreenLines = lines;
  SetPaneSizes(lines);
  DrawMainScreen();
  if (!platform::WaitForScreenToFit(fallbackLines)) UseScreenLines(fallbackLines, 0);
}

}  // namespace testbox
