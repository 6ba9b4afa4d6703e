#pragma once
// The drive map, the current drive and every drive's current directory as
// texts, so that a command interpreter started as a child sees the program's
// drives, begins where the program stands and hands back where it ended, as
// DOS's interpreter and programs share them.
//
// The locations are one line per mapped drive, the current drive first: the drive
// letter, ":\" and its current directory in DOS names ("C:\DOCS\nD:\\\n").
#include <string>

namespace platform {

std::string CurrentLocations();
// The drive map as LoadDriveMap takes it ("C=/;D=/mnt/usb"), so that a child
// sees the very drives the program sees.
std::string CurrentDriveMap();
// Makes the locations of such a text current: each drive that is mapped and
// whose directory can be reached gets it as its current directory, and the
// first such line's drive becomes current.  Other lines are passed over.
void SetLocations(const std::string& text);

}  // namespace platform
