#pragma once
// Target selection: the drive list and the directory tree in windows 7 and 8,
// where the user picks the directory a command works on (the target of a
// copy or an extraction, the parent of a new directory, the directory to
// remove, the place of a new archive).
#include "testkit/directory.h"

namespace testkit {

// SelectTarget results.
constexpr int kTargetChosen = 1;
constexpr int kTargetGivenUp = 2;

// Closes windows 1, 2 and 3, shows windows 7 and 8 and lets the user choose.
// result is kTargetChosen when a directory was chosen: SelectedPath holds it
// (ending in "\"), it is the current directory and fileList holds its files.
// A chosen drive becomes the current drive even when the selection is then
// given up (kTargetGivenUp; SelectedPath then holds "Not Selected").  Windows
// 7 and 8 stay open; the caller rebuilds the main screen.
void SelectTarget(PaneList& driveList, PaneList& treeList, PaneList& fileList, int& result);

}  // namespace testkit
