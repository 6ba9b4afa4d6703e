#pragma once
// What a backend (terminal or headless) provides to the platform services, and
// what the services share with it.  Only platform/ includes this header.
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace platform {

// One input event in arrival order.
struct InputEvent {
  enum class Type { Key, Shift, Mouse, Paste };
  Type type = Type::Key;
  Key key;             // Type::Key
  int shiftFlags = 0;  // Type::Shift: the new shift flags
  int buttons = 0;     // Type::Mouse: 1 left, 2 right, 4 middle
  int column = 1;      // Type::Mouse: 1-based text cell
  int row = 1;
  int wheel = 0;     // Type::Mouse: wheel steps, negative up (no button change)
  std::string text;  // Type::Paste: code-page-437 printable characters
  bool operator==(const InputEvent&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Moves available input into the queue with QueueInput.  Waits at most
  // timeoutMs (0: only looks) for input to arrive.  waitName is the program's
  // wait that blocks here, or nullptr for a timed pause that may simply end.
  virtual void Pump(int timeoutMs, const char* waitName) = 0;
  // Shows page 0, the text cursor and the mouse cursor (see CurrentScreen()).
  virtual void Present() = 0;
  virtual bool HasColour() const = 0;
  virtual bool HasMouse() const = 0;
  virtual void Beep() = 0;
  virtual DateTime Now() = 0;
  virtual std::int64_t Milliseconds() = 0;
  virtual void HandOverTerminal(ChildScreen start) = 0;
  virtual void TakeBackTerminal() = 0;
  // See WaitForScreenToFit (video.h).
  virtual bool WaitForFit(int fallbackRows) = 0;
  [[noreturn]] virtual void End(int status, EndScreen screen) = 0;
};

void SetBackend(Backend* backend);
Backend& CurrentBackend();

// Adds an event to the input queue (keys, pastes and shift changes in one
// stream, mouse reports in another, each in arrival order).  Motion merges
// only into motion: a press or release keeps its own position.
void QueueInput(const InputEvent& event);
// True when no event waits in either stream.
bool InputQueuesEmpty();
// Forgets all input state (queues, key buffer, shift flags, mouse driver).
void ResetInput();

// What a backend needs to present the screen (testbox::ScreenState is the
// program's own screen variables).
struct PresentedScreen {
  const Page* page;  // page 0
  int rows;          // 25, 43 or 50
  int cursorRow, cursorColumn;
  bool cursorVisible;
  bool cursorBlock;
  bool blinking;
  bool mouseCursorShown;      // the driver's cursor, drawn at mouseRow/mouseColumn
  int mouseRow, mouseColumn;  // 0-based
  int mouseScreenMask, mouseCursorMask;
};
PresentedScreen CurrentScreen();
namespace detail {
// The video module's part of CurrentScreen; the mouse driver fills in the rest.
PresentedScreen VideoPart();
}  // namespace detail
// Resets video state: 25 rows, blank pages, cursor home, blinking on.
void ResetVideo();

// The descriptor that becomes readable when the kernel reports a change in a
// followed directory (watch.h); -1 while nothing is followed.  A backend's
// wait watches it beside its input.
int DiskChangeDescriptor();
// Reads what the kernel has reported about followed directories, without
// waiting; true when something they show changed.
bool CollectDiskChanges();

}  // namespace platform
