// Running child processes for command lines, the shell and "pause".
#include "platform/interpreter.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace platform {
namespace {

CommandRecorder recorder;

const char kPausePrompt[] = "Press any key to continue . . .";
const char kCannotRun[] = "Bad command or file name\r\n";

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : line) {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string UserShell() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

bool IsExecutableFile(const std::string& host) {
  struct stat status {};
  return stat(host.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         (status.st_mode & 0111) != 0;
}

// A word that names a place on a drive: it holds "\" or starts with "X:".
bool LooksLikeDosPath(const std::string& word) {
  const bool drive =
      word.size() >= 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
  return drive || word.find('\\') != std::string::npos;
}

// One argument of a program call as the program gets it: the host path of a
// place on a drive, else the text in UTF-8.
std::string HostArgument(const std::string& word) {
  // A bare drive ("C:") names the whole drive, as the scanner's drive
  // argument means it, not the drive's current directory.
  const bool bareDrive = word.size() == 2 && LooksLikeDosPath(word);
  std::string host;
  const bool convert = LooksLikeDosPath(word) && !HostPath(bareDrive ? word + "\\" : word, host);
  return convert ? host : HostNameOf(word).Bytes();
}

// The argument vector of a program call, or false when the line is not one.
bool ProgramCall(const std::string& line, std::vector<std::string>& arguments) {
  const std::vector<std::string> words = SplitWords(line);
  std::string program;
  if (words.empty() || HostPath(words[0], program) || !IsExecutableFile(program)) return false;
  arguments = {program};
  for (std::size_t i = 1; i < words.size(); ++i) arguments.push_back(HostArgument(words[i]));
  return true;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: runs the command, else the fallback (after any failure, or
// only when the file is no executable format).  Only async-signal-safe calls
// happen between fork and exec.
[[noreturn]] void ExecuteInChild(const std::string& directory, char* const* command,
                                 char* const* fallback, bool onlyNoExec) {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigaction(SIGINT, &defaults, nullptr);
  sigaction(SIGQUIT, &defaults, nullptr);
  sigaction(SIGXFSZ, &defaults, nullptr);  // ignored by this program only
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (!directory.empty() && chdir(directory.c_str()) != 0) {
    // The directory vanished: the command runs where the program was started.
  }
  execv(command[0], command);
  if (!onlyNoExec || errno == ENOEXEC) execv(fallback[0], fallback);
  if (write(STDERR_FILENO, kCannotRun, sizeof kCannotRun - 1) < 0) _exit(127);
  _exit(127);
}

// The terminal's interrupt and quit keys are ignored while another program
// has the terminal, as a shell does: ignored before the terminal is handed
// over (cooked mode makes them signals) and restored only after it is taken
// back (raw again).
class TerminalLent {
 public:
  TerminalLent() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
    std::fflush(nullptr);
    HandOverTerminal();
  }
  ~TerminalLent() {
    TakeBackTerminal();
    sigaction(SIGINT, &oldInterrupt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  TerminalLent(const TerminalLent&) = delete;
  TerminalLent& operator=(const TerminalLent&) = delete;

 private:
  struct sigaction oldInterrupt_ {
  }, oldQuit_{};
};

// Runs a child on the handed-over terminal and waits for it.
DosError RunChild(std::vector<std::string> command, std::vector<std::string> fallback,
                  bool onlyNoExec) {
  std::string directory;
  if (HostPath(".", directory)) directory.clear();  // the child then stays where we are
  std::vector<char*> commandPointers = Pointers(command);
  std::vector<char*> fallbackPointers = Pointers(fallback);

  int forkError = 0;
  {
    const TerminalLent lent;
    const pid_t child = fork();
    if (child == 0) {
      ExecuteInChild(directory, commandPointers.data(), fallbackPointers.data(), onlyNoExec);
    }
    forkError = child < 0 ? errno : 0;
    if (child > 0) {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  if (forkError != 0) return DosError{7, 0, {}};
  return Ok();
}

// Runs a program file with its host arguments; a file without "#!" is a
// shell script, as execvp runs it.
DosError RunProgramFile(const std::vector<std::string>& program) {
  std::vector<std::string> script = {"/bin/sh"};
  script.insert(script.end(), program.begin(), program.end());
  return RunChild(program, script, true);
}

bool IsPause(const std::string& line) {
  const std::vector<std::string> words = SplitWords(line);
  return words.size() == 1 && EqualNoCase(words[0], "pause");
}

// The prompt is written where the last output ended; then one key (mouse
// reports and pastes meanwhile are consumed and never wake the wait).
void Pause() {
  {
    const TerminalLent lent;
    if (write(STDOUT_FILENO, kPausePrompt, sizeof kPausePrompt - 1) < 0) {
      // Nowhere to show the prompt; the wait for a key still follows.
    }
  }
  Key key;
  WaitUntil("pause", WaitFor::Keys, [&] { return ReadKey(key); });
}

}  // namespace

DosError RunCommandLine(const std::string& line) {
  if (recorder) return recorder(line);
  if (IsPause(line)) {
    Pause();
    return Ok();
  }
  std::vector<std::string> program;
  if (ProgramCall(line, program)) return RunProgramFile(program);
  const std::string hostLine = HostNameOf(line).Bytes();
  return RunChild({UserShell(), "-c", hostLine}, {"/bin/sh", "-c", hostLine}, false);
}

DosError RunProgram(const std::vector<std::string>& words, Trust& verdict) {
  verdict = Trust::Trusted;
  if (recorder) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return recorder(line);
  }
  verdict = words.empty() ? Trust::Missing : ProgramTrust(words[0]);
  std::vector<std::string> program(1);
  if (verdict != Trust::Trusted || HostPath(words[0], program[0])) return Ok();
  for (std::size_t i = 1; i < words.size(); ++i) program.push_back(HostArgument(words[i]));
  return RunProgramFile(program);
}

DosError RunShell() {
  if (recorder) return recorder("");
  return RunChild({UserShell()}, {"/bin/sh"}, false);
}

void SetCommandRecorder(CommandRecorder newRecorder) { recorder = std::move(newRecorder); }

}  // namespace platform
