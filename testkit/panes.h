#pragma once
// The list control of the program (the three main panes and every other list
// window), the file marks of the file pane with their count and byte total,
// the operations on the marks, and the rebuild of the main panes.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "testbox/events.h"
#include "testkit/directory.h"

namespace testkit {

// The main loop's pane state, shared with the commands that re-read the
// panes.  Entries 1 to 3 are the drive pane (window 1), the tree pane
// (window 2) and the file pane (window 3); entry 0 is unused.
struct PanesState {
  int FocusPane = 2;                 // the pane the main loop runs next
  std::array<int, 4> PaneCurrent{};  // the line under the list cursor; 0 = none
  std::array<int, 4> StartIndex{};   // scroll offset kept between calls (see RunPaneList)
  std::array<int, 4> PaneCount{};    // lines handed to the list: DriveCount, TreeCount, FileCount
  int RunningPane = 0;               // the pane whose list waits for the user; 0 = none
};
extern PanesState panes;

// A sum of file sizes: 128 bits hold the sizes of more files than a list can
// have lines, each as large as a file can be (2^63 - 1 bytes), without
// overflow.  (__extension__: the 128-bit type is a GNU extension, which g++
// and clang both have.)
__extension__ typedef unsigned __int128 ByteTotal;

// The file marks, parallel to FileList (entries 1 to n; entry 0 unused).  They
// live from the entry into the file pane until it is entered again, until Esc
// or the right button ends any pane, until Unselect, or until a command
// rebuilds the lists.
struct MarksState {
  std::vector<std::string> MarkedNames;  // the line text of a marked file, empty when unmarked
  std::vector<int> MarkFlags;            // 1 marked, 0 not
  std::vector<std::int64_t> MarkSizes;   // the size read back from the line
  int MarkedCount = 0;
  ByteTotal MarkedBytes = 0;  // sum of MarkSizes over the marked lines
};
extern MarksState marks;

// RunPaneList modes.
constexpr int kDisplayOnly = -2;
constexpr int kInteractive = 2;
// RunPaneList marking choices.
constexpr int kSingleChoice = 0;
constexpr int kMarking = 1;

// The arguments of one RunPaneList call.  The list and its count are read
// through their references at every draw, so a command run while the list
// waits may re-read them; current and start are updated in place.
struct PaneListCall {
  int mode = kInteractive;             // kDisplayOnly: draw once and return
  int window = 0;                      // the window the list is drawn in
  int column = 1;                      // window-relative column of the list
  int row = 1;                         // window-relative row of its first line
  int width = 0;                       // columns, scroll bar included
  const int& visible;                  // list lines shown; read at every draw, so a change
                                       // of ListHeight reaches a list that is waiting
  const PaneList& list;                // lines 1 to count
  const int& count;                    // lines in use
  int& current;                        // the highlighted line, 0 = none
  int& start;                          // lines scrolled above the first visible one; a value
                                       // above 0 at entry makes that line the current one
  int waitMode = testbox::kPlainWait;  // the mode handed to WaitForEvent
  int marking = kSingleChoice;         // kMarking: the file pane, where lines are marked
};

// Draws list lines start + 1 .. start + visible of the list into the window
// with a scroll bar; in interactive mode lets the user move the current line
// with Up, Down, Home, End, PgUp, PgDn and the mouse, drag the scroll bar and
// (marking mode) mark
// lines, until Enter (single choice), Tab, Shift+Tab, Esc, a held Alt key, a
// click outside the list, the right button or a click on a close box ends it.
// The ending event stays in the shared input state and event record.
void RunPaneList(const PaneListCall& call);

// Draws lines start + 1 onwards of a list display-only into a window:
// ListHeight lines, no current line.
void DrawPaneList(int window, int width, const PaneList& list, const int& count, int& start);

// The size a file line reads back as: the number after the blanks that follow
// the name (0 for the empty-directory line and for anything that is no
// number; a number past the largest file size reads as that size).
std::int64_t LineSize(const std::string& line);

// The marks follow their files after the file list was read again:
// newLineOf[k] is the new line of old line k (0 when its file has gone).  The
// marks of files that have gone are dropped; the sizes, the count and the
// byte total are read from the new lines.
void MoveMarks(const std::vector<int>& newLineOf, const PaneList& fileList, int count);
// Clears every mark, leaves Esc as the pending key (so the waiting list ends
// and is started again with fresh marks) and blanks the byte total.
void Unselect();
// Marks every line of the file list; only while the file pane is active.
void SelectAll(const PaneList& fileList);
// A marked file: its full DOS path as the panes show it, and the host name
// of the file its line was read from (empty when the list has none for it).
struct MarkedFile {
  std::string dosPath;
  platform::HostName hostName;
};
// The marked files of a file list in list order, entries 1 to n (entry 0
// unused), the directory the list was read from, and the DOS directory the
// paths start with.
struct MarkedFiles {
  platform::ListedDirectory directory;
  std::vector<MarkedFile> files;
  std::string base;  // SelectedPath as the paths use it, ending in "\"
};
// Lists the marked files.  A SelectedPath of "Not Selected" becomes the
// current directory, and a path without its last "\" gets it: SelectedPath
// is written back, and the DOS paths start with it (base).
void ListMarkedFiles(const PaneList& fileList, const std::vector<std::string>& markedNames,
                     MarkedFiles& marked);

// Draws main pane n (1 drive list, 2 tree, 3 file list) once, display-only,
// from its StartIndex, with no current line.
void DrawPane(int n);
// Draws the three main panes once, display-only, from their StartIndex, with
// no current line.
void DrawMainPanes();
// Rebuilds the main screen after a command: closes the windows named, draws
// the empty main screen, opens and shows windows 1 to 3 and draws the panes.
void RedrawPanes(std::initializer_list<int> windowsToClose);

}  // namespace testkit
