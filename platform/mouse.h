#pragma once
// The mouse driver (int 33h) as the program uses it.  Positions are in pixels
// of 8 per text cell, as the driver reports them in text modes.
namespace platform {

struct MouseState {
  int buttons = 0;  // 1 left, 2 right, 4 middle
  int x = 0;        // pixels: (column - 1) * 8
  int y = 0;        // pixels: (row - 1) * 8
  int wheel = 0;    // wheel steps since the last read: negative up, positive down
                    // (the wheel extension of later drivers, CuteMouse's BH)
};

// Function 0: reset and detect; false when there is no mouse.  After a reset
// the cursor is hidden (hide count 1).
bool MouseReset();
// Functions 1 and 2: the driver counts hides; the cursor shows at count 0 and
// a show never takes the count below 0.  It is drawn only once the terminal
// has reported where the mouse is (a report since the last reset).
void MouseShowCursor();
void MouseHideCursor();
bool MouseCursorShown();
// Function 3: position and buttons.  Advances the input queue by at most one
// event; a mouse report is always seen by one read before the next applies.
MouseState MouseRead();
// Function 8: vertical limits in pixels.
void MouseSetVerticalLimits(int minY, int maxY);
// Function 0Ah: the software text cursor (screen mask AND, cursor mask XOR).
void MouseSetTextCursor(int screenMask, int cursorMask);
// Function 0Fh: mickeys per 8 pixels, horizontal and vertical.  A terminal
// reports cells, so the ratio is kept but does not change the pointer.
void MouseSetSpeed(int horizontal, int vertical);
int MouseSpeedHorizontal();
int MouseSpeedVertical();

}  // namespace platform
