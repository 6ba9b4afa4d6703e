#pragma once
// Making and removing directories in a directory chosen with SelectTarget.
#include "testkit/directory.h"

namespace testkit {

// Asks for a name (at most 8 characters) and makes the directory inside the
// chosen one.  A name that exists goes to the error trap, which asks for
// another name and makes that one.  Afterwards the tree and the file pane
// show the drive from its root, which is SelectedPath.
void MakeDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList);
// Removes the chosen directory (never a root), after offering to delete the
// files in it.  Afterwards the tree and the file pane show the drive from its
// root, which is SelectedPath.
void RemoveDirectory(PaneList& driveList, PaneList& treeList, PaneList& fileList);

}  // namespace testkit
