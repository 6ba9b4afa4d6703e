#pragma once
// The toolkit's declared back-edges into the program core: running a command
// by name and redrawing the main screen.  The command dispatcher installs its
// handlers at start-up; until it does, a command name is one the program does
// not know (HotKey "?") and a redraw draws the empty main screen.
#include <functional>
#include <string>

namespace testbox {

// Runs the command with that name (compared in lower case; "?" and a letter
// names the item with that hot letter).  Records the name in Command.
void RunCommand(const std::string& name);
// Rebuilds the whole main screen with its windows and panes.
void RedrawScreen();

void InstallDispatcher(std::function<void(const std::string&)> runCommand,
                       std::function<void()> redrawScreen);

}  // namespace testbox
