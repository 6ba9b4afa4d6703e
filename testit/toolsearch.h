#pragma once
// The tool search of the installer and the configuration editor: one walk of
// a drive that looks for several files at once.  A file is taken only when it
// may run (platform::ProgramTrust): a file that another user could change, or
// that is no program, is passed over as if it were not there.
#include <string>
#include <vector>

namespace testit {

// For each wanted name, found receives the directory (ending in "\") of the
// file the search takes: the one in home (a DOS directory such as "C:" or
// "C:\TARNVEX", hidden or not; "" for none) when it may run, else the first
// one in walk order that may run.  An entry stays as it was when no file of
// its name may run.  Only plain directories are entered (attribute exactly
// 10h, the name not beginning with "."); every other entry is compared by
// name, exactly.  The walk ends once every name is found.  found must hold
// one text per wanted name.
void SearchDriveForFiles(const std::string& home, const std::string& spec,
                         const std::vector<std::string>& wanted, std::vector<std::string>& found);

}  // namespace testit
