/*
 * Implements the test backend. Script's builder methods append steps to a deque, each either one
 * input event or a clock wait, and Feed appends those steps to the backend's own queue. Pump
 * releases at most one step per call: it either queues the event with the platform or moves a
 * virtual millisecond clock, and it throws ScriptExhausted when a named wait finds the queue
 * empty. Now adds the elapsed milliseconds to the configured start time. UseHeadless makes a fresh
 * backend the platform's backend, and the inspection helpers turn 1-based rows and columns into
 * the 0-based cells of GetCell.
 */
#include "platform/headless/headless.h"

#include <signal.h>

#include <chrono>
#include <memory>

#include "platform/keyboard.h"
#include "platform/watch.h"

namespace headless {
namespace {

// The installed backend; Backend and Feed dereference it, so UseHeadless must have run first.
std::unique_ptr<HeadlessBackend> current;

platform::InputEvent KeyEvent(std::uint8_t ch, std::uint8_t scan) {
  platform::InputEvent event;
  event.type = platform::InputEvent::Type::Key;
  event.key = {ch, scan};
  return event;
}

platform::InputEvent ShiftEvent(int flags) {
  platform::InputEvent event;
  event.type = platform::InputEvent::Type::Shift;
  event.shiftFlags = flags;
  return event;
}

platform::InputEvent MouseEvent(int column, int row, int buttons) {
  platform::InputEvent event;
  event.type = platform::InputEvent::Type::Mouse;
  event.column = column;
  event.row = row;
  event.buttons = buttons;
  return event;
}

}  // namespace

Script& Script::Char(char ch) {
  // Character keys carry scan code 0, while Scan sends character 0, so the two kinds stay
  // distinct.
  steps.push_back({false, 0, KeyEvent(static_cast<std::uint8_t>(ch), 0)});
  return *this;
}

Script& Script::Text(const std::string& text) {
  for (char ch : text) Char(ch);
  return *this;
}

Script& Script::Scan(int scanCode, int times) {
  for (int i = 0; i < times; ++i) {
    steps.push_back({false, 0, KeyEvent(0, static_cast<std::uint8_t>(scanCode))});
  }
  return *this;
}

// Three steps: Alt flag on, the extended key, then every flag cleared.
Script& Script::AltKey(int scanCode) { return Shift(platform::kAlt).Scan(scanCode).Shift(0); }

Script& Script::AltTap() { return Shift(platform::kAlt).Shift(0); }

Script& Script::Shift(int flags) {
  steps.push_back({false, 0, ShiftEvent(flags)});
  return *this;
}

Script& Script::MouseMove(int column, int row, int buttons) {
  steps.push_back({false, 0, MouseEvent(column, row, buttons)});
  return *this;
}

Script& Script::Press(int column, int row, int buttons) { return MouseMove(column, row, buttons); }

// A release is a move to the same cell with no buttons held, so Click queues two mouse events.
Script& Script::Release(int column, int row) { return MouseMove(column, row, 0); }

Script& Script::Click(int column, int row, int buttons) {
  return Press(column, row, buttons).Release(column, row);
}

Script& Script::Paste(const std::string& text) {
  platform::InputEvent event;
  event.type = platform::InputEvent::Type::Paste;
  event.text = text;
  steps.push_back({false, 0, event});
  return *this;
}

Script& Script::Wheel(int column, int row, int count) {
  // A wheel turn is a buttonless mouse event whose wheel field holds the count.
  platform::InputEvent event = MouseEvent(column, row, 0);
  event.wheel = count;
  steps.push_back({false, 0, event});
  return *this;
}

Script& Script::Wait(int milliseconds) {
  // A time step's event is left default and is never queued.
  steps.push_back({true, milliseconds, {}});
  return *this;
}

HeadlessBackend::HeadlessBackend(const Options& options) : options_(options) {}

void HeadlessBackend::Pump(int timeoutMs, const char* waitName) {
  if (script_.empty()) {
    if (waitName != nullptr) {
      throw ScriptExhausted(std::string("input script ran out while the program waits in ") +
                            waitName);
    }
    // With no script left and no named wait, a timed look still lets time pass, so the program's
    // own timeouts can expire.
    if (timeoutMs > 0) elapsedMs_ += timeoutMs;
    return;
  }
  // Counted only when a step is there to meet the wait.
  if (waitName != nullptr) ++waits;
  Script::Step& step = script_.front();
  if (step.isTime) {
    if (timeoutMs == 0) return;  // a look at the input lets no time pass
    // A wait that ends sooner takes only its own time; the rest comes later.
    if (timeoutMs > 0 && timeoutMs < step.milliseconds) {
      // Example: a 500 ms wait met by a 200 ms timeout leaves 300 ms; a later 400 ms timeout adds
      // those 300 ms and pops the step.
      step.milliseconds -= timeoutMs;
      elapsedMs_ += timeoutMs;
    } else {
      elapsedMs_ += step.milliseconds;
      script_.pop_front();
    }
    // Runs after both partial and whole waits.
    if (onClock) onClock();
    return;
  }
  // An input step moves no time.
  platform::QueueInput(step.event);
  script_.pop_front();
}

platform::DateTime HeadlessBackend::Now() {
  using namespace std::chrono;
  const platform::DateTime& s = options_.start;
  const sys_days startDay = year_month_day{year{s.year}, month{static_cast<unsigned>(s.month)},
                                           day{static_cast<unsigned>(s.day)}};
  const sys_seconds start = startDay + hours{s.hour} + minutes{s.minute} + seconds{s.second};
  // Truncates to whole seconds: start 10:00:00 plus 1500 ms gives 10:00:01; floor<days> below
  // carries the time over midnight.
  const sys_seconds now = start + duration_cast<seconds>(milliseconds{elapsedMs_});
  const sys_days today = floor<days>(now);
  const year_month_day date{today};
  const hh_mm_ss<seconds> time{now - today};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count())};
}

