#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/temporaries.h"

namespace platform::terminal::tty {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
// The longest wait for the terminal's answers after a child (a limit only).
constexpr int kDrainMs = 5000;

struct ModeBytes {
  char bytes[256];
  int size;
};

termios userModes;
termios rawModes;
ModeBytes modesOn{{}, 0};
ModeBytes modesOff{{}, 0};
volatile sig_atomic_t taken = 0;
volatile sig_atomic_t usesAlternate = 0;
volatile sig_atomic_t onAlternate = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t exitRow = 0, exitColumn = 0, exitNewLine = 0;
int wakePipe[2] = {-1, -1};

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};
struct sigaction previous[NSIG];

// Everything below runs in signal handlers too: only async-signal-safe calls.

void WriteRaw(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(kOut, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{kOut, POLLOUT, 0};
      if (poll(&out, 1, 1000) <= 0) return;
      continue;
    }
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Appends a decimal number; the buffer is large enough for any int here.
char* AppendNumber(char* at, int n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && count < 11);
  while (count > 0) *at++ = digits[--count];
  return at;
}

void WriteExitPosition() {
  char move[40];
  char* at = move;
  *at++ = '\x1b';
  *at++ = '[';
  at = AppendNumber(at, exitRow + 1);
  *at++ = ';';
  at = AppendNumber(at, exitColumn + 1);
  *at++ = 'H';
  if (exitNewLine) {
    *at++ = '\r';
    *at++ = '\n';
  }
  WriteRaw(move, static_cast<std::size_t>(at - move));
}

long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Reads the answers to a cursor-position request (ESC [ row ; column R) and to
// a status request (ESC [ 0 n) out of the bytes, one at a time, across reads.
struct ReportReader {
  enum Answer { kNone, kCursor, kStatus };
  int state = 0;  // 0 before ESC, 1 after ESC, 2 row digits, 3 column digits
  int row = 0, column = 0;

  Answer Take(char c) {
    if (c == '\x1b') {
      state = 1;
      row = column = 0;
    } else if (state == 1) {
      state = c == '[' ? 2 : 0;
    } else if (state == 2 && c >= '0' && c <= '9') {
      row = row < 10000 ? row * 10 + (c - '0') : row;
    } else if (state == 2 && c == ';') {
      state = 3;
    } else if (state == 2 && c == 'n') {
      state = 0;
      return kStatus;
    } else if (state == 3 && c >= '0' && c <= '9') {
      column = column < 10000 ? column * 10 + (c - '0') : column;
    } else if (state == 3 && c == 'R') {
      state = 0;
      return kCursor;
    } else {
      state = 0;
    }
    return kNone;
  }
};

// Asks where the cursor is and drops input until the answer came.  The
// request is followed by a status request, which every terminal answers, in
// order (and which nothing else asks, unlike the start-up probe's device
// attributes): its answer ends the wait without a cursor report from a
// terminal that gives none, and a busy terminal gets the time it needs (up
// to kDrainMs).  row and column (1-based) get the answer; false without one.
bool DrainQuietly(int& row, int& column) {
  WriteRaw("\x1b[6n\x1b[5n", 8);
  const long deadline = NowMs() + kDrainMs;
  char buffer[256];
  ReportReader reader;
  bool answered = false;
  for (;;) {
    const long left = deadline - NowMs();
    if (left <= 0) return answered;
    pollfd in{kIn, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(in.revents & POLLIN)) return answered;
    const ssize_t n = read(kIn, buffer, sizeof buffer);
    if (n <= 0) return answered;
    for (ssize_t i = 0; i < n; ++i) {
      switch (reader.Take(buffer[i])) {
        case ReportReader::kCursor:
          row = reader.row;
          column = reader.column;
          answered = true;
          break;
        case ReportReader::kStatus:
          return answered;
        case ReportReader::kNone:
          break;
      }
    }
  }
}

bool DrainQuietly() {
  int row = 0, column = 0;
  return DrainQuietly(row, column);
}

void LeaveQuietly() {
  if (!taken) return;
  taken = 0;
  WriteRaw(modesOff.bytes, static_cast<std::size_t>(modesOff.size));
  if (onAlternate) {
    // The main screen with its own cursor, as the shell left it.
    onAlternate = 0;
    WriteRaw("\x1b[?1049l", 8);
  } else if (usesAlternate) {
    // On the main screen already, unless a child left the alternate one on.
    WriteRaw("\x1b[?1047l", 8);
  } else {
    WriteExitPosition();
  }
  DrainQuietly();
  tcsetattr(kIn, TCSAFLUSH, &userModes);
}

void TakeQuietly() {
  tcsetattr(kIn, TCSAFLUSH, &rawModes);
  WriteRaw(modesOn.bytes, static_cast<std::size_t>(modesOn.size));
  taken = 1;
}

void Wake() {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
  errno = saved;
}

void OnResize(int) {
  resized = 1;
  Wake();
}

// Stopped (or continued after SIGSTOP): the shell may have set its own modes.
void OnContinue(int) {
  if (taken) tcsetattr(kIn, TCSANOW, &rawModes);
  continued = 1;
  Wake();
}

void OnStop(int) {
  const int saved = errno;
  const bool wasTaken = taken;
  LeaveQuietly();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &action, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Running again.
  action.sa_handler = OnStop;
  sigaction(SIGTSTP, &action, nullptr);
  if (wasTaken) TakeQuietly();
  continued = 1;
  Wake();
  errno = saved;
}

// Removes the copy's named temporary files, restores the terminal, then lets
// the signal do what it did before (end the process, dump core, or a
// sanitizer's report).
void OnFatal(int signal) {
  RemoveTemporaries();
  LeaveQuietly();
  sigaction(signal, &previous[signal], nullptr);
  raise(signal);
}

void LeaveAtExit() { LeaveQuietly(); }

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, nullptr, &previous[signal]);
  if (previous[signal].sa_handler == SIG_IGN) return;
  sigaction(signal, &action, nullptr);
}

