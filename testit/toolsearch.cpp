// The installer's tool search over one walk of the drive.
#include "testit/toolsearch.h"

#include "platform/disk.h"
#include "testbox/diskinfo.h"

namespace testit {
namespace {

// Whether a search compares an entry by name: attributes 0 to 15 and 17 to
// 39 (a plain directory, 10h, is entered instead).
bool ComparedByName(int attribute) {
  return attribute <= 15 || (attribute >= 17 && attribute <= 39);
}

void SearchLevel(const platform::WalkDirectory& dir, const std::string& directory,
                 const std::vector<std::string>& wanted, std::vector<std::string>& found) {
  for (const platform::WalkEntry& entry : dir.entries) {
    if (ComparedByName(entry.attribute)) {
      for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (entry.dosName == wanted[i]) found[i] = directory;
      }
    } else if (entry.attribute == platform::kDirectory && entry.dosName.front() != '.') {
      platform::WalkDirectory sub;
      if (testbox::OpenWalkStep(dir, entry, sub)) {
        SearchLevel(sub, directory + entry.dosName + "\\", wanted, found);
      }
    }
  }
}

}  // namespace

void SearchDriveForFiles(const std::string& spec, const std::vector<std::string>& wanted,
                         std::vector<std::string>& found) {
  const std::string directory = testbox::MaskDirectory(spec);
  platform::WalkDirectory top;
  if (testbox::OpenWalkStep(directory, top)) SearchLevel(top, directory, wanted, found);
}

}  // namespace testit