namespace {
bool Ignored(int signal) {
  struct sigaction action {};
  // Only reads the disposition; a null new action leaves it unchanged.
  sigaction(signal, nullptr, &action);
  return action.sa_handler == SIG_IGN;
}
}  // namespace

void HeadlessBackend::HandOverTerminal(platform::ChildScreen start) {
  ++handOvers;
  childScreens.push_back(start);
  // The flag only ever falls from true, so it stays true only if both signals were ignored at
  // every hand-over and take-back.
  if (!Ignored(SIGINT) || !Ignored(SIGQUIT)) signalsIgnoredAtHandOver = false;
}

void HeadlessBackend::TakeBackTerminal() {
  ++takeBacks;
  if (!Ignored(SIGINT) || !Ignored(SIGQUIT)) signalsIgnoredAtHandOver = false;
}

void HeadlessBackend::End(int status, platform::EndScreen screen) {
  throw ProgramEnded{status, screen};
}

void HeadlessBackend::Feed(const Script& script) {
  // Appends, so steps already queued run first.
  script_.insert(script_.end(), script.steps.begin(), script.steps.end());
}

HeadlessBackend& UseHeadless(const Options& options) {
  current = std::make_unique<HeadlessBackend>(options);
  // The backend is installed before video, input and followed directories are reset.
  platform::SetBackend(current.get());
  platform::ResetVideo();
  platform::ResetInput();
  platform::FollowDirectories({});
  return *current;
}

HeadlessBackend& Backend() { return *current; }

void Feed(const Script& script) { current->Feed(script); }

std::string RowText(int row) { return TextAt(row, 1, platform::kColumns); }

std::string TextAt(int row, int column, int length) {
  std::string text;
  // Stops at the row's last column: column 78 with length 10 yields three characters.
  for (int c = column; c < column + length && c <= platform::kColumns; ++c) {
    text += static_cast<char>(platform::GetCell(row - 1, c - 1).ch);
  }
  return text;
}

platform::Cell CellAt(int row, int column) { return platform::GetCell(row - 1, column - 1); }

int AttrAt(int row, int column) { return CellAt(row, column).attr; }

}  // namespace headless
