#pragma once
// Switching the text screen between 25, 43 and 50 lines while the program
// runs: every window is registered anew for the new height and the three main
// panes are read and drawn again.
#include "testkit/directory.h"

namespace testkit {

// requestedLines 0 asks the user ("No. of video lines ..."), offering 25/43
// on an EGA display and 25/43/50 on a VGA one, until an allowed answer or
// Esc; an allowed number is taken without asking.  After an answer the screen
// has that many lines (even the number already in use), windows 1 to 8 are
// registered again (1, 2 and 3 shown), the lists are read afresh and the marks
// are gone.  KeyChar holds Esc on return either way.  True when the screen
// was rebuilt, false when the user gave up with Esc.
bool ChangeVideoLines(PaneList& driveList, PaneList& treeList, PaneList& fileList,
                      int requestedLines);

}  // namespace testkit
