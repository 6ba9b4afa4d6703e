// The keyboard buffer, shift flags and mouse driver over the backend's input
// queue.
//
// Keys and shift changes form one stream, mouse reports another, each in
// arrival order.  A terminal delivers an Alt combination as Alt down, the key,
// Alt up all at once; a PC program polls and expects to see Alt held before the
// key arrives and still held when it has read the key.  So each read advances
// the keyboard stream by at most one event, and a shift change or a key that
// has not been looked at yet, or a key just read, holds the stream until the
// program reads the next key or waits.  A wait (WaitForInput) lets one held event
// through, as time passing would.  The mouse stream gives one report per read,
// so a press is always seen before its release.
//
// A wait is told what it waits for and sleeps until that can have changed:
// input its loop does not read is consumed or set aside and never wakes it
// again, so no waiting loop can spin.
#include <algorithm>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "platform/watch.h"

namespace platform {

namespace {

// A mouse report in the queue; motion is a report with the buttons of the one
// before it.
struct MouseReport {
  InputEvent event;
  bool motion;
};

// The keyboard buffer and the mouse driver (testbox::InputState is the
// program's own input variables).
struct DriverState {
  std::deque<InputEvent> keyboardStream;
  std::deque<MouseReport> mouseStream;
  std::deque<InputEvent> keyBuffer;  // keys and pastes typed and not yet read
  int shiftFlags = 0;
  bool shiftUnseen = false;   // the last shift change was not yet read
  bool keyJustTaken = false;  // a key was read: the shift state stays as it was typed
  int lastQueuedButtons = 0;  // the buttons of the newest mouse report queued
  // A wait returned for the mouse report at the head; mouseReads then.
  bool wokeForMouse = false;
  long mouseReadsAtWake = 0;
  long mouseReads = 0;
  long waits = 0;
  // Mouse driver.
  MouseState mouse;
  // The terminal has reported where the mouse is; until then the pointer
  // would stand where the reset put it, not where the mouse is.
  bool positionKnown = false;
  int hideCount = 1;
  int minY = 0, maxY = (kMaxRows - 1) * 8;
  int screenMask = 0xFFFF, cursorMask = 0xFF00;
  int speedH = 8, speedV = 16;
};

DriverState& State() {
  static DriverState state;
  return state;
}

void FetchIfIdle() {
  DriverState& s = State();
  if (s.keyboardStream.empty() && s.mouseStream.empty()) {
    Backend& backend = CurrentBackend();
    backend.Present();
    backend.Pump(0, nullptr);
  }
}

void ApplyKeyboardEvent() {
  DriverState& s = State();
  InputEvent event = s.keyboardStream.front();
  s.keyboardStream.pop_front();
  if (event.type == InputEvent::Type::Shift) {
    s.shiftFlags = event.shiftFlags;
    s.shiftUnseen = true;
  } else {
    s.keyBuffer.push_back(std::move(event));
  }
}

// One step of the keyboard stream, unless something applied is still unseen.
void AdvanceKeyboard() {
  FetchIfIdle();
  DriverState& s = State();
  if (s.keyboardStream.empty() || s.shiftUnseen || s.keyJustTaken || !s.keyBuffer.empty()) return;
  ApplyKeyboardEvent();
}

int ClampY(int y) {
  const DriverState& s = State();
  return y < s.minY ? s.minY : (y > s.maxY ? s.maxY : y);
}

// The driver takes the report at the head of the mouse queue.
void ApplyMouseReport() {
  DriverState& s = State();
  const InputEvent event = s.mouseStream.front().event;
  s.mouseStream.pop_front();
  s.mouse.buttons = event.buttons;
  s.positionKnown = true;
  s.mouse.x = (event.column - 1) * 8;
  s.mouse.y = ClampY((event.row - 1) * 8);
  s.mouse.wheel += event.wheel;
}

// True when the queue holds input that the wait is for; input of other kinds
// is consumed or set aside as WaitFor says.
bool InputForWait(WaitFor what) {
  DriverState& s = State();
  if (what == WaitFor::Keys) {
    while (!s.mouseStream.empty()) ApplyMouseReport();
  }
  if (!s.keyboardStream.empty()) return true;
  if (what != WaitFor::KeysAndMouse || s.mouseStream.empty()) return false;
  if (s.wokeForMouse && s.mouseReads == s.mouseReadsAtWake) {
    // The loop did not read the report that woke it: it never will.
    ApplyMouseReport();
    s.wokeForMouse = false;
    return !s.mouseStream.empty() && InputForWait(what);
  }
  return true;
}

}  // namespace

void QueueInput(const InputEvent& event) {
  DriverState& s = State();
  if (event.type != InputEvent::Type::Mouse) {
    s.keyboardStream.push_back(event);
    return;
  }
  const bool motion = event.buttons == s.lastQueuedButtons && event.wheel == 0;
  s.lastQueuedButtons = event.buttons;
  // Motion after motion only moves the pointer: keep the newest position, so a
  // moving mouse never lags behind.  A press or release keeps its own place.
  if (motion && !s.mouseStream.empty() && s.mouseStream.back().motion) {
    s.mouseStream.back().event = event;
  } else {
    s.mouseStream.push_back({event, motion});
  }
}

bool InputQueuesEmpty() { return State().keyboardStream.empty() && State().mouseStream.empty(); }

void ResetInput() { State() = DriverState{}; }

bool ReadKey(Key& key) {
  DriverState& s = State();
  s.keyJustTaken = false;
  AdvanceKeyboard();
  if (!s.keyBuffer.empty() && s.keyBuffer.front().type == InputEvent::Type::Paste) {
    s.keyBuffer.pop_front();  // a paste is data: a reader of keys drops it, with a beep
    Beep();
  }
  if (s.keyBuffer.empty()) return false;
  key = s.keyBuffer.front().key;
  s.keyBuffer.pop_front();
  s.keyJustTaken = true;
  return true;
}

bool ReadPaste(std::string& text) {
  DriverState& s = State();
  s.keyJustTaken = false;
  AdvanceKeyboard();
  if (s.keyBuffer.empty() || s.keyBuffer.front().type != InputEvent::Type::Paste) return false;
  text = std::move(s.keyBuffer.front().text);
  s.keyBuffer.pop_front();
  s.keyJustTaken = true;
  return true;
}

int ShiftFlags() {
  AdvanceKeyboard();
  State().shiftUnseen = false;
  return State().shiftFlags;
}

bool InputPending() {
  const DriverState& s = State();
  return !s.keyboardStream.empty() || !s.mouseStream.empty() || !s.keyBuffer.empty();
}

void WaitForInput(const char* waitName, WaitFor what, int timeoutMs) {
  DriverState& s = State();
  ++s.waits;
  Backend& backend = CurrentBackend();
  const std::int64_t start = backend.Milliseconds();
  std::int64_t deadline = start + (1000 - start % 1000);
  if (timeoutMs >= 0) deadline = std::min<std::int64_t>(deadline, start + timeoutMs);
  const bool disk = what == WaitFor::KeysMouseAndDisk;
  if (disk) what = WaitFor::KeysAndMouse;
  backend.Present();
  for (;;) {
    CollectDiskChanges();
    if (InputForWait(what)) break;
    if (disk && DiskChangesDue()) return;
    const std::int64_t now = backend.Milliseconds();
    std::int64_t left = deadline - now;
    if (left <= 0) return;
    if (disk && DiskChangesDueAt() >= 0) left = std::min(left, DiskChangesDueAt() - now);
    backend.Pump(static_cast<int>(left), waitName);
  }
  if (!s.keyboardStream.empty()) {
    // Time passes: a held shift change counts as seen and the next event comes.
    s.shiftUnseen = false;
    s.keyJustTaken = false;
    ApplyKeyboardEvent();
    return;
  }
  s.wokeForMouse = true;
  s.mouseReadsAtWake = s.mouseReads;
}

void WaitUntil(const char* waitName, WaitFor what, const std::function<bool()>& done,
               const int* nextTimeoutMs) {
  while (!done()) WaitForInput(waitName, what, nextTimeoutMs != nullptr ? *nextTimeoutMs : -1);
}

bool WaitForInputFor(int milliseconds) {
  Backend& backend = CurrentBackend();
  const std::int64_t deadline = backend.Milliseconds() + milliseconds;
  backend.Present();
  DriverState& s = State();
  for (;;) {
    if (InputForWait(WaitFor::Keys) || !s.keyBuffer.empty()) return true;
    const std::int64_t left = deadline - backend.Milliseconds();
    if (left <= 0) return false;
    backend.Pump(static_cast<int>(left), nullptr);
  }
}

long WaitCount() { return State().waits; }

void FlushInput() {
  DriverState& s = State();
  CurrentBackend().Pump(0, nullptr);
  s.keyboardStream.clear();
  s.keyBuffer.clear();
  s.mouseStream.clear();
  s.shiftUnseen = false;
  s.keyJustTaken = false;
  s.wokeForMouse = false;
}

// Mouse driver.

bool MouseReset() {
  DriverState& s = State();
  // The driver puts the pointer in the middle of the screen.
  s.mouse = MouseState{0, (kColumns / 2) * 8, (TextRows() / 2) * 8};
  s.positionKnown = false;
  s.hideCount = 1;
  s.minY = 0;
  s.maxY = (TextRows() - 1) * 8;
  return CurrentBackend().HasMouse();
}

void MouseShowCursor() {
  if (State().hideCount > 0) --State().hideCount;
}

void MouseHideCursor() { ++State().hideCount; }

bool MouseCursorShown() { return State().hideCount == 0; }

MouseState MouseRead() {
  FetchIfIdle();
  DriverState& s = State();
  ++s.mouseReads;
  s.wokeForMouse = false;
  if (!s.mouseStream.empty()) ApplyMouseReport();
  const MouseState state = s.mouse;
  s.mouse.wheel = 0;
  return state;
}

void MouseSetVerticalLimits(int minY, int maxY) {
  DriverState& s = State();
  s.minY = minY;
  s.maxY = maxY;
  s.mouse.y = ClampY(s.mouse.y);
}

void MouseSetTextCursor(int screenMask, int cursorMask) {
  State().screenMask = screenMask;
  State().cursorMask = cursorMask;
}

void MouseSetSpeed(int horizontal, int vertical) {
  State().speedH = horizontal;
  State().speedV = vertical;
}

int MouseSpeedHorizontal() { return State().speedH; }
int MouseSpeedVertical() { return State().speedV; }

PresentedScreen CurrentScreen() {
  PresentedScreen out = detail::VideoPart();
  const DriverState& s = State();
  out.mouseCursorShown = s.hideCount == 0 && s.positionKnown && CurrentBackend().HasMouse();
  out.mouseRow = s.mouse.y / 8;
  out.mouseColumn = s.mouse.x / 8;
  out.mouseScreenMask = s.screenMask;
  out.mouseCursorMask = s.cursorMask;
  return out;
}

}  // namespace platform
