#pragma once
// The drive pane and the tree pane: the list of drive letters, the path of a
// tree line, and the two pane choices (a drive rebuilds tree and file panes,
// a directory rebuilds the file pane), with the chosen places and the titles
// of the tree and file windows.
#include <string>

#include "testbox/screen.h"
#include "testkit/directory.h"

namespace testkit {

// "Not Selected" in SelectedDrive or SelectedPath means no choice was made.
inline const std::string kNotSelected = "Not Selected";

constexpr std::size_t kSelectedDriveWidth = 12;
constexpr std::size_t kSelectedPathWidth = 67;
constexpr std::size_t kTitleWidth = 30;

// Chosen places and window titles, blank-padded text fields (read them back
// with TrimField).  A longer path or title is kept whole; titles are cut only
// when drawn.
struct DrivesState {
  // The drive chosen in the drive pane.
  std::string SelectedDrive = testbox::PadField(kNotSelected, kSelectedDriveWidth);
  // The directory chosen in the tree pane, ending in "\" (C:\DOS\).
  std::string SelectedPath = testbox::PadField(kNotSelected, kSelectedPathWidth);
  std::string TreeTitle = testbox::PadField("", kTitleWidth);  // "Drive C: Tree"
  std::string FileTitle = testbox::PadField("", kTitleWidth);  // the listed mask, C:\DOS\*.*
};
extern DrivesState drives;

// Store a text into the field, blank-padded to its width.
void SetSelectedDrive(const std::string& text);
void SetSelectedPath(const std::string& text);
void SetTreeTitle(const std::string& text);
void SetFileTitle(const std::string& text);

// Line n of the list holds the letter of drive n - 1 for every drive that
// exists below the highest one; drive B on a machine whose one floppy drive
// also answers as B holds one blank; other lines stay as they are.  count is
// one more than the highest drive number.
void BuildDriveList(PaneList& list, int& count);
// The full path of tree line p, ending in "\"; unchanged while the left mouse
// button is down.
void TreeLinePath(int p, const PaneList& treeList, std::string& path);
// The full path of tree line p (1 to the list's last line), ending in "\".
std::string TreePath(const PaneList& treeList, int p);
// Reads the files of mask into the file pane's list; FileCount and the pane's
// count follow, and the pane shows the list from its top.
void ReadFilePane(const std::string& mask, PaneList& fileList);
// Reads the tree of the drive that mask (X:\*.*) names and the files of its
// root into the tree and file panes' lists, as ReadFilePane does for each.
void ReadTreeAndFilePanes(const std::string& mask, PaneList& treeList, PaneList& fileList);
// Reads the drive list, the tree of treeMask and the files of fileMask into
// the three lists and hands their counts to the panes.
void ReadMainLists(const std::string& treeMask, const std::string& fileMask, PaneList& driveList,
                   PaneList& treeList, PaneList& fileList);
// The drive pane's choice: line p of the drive list becomes the current drive,
// its tree and root files are read and both panes drawn.  p becomes 0.
void ReadDrive(const PaneList& driveList, PaneList& treeList, PaneList& fileList, int& p);
// The tree pane's choice: the directory of tree line p becomes the current
// directory, its files are read and the file pane drawn.  p becomes 0.
void ReadChosenDirectory(const PaneList& treeList, PaneList& fileList, int& p);

}  // namespace testkit
