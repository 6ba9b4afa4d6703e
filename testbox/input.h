#pragma once
// Mouse and keyboard input: the shared input variables that the program
// polls, the event record, and the mouse driver calls.
#include <cstdint>
#include <string>

#include "platform/keyboard.h"

namespace testbox {

struct InputState {
  std::string KeyChar;   // the key of the last PollInput: empty or one character
  int ScanCode = 0;      // scan code of the last extended key, 0 when none
  int MouseColumn = 0;   // 1 to 80
  int MouseRow = 0;      // 1 to ScreenLines
  int MouseButtons = 0;  // kLeftButton, kRightButton, both or 0
  int NoMouse = 0;       // 1 when no mouse driver was found
  int MouseWheel = 0;    // wheel steps of the last PollInput: negative up, positive down
  std::string Paste;     // pasted text of the last PollInput (only while TakesPaste)
  int TakesPaste = 0;    // 1 while an input field runs: pastes are read, else dropped
  // ReadMouse's own record, to tell a new press from a button held on.
  int LastButtons = 0;  // the buttons of the last read
  int PressCount = 0;   // presses seen so far (see MousePresses)
};
extern InputState input;

// MouseButtons bits.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// The record's fields in their order.  Nothing stores it in a file, so it keeps
// the compiler's natural alignment (one padding byte after Key, one at the
// end) rather than the 30 packed bytes, which could not be bound to references.
struct EventRecord {
  std::int16_t Source;  // 1 window click, 2 Alt combination, 3 menu or key bar command
  std::int16_t Window;  // the window clicked
  std::int16_t Code;    // 1 close box, 256 inside the frame, 0 other frame cells
  char Key;             // KeyChar when WaitForEvent returned (blank when none)
  std::int16_t Scan;    // ScanCode when WaitForEvent returned
  char HotKey;          // " " nothing, a MapAltKey character, "?" unknown command
  char Command[20];     // command name, blank-padded
};
extern EventRecord event;

// EventRecord Code of a click on a window's close box.
constexpr int kCloseBoxCode = 1;

void ClearEvent();
// The command field as text (TrimField of the 20 characters) and setting it.
std::string EventCommand();
void SetEventCommand(const std::string& name);

void InitMouse();
void ShowMouse(int visible);
void ReadMouse();
// How many button presses ReadMouse has seen (a held button from a new press
// tells itself apart from one held all along).
int MousePresses();
int WaitForMouseChange();
void WaitForMouseRelease();
void SetMouseSpeed(int speed);
void SetMouseRows(int first, int last);

void PollInput();
int TestShiftKeys(int mask);
void MapAltKey();
// Waits (without spinning) until the Alt key is up.
void WaitForAltRelease();

}  // namespace testbox
