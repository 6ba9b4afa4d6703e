// The program entry.  The drive map and the start location are checked before
// the terminal is touched, so a bad map is a plain one-line error.
#include <cstdio>
#include <string>

#include "platform/disk.h"
#include "platform/host.h"
#include "testit/startup.h"

int main() {
  std::string error = platform::LoadDriveMapFromEnvironment();
  if (error.empty()) error = platform::SetStartLocationFromWorkingDirectory();
  if (!error.empty()) {
    std::fprintf(stderr, "tarnvex: %s\n", error.c_str());
    return 1;
  }
  platform::UseTerminal();
  testit::StartUp();
  testit::MainLoop();
}
