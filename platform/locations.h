#pragma once
// The current drive and every drive's current directory as one text, so that
// a command interpreter started as a child can begin where the program stands
// and hand back where it ended, as DOS's interpreter and programs share them.
//
// The text is one line per mapped drive, the current drive first: the drive
// letter, ":\" and its current directory in DOS names ("C:\DOCS\nD:\\\n").
#include <string>

namespace platform {

std::string CurrentLocations();
// Makes the locations of such a text current: each drive that is mapped and
// whose directory can be reached gets it as its current directory, and the
// first such line's drive becomes current.  Other lines are passed over.
void SetLocations(const std::string& text);

}  // namespace platform
