#pragma once
// Directory reading and sorting: the pane lists, the text of their lines, the
// file list of one directory and the directory tree of a drive.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/disk.h"

namespace testkit {

// Where the lines of a file list come from: the directory read and, for each
// DOS name shown, the host name it was read from.  A command on marked lines
// acts on those host files in that directory, never on a name looked up anew.
struct FileSource {
  platform::ListedDirectory directory;
  std::unordered_map<std::string, platform::HostName> hostNames;  // by DOS name
};

// A pane list: texts indexed from 1.  Element 0 is unused, so list[n] is line
// n and LastLine(list) == list.size() - 1.  The count of lines in use is kept
// beside the list (DriveCount, TreeCount, FileCount).  A file list carries the
// source of its lines with it.  A tree list keeps each line's depth as a
// number beside its text, the directory's name; the line is drawn indented
// (LineText), so a deep tree costs memory in its number of lines only.
struct PaneList : std::vector<std::string> {
  using std::vector<std::string>::vector;
  FileSource source;
  // The depth of tree line n: 0 for the root line, 1 for its subdirectories,
  // 2 for theirs ...  Lines past its end (and the lines of other lists) are
  // drawn as their text stands.
  std::vector<int> depths;
};

// The three lists of the main screen and their counts.
struct DirectoryLists {
  PaneList DriveList, TreeList, FileList;
  int DriveCount = 0, TreeCount = 0, FileCount = 0;
  std::string FileMask;  // the mask the file list was last read from (C:\DOS\*.*)
  int Reads = 0;         // reads of the tree and file lists: the panes follow what they show
};
extern DirectoryLists directory;

// The number of lines the list holds.
int LastLine(const PaneList& list);
// Makes the list hold exactly lines empty lines, without depths.
void ResizePaneList(PaneList& list, int lines);
// Makes the list hold at least lines lines, keeping the text it has.
void ReserveLines(PaneList& list, int lines);

// File line: the name padded to 16 columns, then a blank and the size.  A
// size too long for the file pane from there starts further left, so that
// its last digit is in the pane's last column, with at least one blank after
// the name; the size is the number after the name's first blank.
std::string FileLine(const std::string& name, unsigned long long size);
// The one line of a directory without files: "Dir." 00h "Empty      0".
extern const std::string kEmptyDirectoryLine;
// Tree line: indent blanks and the directory name.
std::string TreeLine(int indent, const std::string& name);
// The depth of line n of a list (0 where it has none).
int LineDepth(const PaneList& list, int n);
// Line n as it is drawn: a tree line indented for its depth (3 blanks at
// depth 1, 2 more for each level below), other lines as they stand; lines
// outside the list are empty.
std::string LineText(const PaneList& list, int n);
// Stores line index of a tree list, growing the list when it is too short.
void PutTreeLine(PaneList& list, int index, int depth, std::string name);

// The two reads of ReadDirectory: the directory tree, and the files of a
// directory (read-only, hidden, system and archived ones: 39).
constexpr int kTreeRead = platform::kDirectory;
constexpr int kFileRead =
    platform::kReadOnly | platform::kHidden | platform::kSystem | platform::kArchive;

// Reads the files (kFileRead, sorted by name) or the whole directory tree
// (kTreeRead, depth first, each line with its depth) of a mask such as C:\DOS\*.* into the
// list; count receives the lines in use (at least 1).  A file-mode read also
// records the list's source (the directory and each name's host name).  The current drive and
// directory are the same afterwards.  A read into the main tree or file list
// covers what other programs changed there before it (the changes followed
// and not yet taken in are forgotten).  The list holds max(count,
// PaneArraySize) lines.  A directory that changes between the counting and
// the filling pass of file mode never makes a line be written outside the
// list: the list grows, and count is the number of lines filled.
void ReadDirectory(const std::string& mask, PaneList& list, int attribute, int& count);
// One level of the tree: the subdirectories of a directory read for a tree
// walk, after line index, each at depth, each followed by its subtree.  A
// subdirectory that cannot be read is listed, not entered.
void FillTree(const platform::WalkDirectory& dir, PaneList& list, int& index, int depth);
// Sorts lines 1..count in byte order (iterative quicksort, not stable).
void SortPaneList(PaneList& list, int count);

}  // namespace testkit
