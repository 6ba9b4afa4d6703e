#pragma once
// The command interpreter: running one command line, an interactive shell,
// and the "pause" built-in.
//
// A line whose first word is the DOS path of an existing program file (a
// regular file with an execute bit) is a program call: every word holding a
// "\" or a drive letter and colon is turned into its host path, and the
// program is executed directly, without a shell, so no file name can change
// what the command does.  Any other line, and the shell, go to the command
// interpreter: the program that COMSPEC names, else COMMAND.EXE of the
// program's home (its working directory), else the one beside the program
// file.  The line is code-page-437 text, as typed; it reaches the interpreter
// (as "-c" and the line) in UTF-8, as the host's names and text are, so a
// typed "café.txt" names the file the panes show.  "pause" prints "Press any
// key to continue . . ." and waits for one key.
//
// The child starts in the host directory of the current drive's current
// directory, on the terminal handed over to it (HandOverTerminal) and taken
// back afterwards; what it prints stays on the screen.  A command line, a
// program call and the shell start on a clean screen when the program has
// cleared its own (ChildScreen::Cleared, host.h); "pause" goes on below the
// output it follows.  A current directory
// that has vanished is error 76 and nothing is started.  The interpreter gets
// the current drive and directories (TARNVEX_LOCATIONS) and a descriptor
// (TARNVEX_HANDBACK) on which it hands back where it ended; those become
// current, as DOS's interpreter and the program share them.  The exit status
// is not read.  A command that cannot be started is reported on the screen as
// an interpreter would report it, and the call succeeds; only a failure to
// create the child process is an error (7, out of memory).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/disk.h"
#include "platform/error.h"

namespace platform {

DosError RunCommandLine(const std::string& line);

// One word of a program call.  shown is its DOS text, as the user sees it; a
// place on a drive named there becomes its host path when the program runs.
// host, when set, is the host path of a file a pane listed, resolved from the
// listing: the program gets it as it stands, and no alias is looked up again.
struct ProgramWord {
  ProgramWord(std::string text) : shown(std::move(text)) {}
  ProgramWord(const char* text) : shown(text) {}
  ProgramWord(std::string text, std::string hostPath)
      : shown(std::move(text)), host(std::move(hostPath)) {}
  bool operator==(const ProgramWord&) const = default;

  std::string shown;
  std::string host;
};

// A program call of the program's own commands (the archivers, the scanner):
// words[0] is the DOS path of the program, the other words its arguments,
// each one argument however it reads (no shell ever sees them).
// The program runs only when ProgramTrust finds it Trusted; otherwise nothing
// runs, verdict says why, and the call succeeds.
DosError RunProgram(const std::vector<ProgramWord>& words, Trust& verdict);
// The interpreter as an interactive shell until the user leaves it; the
// banner is the first line on the handed-over screen, before the prompt.
DosError RunShell(const std::string& banner);

// Test seam: while a recorder is set, RunCommandLine hands it the line,
// RunProgram its words as shown, joined by blanks (without judging the program), and
// RunShell an empty line, nothing is run, and the recorder's answer is the
// result (a test can make the interpreter fail to start).  An empty function
// removes it.
using CommandRecorder = std::function<DosError(const std::string& line)>;
void SetCommandRecorder(CommandRecorder recorder);

}  // namespace platform
