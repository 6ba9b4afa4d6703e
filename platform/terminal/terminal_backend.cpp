#include "platform/terminal/terminal_backend.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/terminal/tty.h"

namespace platform::terminal {
namespace {

// Mouse reporting with motion in SGR form, bracketed paste, and Alt as an Esc
// prefix in xterm (which otherwise sends it as an eighth bit).
constexpr std::string_view kModesOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[?2004h\x1b[?1036h";
constexpr std::string_view kModesOff = "\x1b[?1036l\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1000l";
// The keyboard protocol's probe: its own query, then DA1 which every terminal
// answers.
constexpr std::string_view kKeyboardProbe = "\x1b[?u\x1b[c";
// Flags 1 disambiguate, 2 press and release events (lone Alt), 4 the key's
// position on a US keyboard (Alt combinations by key position), 8 every key
// as a sequence (modifier keys too), 16 the text a key types.
constexpr std::string_view kKeyboardPush = "\x1b[>31u";
constexpr std::string_view kKeyboardPop = "\x1b[<u";
// How often the Linux console's shift state is read while waiting.
constexpr int kShiftPollMs = 30;

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

bool IsLinuxConsole(std::string_view term) {
  return term == "linux" || term.starts_with("linux-");
}

}  // namespace

bool TerminalHasColour(std::string_view term, std::string_view colorTerm) {
  if (!colorTerm.empty()) return true;
  if (term.empty() || term == "dumb") return false;
  if (term.ends_with("-mono") || term.ends_with("-m")) return false;
  if (term.starts_with("vt") && term.find("color") == std::string_view::npos) return false;
  return true;
}

bool TerminalHasTrueColour(std::string_view colorTerm) {
  return colorTerm == "truecolor" || colorTerm == "24bit";
}

std::string WindowSizeRequest::For(int screenRows, int termRows, int termColumns) {
  const auto request = [](int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
  };
  if (screenRows > termRows || termColumns < kColumns) {
    if (screenRows == pendingRows_) return "";  // asked already: the notice stands meanwhile
    if (!resized_) {
      oldRows_ = termRows;
      oldColumns_ = termColumns;
      resized_ = true;
    }
    pendingRows_ = screenRows;
    askedRows_ = std::max(screenRows, termRows);
    askedColumns_ = std::max(termColumns, kColumns);
    return request(askedRows_, askedColumns_);
  }
  pendingRows_ = 0;
  if (!resized_) return "";
  // The screen fits.  A terminal that no longer has the size asked for was
  // sized by the user since: it is left alone.  Otherwise it goes back
  // towards its old size, as far as the screen allows.
  if (termRows != askedRows_ || termColumns != askedColumns_) {
    resized_ = false;
    return "";
  }
  const int rows = std::max(screenRows, oldRows_);
  const int columns = std::max(oldColumns_, kColumns);
  if (rows == askedRows_ && columns == askedColumns_) return "";
  askedRows_ = rows;
  askedColumns_ = columns;
  resized_ = rows != oldRows_ || columns != oldColumns_;
  return request(rows, columns);
}

TerminalBackend::TerminalBackend()
    : colour_(TerminalHasColour(Environment("TERM"), Environment("COLORTERM"))),
      linuxConsole_(IsLinuxConsole(Environment("TERM"))),
      renderer_(RenderStyle{TerminalHasTrueColour(Environment("COLORTERM")), linuxConsole_}) {
  SetModes();
  tty::InstallSignalHandlers();
  tty::Take();
  tty::WriteAll(kKeyboardProbe);
  decoder_.StartKittyProbe();
  ReadSize();
  tty::SetExitPosition(termRows_ - 1, 0, true);
  shiftStatePolling_ = tty::LinuxShiftState() >= 0;
}

void TerminalBackend::SetModes() {
  std::string on(kModesOn), off;
  if (keyboardProtocol_) {
    on += kKeyboardPush;
    off += kKeyboardPop;
  }
  off += kModesOff;
  off += renderer_.ResetSequence();
  off += "\x1b[?25h";
  tty::SetModeBytes(on, off);
}

// Moves the input that is there into the queue; waits (in poll, never
// spinning) until some arrives or the time is up.  A pending Esc or the Linux
// console's shift state shorten the wait.
void TerminalBackend::Pump(int timeoutMs, const char* /*waitName*/) {
  const std::int64_t deadline = Milliseconds() + std::max(timeoutMs, 0);
  for (;;) {
    HandleSignals();
    const bool gotBytes = ReadInput();
    decoder_.Expire(Milliseconds());
    PollShiftState();
    if (DeliverEvents()) return;
    const std::int64_t now = Milliseconds();
    if (gotBytes) continue;  // an incomplete sequence: look again at once
    std::int64_t wait = deadline - now;
    if (wait <= 0) return;
    const int expiry = decoder_.MillisecondsUntilExpiry(now);
    if (expiry >= 0) wait = std::min<std::int64_t>(wait, expiry);
    if (shiftStatePolling_) wait = std::min<std::int64_t>(wait, kShiftPollMs);
    tty::WaitForInput(static_cast<int>(wait));
  }
}

void TerminalBackend::ReadSize() {
  tty::Size(termRows_, termColumns_);
  renderer_.Resize(termRows_, termColumns_);
}

void TerminalBackend::HandleSignals() {
  if (tty::TakeResized()) {
    ReadSize();
    Present();
  }
  if (tty::TakeContinued()) {
    renderer_.Repaint();
    Present();
  }
}

// Reads what standard input holds into the decoder; true when bytes came.
bool TerminalBackend::ReadInput() {
  char buffer[4096];
  const int n = tty::ReadAvailable(buffer, sizeof buffer);
  if (n < 0) End(1);  // the terminal is gone (hang-up)
  if (n == 0) return false;
  decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), Milliseconds());
  if (const auto supported = decoder_.TakeKittyProbeResult(); supported && *supported) {
    keyboardProtocol_ = true;
    tty::WriteAll(kKeyboardPush);
    SetModes();
  }
  return true;
}

void TerminalBackend::PollShiftState() {
  if (!shiftStatePolling_) return;
  const int state = tty::LinuxShiftState();
  if (state < 0) return;
  int flags = 0;
  if (state & 1) flags |= kLeftShift;
  if (state & 4) flags |= kCtrl;
  if (state & 8) flags |= kAlt;
  decoder_.SetShiftFlags(flags);
}

bool TerminalBackend::DeliverEvents() {
  const std::vector<InputEvent> events = decoder_.TakeEvents();
  for (const InputEvent& event : events) QueueInput(event);
  return !events.empty();
}

void TerminalBackend::Present() {
  if (!tty::Taken()) return;  // a child has the terminal
  const ScreenState screen = CurrentScreen();
  const std::string request = sizeRequest_.For(screen.rows, termRows_, termColumns_);
  if (!request.empty()) tty::WriteAll(request);
  const std::string bytes = renderer_.Frame(screen);
  if (!bytes.empty()) tty::WriteAll(bytes);
  // Where the cursor is left if the program ends now: at the text cursor
  // when it shows, else on a fresh line below the screen.
  if (screen.cursorVisible && screen.cursorRow < screen.rows) {
    tty::SetExitPosition(screen.cursorRow, screen.cursorColumn, false);
  } else {
    tty::SetExitPosition(std::min(screen.rows, termRows_) - 1, 0, true);
  }
}

void TerminalBackend::Beep() {
  tty::WriteAll("\a");
}

DateTime TerminalBackend::Now() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t TerminalBackend::Milliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The child writes from the program's text cursor on, in the user's modes.
void TerminalBackend::HandOverTerminal() {
  Present();
  const ScreenState screen = CurrentScreen();
  tty::SetExitPosition(screen.cursorRow, screen.cursorColumn, false);
  tty::Leave();
}

void TerminalBackend::TakeBackTerminal() {
  tty::Take();
  decoder_.Reset();
  // A late answer must not turn into a key (CSI 24;1R is also F3).
  if (!tty::DrainInput()) decoder_.ExpectCursorReport();
  ReadSize();
  renderer_.ForeignOutput();
}

void TerminalBackend::End(int status) {
  Present();
  tty::Leave();
  std::exit(status);
}

}  // namespace platform::terminal

namespace platform {

void UseTerminal() {
  if (!terminal::tty::Open()) {
    std::fputs("tarnvex: standard input and output must be a terminal\n", stderr);
    std::exit(1);
  }
  static terminal::TerminalBackend backend;
  SetBackend(&backend);
}

}  // namespace platform
