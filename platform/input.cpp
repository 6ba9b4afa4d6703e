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
#include <deque>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {

namespace detail {
ScreenState VideoPart();
}

namespace {

struct InputState {
  std::deque<InputEvent> keyboardStream;
  std::deque<InputEvent> mouseStream;
  std::deque<Key> keyBuffer;  // keys typed and not yet read
  int shiftFlags = 0;
  bool shiftUnseen = false;   // the last shift change was not yet read
  bool keyJustTaken = false;  // a key was read: the shift state stays as it was typed
  // Mouse driver.
  MouseState mouse;
  int hideCount = 1;
  int minY = 0, maxY = (kMaxRows - 1) * 8;
  int screenMask = 0xFFFF, cursorMask = 0xFF00;
  int speedH = 8, speedV = 16;
};

InputState& State() {
  static InputState state;
  return state;
}

void FetchIfIdle() {
  InputState& s = State();
  if (s.keyboardStream.empty() && s.mouseStream.empty()) {
    Backend& backend = CurrentBackend();
    backend.Present();
    backend.Pump(0, nullptr);
  }
}

void ApplyKeyboardEvent() {
  InputState& s = State();
  InputEvent event = s.keyboardStream.front();
  s.keyboardStream.pop_front();
  if (event.type == InputEvent::Type::Shift) {
    s.shiftFlags = event.shiftFlags;
    s.shiftUnseen = true;
  } else {
    s.keyBuffer.push_back(event.key);
  }
}

// One step of the keyboard stream, unless something applied is still unseen.
void AdvanceKeyboard() {
  FetchIfIdle();
  InputState& s = State();
  if (s.keyboardStream.empty() || s.shiftUnseen || s.keyJustTaken || !s.keyBuffer.empty()) return;
  ApplyKeyboardEvent();
}

int ClampY(int y) {
  const InputState& s = State();
  return y < s.minY ? s.minY : (y > s.maxY ? s.maxY : y);
}

}  // namespace

void QueueInput(const InputEvent& event) {
  InputState& s = State();
  if (event.type != InputEvent::Type::Mouse) {
    s.keyboardStream.push_back(event);
    return;
  }
  // Motion with the same buttons as the report before it only moves the
  // pointer: keep the newest position, so a moving mouse never lags behind.
  if (!s.mouseStream.empty() && s.mouseStream.back().buttons == event.buttons) {
    s.mouseStream.back() = event;
  } else {
    s.mouseStream.push_back(event);
  }
}

bool InputQueuesEmpty() { return State().keyboardStream.empty() && State().mouseStream.empty(); }

void ResetInput() { State() = InputState{}; }

bool ReadKey(Key& key) {
  InputState& s = State();
  s.keyJustTaken = false;
  AdvanceKeyboard();
  if (s.keyBuffer.empty()) return false;
  key = s.keyBuffer.front();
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
  const InputState& s = State();
  return !s.keyboardStream.empty() || !s.mouseStream.empty() || !s.keyBuffer.empty();
}

void WaitForInput(const char* waitName) {
  InputState& s = State();
  if (!s.keyboardStream.empty()) {
    // Time passes: a held shift change counts as seen and the next event comes.
    s.shiftUnseen = false;
    s.keyJustTaken = false;
    ApplyKeyboardEvent();
    return;
  }
  if (!s.mouseStream.empty()) return;
  Backend& backend = CurrentBackend();
  backend.Present();
  const std::int64_t ms = backend.Milliseconds();
  const int untilNextSecond = static_cast<int>(1000 - ms % 1000);
  backend.Pump(untilNextSecond, waitName);
}

bool WaitForInputFor(int milliseconds) {
  Backend& backend = CurrentBackend();
  const std::int64_t deadline = backend.Milliseconds() + milliseconds;
  backend.Present();
  while (!InputPending()) {
    const std::int64_t left = deadline - backend.Milliseconds();
    if (left <= 0) return false;
    backend.Pump(static_cast<int>(left), nullptr);
  }
  return true;
}

void FlushInput() {
  InputState& s = State();
  CurrentBackend().Pump(0, nullptr);
  s.keyboardStream.clear();
  s.keyBuffer.clear();
  s.mouseStream.clear();
  s.shiftUnseen = false;
  s.keyJustTaken = false;
}

// Mouse driver.

bool MouseReset() {
  InputState& s = State();
  // The driver puts the pointer in the middle of the screen.
  s.mouse = MouseState{0, (kColumns / 2) * 8, (TextRows() / 2) * 8};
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
  InputState& s = State();
  if (!s.mouseStream.empty()) {
    const InputEvent event = s.mouseStream.front();
    s.mouseStream.pop_front();
    s.mouse.buttons = event.buttons;
    s.mouse.x = (event.column - 1) * 8;
    s.mouse.y = ClampY((event.row - 1) * 8);
  }
  return s.mouse;
}

void MouseSetVerticalLimits(int minY, int maxY) {
  InputState& s = State();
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

ScreenState CurrentScreen() {
  ScreenState out = detail::VideoPart();
  const InputState& s = State();
  out.mouseCursorShown = s.hideCount == 0 && CurrentBackend().HasMouse();
  out.mouseRow = s.mouse.y / 8;
  out.mouseColumn = s.mouse.x / 8;
  out.mouseScreenMask = s.screenMask;
  out.mouseCursorMask = s.cursorMask;
  return out;
}

}  // namespace platform
