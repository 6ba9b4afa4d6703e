// The current drive and directories written out and taken back as a text.
#include "platform/locations.h"

#include <sstream>

#include "platform/disk.h"

namespace platform {
namespace {

// Drive 0 is A, so drive 2 with the directory DOCS gives "C:\DOCS\n"; a drive whose directory
// can't be read gives an empty text and is left out.
std::string LocationLine(int drive) {
  std::string directory;
  if (GetCurrentDirectory(drive, directory)) return "";
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory + "\n";
}

int DriveOfLine(const std::string& line) {
  if (line.size() < 3 || line[1] != ':' || line[2] != '\\') return -1;
  // Clearing bit 0x20 turns a lowercase letter into uppercase, so "c:\" and "C:\" both give 2.
  const char letter = static_cast<char>(line[0] & ~0x20);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

}  // namespace

std::string CurrentLocations() {
  const int current = CurrentDrive();
  // The current drive goes first because SetLocations makes the drive of the first accepted line
  // current.
  std::string text = LocationLine(current);
  for (int drive = 0; drive < LastDrive(); ++drive) {
    if (drive != current && DriveExists(drive)) text += LocationLine(drive);
  }
  return text;
}

std::string CurrentDriveMap() {
  std::string map;
  for (int drive = 0; drive < LastDrive(); ++drive) {
    const std::string letter(1, static_cast<char>('A' + drive));
    std::string root;
    if (!DriveExists(drive) || HostPath(letter + ":\\", root)) continue;
    if (!map.empty()) map += ';';
    map.append(letter).append("=").append(root);
  }
  return map;
}

void SetLocations(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int first = -1;
  while (std::getline(lines, line)) {
    const int drive = DriveOfLine(line);
    // A line whose directory can't be changed to is passed over and can't decide the current
    // drive.
    if (drive < 0 || !DriveExists(drive) || ChangeDirectory(line)) continue;
    if (first < 0) first = drive;
  }
  if (first >= 0) SelectDisk(first);
}

}  // namespace platform
