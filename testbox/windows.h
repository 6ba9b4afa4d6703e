#pragma once
// Numbered, framed text windows on the shaded desktop: registering, showing,
// bringing to the front, hiding and closing them by number, the stack of shown
// windows, the hit test of left clicks, scroll bars, and the empty main screen.
#include <array>
#include <string>

namespace testbox {

// One window of the table.  A window covers screen columns Column to
// Column + Width - 1 and rows Row to Row + Height - 1, frame included.
struct WindowRecord {
  std::string Title;  // blank-padded to 32 characters (a longer title is kept whole)
  int Column = 0;     // left frame edge, 1-based
  int Row = 0;        // top frame edge, 1-based
  int Width = 0;      // total width including both frame columns
  int Height = 0;     // total height including both frame rows
  int Flags = 0;      // bit 1: close box
  int State = 0;      // 0 free, negative registered but hidden, positive shown (2 drawn in full)
};

constexpr int kCloseBox = 1;       // Flags bit: a close box in the top-left corner
constexpr int kInsideFrame = 256;  // part code of a click inside the frame

struct WindowsState {
  std::array<WindowRecord, 9> WindowSlot;  // windows 1 to 8; 0 is never opened
  std::array<int, 9> WindowStack{};        // entries 1 to StackTop, bottom to top; entry 0 is 0
  int StackTop = 0;                        // number of shown windows
  int ActiveWindow = 0;                    // the top of the stack, 0 when none is shown
};
extern WindowsState windows;

// The frame pattern of window n: a double line with a transparent interior,
// with the close box (04h) as the top-left corner when its Flags ask for one.
std::string FramePattern(int n);

int OpenWindow(int n, const std::string& title, int column, int row, int width, int height,
               int flags);
void ActivateWindow(int n);
void HideWindow(int n);
void CloseWindow(int n);
void DrawWindow(int n, int titleOnly);
void EraseWindow(int n);
void GetWindowGeometry(int n, int& column, int& row, int& width, int& height, int& flags);
void SetWindowRecord(int n, const std::string& title, int column, int row, int width, int height,
                     int flags, int state);
void WindowLocate(int n, int column, int row);
int WindowsOverlap(int a, int b);
int PointInRect(int x, int y, int left, int top, int width, int height);
void HitTestWindows();
void HandleWindowClick(int n);
void DrawScrollBar(int n, int column, int row, int length, double& position);
void DrawMainScreen();
// Gives the screen `lines` rows (ScreenLines and the pane sizes) and draws
// the main screen once the terminal shows them.  Esc at the terminal's size
// notice goes back to fallbackLines (0: no way back) for this run.
void UseScreenLines(int lines, int fallbackLines);

}  // namespace testbox
