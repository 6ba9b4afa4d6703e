// The program entry.  The drive map and the start location are checked before
// the terminal is touched, so a bad map is a plain one-line error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/disk.h"
#include "platform/host.h"
#include "testit/startup.h"

namespace {

// The launcher names the program's home (TARNVEX.CFG, the help files, the
// tools) in TARNVEX_HOME and leaves the program in the user's own folder,
// where the panes open; a folder outside every drive opens the home drive's
// root.  Started without it, the program's home is the folder it starts in.
std::string LocateHomeAndStart() {
  const char* home = std::getenv("TARNVEX_HOME");
  if (home == nullptr || *home == '\0') return platform::SetStartLocationFromWorkingDirectory();
  std::string error = platform::SetStartLocation(home, "home directory");
  if (!error.empty()) return error;
  testit::RecordHomeLocation();
  platform::IgnoreError(platform::ChangeDirectory(testit::start.HomeDrive + "\\"));
  if (!platform::SetStartLocationFromWorkingDirectory().empty()) {
    platform::SelectDisk(testit::start.HomeDrive[0] - 'A');
  }
  return {};
}

}  // namespace

int main() {
  std::string error = platform::LoadDriveMapFromEnvironment();
  if (error.empty()) error = LocateHomeAndStart();
  if (!error.empty()) {
    std::fprintf(stderr, "tarnvex: %s\n", error.c_str());
    return 1;
  }
  platform::UseTerminal();
  testit::StartUp();
  testit::MainLoop();
}
