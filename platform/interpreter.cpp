// Running child processes for command lines, the shell and "pause".
#include "platform/interpreter.h"

#include <fcntl.h>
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
#include "platform/locations.h"

extern char** environ;

namespace platform {
namespace {

CommandRecorder recorder;

const char kPausePrompt[] = "Press any key to continue . . .";
const char kCannotRun[] = "Bad command or file name\r\n";
const char kPathNotFound[] = "Path not found\r\n";
const char kNoInterpreter[] = "Bad or missing Command Interpreter\r\n";
const char kInterpreterName[] = "COMMAND.EXE";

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

// In the child: default signals and the command's directory.  A directory
// that vanished since it was checked ends the child before anything runs.
// Only async-signal-safe calls happen between fork and exec.
void EnterChild(const std::string& directory) {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigaction(SIGINT, &defaults, nullptr);
  sigaction(SIGQUIT, &defaults, nullptr);
  sigaction(SIGXFSZ, &defaults, nullptr);  // ignored by this program only
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir(directory.c_str()) != 0) {
    if (write(STDERR_FILENO, kPathNotFound, sizeof kPathNotFound - 1) < 0) _exit(127);
    _exit(127);
  }
}

// In the child: runs the command, else the fallback (after any failure, or
// only when the file is no executable format).
[[noreturn]] void ExecuteInChild(const std::string& directory, char* const* command,
                                 char* const* fallback, bool onlyNoExec) {
  EnterChild(directory);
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
  explicit TerminalLent(ChildScreen start) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
    std::fflush(nullptr);
    HandOverTerminal(start);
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

// The host directory a child starts in: the current directory, which must
// still be there (76 when it has vanished: nothing is started elsewhere).
DosError ChildDirectory(std::string& directory) {
  if (HostPath(".", directory)) return DosError{76, 0, {}};
  struct stat status {};
  if (stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return DosError{76, 0, {}};
  return Ok();
}

void WaitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// Runs a child on the handed-over terminal, on a clean screen when the
// program cleared its own, and waits for it.
DosError RunChild(std::vector<std::string> command, std::vector<std::string> fallback,
                  bool onlyNoExec) {
  std::string directory;
  if (DosError error = ChildDirectory(directory)) return error;
  std::vector<char*> commandPointers = Pointers(command);
  std::vector<char*> fallbackPointers = Pointers(fallback);

  int forkError = 0;
  {
    const TerminalLent lent(ChildScreen::Cleared);
    const pid_t child = fork();
    if (child == 0) {
      ExecuteInChild(directory, commandPointers.data(), fallbackPointers.data(), onlyNoExec);
    }
    forkError = child < 0 ? errno : 0;
    if (child > 0) WaitForChild(child);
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

bool IsExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The directory of a path ("/a/b" of "/a/b/c").
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The interpreter of the user's lines: the program COMSPEC names, else
// COMMAND.EXE in the program's home (the directory it was started in, which
// stays the process's working directory), else beside the program file.
std::string InterpreterProgram() {
  const char* comspec = std::getenv("COMSPEC");
  if (comspec != nullptr && *comspec != '\0') return comspec;
  if (IsExecutable(kInterpreterName)) {
    if (char* home = getcwd(nullptr, 0)) {
      std::string path = std::string(home) + "/" + kInterpreterName;
      std::free(home);
      return path;
    }
  }
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return kInterpreterName;
  return DirectoryOf(std::string(self, static_cast<std::size_t>(length))) + "/" + kInterpreterName;
}

// The interpreter's environment: the program's, with its drive map, the
// current locations to start from and the descriptor to hand the final ones
// back on.
std::vector<std::string> InterpreterEnvironment(int handBack) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const bool ours = text.rfind("TARNVEX_LOCATIONS=", 0) == 0 ||
                      text.rfind("TARNVEX_HANDBACK=", 0) == 0 ||
                      text.rfind("TARNVEX_DRIVES=", 0) == 0;
    if (!ours) environment.emplace_back(text);
  }
  environment.push_back("TARNVEX_DRIVES=" + CurrentDriveMap());
  environment.push_back("TARNVEX_LOCATIONS=" + CurrentLocations());
  environment.push_back("TARNVEX_HANDBACK=" + std::to_string(handBack));
  return environment;
}

// What the interpreter handed back; read only once it has ended, and never
// waited for (a program the shell left running may hold the pipe open).
std::string ReadHandBack(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Runs the interpreter with the arguments on the handed-over terminal, on a
// clean screen when the program cleared its own, after the banner (if any)
// is written there; the drive and directories where it ends become current.
DosError RunInterpreter(std::vector<std::string> arguments, const std::string& banner) {
  std::string directory;
  if (DosError error = ChildDirectory(directory)) return error;
  int handBack[2];
  if (pipe2(handBack, O_CLOEXEC) != 0) return DosError{7, 0, {}};
  std::vector<std::string> environment = InterpreterEnvironment(handBack[1]);
  std::vector<char*> argumentPointers = Pointers(arguments);
  std::vector<char*> environmentPointers = Pointers(environment);
  int forkError = 0;
  {
    const TerminalLent lent(ChildScreen::Cleared);
    const std::string bannerLine = banner.empty() ? "" : HostNameOf(banner).Bytes() + "\r\n";
    if (write(STDOUT_FILENO, bannerLine.data(), bannerLine.size()) < 0) {
      // Nowhere to show the banner; the interpreter still starts.
    }
    const pid_t child = fork();
    if (child == 0) {
      EnterChild(directory);
      fcntl(handBack[1], F_SETFD, 0);
      execve(argumentPointers[0], argumentPointers.data(), environmentPointers.data());
      if (write(STDERR_FILENO, kNoInterpreter, sizeof kNoInterpreter - 1) < 0) _exit(127);
      _exit(127);
    }
    forkError = child < 0 ? errno : 0;
    close(handBack[1]);
    if (child > 0) WaitForChild(child);
  }
  const std::string locations = ReadHandBack(handBack[0]);
  close(handBack[0]);
  if (forkError != 0) return DosError{7, 0, {}};
  SetLocations(locations);
  return Ok();
}

bool IsPause(const std::string& line) {
  const std::vector<std::string> words = SplitWords(line);
  return words.size() == 1 && EqualNoCase(words[0], "pause");
}

// The prompt is written where the last output ended; then one key (mouse
// reports and pastes meanwhile are consumed and never wake the wait).
void Pause() {
  {
    const TerminalLent lent(ChildScreen::Continued);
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
  return RunInterpreter({InterpreterProgram(), "-c", HostNameOf(line).Bytes()}, "");
}

DosError RunProgram(const std::vector<ProgramWord>& words, Trust& verdict) {
  verdict = Trust::Trusted;
  if (recorder) {
    std::string line;
    for (const ProgramWord& word : words) line += (line.empty() ? "" : " ") + word.shown;
    return recorder(line);
  }
  verdict = words.empty() ? Trust::Missing : ProgramTrust(words[0].shown);
  std::vector<std::string> program(1);
  if (verdict != Trust::Trusted || HostPath(words[0].shown, program[0])) return Ok();
  program.reserve(words.size());
  for (std::size_t i = 1; i < words.size(); ++i) {
    program.push_back(words[i].host.empty() ? HostArgument(words[i].shown) : words[i].host);
  }
  return RunProgramFile(program);
}

DosError RunShell(const std::string& banner) {
  if (recorder) return recorder("");
  return RunInterpreter({InterpreterProgram()}, banner);
}

void SetCommandRecorder(CommandRecorder newRecorder) { recorder = std::move(newRecorder); }

}  // namespace platform
