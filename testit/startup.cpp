// Start-up and the main loop: the start location, the display check, the
// configuration, the menus, the eight fixed windows, the first reading of the
// current drive, the banner, and the loop that runs one pane at a time.
#include "testit/startup.h"

#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/config.h"
#include "testit/dispatcher.h"
#include "testit/errortrap.h"
#include "testit/installer.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/layout.h"
#include "testkit/panes.h"

namespace testit {

StartState start;

namespace {

using testbox::input;
using testbox::settings;
using testkit::panes;

const char* const kBanner =
    "Tarnvex - DOS Shell  Version 2|"
    "PKZIP/PKUNZIP: PKWARE Inc.  ARC: SEA  SCAN: McAfee Associates";

// "C:" for the root, else "C:\UTIL".
std::string PathOf(const std::string& drive, const std::string& directory) {
  return directory != "\\" ? drive + directory : drive;
}

void RecordStartLocation() {
  start.StartDrive = testbox::GetCurrentDrive();
  start.StartDirectory = testbox::GetCurrentDirectory();
  start.StartPath = PathOf(start.StartDrive, start.StartDirectory);
  testkit::SetFileTitle(start.StartPath + "\\*.*");
  testkit::SetTreeTitle("Drive " + start.StartDrive + " Tree");
  if (start.HomePath.empty()) {
    start.HomeDrive = start.StartDrive;
    start.HomeDirectory = start.StartDirectory;
    start.HomePath = start.StartPath;
  }
}

// Quitting returns to the drive and directory the program was started in.
void RestoreStartLocation() {
  platform::SelectDisk(start.StartDrive[0] - 'A');
  // Best effort: the program ends whether or not the directory is still there.
  platform::IgnoreError(platform::ChangeDirectory(start.StartPath + "\\"));
}

void DisableAbsentTools() {
  const auto absent = [](const std::string& path) { return path == NotPresent; };
  // View zip lists with PKUNZIP: without it the item could do nothing.
  if (absent(settings.UnzipPath)) {
    testbox::DisableMenuItem("pkunZip");
    testbox::DisableMenuItem("View zip");
  }
  if (absent(settings.ZipPath)) testbox::DisableMenuItem("pKzip");
  if (absent(settings.ArcPath)) {
    for (const char* item : {"eXtract archive", "vieW archive", "cReate archive"}) {
      testbox::DisableMenuItem(item);
    }
  }
  if (absent(settings.ScanPath)) {
    for (const char* item : {"scan Drive", "scan direcTory", "scan File"}) {
      testbox::DisableMenuItem(item);
    }
  }
}

// The installer, when it runs, searches from the home's drive and writes
// TARNVEX.CFG into the current directory: the home, for the time it runs.
void LoadHomeConfiguration() {
  ReturnTo(start.HomeDrive, start.HomeDirectory);
  LoadConfiguration(start.HomePath);
  if (start.HomeDrive != start.StartDrive) ReturnTo(start.HomeDrive, "\\");
  ReturnTo(start.StartDrive, start.StartDirectory);
}

void ReadStartDrive() {
  testbox::ShowMessage("Reading Current Drive and Building Directory Tree", testbox::kMessageStays);
  testkit::DirectoryLists& lists = testkit::directory;
  testkit::ReadMainLists(start.StartDrive + "\\*.*", start.StartPath + "\\*.*", lists.DriveList,
                         lists.TreeList, lists.FileList);
  platform::WaitForInputFor(2000);
  testbox::SaveScreen(testbox::kRestoreScreen);
  testbox::ShowDiskSpace();
}

}  // namespace

void RecordHomeLocation() {
  start.HomeDrive = testbox::GetCurrentDrive();
  start.HomeDirectory = testbox::GetCurrentDirectory();
  start.HomePath = PathOf(start.HomeDrive, start.HomeDirectory);
}

void StartUp() {
  InstallErrorTrap();
  InstallDispatcher();
  RecordStartLocation();
  testbox::SetQuitRestore(RestoreStartLocation);
  testbox::CheckVideoAdapter();
  LoadHomeConfiguration();
  testbox::InitMouse();
  testbox::BuildMenus();
  DisableAbsentTools();
  // A terminal too small for the stored line count may go back to 25.
  testbox::UseScreenLines(settings.ScreenLines, 25);
  testkit::OpenWindowTable({testkit::kDriveWindow, testkit::kFileWindow, testkit::kTreeWindow});
  ReadStartDrive();
  panes.StartIndex = {};
  testkit::DrawMainPanes();
  testbox::ShowMessage(kBanner, testbox::kMessageWaits);
  testbox::ShowMouse(1);
  platform::SetCursorVisible(false);
  testkit::SetSelectedDrive(testkit::kNotSelected);
  testkit::SetSelectedPath(testkit::kNotSelected);
  panes.StartIndex = {};
  panes.FocusPane = 2;
}

namespace {

// A click in another window moves the focus there.
void FocusClickedWindow() {
  panes.FocusPane = testbox::event.Window;
  testbox::WaitForMouseRelease();
  panes.PaneCurrent = {};
}

void RunPane(int pane, testkit::PaneList& list, int marking) {
  testbox::ActivateWindow(pane);
  testkit::RunPaneList({.mode = testkit::kInteractive,
                        .window = pane,
                        .width = testkit::ListWidth(pane),
                        .visible = settings.ListHeight,
                        .list = list,
                        .count = panes.PaneCount[pane],
                        .current = panes.PaneCurrent[pane],
                        .start = panes.StartIndex[pane],
                        .waitMode = testbox::kWaitClockCommands,
                        .marking = marking});
}

// Enter on a line of the drive pane.  A line without a letter (a gap in the
// drive letters) names no drive and changes nothing.
void ChooseDriveLine() {
  testkit::DirectoryLists& lists = testkit::directory;
  const std::string& entry = lists.DriveList[panes.PaneCurrent[1]];
  if (entry.empty()) return;
  if (entry == " ") {
    testbox::ShowMessage("Drive B does not exist. Please select a drive",
                         testbox::kMessageKeepsKey);
    testbox::SaveScreen(testbox::kRestoreScreen);
    return;
  }
  panes.StartIndex[1] = panes.PaneCurrent[1];
  panes.StartIndex[2] = panes.StartIndex[3] = 0;
  testkit::ReadDrive(lists.DriveList, lists.TreeList, lists.FileList, panes.PaneCurrent[1]);
  panes.FocusPane = testbox::windows.ActiveWindow;
}

// Tab moves the focus on to the next pane, Shift+Tab back to the previous
// one (round the three), and neither pane keeps a current line.  True when
// the key was one of them.
bool MoveFocusOnTab(int pane) {
  int to = 0;
  if (input.ScanCode == platform::kScanShiftTab) {
    to = pane == 1 ? 3 : pane - 1;
  } else if (input.KeyChar == platform::kTabKey) {
    to = pane % 3 + 1;
  }
  if (to == 0) return false;
  panes.FocusPane = to;
  panes.PaneCurrent[pane] = panes.PaneCurrent[to] = 0;
  return true;
}

void DrivePaneStep() {
  RunPane(1, testkit::directory.DriveList, testkit::kSingleChoice);
  if (input.KeyChar == platform::kEnterKey && panes.PaneCurrent[1] != 0) {
    ChooseDriveLine();
  } else if (MoveFocusOnTab(1)) {
    return;
  } else if (input.KeyChar == platform::kEscKey) {
    panes.StartIndex[1] = 0;
    panes.PaneCurrent[1] = 0;
  } else if (testbox::event.Source == 1) {
    FocusClickedWindow();
  }
}

void TreePaneStep() {
  testkit::DirectoryLists& lists = testkit::directory;
  RunPane(2, lists.TreeList, testkit::kSingleChoice);
  if (input.KeyChar == platform::kEnterKey && panes.PaneCurrent[2] != 0) {
    panes.StartIndex[2] = panes.PaneCurrent[2];
    panes.StartIndex[3] = 0;
    testkit::ReadChosenDirectory(lists.TreeList, lists.FileList, panes.PaneCurrent[2]);
    panes.FocusPane = testbox::windows.ActiveWindow;
  } else if (MoveFocusOnTab(2)) {
    return;
  } else if (input.KeyChar == platform::kEscKey) {
    panes.StartIndex[2] = 0;
    panes.PaneCurrent[2] = 0;
    testbox::WaitForMouseRelease();
  } else if (testbox::event.Source == 1) {
    FocusClickedWindow();
  }
}

void FilePaneStep() {
  RunPane(3, testkit::directory.FileList, testkit::kMarking);
  if (MoveFocusOnTab(3)) return;
  if (input.KeyChar == platform::kEscKey) {
    panes.StartIndex[3] = 0;
    panes.PaneCurrent[3] = 0;
  } else if (testbox::event.Source == 1) {
    panes.FocusPane = testbox::event.Window;
    panes.StartIndex[3] = panes.PaneCurrent[3];
    panes.PaneCurrent = {};
    testbox::WaitForMouseRelease();
  }
}

void PaneStep() {
  switch (panes.FocusPane) {
    case 1:
      DrivePaneStep();
      break;
    case 2:
      TreePaneStep();
      break;
    case 3:
      FilePaneStep();
      break;
    default:
      break;
  }
}

bool PaneWindowActive() {
  const int active = testbox::windows.ActiveWindow;
  return active >= 1 && active <= 3;
}

void FocusFromLastEvent() {
  if (testbox::event.Source == 1) {
    panes.FocusPane = testbox::event.Window;
    testbox::WaitForMouseRelease();
  }
  if (input.ScanCode == platform::kScanShiftTab && PaneWindowActive()) {
    panes.FocusPane = panes.FocusPane == 1 ? 3 : panes.FocusPane - 1;
  }
  if (input.KeyChar == platform::kTabKey && PaneWindowActive()) {
    panes.FocusPane = panes.FocusPane == 3 ? 1 : panes.FocusPane + 1;
  }
}

bool ClickOnABar() {
  return input.MouseButtons == testbox::kLeftButton &&
         (input.MouseRow == 1 || input.MouseRow == settings.ScreenLines - 1);
}

}  // namespace

void MainLoop() {
  for (;;) {
    FocusFromLastEvent();
    do {
      PaneStep();
    } while (testbox::TestShiftKeys(platform::kAlt) == 0 && !ClickOnABar());
    if (input.MouseButtons == testbox::kLeftButton && input.MouseRow == 1) {
      int open = 1;
      testbox::RunMenuBar(start.MenuIndex, open);
    } else if (input.MouseButtons == testbox::kLeftButton &&
               input.MouseRow == settings.ScreenLines - 1) {
      int open = 0;
      testbox::RunMenuBar(start.MenuIndex, open);
    }
    testbox::MapAltKey();
    const std::string command = testbox::EventCommand();
    if (!command.empty()) {
      RunCommand(command);
    } else if (testbox::event.HotKey != ' ') {
      RunCommand(std::string("?") + testbox::event.HotKey);
    }
    testbox::ClearEvent();
    testbox::WaitForEvent(testbox::kWaitClockCommands);
  }
}

}  // namespace testit