void CopyBytes(ModeBytes& to, std::string_view from) {
  const std::size_t size = from.size() < sizeof to.bytes ? from.size() : sizeof to.bytes;
  to.size = 0;  // a signal meanwhile writes nothing rather than half
  std::memcpy(to.bytes, from.data(), size);
  to.size = static_cast<int>(size);
}

}  // namespace

bool Open() {
  if (!isatty(kIn) || !isatty(kOut) || tcgetattr(kIn, &userModes) != 0) return false;
  rawModes = userModes;
  rawModes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  rawModes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  rawModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  rawModes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  rawModes.c_cflag |= CS8;
  rawModes.c_cc[VMIN] = 1;
  rawModes.c_cc[VTIME] = 0;
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  return true;
}

void SetModeBytes(std::string_view on, std::string_view off) {
  CopyBytes(modesOn, on);
  CopyBytes(modesOff, off);
}

void Take() { TakeQuietly(); }
void Leave() { LeaveQuietly(); }
bool Taken() { return taken != 0; }

void UseAlternateScreen() { usesAlternate = 1; }

// 1047l shows the main screen without touching the cursor (nothing where it
// shows already); 1049h saves the cursor, shows the alternate screen and
// clears it.
void EnterAlternateScreen() {
  WriteRaw("\x1b[?1047l\x1b[?1049h", 16);
  onAlternate = 1;
}

bool OnAlternateScreen() { return onAlternate != 0; }

void SetExitPosition(int row, int column, bool newLine) {
  exitRow = row;
  exitColumn = column;
  exitNewLine = newLine ? 1 : 0;
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Install(SIGWINCH, OnResize);
  Install(SIGCONT, OnContinue);
  Install(SIGTSTP, OnStop);
  for (const int signal : kFatalSignals) Install(signal, OnFatal);
  // A write beyond the file-size limit (ulimit -f) then fails with EFBIG,
  // answered as a full disk, instead of ending the program.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, nullptr);
  std::atexit(LeaveAtExit);
}

bool TakeResized() {
  const bool was = resized != 0;
  resized = 0;
  return was;
}

bool TakeContinued() {
  const bool was = continued != 0;
  continued = 0;
  return was;
}

void WriteAll(std::string_view bytes) { WriteRaw(bytes.data(), bytes.size()); }

int ReadAvailable(char* buffer, int size) {
  pollfd in{kIn, POLLIN, 0};
  const int ready = poll(&in, 1, 0);
  if (ready <= 0) return 0;
  if (!(in.revents & POLLIN)) return (in.revents & (POLLHUP | POLLERR | POLLNVAL)) ? -1 : 0;
  const ssize_t n = read(kIn, buffer, static_cast<std::size_t>(size));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  return n <= 0 ? -1 : static_cast<int>(n);
}

bool WaitForInput(int timeoutMs, int other) {
  pollfd fds[3] = {{kIn, POLLIN, 0}, {wakePipe[0], POLLIN, 0}, {other, POLLIN, 0}};
  if (poll(fds, other >= 0 ? 3 : 2, timeoutMs) <= 0) return false;
  if (fds[1].revents & POLLIN) {
    char drop[64];
    while (read(wakePipe[0], drop, sizeof drop) > 0) {
    }
  }
  return other >= 0 && (fds[2].revents & POLLIN) != 0;
}

bool DrainInput(int& row, int& column) { return DrainQuietly(row, column); }

void Size(int& rows, int& columns) {
  winsize size{};
  if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  } else {
    rows = 25;
    columns = 80;
  }
}

int LinuxShiftState() {
  char request[1] = {TIOCL_GETSHIFTSTATE};
  if (ioctl(kIn, TIOCLINUX, request) != 0) return -1;
  return static_cast<unsigned char>(request[0]);
}

}  // namespace platform::terminal::tty
