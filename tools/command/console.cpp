// The terminal console, the output of internal commands and questions.
#include "tools/command/console.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/disk.h"
#include "platform/dosnames.h"

namespace command {
namespace {

// Set only by the handler and cleared only by Interrupted; it is volatile sig_atomic_t so a write
// made in the handler is seen by the loops.
volatile sig_atomic_t interrupted = 0;

void MarkInterrupt(int /*signal*/) { interrupted = 1; }

}  // namespace

// write may take only part of the text, so the loop goes on from where it stopped. EINTR is
// retried because the SIGINT handler can cut a write short; any other failure gives up silently.
void WriteToTerminal(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The byte is returned as 0 to 255, so -1 stays free to mean end of input or an error.
int ReadTerminalByte() {
  unsigned char byte = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// Each byte at 0x80 or above is converted on its own through HostNameOf.
std::string Utf8Of(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    // Control characters keep their meaning; only the upper half is converted.
    if (static_cast<unsigned char>(ch) < 0x80) {
      out += ch;
    } else {
      out += platform::HostNameOf(std::string_view(&ch, 1)).Bytes();
    }
  }
  return out;
}

void TerminalConsole::Write(std::string_view text) { WriteToTerminal(text); }

int TerminalConsole::ReadKey() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    // Not a terminal: the answer is the first character of a line.
    const int key = ReadTerminalByte();
    // The rest of the line is read and dropped, so each line answers exactly one question.
    for (int rest = key; rest >= 0 && rest != '\n';) rest = ReadTerminalByte();
    return key;
  }
  termios raw = saved;
  // Without ICANON and ECHO, and with VMIN 1 and VTIME 0, read returns as soon as one key arrives
  // and shows nothing; Ask echoes the letter itself. The saved settings are restored afterwards.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const int key = ReadTerminalByte();
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return key;
}

int TerminalConsole::Rows() {
  winsize size{};
  // 25 rows is used when the size cannot be read or is 2 or less.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 2) return size.ws_row;
  return 25;
}

Output::~Output() {
  if (file_ >= 0) platform::IgnoreError(platform::CloseFile(file_));
}

// NUL, in any case, discards the output. Appending opens the file and seeks to its length; error
// 53 there creates the file instead. After a failure, an opened handle is closed, and error 76
// reads "Path not found", any other "Access denied".
std::string Output::RedirectTo(const std::string& dosPath, bool append) {
  if (platform::EqualNoCase(dosPath, "NUL")) {
    discard_ = true;
    return "";
  }
  int handle = -1;
  platform::DosError error;
  if (append) {
    error = platform::OpenFile(dosPath, platform::FileAccess::Write, handle);
    std::uint64_t length = 0;
    if (!error) error = platform::FileLength(handle, length);
    if (!error) error = platform::SeekFile(handle, length);
    if (error.number == 53) error = platform::CreateFile(dosPath, handle);
  } else {
    error = platform::CreateFile(dosPath, handle);
  }
  if (error) {
    if (handle >= 0) platform::IgnoreError(platform::CloseFile(handle));
    return error.number == 76 ? "Path not found" : "Access denied";
  }
  file_ = handle;
  return "";
}

void Output::Text(std::string_view cp437) { Bytes(Utf8Of(cp437)); }

void Output::Bytes(std::string_view bytes) {
  if (discard_) return;
  if (file_ < 0) {
    console_.Write(bytes);
    return;
  }
  platform::IgnoreError(platform::WriteFile(file_, bytes.data(), bytes.size()));
}

// sa_flags stays zero, so without SA_RESTART a blocked read or write returns EINTR; the terminal
// helpers retry it.
void CatchInterrupts() {
  struct sigaction mark {};
  mark.sa_handler = MarkInterrupt;
  sigemptyset(&mark.sa_mask);
  sigaction(SIGINT, &mark, nullptr);
}

// Reading clears the flag, so each Ctrl+C is reported once.
bool Interrupted() {
  const bool was = interrupted != 0;
  interrupted = 0;
  return was;
}

// letters must be upper case and not empty: keys are upper-cased before the search, and letters[0]
// is the answer at end of input. For letters "YN", typing n writes "N\n" and returns 'N'. Other
// keys are ignored and not echoed.
char Ask(Console& console, std::string_view cp437Question, std::string_view letters) {
  console.Write(Utf8Of(cp437Question));
  for (;;) {
    const int key = console.ReadKey();
    if (key < 0) {
      console.Write("\n");
      return letters[0];
    }
    const char letter = static_cast<char>(std::toupper(key));
    if (letters.find(letter) != std::string_view::npos) {
      console.Write(std::string(1, letter) + "\n");
      return letter;
    }
  }
}

}  // namespace command
