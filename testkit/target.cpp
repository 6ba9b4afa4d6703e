// Target selection in windows 7 ("Drv") and 8 (the tree).
#include "testkit/target.h"

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "testbox/diskinfo.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"
#include "testkit/layout.h"
#include "testkit/panes.h"

namespace testkit {
namespace {

using testbox::input;
using testbox::settings;

constexpr int kMessagePauseMs = 2000;

// The selection in progress: the pane run next, and the result once known.
struct Selection {
  PaneList& driveList;
  PaneList& treeList;
  PaneList& fileList;
  int pane = kTargetDriveWindow;
  int result = 0;
};

bool TabKey() {
  return input.KeyChar == platform::kTabKey || input.ScanCode == platform::kScanShiftTab;
}

bool WindowClick() { return testbox::event.Source == 1; }

int OtherPane(int pane) {
  return pane == kTargetDriveWindow ? kTargetTreeWindow : kTargetDriveWindow;
}

// The pane a click on a window moves to; a click on any other window gives up.
void FollowClick(Selection& s) {
  testbox::WaitForMouseRelease();
  s.pane = testbox::event.Window;
  if (s.pane != kTargetDriveWindow && s.pane != kTargetTreeWindow) s.result = kTargetGivenUp;
}

void OpenTreeWindow(const PaneList& treeList) {
  OpenPaneWindow(kTargetTreeWindow);
  int start = 0;
  DrawPaneList(kTargetTreeWindow, ListWidth(kTargetTreeWindow), treeList, directory.TreeCount,
               start);
}

void SetUpWindows(Selection& s) {
  for (int n : {kDriveWindow, kTreeWindow, kFileWindow, kTargetDriveWindow, kTargetTreeWindow})
    testbox::CloseWindow(n);
  OpenTreeWindow(s.treeList);
  OpenPaneWindow(kTargetDriveWindow);
  int start = 0;
  DrawPaneList(kTargetDriveWindow, ListWidth(kTargetDriveWindow), s.driveList, directory.DriveCount,
               start);
}

// A drive other than the current one: it becomes current and its tree and
// root files are read, with a message that stays readable for two seconds.
void ReadTargetDrive(Selection& s, std::string letter) {
  testbox::SelectDrive(letter);
  testbox::ShowMessage("Reading Drive and Building Directory Tree|         Please Select Directory",
                       testbox::kMessageStays);
  const std::string mask = letter + ":\\*.*";
  ReadTreeAndFilePanes(mask, s.treeList, s.fileList);
  SetFileTitle(mask);
  platform::WaitForInputFor(kMessagePauseMs);
  testbox::SaveScreen(testbox::kRestoreScreen);
  testbox::ShowDiskSpace();
}

// Enter on line current of the drive list.  A line without a drive letter
// (a gap in the letters, or drive B as the second name of drive A) is no
// choice: the drive pane runs again.
void ChooseDrive(Selection& s, int current) {
  const std::string letter = testbox::TrimField(s.driveList[current]);
  if (letter.empty()) return;
  panes.StartIndex[1] = current;
  panes.StartIndex[2] = panes.StartIndex[3] = 0;
  SetSelectedDrive(letter);
  SetSelectedPath(kNotSelected);
  SetTreeTitle("Drive " + letter + ": Tree");
  if (letter + ":" != testbox::GetCurrentDrive()) ReadTargetDrive(s, letter);
  testbox::CloseWindow(kTargetTreeWindow);
  OpenTreeWindow(s.treeList);
  s.pane = kTargetTreeWindow;
}

// Enter on line current of the tree: that directory is the target.
void ChooseDirectory(Selection& s, int current) {
  std::string path;
  TreeLinePath(current, s.treeList, path);
  if (path.empty()) return;  // the left button still down: no choice yet
  panes.StartIndex[2] = current;
  SetSelectedPath(path);
  SetFileTitle(path + "*.*");
  ReadFilePane(path + "*.*", s.fileList);
  if (path.size() > 3) path.pop_back();
  testbox::ChangeDirectoryStep(path, false);
  SetFileTitle(path.size() > 3 ? path + "\\*.*" : path + "*.*");
  s.result = kTargetChosen;
}

// One run of the pane s.pane: the drive list or the tree.  Enter chooses the
// line, Tab moves to the other pane, a click follows its window; Esc and
// anything else give up.
void RunTargetPane(Selection& s) {
  const bool drivePane = s.pane == kTargetDriveWindow;
  const int n = drivePane ? 1 : 2;  // the pane's entry in PaneCount and StartIndex
  testbox::ActivateWindow(s.pane);
  int current = 0;
  RunPaneList({.mode = kInteractive,
               .window = s.pane,
               .width = ListWidth(s.pane),
               .visible = settings.ListHeight,
               .list = drivePane ? s.driveList : s.treeList,
               .count = panes.PaneCount[n],
               .current = current,
               .start = panes.StartIndex[n]});
  if (input.KeyChar == platform::kEnterKey && current > 0) {
    if (drivePane) {
      ChooseDrive(s, current);
    } else {
      ChooseDirectory(s, current);
    }
  } else if (TabKey()) {
    s.pane = OtherPane(s.pane);
  } else if (input.KeyChar == platform::kEscKey) {
    panes.StartIndex[n] = 0;
    s.result = kTargetGivenUp;
  } else if (WindowClick()) {
    FollowClick(s);
  } else {
    testbox::event.HotKey = '?';
    s.result = kTargetGivenUp;
  }
}

}  // namespace

void SelectTarget(PaneList& driveList, PaneList& treeList, PaneList& fileList, int& result) {
  Selection s{driveList, treeList, fileList};
  SetUpWindows(s);
  testbox::ShowMessage("Select Target Drive or Directory", testbox::kMessageKeepsKey);
  testbox::SaveScreen(testbox::kRestoreScreen);
  SetSelectedDrive(kNotSelected);
  SetSelectedPath(kNotSelected);
  panes.StartIndex = {};
  panes.PaneCount = {0, directory.DriveCount, directory.TreeCount, directory.FileCount};
  if (WindowClick()) {
    FollowClick(s);
  } else if (TabKey()) {
    s.pane = OtherPane(testbox::windows.ActiveWindow);
  } else {
    result = kTargetGivenUp;
    return;
  }
  while (s.result == 0) RunTargetPane(s);
  testbox::PollInput();
  result = s.result;
}

}  // namespace testkit
