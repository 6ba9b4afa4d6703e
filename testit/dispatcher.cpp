// The command dispatcher and the commands it carries out itself: mouse speed,
// the DOS command line and the DOS shell.
#include "testit/dispatcher.h"

#include <algorithm>
#include <cctype>

#include "platform/disk.h"
#include "platform/keys.h"
#include "testbox/calendar.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/configeditor.h"
#include "testit/interpreter.h"
#include "testit/startup.h"
#include "testkit/archivers.h"
#include "testkit/copy.h"
#include "testkit/delete.h"
#include "testkit/directories.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/follow.h"
#include "testkit/help.h"
#include "testkit/layout.h"
#include "testkit/panes.h"

namespace testit {

// The one dispatcher state; LastDosCommand keeps the last text typed at the DOS prompt so that
// DosCommandLine offers it again as the starting text.
DispatcherState dispatcher;

namespace {

using testbox::settings;

// Lower-cases byte by byte so that menu texts such as "View zip" match the lower-case names of the
// command table; the cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The digit key typed maps inversely: '1' passes 10 and '9' passes 2 to SetMouseSpeed, while '0',
// a non-digit or no key leaves the speed as it was.
void SetMouseSpeedCommand() {
  testbox::ShowMessage("Enter mouse speed (1-9)", testbox::kMessageKeepsKey);
  const char key = testbox::input.KeyChar.empty() ? '\0' : testbox::input.KeyChar[0];
  const int value = (key >= '0' && key <= '9') ? key - '0' : 0;
  if (value != 0) testbox::SetMouseSpeed(11 - value);
}

// The typed text is kept as the next default even when Esc ends the prompt; a "pause" command
// follows the user's command so its output stays on the cleared screen until a key, before the
// saved picture returns.
void DosCommandLine() {
  const std::string text =
      testbox::PromptForText("Enter DOS-Command: ", 40, 0, dispatcher.LastDosCommand);
  dispatcher.LastDosCommand = text;
  if (testbox::input.KeyChar == platform::kEscKey || text.empty()) return;
  testbox::SaveScreen(testbox::kSaveScreen);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  RunCommandLine(text);
  RunCommandLine("pause");
  testbox::SaveScreen(testbox::kRestoreScreen);
}

// The screen is saved and cleared in plain grey on black with the mouse hidden, so the shell gets
// a bare text screen; afterwards the program's screen is redrawn and the saved picture put back.
void DosShell() {
  testbox::SaveScreen(testbox::kSaveScreen);
  testbox::ShowMouse(0);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  // The banner goes to the screen the shell writes on, not to the picture
  // the program keeps for itself.
  RunShell("*** type EXIT to return ***");
  RedrawScreen();
  testbox::ShowMouse(1);
  testbox::SaveScreen(testbox::kRestoreScreen);
}

// After a DOS command or shell the user may have changed drives or
// directories: the panes start again from the root of the drive that is
// current now (the interpreter hands back where it ended, so a drive change
// is followed).  The whole drive is read again, under the reading message.
void RebuildPanesAfterDos() {
  const std::string drive = testbox::GetCurrentDrive();
  testbox::RunStep([&] { return platform::ChangeDirectory(drive + "\\"); });
  testkit::SetSelectedPath(drive + "\\");
  testkit::SetSelectedDrive(drive.substr(0, 1));
  testkit::SetTreeTitle("Drive " + drive + " Tree");
  testkit::SetFileTitle(drive + "\\*.*");
  // The reading message stays up while the drive is read and is removed by the restore below.
  testbox::ShowMessage("Reading Drive and Building Directory Tree", testbox::kMessageStays);
  testkit::DirectoryLists& lists = testkit::directory;
  testkit::ReadMainLists(drive + "\\*.*", drive + "\\*.*", lists.DriveList, lists.TreeList,
                         lists.FileList);
  testbox::SaveScreen(testbox::kRestoreScreen);
  // Any selection belonged to the lists read before, so it is dropped before the three panes are
  // redrawn.
  testkit::Unselect();
  testkit::RedrawPanes({testkit::kDriveWindow, testkit::kTreeWindow, testkit::kFileWindow});
}

// The file commands of the table; false when the name is none of them.
bool DispatchFileCommand(const std::string& command) {
  testkit::DirectoryLists& l = testkit::directory;
  if (command == "pkunzip") {
    testkit::CopyFiles(settings.UnzipPath, settings.ZipExtractSwitch, l.DriveList, l.TreeList,
                       l.FileList, testkit::kExtractMode);
  } else if (command == "extract archive") {
    testkit::CopyFiles(settings.ArcPath, settings.ArcExtractSwitch, l.DriveList, l.TreeList,
                       l.FileList, testkit::kExtractMode);
  } else if (command == "copy file" || command == "f5 copy") {
    // Plain copy passes no tool path and no switch; the two extract commands reuse the same
    // routine in extract mode with their tool's path and extract switch.
    testkit::CopyFiles("", "", l.DriveList, l.TreeList, l.FileList, testkit::kCopyMode);
  } else if (command == "delete file" || command == "f6 delete") {
    testkit::DeleteFiles(l.DriveList, l.TreeList, l.FileList);
  } else if (command == "enable directory" || command == "f8 make") {
    testkit::MakeDirectory(l.DriveList, l.TreeList, l.FileList);
  } else if (command == "reject directory" || command == "f7 remove") {
    testkit::RemoveDirectory(l.DriveList, l.TreeList, l.FileList);
  } else {
    return false;
  }
  return true;
}

// The archiver and virus-scanner commands; false when the name is none of them.
bool DispatchToolCommand(const std::string& command) {
  testkit::DirectoryLists& l = testkit::directory;
  if (command == "view zip") {
    testkit::ViewArchive(settings.UnzipPath, settings.ZipViewSwitch);
  } else if (command == "view archive") {
    testkit::ViewArchive(settings.ArcPath, settings.ArcViewSwitch);
  } else if (command == "pkzip") {
    testkit::CreateArchive(settings.ZipPath, l.DriveList, l.TreeList, l.FileList);
  } else if (command == "create archive") {
    testkit::CreateArchive(settings.ArcPath, l.DriveList, l.TreeList, l.FileList);
  } else if (command == "scan drive") {
    // 1, 2 and 3 pick the whole drive, the current directory or the selected file for the scan.
    testkit::ScanForViruses(1);
  } else if (command == "scan directory") {
    testkit::ScanForViruses(2);
  } else if (command == "scan file") {
    testkit::ScanForViruses(3);
  } else {
    return false;
  }
  return true;
}

// The command table.  Commands whose operations do not exist in this build
// are names the dispatcher does not know.
void Dispatch(const std::string& command) {
  if (command == "calendar") {
    testbox::ShowCalendar();
  } else if (command == "help" || command == "f1 help") {
    testkit::ShowHelp(start.HomeDrive, start.HomePath);
  } else if (command == "quit" || command == "f2 quit") {
    testbox::ConfirmQuit();
  } else if (command == "edit configuration") {
    EditConfiguration();
  } else if (command == "mouse speed") {
    SetMouseSpeedCommand();
  } else if (command == "unselect" || command == "f3 unselect") {
    testkit::Unselect();
  } else if (command == "select all" || command == "f4 select") {
    testkit::SelectAll(testkit::directory.FileList);
  } else if (command == "dos-command line") {
    DosCommandLine();
  } else if (command == "dos-shell") {
    DosShell();
  } else if (!DispatchFileCommand(command) && !DispatchToolCommand(command)) {
    // An unknown name is marked with hot key '?', which makes RunCommand skip the Alt release wait
    // afterwards.
    testbox::event.HotKey = '?';
  }
}

}  // namespace

// Menus are searched from the last to the first, each up to 15 items and stopping at its first
// empty text, comparing hot keys without case; a hot key used in two menus resolves to the later
// menu. With no match the letter itself comes back, which Dispatch then treats as unknown.
std::string FindCommandByHotKey(const std::string& letter) {
  const auto upper = [](const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string wanted = upper(letter);
  for (int entry = testbox::menus.MenuCount; entry >= 1; --entry) {
    for (int item = 1; item <= 15; ++item) {
      const testbox::MenuItem& it = testbox::menus.MenuTable[entry][item];
      if (it.Text.empty()) break;
      if (!it.HotKey.empty() && upper(it.HotKey) == wanted) return it.Text;
    }
  }
  return letter;
}

// A command starting with '?' is a hot key request: for "?z" the last character "z" is looked up
// in the menus. The pending key is cleared so each command starts with no key of its own.
void RunCommand(std::string command) {
  if (!command.empty() && command[0] == '?') {
    command = FindCommandByHotKey(command.substr(command.size() - 1));
  }
  testbox::input.KeyChar.clear();
  testbox::SetEventCommand(command);
  testbox::ShowMouse(0);
  const std::string name = Lower(command);
  Dispatch(name);
  // After either DOS command the panes are read again, even when the prompt was left with Esc.
  if (name == "dos-command line" || name == "dos-shell") RebuildPanesAfterDos();
  if (testbox::event.HotKey != '?') {
    testbox::event.Source = 0;
    testbox::WaitForAltRelease();
  }
  testbox::ShowMouse(1);
}

// Windows are drawn from the bottom of the stack (index 1) up to StackTop, so each window covers
// those opened before it.
void RedrawScreen() {
  testbox::ShowMouse(0);
  testbox::DrawMainScreen();
  const testbox::WindowsState& w = testbox::windows;
  for (int i = 1; i <= w.StackTop; ++i) testbox::DrawWindow(w.WindowStack[i], 0);
  testbox::ShowMouse(1);
}

// Hands the command runner, the full redraw and the disk follower to testbox as callbacks;
// commands from the menus reach RunCommand only after this is called.
void InstallDispatcher() {
  testbox::InstallDispatcher([](const std::string& name) { RunCommand(name); },
                             [] { RedrawScreen(); });
  testbox::InstallDiskFollower([] { return testkit::FollowDisk(); });
}

}  // namespace testit
