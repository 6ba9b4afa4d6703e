#pragma once
// Deleting the marked files of the file pane.
#include "testkit/directory.h"

namespace testkit {

// After one confirmation deletes every marked file in list order, re-reads
// the file list and rebuilds the main screen.  A file that cannot be deleted
// (hidden, system, read-only, gone) goes to the error trap; the files before
// it are deleted already.  No, or Esc, at the confirmation keeps everything,
// the marks too.
void DeleteFiles(PaneList& driveList, PaneList& treeList, PaneList& fileList);

}  // namespace testkit
