#pragma once
// The toolkit's declared back-edges into the program core: running a command
// by name, redrawing the main screen and following the disk.  The command
// dispatcher installs its handlers at start-up; until it does, a command name
// is one the program does not know (HotKey "?"), a redraw draws the empty
// main screen and nothing is followed.
#include <functional>
#include <string>

#include "platform/error.h"

namespace testbox {

// Runs the command with that name (compared in lower case; "?" and a letter
// names the item with that hot letter).  Records the name in Command.
void RunCommand(const std::string& name);
// Rebuilds the whole main screen with its windows and panes.
void RedrawScreen();
// While the program waits for the user on the main screen, the panes follow
// what other programs change on the disk: keeps the followed directories to
// what the panes show and takes in the changes that are due.  True when the
// pane list that waits must be drawn again.  False until a follower is
// installed.
bool FollowDisk();
bool DiskFollowerInstalled();
void InstallDiskFollower(std::function<bool()> follow);

// A failing platform step runs through the error trap: the trap shows its
// message and then runs the same step again, goes on after it or ends the
// program.  The make-directory step of the make-directory command is the one
// step whose name clash (75) the trap repairs by asking for a new name.
enum class StepKind { Plain, MakeDirectory };
using Step = std::function<platform::DosError()>;
// True when the step succeeded, false when the user chose to go on after it.
bool RunStep(const Step& step, StepKind kind = StepKind::Plain);

using ErrorTrapHandler = std::function<bool(const Step&, StepKind)>;
// Installed by the error trap at start-up; until then a failing step ends the
// program with an error status.
void InstallErrorTrap(ErrorTrapHandler trap);

void InstallDispatcher(std::function<void(const std::string&)> runCommand,
                       std::function<void()> redrawScreen);

}  // namespace testbox
