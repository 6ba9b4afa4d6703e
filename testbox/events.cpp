// The one event wait: keeps the clock on the menu row current and, unless the
// caller asks for a plain wait, turns F1 to F8, clicks on the two bars and the
// Alt key into commands and runs them at once.  On the main screen, with no
// command running, it also lets the panes follow what changes on the disk.
#include "testbox/events.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"

namespace testbox {

EventsState events;

namespace {

const char* const kFunctionKeyCommands[] = {
    "F1 Help", "F2 Quit",   "F3 Unselect", "F4 Select",
    "F5 Copy", "F6 Delete", "F7 Remove",   "F8 Make",
};

// Redraws the clock at row 1, columns 68 to 80, when the second changed.
void UpdateClock() {
  const std::string now = platform::TimeText();
  if (now == events.LastTime) return;
  platform::SetCursorVisible(false);
  ShowMouse(0);
  PrintAt(68, 1, settings.TextColor, settings.BackgroundColor, now + " Time");
  ShowMouse(1);
  events.LastTime = now;
}

bool LeftClickOnRow(int row) { return input.MouseButtons == kLeftButton && input.MouseRow == row; }

// F10 stands for a lone Alt tap, which most terminals cannot report.
bool AltAlone() {
  return TestShiftKeys(platform::kAllShiftKeys) == platform::kAlt ||
         input.ScanCode == platform::kScanF10;
}

// Runs the command the user gave with a function key, a click on one of the
// bars or the Alt key.  Commands started here do not nest.
void OfferCommand() {
  events.Busy = 1;
  const int keyBarRow = settings.ScreenLines - 1;
  if (input.ScanCode >= platform::kScanF1 && input.ScanCode <= platform::kScanF8) {
    SetEventCommand(kFunctionKeyCommands[input.ScanCode - platform::kScanF1]);
  } else if (LeftClickOnRow(1)) {
    int pos = 0, open = 1;
    RunMenuBar(pos, open);
  } else if (LeftClickOnRow(keyBarRow)) {
    int pos = 0, open = 0;
    RunMenuBar(pos, open);
  } else if (input.ScanCode == platform::kScanF10) {
    input.ScanCode = 0;
    int pos = 1, open = 0;
    RunMenuBar(pos, open);
  } else {
    HandleAltKey();
  }
  const std::string command = EventCommand();
  if (!command.empty()) {
    RunCommand(command);
  } else if (event.HotKey != ' ') {
    RunCommand(std::string("?") + event.HotKey);
  }
  events.Busy = 0;
  WaitForAltRelease();
}

// A held mouse button repeats as a program of the time saw it: one step at the
// press, then after kRepeatDelayMs a step every kRepeatRateMs, asleep between.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatRateMs = 75;

// True when the buttons are held where they were when the wait last returned.
bool HeldStill() {
  return input.MouseButtons != 0 && input.MouseButtons == events.Held.buttons &&
         input.MouseColumn == events.Held.column && input.MouseRow == events.Held.row &&
         MousePresses() == events.Held.press;
}

// The wait returns with the mouse as it is: the next repeat is due later.
void NoteReturn(std::int64_t now) {
  if (input.MouseButtons == 0) {
    events.Held = HeldButton{};
  } else if (HeldStill()) {
    events.Held.nextStep = now + kRepeatRateMs;
  } else {
    events.Held = HeldButton{input.MouseButtons, input.MouseColumn, input.MouseRow, MousePresses(),
                             now + kRepeatDelayMs};
  }
}

bool CommandWanted() {
  const bool functionKey =
      input.ScanCode >= platform::kScanF1 && input.ScanCode <= platform::kScanF8;
  return functionKey || LeftClickOnRow(1) || LeftClickOnRow(settings.ScreenLines - 1) || AltAlone();
}

// One look at the input for WaitForEvent: true when there is something to
// return, or, with followDisk, when changes on the disk redrew the panes and
// the waiting list must draw itself again (nothing else is set then).  Else
// repeatWaitMs is how long the next wait may last (a held button repeats),
// or -1.
bool EventArrived(bool clock, bool commands, bool followDisk, bool returnAlways,
                  int& repeatWaitMs) {
  event.HotKey = ' ';
  SetEventCommand("");
  if (clock) UpdateClock();
  const bool panesChanged = followDisk && events.Busy == 0 && FollowDisk();
  PollInput();
  const std::int64_t now = platform::Milliseconds();
  repeatWaitMs = -1;
  if (HeldStill() && now < events.Held.nextStep) {
    // The button is held still and its next repeat is not due: nothing yet.
    repeatWaitMs = static_cast<int>(events.Held.nextStep - now);
    input.MouseButtons = 0;
  }
  if (events.Busy == 0 && commands && CommandWanted()) OfferCommand();
  if (input.MouseButtons == kLeftButton) HitTestWindows();
  const bool nothing = input.KeyChar.empty() && input.MouseButtons == 0 && input.ScanCode == 0 &&
                       input.MouseWheel == 0 && input.Paste.empty() && event.HotKey != '?' &&
                       EventCommand().empty();
  if (nothing && panesChanged) return true;
  if (nothing && !returnAlways) return false;
  if (repeatWaitMs < 0) NoteReturn(now);
  return true;
}

}  // namespace

void WaitForEvent(int mode) {
  const bool clock = mode == kWaitClockCommands || mode == kOnePass;
  const bool commands = mode == kOnePass || mode == kWaitCommands || mode == kWaitClockCommands;
  // The main screen's wait, with no command running, follows the disk.
  const bool followDisk = mode == kWaitClockCommands && events.Busy == 0 && DiskFollowerInstalled();
  int repeatWaitMs = -1;
  platform::WaitUntil(
      "WaitForEvent",
      followDisk ? platform::WaitFor::KeysMouseAndDisk : platform::WaitFor::KeysAndMouse,
      [&] { return EventArrived(clock, commands, followDisk, mode == kOnePass, repeatWaitMs); },
      &repeatWaitMs);
  event.Key = input.KeyChar.empty() ? ' ' : input.KeyChar[0];
  event.Scan = static_cast<std::int16_t>(input.ScanCode);
}

}  // namespace testbox
