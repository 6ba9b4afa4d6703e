// Making and removing directories.
#include "testkit/directories.h"

#include <algorithm>
#include <vector>

#include "platform/disk.h"
#include "platform/keys.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testkit/commandframe.h"
#include "testkit/drives.h"
#include "testkit/newdirectory.h"
#include "testkit/panes.h"

namespace testkit {
namespace {

// A given-up command: the rebuilt screen, and the running event wait ended.
void GiveUp() {
  RebuildMainScreen();
  testbox::event.HotKey = '?';
}

// After a change of the tree: the root of the drive becomes SelectedPath and
// the current directory, and the tree and its files are read again.  The
// file pane's title follows, since the pane now shows the root.
void ReReadTreeFromRoot(const std::string& root, PaneList& treeList, PaneList& fileList) {
  SetSelectedPath(root);
  testbox::ChangeDirectoryStep(root, false);
  ReadTreeAndFilePanes(root + "*.*", treeList, fileList);
  SetFileTitle(root + "*.*");
}

// Opens the directory the file list was read from (an empty list records
// none: then the one the chosen path names now).  False when given up.
bool OpenListedDirectory(const PaneList& fileList, const std::string& chosen,
                         platform::RemovableDirectory& victim) {
  const platform::ListedDirectory& listed = fileList.source.directory;
  return testbox::RunStep(
      [&] { return listed.host.empty() ? victim.Open(chosen) : victim.Open(listed); });
}

// Entries that deleting the directory's files leaves behind: subdirectories,
// hidden and system entries.
bool LeftBehind(const platform::DirectoryEntry& entry) {
  const int kept = platform::kDirectory | platform::kHidden | platform::kSystem;
  return (entry.state.attribute & kept) != 0;
}

// Reads the directory's entries and tells the user when deleting its files
// would not empty it.  False when the removal must stop there.
bool HoldsOnlyFiles(const platform::RemovableDirectory& victim,
                    std::vector<platform::DirectoryEntry>& entries) {
  if (!testbox::RunStep([&] { return platform::ReadEntries(victim.Directory(), entries); })) {
    return false;
  }
  if (std::none_of(entries.begin(), entries.end(), LeftBehind)) return true;
  testbox::ShowMessage("Cannot delete directory| It holds subdirectories or hidden files",
                       testbox::kMessageWaits);
  testbox::SaveScreen(testbox::kRestoreScreen);
  return false;
}

bool HoldsOnlyFiles(const platform::RemovableDirectory& victim) {
  std::vector<platform::DirectoryEntry> entries;
  return HoldsOnlyFiles(victim, entries);
}

// Deletes the files of the directory, as DOS deletes *.* in it, once it is
// known to be still the directory listed and to hold nothing that would be
// left behind.  Each file is deleted through the directory's handle; Ignore
// at a file's error goes on with the next one.  False when nothing may be
// deleted.
bool DeleteFilesIn(const platform::RemovableDirectory& victim) {
  std::vector<platform::DirectoryEntry> entries;
  if (!testbox::RunStep([&victim] { return victim.Check(); }) || !HoldsOnlyFiles(victim, entries)) {
    return false;
  }
  for (const platform::DirectoryEntry& entry : entries) {
    testbox::RunStep([&] { return platform::DeleteListedFile(victim.Directory(), entry.name); });
  }
  return true;
}

}  // namespace

void MakeDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList) {
  NewDirectoryState& names = newDirectory;
  names = NewDirectoryState{};
  if (!ChooseTarget(driveList, treeList, fileList, names.NewDirectoryParent)) return;
  do {
    testbox::PromptForText("Enter the directory name = ", 8, 0, names.NewDirectoryName);
  } while (names.NewDirectoryName.empty() && testbox::input.KeyChar != platform::kEscKey);
  if (testbox::input.KeyChar == platform::kEscKey) {
    RebuildMainScreen();
    return;
  }
  names.NewDirectoryPath = names.NewDirectoryParent + names.NewDirectoryName;
  // The step reads the path each time it runs: the trap's new-name repair
  // changes it before a retry.  Given up (Esc at the repair's prompt, or
  // Ignore), nothing was made and the tree stays as it was read.
  if (!testbox::RunStep([] { return platform::MakeDirectory(newDirectory.NewDirectoryPath); },
                        testbox::StepKind::MakeDirectory)) {
    RebuildMainScreen();
    return;
  }
  testbox::ShowMessage("ReReading Tree", testbox::kMessageStays);
  ReReadTreeFromRoot(testbox::GetCurrentDrive() + "\\", treeList, fileList);
  testbox::SaveScreen(testbox::kRestoreScreen);
  RebuildMainScreen();
}

void RemoveDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList) {
  std::string chosen;
  if (!ChooseTarget(driveList, treeList, fileList, chosen)) {
    testbox::event.HotKey = '?';  // the given-up command ends the waiting list
    return;
  }
  if (chosen.size() <= 3) {
    testbox::ShowMessage("Cannot delete root directory", testbox::kMessageWaits);
    testbox::SaveScreen(testbox::kRestoreScreen);
    GiveUp();
    return;
  }
  // The directory target selection listed, held open until it is removed.
  platform::RemovableDirectory victim;
  if (!OpenListedDirectory(fileList, chosen, victim) || !HoldsOnlyFiles(victim)) {
    GiveUp();
    return;
  }
  if (fileList[1] != kEmptyDirectoryLine) {
    int defaultButton = 1;
    const int answer = testbox::AskYesNo("Directory not empty.|Delete file(s)?", defaultButton);
    if (answer == testbox::kAnswerNo || (answer == testbox::kAnswerYes && !DeleteFilesIn(victim))) {
      GiveUp();
      return;
    }
  }
  int defaultButton = 1;
  const int answer = testbox::AskYesNo("Delete Directory?", defaultButton);
  if (answer == testbox::kAnswerNo) {
    GiveUp();
    return;
  }
  if (answer == testbox::kAnswerEsc) {
    RebuildMainScreen();
    return;
  }
  testbox::ShowMessage("ReReading Tree", testbox::kMessageStays);
  const std::string root = chosen.substr(0, 3);
  SetSelectedPath(root);
  testbox::ChangeDirectoryStep(root, false);
  testbox::RunStep([&victim] { return victim.Remove(); });
  ReReadTreeFromRoot(root, treeList, fileList);
  testbox::SaveScreen(testbox::kRestoreScreen);
  RebuildMainScreen();
}

}  // namespace testkit
