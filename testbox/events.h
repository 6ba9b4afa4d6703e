#pragma once
// The one event wait of the program, with the clock on the menu row and the
// function keys, menu bar and Alt key turned into commands.
#include <cstdint>
#include <string>

namespace testbox {

// A mouse button held down as the last wait left it, for its repeat.
struct HeldButton {
  int buttons = 0, column = 0, row = 0;
  int press = 0;  // MousePresses() of the press
  std::int64_t nextStep = 0;
};

struct EventsState {
  std::string LastTime;  // the time text the clock shows
  int Busy = 0;          // 1 while a command started by WaitForEvent runs
  HeldButton Held;       // the held button's repeat
};
extern EventsState events;

// The modes of WaitForEvent.  Commands: F1 to F8, clicks on the two bars and
// the Alt key are turned into commands and run; in a plain wait they come
// back to the caller as ordinary keys and clicks.
constexpr int kOnePass = -1;           // one look without waiting, with clock and commands
constexpr int kWaitCommands = 0;       // waits, with commands, without the clock
constexpr int kWaitClockCommands = 1;  // waits, with the clock and commands
constexpr int kPlainWait = 2;          // waits for a key or a click only

void WaitForEvent(int mode);

}  // namespace testbox
