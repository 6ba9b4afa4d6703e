#pragma once
// The frame the file commands share: the refusal of a command, the check of
// the marks, the choice of a target directory, the re-read file pane and the
// main screen built again at the end.  Copy, extraction, deletion, the
// archivers and the directory commands open and close through these.
#include <string>
#include <vector>

#include "testkit/directory.h"
#include "testkit/panes.h"

namespace testkit {

// A refused command: the message, the screen as it was, the waiting list
// ended.
void Refuse(const std::string& message);
// The marked files of the file list, or false after refusing: nothing marked
// (noneMarked), or only the empty-directory line ("Select a directory", and
// the marks are dropped).
bool MarkedFilesOrRefuse(const std::string& noneMarked, const PaneList& fileList,
                         MarkedFiles& marked);
// Lets the user choose the target directory.  Given up, the main screen is
// built again and the answer is false; chosen, target is the directory
// (ending in "\"), which is also the current directory.
bool ChooseTarget(PaneList& driveList, PaneList& treeList, PaneList& fileList, std::string& target);
// The common end of a command that chose a target: marks cleared, the main
// screen built again in place of the target panes.
void RebuildMainScreen();

}  // namespace testkit
