#pragma once
// The installer: asks whether to install, searches the program's home and
// then the current drive for the external tools and the program itself, shows what it found with
// the default settings and writes TARNVEX.CFG into the start-up directory.
#include <string>

namespace testit {

// Returns after writing the file, with the screen cleared to white on black
// and ScreenLines and the four colours 0; ends the program when the user
// refuses.  The record it made stays in config.Record; the result is false
// when the user chose to go on without writing it.
bool RunInstaller();

// The search for one file: SearchDriveForFiles (testit/toolsearch.h) with
// one wanted name.  found is left unchanged when no file of that name may run.
void SearchDriveForFile(const std::string& home, const std::string& spec, const std::string& wanted,
                        std::string& found);

// The labels of the five searched paths ("PKUnzip Path = " ...), as the
// installer's summary and the configuration editor's settings show them.
extern const char* const kPathLabels[5];
// A box with a single-line frame over rows top to bottom and columns left to
// right, inside blanked, in BackgroundColor on TextColor.
void DrawSummaryBox(int left, int top, int right, int bottom);
// A line inside such a box in fg on TextColor, printed as it is ("&" is a
// valid character of a DOS name, not a hot letter here); a long path is cut
// at the last column inside the widest box (76).
void PrintBoxLine(int column, int row, int fg, const std::string& text);
// Makes the drive current when it is not, then the directory ("\" or
// "\UTIL") when it is not.
void ReturnTo(const std::string& drive, const std::string& directory);

}  // namespace testit
