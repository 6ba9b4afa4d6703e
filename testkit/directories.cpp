// Making and removing directories.
#include "testkit/directories.h"

#include "platform/disk.h"
#include "platform/keys.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testkit/drives.h"
#include "testkit/newdirectory.h"
#include "testkit/panes.h"
#include "testkit/target.h"

namespace testkit {
namespace {

using testbox::settings;

// The common end of both commands: marks cleared, the main screen built
// again in place of the target panes.
void RebuildMainScreen() {
  Unselect();
  RedrawPanes({7, 8});
}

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
  ResizePaneList(treeList, settings.PaneArraySize);
  ResizePaneList(fileList, settings.PaneArraySize);
  ReadDirectory(root + "*.*", treeList, 16, directory.TreeCount);
  ReadDirectory(root + "*.*", fileList, 39, directory.FileCount);
  panes.PaneCount[2] = directory.TreeCount;
  panes.PaneCount[3] = directory.FileCount;
  SetFileTitle(root + "*.*");
}

}  // namespace

void MakeDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList) {
  NewDirectoryState& names = newDirectory;
  names = NewDirectoryState{};
  int result = 0;
  SelectTarget(driveList, treeList, fileList, result);
  if (result != kTargetChosen) {
    RebuildMainScreen();
    return;
  }
  names.NewDirectoryParent = testbox::TrimField(drives.SelectedPath);
  do {
    testbox::PromptForText("Enter the directory name = ", 8, 0, names.NewDirectoryName);
  } while (names.NewDirectoryName.empty() && testbox::input.KeyChar != platform::kEscKey);
  if (testbox::input.KeyChar == platform::kEscKey) {
    RebuildMainScreen();
    return;
  }
  names.NewDirectoryPath = names.NewDirectoryParent + names.NewDirectoryName;
  // The step reads the path each time it runs: the trap's new-name repair
  // changes it before a retry.
  testbox::RunStep([] { return platform::MakeDirectory(newDirectory.NewDirectoryPath); },
                   testbox::StepKind::MakeDirectory);
  testbox::ShowMessage("ReReading Tree", 0);
  ReReadTreeFromRoot(testbox::GetCurrentDrive() + "\\", treeList, fileList);
  testbox::SaveScreen(0);
  RebuildMainScreen();
}

void RemoveDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList) {
  int result = 0;
  SelectTarget(driveList, treeList, fileList, result);
  if (result != kTargetChosen) {
    GiveUp();
    return;
  }
  const std::string chosen = testbox::TrimField(drives.SelectedPath);
  if (chosen.size() <= 3) {
    testbox::ShowMessage("Cannot delete root directory", 2);
    testbox::SaveScreen(0);
    GiveUp();
    return;
  }
  const std::string path = chosen.substr(0, chosen.size() - 1);
  if (fileList[1] != kEmptyDirectoryLine) {
    int defaultButton = 1;
    const int answer = testbox::AskYesNo("Directory not empty.|Delete file(s)?", defaultButton);
    if (answer == 2) {
      GiveUp();
      return;
    }
    if (answer == 1) {
      testbox::RunStep([&path] { return platform::DeleteFile(path + "\\*.*"); });
    }
  }
  int defaultButton = 1;
  const int answer = testbox::AskYesNo("Delete Directory?", defaultButton);
  if (answer == 2) {
    GiveUp();
    return;
  }
  if (answer == 0) {
    RebuildMainScreen();
    return;
  }
  testbox::ShowMessage("ReReading Tree", 0);
  const std::string root = path.substr(0, 3);
  SetSelectedPath(root);
  testbox::ChangeDirectoryStep(root, false);
  testbox::RunStep([&path] { return platform::RemoveDirectory(path); });
  ReReadTreeFromRoot(root, treeList, fileList);
  testbox::SaveScreen(0);
  RebuildMainScreen();
}

}  // namespace testkit
