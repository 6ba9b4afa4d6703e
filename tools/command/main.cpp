// COMMAND.EXE: the DOS command interpreter over the drives of TARNVEX_DRIVES.
//
//   COMMAND.EXE               the interactive shell, until EXIT
//   COMMAND.EXE /C LINE...    one line (also -c, as Linux shells take it)
//
// It begins in the drive and directories that TARNVEX_LOCATIONS gives (the
// program that starts it sets it), else in its working directory.  When
// TARNVEX_HANDBACK names an open descriptor, the drive and directories where
// it ends are written there, so that the program that started it goes on
// from them, as DOS's interpreter and programs share the current directory.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/locations.h"
#include "tools/command/interpreter.h"
#include "tools/command/lineedit.h"

namespace {

// The hand-back descriptor, taken out of the environment so that no program
// started from here inherits it.
int TakeHandBack() {
  const char* text = std::getenv("TARNVEX_HANDBACK");
  const int fd = text != nullptr ? std::atoi(text) : -1;
  unsetenv("TARNVEX_HANDBACK");
  if (fd <= STDERR_FILENO || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return -1;
  return fd;
}

void HandBack(int fd) {
  if (fd < 0) return;
  const std::string text = platform::CurrentLocations();
  if (write(fd, text.data(), text.size()) < 0) {
    // The program has gone; nothing is waiting for the locations.
  }
  close(fd);
}

bool StartDrives(command::Console& console) {
  std::string error = platform::LoadDriveMapFromEnvironment();
  if (error.empty()) {
    const char* locations = std::getenv("TARNVEX_LOCATIONS");
    if (locations != nullptr) {
      platform::SetLocations(locations);
    } else {
      error = platform::SetStartLocationFromWorkingDirectory();
    }
  }
  if (!error.empty()) console.Write("COMMAND: " + error + "\n");
  return error.empty() || std::getenv("TARNVEX_LOCATIONS") == nullptr;
}

std::string JoinArguments(int argc, char** argv, int from) {
  std::string line;
  for (int i = from; i < argc; ++i) {
    if (i > from) line += ' ';
    line += argv[i];
  }
  return line;
}

void RunShell(command::Interpreter& interpreter) {
  command::LineEditor editor;
  std::string line;
  bool first = true;
  while (!interpreter.Exited()) {
    // DOS leaves an empty line between a command's output and the next prompt.
    if (!first && !interpreter.Prompt().empty()) command::TerminalConsole().Write("\n");
    first = false;
    if (!editor.ReadLine(interpreter.Prompt(), line)) break;
    interpreter.RunLine(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int handBack = TakeHandBack();
  command::TerminalConsole console;
  command::CatchInterrupts();
  if (!StartDrives(console)) return 1;
  command::Interpreter interpreter(console);
  const std::string option = argc > 1 ? platform::UpperCase(argv[1]) : "";
  if (option == "/C" || option == "-C") {
    interpreter.RunLine(JoinArguments(argc, argv, 2));
  } else {
    RunShell(interpreter);
  }
  HandBack(handBack);
  return 0;
}
