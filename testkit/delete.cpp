// Deleting the marked files.
#include "testkit/delete.h"

#include <vector>

#include "platform/disk.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testkit/commandframe.h"
#include "testkit/copy.h"
#include "testkit/drives.h"
#include "testkit/layout.h"
#include "testkit/panes.h"
#include "testkit/progress.h"

namespace testkit {
namespace {

// Deletes each marked file by the host name its line was read from, in the
// directory it was listed in (checked to be still that one), one unlink each.
// Stops early when the user stops the deletion.
void DeleteMarkedFiles(const MarkedFiles& marked) {
  platform::DirectoryHandle dir;
  if (!testbox::RunStep([&] { return dir.Reopen(marked.directory); })) return;
  CommandProgress progress("Deleting", "Stop deleting?");
  const int count = static_cast<int>(marked.files.size()) - 1;
  for (int k = 1; k <= count; ++k) {
    const MarkedFile& file = marked.files[static_cast<std::size_t>(k)];
    progress.StartFile(file.dosPath.substr(file.dosPath.rfind('\\') + 1), k, count);
    testbox::RunStep([&] { return platform::DeleteListedFile(dir, file.hostName); });
    if (progress.Update(static_cast<std::uint64_t>(k), static_cast<std::uint64_t>(count))) return;
  }
}

}  // namespace

void DeleteFiles(PaneList& driveList, PaneList& treeList, PaneList& fileList) {
  (void)driveList;  // the drive and tree panes are only drawn again
  (void)treeList;
  MarkedFiles marked;
  if (!MarkedFilesOrRefuse("Select a file", fileList, marked)) return;
  const std::string mask = marked.base + "*.*";
  int defaultButton = 1;
  if (testbox::AskYesNo("About to Delete File(s) | Please confirm ", defaultButton) !=
      testbox::kAnswerYes)
    return;
  DeleteMarkedFiles(marked);
  ReadFilePane(mask, fileList);
  marks.MarkedCount = 0;
  Unselect();
  RedrawPanes({kDriveWindow, kTreeWindow, kFileWindow});
}

}  // namespace testkit
