#pragma once
// The main panes follow the disk: while the program waits for the user on
// the main screen, what other programs change in the file pane's directory
// and in the tree's directories is read in and shown.  Changes come through
// the event wait once they have settled (platform/watch.h), so a burst of
// them costs one read.  The file pane is read again whole; the tree is read
// again only below the directories whose subdirectories changed.  The line
// under the cursor and the marks stay on their files (by host name), or the
// cursor goes to a neighbour when its file has gone.  Nothing changes while
// a command runs: what a command writes is shown by its own re-read.
namespace testkit {

struct FollowState {
  int FileRereads = 0;  // reads of the file pane for changes (tests count them)
  int TreeRereads = 0;  // tree directories read again for changes
  // What the followed directories were last made from.
  int syncedReads = -1;
  int syncedTreeStart = -1;
  int syncedListHeight = -1;
};
extern FollowState follow;

// A tree of more directories than this is followed for the lines the tree
// pane shows (and as many again around them), not whole.
constexpr int kWholeTreeDirectories = 4096;

// Keeps the followed directories to what the panes show and takes in the
// changes that are due: the panes that changed are drawn again, except the
// one whose list waits.  True when that list must draw itself again.
bool FollowDisk();

}  // namespace testkit
