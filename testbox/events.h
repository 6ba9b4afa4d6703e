#pragma once
// The one event wait of the program, with the clock on the menu row and the
// function keys, menu bar and Alt key turned into commands.
#include <string>

namespace testbox {

struct EventsState {
  std::string LastTime;  // the time text the clock shows
  int Busy = 0;          // 1 while a command started by WaitForEvent runs
};
extern EventsState events;

// mode 1: wait with clock and commands; 2: plain wait; -1: one pass with the
// clock; 0: wait with commands but without the clock.
void WaitForEvent(int mode);

}  // namespace testbox
