// Deleting the marked files.
#include "testkit/delete.h"

#include <vector>

#include "platform/disk.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testkit/copy.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace testkit {

void DeleteFiles(PaneList& driveList, PaneList& treeList, PaneList& fileList) {
  (void)driveList;  // the drive and tree panes are only drawn again
  (void)treeList;
  if (marks.MarkedCount == 0) {
    testbox::ShowMessage("Select a file", 2);
    testbox::SaveScreen(0);
    testbox::event.HotKey = '?';
    return;
  }
  std::vector<std::string> paths;
  ListMarkedPaths(marks.MarkedNames, paths);
  if (paths.size() < 2 || IsEmptyDirectoryPath(paths[1])) {
    testbox::ShowMessage("Select a directory", 2);
    testbox::SaveScreen(0);
    testbox::event.HotKey = '?';
    Unselect();
    return;
  }
  const std::string mask = testbox::TrimField(drives.SelectedPath) + "*.*";
  int defaultButton = 1;
  if (testbox::AskYesNo("About to Delete File(s) | Please confirm ", defaultButton) != 1) return;
  for (std::size_t k = 1; k < paths.size(); ++k) {
    const std::string& path = paths[k];
    testbox::RunStep([&path] { return platform::DeleteFile(path); });
  }
  ReadDirectory(mask, fileList, 39, directory.FileCount);
  panes.PaneCount[3] = directory.FileCount;
  panes.StartIndex[3] = 0;
  marks.MarkedCount = 0;
  Unselect();
  RedrawPanes({1, 2, 3});
}

}  // namespace testkit
