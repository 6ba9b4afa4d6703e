// The tool search: the home first, then one walk of the drive.
#include "testit/toolsearch.h"

#include "platform/disk.h"
#include "testbox/diskinfo.h"

namespace testit {
namespace {

// The names still wanted and where those found lie.
struct Search {
  const std::vector<std::string>& wanted;
  std::vector<std::string>& found;
  std::vector<bool> taken;
  std::size_t left;
};

// Whether a search compares an entry by name: attributes 0 to 15 and 17 to
// 39 (a plain directory, 10h, is entered instead).
bool ComparedByName(int attribute) {
  return attribute <= 15 || (attribute >= 17 && attribute <= 39);
}

// Takes directory for every wanted name still missing whose file there may run.
void TakeFrom(const std::string& directory, const std::string& name, Search& search) {
  for (std::size_t i = 0; i < search.wanted.size(); ++i) {
    if (search.taken[i] || name != search.wanted[i]) continue;
    if (platform::ProgramTrust(directory + name) != platform::Trust::Trusted) continue;
    search.found[i] = directory;
    search.taken[i] = true;
    --search.left;
  }
}

void SearchLevel(const platform::WalkDirectory& dir, const std::string& directory, Search& search) {
  for (const platform::WalkEntry& entry : dir.entries) {
    if (search.left == 0) return;
    if (ComparedByName(entry.attribute)) {
      TakeFrom(directory, entry.dosName, search);
    } else if (entry.attribute == platform::kDirectory && entry.dosName.front() != '.') {
      platform::WalkDirectory sub;
      if (testbox::OpenWalkStep(dir, entry, sub)) {
        SearchLevel(sub, directory + entry.dosName + "\\", search);
      }
    }
  }
}

}  // namespace

void SearchDriveForFiles(const std::string& home, const std::string& spec,
                         const std::vector<std::string>& wanted, std::vector<std::string>& found) {
  const platform::ListingSnapshot snapshot;  // the home's names are looked up in one read
  Search search{wanted, found, std::vector<bool>(wanted.size()), wanted.size()};
  if (!home.empty()) {
    const std::string homeDirectory = home.back() == '\\' ? home : home + "\\";
    for (const std::string& name : wanted) TakeFrom(homeDirectory, name, search);
  }
  if (search.left == 0) return;
  const std::string directory = testbox::MaskDirectory(spec);
  platform::WalkDirectory top;
  if (testbox::OpenWalkStep(directory, top)) SearchLevel(top, directory, search);
}

}  // namespace testit
