#pragma once
// The installer's tool search: one walk of a drive that looks for several
// files at once and gives for each the result of a search of its own.
#include <string>
#include <vector>

namespace testit {

// For each wanted name, found receives what SearchDriveForFile(spec, name)
// would leave there: the directory (ending in "\") of its last match in walk
// order; an entry stays as it was when its name is not found.  Only plain
// directories are entered (attribute exactly 10h, the name not beginning
// with "."); every other entry is compared by name, exactly.  found must hold
// one text per wanted name.
void SearchDriveForFiles(const std::string& spec, const std::vector<std::string>& wanted,
                         std::vector<std::string>& found);

}  // namespace testit
