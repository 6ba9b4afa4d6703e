#pragma once
// The installer: asks whether to install, searches the current drive for the
// external tools and the program itself, shows what it found with the default
// settings and writes TARNVEX.CFG into the start-up directory.
#include <string>

namespace testit {

// Returns after writing the file, with the screen cleared to white on black
// and ScreenLines and the four colours 0; ends the program when the user
// refuses.  The record it made stays in config.Record; the result is false
// when the user chose to go on without writing it.
bool RunInstaller();

// Depth-first walk from the directory of spec (a path ending in "*.*"): every
// file named exactly wanted sets found to the directory it lies in (with its
// trailing "\"); the walk visits the whole tree, so the last match wins.
// Only plain directories (attribute exactly 10h) are entered; files with any
// of the read-only, hidden, system and archive bits are compared.  found is
// left unchanged when nothing matches.
void SearchDriveForFile(const std::string& spec, const std::string& wanted, std::string& found);

}  // namespace testit
