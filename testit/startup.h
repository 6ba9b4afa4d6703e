#pragma once
// Start-up, the main screen and the main loop.
#include <string>

namespace testit {

struct StartState {
  std::string StartDrive;      // "C:"
  std::string StartDirectory;  // "\" or "\UTIL" (no trailing "\")
  std::string StartPath;       // "C:" or "C:\UTIL"
  // The program's home: TARNVEX.CFG, the help files and the tools beside
  // TARNVEX.EXE.  The start location unless RecordHomeLocation named another.
  std::string HomeDrive;
  std::string HomeDirectory;
  std::string HomePath;
  int MenuIndex = 0;  // the menu last opened from the main loop, kept from call to call
};
extern StartState start;

// Records the current drive and directory as the program's home, before
// StartUp (the launcher starts the program in the user's own folder and names
// the home apart from it).
void RecordHomeLocation();

// Every start-up step in order, up to the main loop.
void StartUp();
// The main loop; never returns (the program ends through the quit
// confirmation, the installer's refusal or the error trap).
[[noreturn]] void MainLoop();

}  // namespace testit
