// The shared opening and ending of the file commands.
#include "testkit/commandframe.h"

#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testkit/copy.h"
#include "testkit/drives.h"
#include "testkit/layout.h"
#include "testkit/target.h"

namespace testkit {

void Refuse(const std::string& message) {
  testbox::ShowMessage(message, testbox::kMessageWaits);
  // Restoring after the message takes its box away and brings back the screen saved before the
  // command.
  testbox::SaveScreen(testbox::kRestoreScreen);
  testbox::event.HotKey = '?';
}

bool MarkedFilesOrRefuse(const std::string& noneMarked, const PaneList& fileList,
                         MarkedFiles& marked) {
  if (marks.MarkedCount == 0) {
    Refuse(noneMarked);
    return false;
  }
  ListMarkedFiles(fileList, marks.MarkedNames, marked);
  // Entry 0 is unused, so fewer than two entries means nothing was listed; an empty-directory line
  // in entry 1 means the pane holds no real file.
  if (marked.files.size() < 2 || IsEmptyDirectoryPath(marked.files[1].dosPath)) {
    Refuse("Select a directory");
    Unselect();
    return false;
  }
  return true;
}

bool ChooseTarget(PaneList& driveList, PaneList& treeList, PaneList& fileList,
                  std::string& target) {
  int result = 0;
  SelectTarget(driveList, treeList, fileList, result);
  // Any result other than kTargetChosen counts as given up, and the screen is rebuilt here so that
  // callers need only return.
  if (result != kTargetChosen) {
    RebuildMainScreen();
    return false;
  }
  // SelectTarget leaves the chosen directory in drives.SelectedPath.
  target = testbox::TrimField(drives.SelectedPath);
  return true;
}

void RebuildMainScreen() {
  Unselect();
  // Only the two target windows are drawn over.
  RedrawPanes({kTargetDriveWindow, kTargetTreeWindow});
}

}  // namespace testkit
