// Mouse and keyboard input over the platform's keyboard buffer and mouse driver.
#include "testbox/input.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "testbox/screen.h"

namespace testbox {

// Keeps the shared input state and event record, filled by polling the platform keyboard and
// mouse. PollInput clears the per-poll fields, reads the mouse through ReadMouse, then takes
// either a paste or one key. ReadMouse turns pixel positions into 1-based text cells and counts
// new presses. Most mouse calls return at once when InitMouse has set NoMouse. MapAltKey turns the
// scan code PollInput left into a hot-key character, stored in both the event record and KeyChar.
InputState input;
EventRecord event;

int MousePresses() { return input.PressCount; }

void ClearEvent() {
  std::memset(&event, 0, sizeof event);
  // A space in HotKey means no hot key, so it is reset to a space rather than left NUL.
  event.HotKey = ' ';
}

std::string EventCommand() { return TrimField(std::string(event.Command, sizeof event.Command)); }

void SetEventCommand(const std::string& name) {
  const std::string field = PadField(name, sizeof event.Command);
  std::memcpy(event.Command, field.data(), sizeof event.Command);
}

void InitMouse() {
  if (!platform::MouseReset()) {
    input.NoMouse = 1;
    return;
  }
  // Software text cursor: the cell keeps its character, every attribute bit inverted.
  platform::MouseSetTextCursor(0xFFFF, 0xFF00);
}

void ShowMouse(int visible) {
  if (input.NoMouse == 1) return;
  if (visible != 0) {
    platform::MouseShowCursor();
    platform::MouseShowCursor();
  } else {
    platform::MouseHideCursor();
  }
}

void ReadMouse() {
  if (input.NoMouse == 1) return;
  const platform::MouseState state = platform::MouseRead();
  input.MouseButtons = state.buttons;
  // A press counts only for a button that was up at the last read: with LastButtons 1 and buttons
  // 3, 3 & ~1 is 2, so one new press.
  if ((state.buttons & ~input.LastButtons) != 0) ++input.PressCount;
  input.LastButtons = state.buttons;
  // Pixels become 1-based cells 8 pixels wide: x 0 to 7 is column 1, x 16 is column 3.
  input.MouseColumn = state.x / 8 + 1;
  input.MouseRow = state.y / 8 + 1;
  // Wheel steps add up across reads until PollInput zeroes them.
  input.MouseWheel += state.wheel;
}

int WaitForMouseChange() {
  if (input.NoMouse == 1) return input.MouseButtons;
  // The state at the call is the one the caller last read: reading again here
  // would take the next queued report (a release) as the starting point.
  const int column = input.MouseColumn, row = input.MouseRow, buttons = input.MouseButtons;
  platform::WaitUntil("WaitForMouseChange", platform::WaitFor::KeysAndMouse, [&] {
    // Each poll takes a fresh report; the wait ends on any change of cell or buttons.
    ReadMouse();
    return input.MouseColumn != column || input.MouseRow != row || input.MouseButtons != buttons;
  });
  return input.MouseButtons;
}

void WaitForMouseRelease() {
  if (input.NoMouse == 1) return;
  // There is nothing to wait for when the last read showed no button down.
  if (input.MouseButtons == 0) return;
  platform::WaitUntil("WaitForMouseRelease", platform::WaitFor::KeysAndMouse, [] {
    ReadMouse();
    return input.MouseButtons == 0;
  });
}

void SetMouseSpeed(int speed) {
  if (input.NoMouse == 1) return;
  platform::MouseSetSpeed(speed, 2 * speed);
}

void SetMouseRows(int first, int last) {
  if (input.NoMouse == 1) return;
  // Rows go back to pixel limits the same 8-pixel way: rows 1 to 25 give 0 to 192.
  platform::MouseSetVerticalLimits((first - 1) * 8, (last - 1) * 8);
}

void PollInput() {
  // Clearing first means a poll with no key, paste or mouse activity leaves these fields empty or
  // zero; with NoMouse set, MouseButtons stays 0.
  input.KeyChar.clear();
  input.MouseButtons = 0;
  input.MouseWheel = 0;
  input.ScanCode = 0;
  input.Paste.clear();
  ReadMouse();
  // A paste is data for an input field; anywhere else ReadKey drops it.
  if (input.TakesPaste == 1 && platform::ReadPaste(input.Paste)) return;
  platform::Key key;
  if (!platform::ReadKey(key)) return;
  // A key with a character fills KeyChar; an extended key has none and sets only ScanCode.
  if (key.ch != 0) {
    input.KeyChar = std::string(1, static_cast<char>(key.ch));
  } else {
    input.ScanCode = key.scan;
  }
}

int TestShiftKeys(int mask) { return platform::ShiftFlags() & mask; }

void MapAltKey() {
  const int s = input.ScanCode;
  char hot = '\0';
  // Scan 14 gives code 8, and each row range indexes its string by offset: scan 17 gives 'W'.
  // Scans 104 to 113 give codes 1 to 10, and any other scan leaves NUL.
  if (s == 14) {
    hot = 8;
  } else if (s >= 16 && s <= 26) {
    hot = "QWERTYUIOP\x9A"[s - 16];
  } else if (s >= 30 && s <= 40) {
    hot = "ASDFGHJKL\x99\x8E"[s - 30];
  } else if (s >= 43 && s <= 50) {
    hot = "#ZXCVBNM"[s - 43];
  } else if (s >= 104 && s <= 113) {
    hot = static_cast<char>(s - 103);
  } else if (s >= 120 && s <= 130) {
    hot = "1234567890-"[s - 120];
  }
  event.HotKey = hot;
  input.KeyChar = std::string(1, hot);
}

void WaitForAltRelease() {
  platform::WaitUntil("Alt release", platform::WaitFor::Shift,
                      [] { return TestShiftKeys(platform::kAlt) == 0; });
}

}  // namespace testbox
