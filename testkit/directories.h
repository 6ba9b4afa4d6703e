#pragma once
// Making and removing directories in a directory chosen with SelectTarget.
#include "testkit/directory.h"

namespace testkit {

// Asks for a name (at most 8 characters) and makes the directory inside the
// chosen one.  A name that exists goes to the error trap, which asks for
// another name and makes that one; Esc there makes nothing.  Afterwards the
// tree and the file pane show the drive from its root, which is SelectedPath.
void MakeDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList);
// Removes the chosen directory (never a root), after offering to delete the
// files in it.  It acts on the directory that was listed, open by handle
// from before the questions, and checks after each answer that its path
// still leads there (else 76).  A directory that deleting its files would
// not empty (subdirectories, hidden or system entries) is reported and
// nothing is deleted.  Afterwards the tree and the file pane show the drive
// from its root, which is SelectedPath.
void RemoveDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList);

}  // namespace testkit
