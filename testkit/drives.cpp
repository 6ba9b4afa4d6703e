// The drive list, tree line paths, and the drive and directory choices of the
// main panes.
#include "testkit/drives.h"

#include <algorithm>
#include <vector>

#include "platform/disk.h"
#include "platform/keyboard.h"
#include "testbox/diskinfo.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/layout.h"
#include "testkit/panes.h"

namespace testkit {

DrivesState drives;

namespace {

constexpr int kDriveLetters = 26;
constexpr int kMessagePauseMs = 2000;

std::string PadKeepingText(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Drive B on a machine with one floppy drive: DOS answers for it with the
// floppy drive A, so it is only a second name.
bool IsPhantomDrive(int drive) { return drive == 1 && platform::FloppyCount() == 1; }

// The message stays readable for two seconds; a key ends the pause early and
// stays for whoever reads input next.
void PauseAfterMessage() { platform::WaitForInputFor(kMessagePauseMs); }

}  // namespace

void SetSelectedDrive(const std::string& text) {
  drives.SelectedDrive = PadKeepingText(text, kSelectedDriveWidth);
}
void SetSelectedPath(const std::string& text) {
  drives.SelectedPath = PadKeepingText(text, kSelectedPathWidth);
}
void SetTreeTitle(const std::string& text) { drives.TreeTitle = PadKeepingText(text, kTitleWidth); }
void SetFileTitle(const std::string& text) { drives.FileTitle = PadKeepingText(text, kTitleWidth); }

void BuildDriveList(PaneList& list, int& count) {
  count = 0;
  for (int n = 0; n < kDriveLetters; ++n) {
    if (platform::DriveExists(n) || IsPhantomDrive(n)) count = n + 1;
  }
  ReserveLines(list, std::max(kDriveLetters, testbox::settings.PaneArraySize));
  for (int n = 0; n < count; ++n) {
    if (IsPhantomDrive(n)) {
      list[n + 1] = " ";
    } else if (platform::DriveExists(n)) {
      list[n + 1] = std::string(1, static_cast<char>('A' + n));
    }
  }
}

void TreeLinePath(int p, const PaneList& treeList, std::string& path) {
  if (testbox::input.MouseButtons == testbox::kLeftButton) return;
  if (p < 1 || p > LastLine(treeList)) return;
  path = TreePath(treeList, p);
}

std::string TreePath(const PaneList& treeList, int p) {
  const std::string& root = treeList[1];
  if (p == 1) return root;
  // The parents are the nearest lines above of each smaller depth.
  std::vector<int> lines{p};
  for (int k = p - 1; k >= 2 && LineDepth(treeList, lines.back()) > 1; --k) {
    if (LineDepth(treeList, k) < LineDepth(treeList, lines.back())) lines.push_back(k);
  }
  std::string path = root;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) path += treeList[*line] + "\\";
  return path;
}

void ReadFilePane(const std::string& mask, PaneList& fileList) {
  ReadDirectory(mask, fileList, kFileRead, directory.FileCount);
  panes.PaneCount[kFileWindow] = directory.FileCount;
  panes.StartIndex[kFileWindow] = 0;
}

void ReadTreeAndFilePanes(const std::string& mask, PaneList& treeList, PaneList& fileList) {
  ReadDirectory(mask, treeList, kTreeRead, directory.TreeCount);
  panes.PaneCount[kTreeWindow] = directory.TreeCount;
  panes.StartIndex[kTreeWindow] = 0;
  ReadFilePane(mask, fileList);
}

void ReadMainLists(const std::string& treeMask, const std::string& fileMask, PaneList& driveList,
                   PaneList& treeList, PaneList& fileList) {
  BuildDriveList(driveList, directory.DriveCount);
  ReadDirectory(treeMask, treeList, kTreeRead, directory.TreeCount);
  ReadDirectory(fileMask, fileList, kFileRead, directory.FileCount);
  panes.PaneCount = {0, directory.DriveCount, directory.TreeCount, directory.FileCount};
}

void ReadDrive(const PaneList& driveList, PaneList& treeList, PaneList& fileList, int& p) {
  std::string letter = p >= 1 && p <= LastLine(driveList) ? testbox::TrimField(driveList[p]) : "";
  p = 0;
  // A line without a letter names no drive (a gap in the drive letters).
  if (letter.empty()) return;
  SetSelectedDrive(letter);
  SetTreeTitle("Drive " + letter + ": Tree");
  SetSelectedPath(kNotSelected);
  testbox::SelectDrive(letter);
  const std::string mask = letter + ":\\*.*";
  testbox::ShowMessage("Reading Drive and Building Directory Tree", testbox::kMessageStays);
  ReadTreeAndFilePanes(mask, treeList, fileList);
  SetFileTitle(mask);
  PauseAfterMessage();
  testbox::SaveScreen(testbox::kRestoreScreen);
  testbox::ShowDiskSpace();
  testbox::CloseWindow(kTreeWindow);
  testbox::CloseWindow(kFileWindow);
  OpenPaneWindow(kFileWindow);
  OpenPaneWindow(kTreeWindow);
  DrawPane(kFileWindow);
  DrawPane(kTreeWindow);
}

void ReadChosenDirectory(const PaneList& treeList, PaneList& fileList, int& p) {
  std::string path;
  TreeLinePath(p, treeList, path);
  p = 0;
  // No path (the left button still down, or no such line): nothing is read.
  if (path.empty()) return;
  SetSelectedPath(path);
  testbox::ShowMessage("Reading Directory", testbox::kMessageStays);
  ReadFilePane(path + "*.*", fileList);
  if (path.size() > 3) path.pop_back();
  // A directory that cannot be entered or is gone was reported by the read
  // just before; the user is not asked about it twice.
  testbox::ChangeDirectoryStep(path, true);
  PauseAfterMessage();
  testbox::SaveScreen(testbox::kRestoreScreen);
  SetFileTitle(path.size() > 3 ? path + "\\*.*" : path + "*.*");
  testbox::CloseWindow(kFileWindow);
  OpenPaneWindow(kFileWindow);
  DrawPane(kFileWindow);
}

}  // namespace testkit
