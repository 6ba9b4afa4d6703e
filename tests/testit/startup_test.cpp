// Start-up and the main loop on a temporary drive: the start location, the
// first screen, and the pane-step table driven by scripted keys.
#include "testit/startup.h"

#include <cerrno>
#include <filesystem>

#include "platform/backend.h"
#include "platform/disk.h"
#include "platform/interpreter.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/config.h"
#include "testit/dispatcher.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/shown_screen.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::RowText;
using headless::Script;
using testkit::panes;

constexpr int kDown = platform::kScanDown;

// A record with every tool absent, 25 lines and the default colours.
std::string DefaultRecord() {
  testit::ConfigRecord record;
  record.UnzipPath = record.ZipPath = record.ArcPath = record.ScanPath = testit::NotPresent;
  record.ProgramPath = "C:\\HOME\\TARNVEX.EXE";
  record.SavedDate = "12-13-2026";
  return testit::EncodeConfigRecord(record);
}

class StartUp : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    drive_.MakeDir("DOCS/LETTERS");
    drive_.MakeDir("SRC");
    drive_.MakeDir("HOME");
    drive_.MakeFile("HOME/ALPHA.TXT", std::string(1200, 'a'));
    drive_.MakeFile("HOME/BETA.TXT", std::string(34, 'b'));
    drive_.MakeFile("DOCS/NOTE.TXT", "note");
    drive_.MakeFile("HOME/TARNVEX.CFG", DefaultRecord());
    ASSERT_EQ(platform::SetStartLocation(drive_.Host("HOME")), "");
  }
  void TearDown() override {
    platform::SetDiskFault(nullptr);
    testbox::InstallDispatcher(nullptr, nullptr);
    testbox::InstallErrorTrap(nullptr);
    platform::SetCommandRecorder(nullptr);
  }

  // Starts the program and passes the banner with a key.
  void Start() {
    Feed(Script().Enter());
    testit::StartUp();
  }

  // Runs the main loop until the script has run out.
  static void Loop(const Script& script) {
    Feed(script);
    EXPECT_THROW(testit::MainLoop(), headless::ScriptExhausted);
  }

  testsupport::TempDrive drive_;
};

TEST_F(StartUp, RecordsTheStartLocationAndTitles) {
  Start();
  EXPECT_EQ(testit::start.StartDrive, "C:");
  EXPECT_EQ(testit::start.StartDirectory, "\\HOME");
  EXPECT_EQ(testit::start.StartPath, "C:\\HOME");
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\HOME\\*.*");
  EXPECT_EQ(testbox::TrimField(testkit::drives.TreeTitle), "Drive C: Tree");
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), "Not Selected");
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedDrive), "Not Selected");
  EXPECT_EQ(panes.FocusPane, 2);
}

TEST_F(StartUp, DrawsTheMainScreenWithTheThreePanes) {
  Start();
  EXPECT_EQ(testbox::settings.ScreenLines, 25);
  EXPECT_EQ(testbox::settings.ListHeight, 18);
  EXPECT_EQ(RowText(1).substr(0, 33), "General  Program  Options  System");
  EXPECT_EQ(RowText(24).substr(0, 16), "F1 Help  F2 Quit");
  EXPECT_NE(RowText(3).find("< Drv >"), std::string::npos);
  EXPECT_NE(RowText(3).find("< Drive C: Tree >"), std::string::npos);
  EXPECT_NE(RowText(3).find("< C:\\HOME\\*.* >"), std::string::npos);
  EXPECT_NE(RowText(4).find("ALPHA.TXT"), std::string::npos);
  EXPECT_NE(RowText(25).find("Disk size"), std::string::npos);
  // Windows 4 to 8 are registered but hidden; 1, 3, 2 shown with 2 on top.
  EXPECT_EQ(testbox::windows.StackTop, 3);
  EXPECT_EQ(testbox::windows.ActiveWindow, 2);
  for (int n = 4; n <= 8; ++n) EXPECT_LT(testbox::windows.WindowSlot[n].State, 0) << n;
  // The configuration editor's 22-column list fits inside window 5's frame.
  EXPECT_EQ(testbox::windows.WindowSlot[5].Width, 24);
}

// Started through the launcher: the panes show the folder the user started
// in, the configuration comes from the program's home, and quitting returns
// to that folder.
TEST_F(StartUp, AHomeApartFromTheStartFolderHoldsTheConfiguration) {
  drive_.MakeFile("DOCS/TARNVEX.CFG", DefaultRecord() + "x");  // would run the installer
  testit::RecordHomeLocation();
  ASSERT_EQ(platform::SetStartLocation(drive_.Host("DOCS")), "");
  Start();
  EXPECT_EQ(testit::start.StartPath, "C:\\DOCS");
  EXPECT_EQ(testit::start.HomePath, "C:\\HOME");
  EXPECT_NE(RowText(3).find("< C:\\DOCS\\*.* >"), std::string::npos);
  EXPECT_NE(RowText(4).find("NOTE.TXT"), std::string::npos);
  EXPECT_EQ(RowText(2).find("Tarnvex Installation"), std::string::npos);
  Feed(Script().Scan(60).Char('y'));
  EXPECT_THROW(testit::MainLoop(), headless::ProgramEnded);
  std::string directory;
  ASSERT_FALSE(platform::GetCurrentDirectory(platform::kCurrentDrive, directory));
  EXPECT_EQ(directory, "DOCS");
}

// Without a record in the home, the installer writes it there, not into the
// folder the user started in.
TEST_F(StartUp, TheInstallerWritesTheRecordIntoTheHome) {
  std::filesystem::remove(drive_.Host("HOME/TARNVEX.CFG"));
  testit::RecordHomeLocation();
  ASSERT_EQ(platform::SetStartLocation(drive_.Host("DOCS")), "");
  Feed(Script().Esc());  // install without the introduction
  EXPECT_THROW(testit::StartUp(), headless::ScriptExhausted);
  EXPECT_EQ(std::filesystem::file_size(drive_.Host("HOME/TARNVEX.CFG")), 347U);
  EXPECT_FALSE(drive_.Exists("DOCS/TARNVEX.CFG"));
}

TEST_F(StartUp, AbsentToolsHaveTheirItemsDisabled) {
  Start();
  for (const char* item : {"pkunZip", "pKzip", "View zip", "eXtract archive", "vieW archive",
                           "cReate archive", "scan Drive", "scan direcTory", "scan File"}) {
    EXPECT_NE(testbox::FindMenuItem(std::string("<") + item + ">").Entry, 0) << item;
  }
  EXPECT_NE(testbox::FindMenuItem("Mouse speed").Entry, 0);
}

TEST_F(StartUp, MissingConfigurationRunsTheInstaller) {
  drive_.MakeFile("HOME/TARNVEX.CFG", DefaultRecord() + "x");  // 348 bytes
  Feed(Script().Esc());                                        // install without the introduction
  EXPECT_THROW(testit::StartUp(), headless::ScriptExhausted);
  EXPECT_NE(RowText(2).find("Tarnvex Installation"), std::string::npos);
}

TEST_F(StartUp, TabAndShiftTabMoveTheFocusRound) {
  struct Case {
    int from;
    bool shiftTab;
    int to;
  } cases[] = {{1, false, 2}, {2, false, 3}, {3, false, 1},
               {1, true, 3},  {2, true, 1},  {3, true, 2}};
  for (const Case& c : cases) {
    Start();
    panes.FocusPane = c.from;
    Loop(c.shiftTab ? Script().Scan(platform::kScanShiftTab) : Script().Tab());
    EXPECT_EQ(panes.FocusPane, c.to) << c.from << (c.shiftTab ? " Shift+Tab" : " Tab");
    EXPECT_EQ(testbox::windows.ActiveWindow, c.to);
    testsupport::ResetAllState();
    ASSERT_EQ(platform::SetStartLocation(drive_.Host("HOME")), "");
  }
}

TEST_F(StartUp, EnterOnATreeLineListsThatDirectory) {
  Start();
  Loop(Script().Scan(kDown).Scan(kDown).Enter());  // line 2 of the tree is DOCS
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\DOCS\\*.*");
  EXPECT_NE(RowText(3).find("< C:\\DOCS\\*.* >"), std::string::npos);
  EXPECT_NE(RowText(4).find("NOTE.TXT"), std::string::npos);
  EXPECT_EQ(panes.StartIndex[2], 2);
}

TEST_F(StartUp, MarkingTwoFilesShowsTheirTotal) {
  Start();
  Loop(Script().Tab().Scan(kDown).Enter().Scan(kDown).Enter());
  EXPECT_EQ(testkit::marks.MarkedCount, 2);
  EXPECT_NE(RowText(25).find("1,234"), std::string::npos);
}

// A screen of another height cannot hold the panes; such a stored count
// counts as 25, whatever the display could show.
TEST_F(StartUp, AStoredLineCountOtherThan25_43_50CountsAs25) {
  for (const int lines : {30, 0}) {
    SCOPED_TRACE(lines);
    testit::ConfigRecord record = testit::DecodeConfigRecord(DefaultRecord());
    record.VideoLines = lines;
    drive_.MakeFile("HOME/TARNVEX.CFG", testit::EncodeConfigRecord(record));
    Start();
    EXPECT_EQ(testbox::settings.ScreenLines, 25);
    EXPECT_EQ(testbox::settings.WindowHeight, 20);
    EXPECT_EQ(testbox::settings.ListHeight, 18);
    EXPECT_EQ(platform::TextRows(), 25);
    testsupport::ResetAllState();
    ASSERT_EQ(platform::SetStartLocation(drive_.Host("HOME")), "");
  }
}

// A start directory the user may not write: the installer's record is used
// in memory and the program runs with it.
TEST_F(StartUp, AnIgnoredConfigurationWriteStartsWithTheInstallersRecord) {
  drive_.MakeFile("HOME/TARNVEX.CFG", "");
  platform::SetDiskFault([](std::string_view operation, const std::string&) {
    return operation == "create" ? EACCES : 0;
  });
  Feed(Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000).Char('i').Char(' '));
  Start();
  platform::SetDiskFault(nullptr);
  EXPECT_EQ(testbox::settings.ScreenLines, 25);
  EXPECT_EQ(testbox::settings.TextColor, 7);
  EXPECT_EQ(testbox::settings.CursorColor, 4);
  EXPECT_EQ(platform::TextRows(), 25);
  EXPECT_EQ(RowText(1).substr(0, 33), "General  Program  Options  System");
  EXPECT_EQ(headless::AttrAt(1, 1), 0x17);
  EXPECT_NE(RowText(3).find("< C:\\HOME\\*.* >"), std::string::npos);
  EXPECT_EQ(drive_.ReadFile("HOME/TARNVEX.CFG"), "");
}

TEST_F(StartUp, EnterOnTheDrivePaneWithoutALineDoesNothing) {
  Start();
  panes.FocusPane = 1;
  Loop(Script().Enter());
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\HOME\\*.*");
}

// Enter on a drive-pane line without a letter (no drive A: here) changes
// nothing: the panes keep their remembered lines.
TEST_F(StartUp, EnterOnAnEmptyDriveLineKeepsEveryPane) {
  Start();
  panes.FocusPane = 1;
  panes.StartIndex = {0, 0, 2, 1};
  Loop(Script().Scan(kDown).Enter());
  ASSERT_EQ(testkit::directory.DriveList[1], "");
  EXPECT_EQ(panes.StartIndex[1], 0);
  EXPECT_EQ(panes.StartIndex[2], 2);
  EXPECT_EQ(panes.StartIndex[3], 1);
  EXPECT_EQ(panes.FocusPane, 1);
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedDrive), testkit::kNotSelected);
}

// Enter on a directory the user may not read, or one removed meanwhile: the
// trap asks once; Ignore shows the directory as it could be read, empty.
TEST_F(StartUp, AnUnreadableOrVanishedDirectoryAsksOnceAndIgnoreShowsItEmpty) {
  const struct {
    bool removed;
    const char* prompt;
  } cases[] = {{false, "Permission denied. Abort, Retry, or Ignore? I"},
               {true, "Path not found. Abort, Retry, or Ignore? I"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    Start();
    const std::string docs = drive_.Host("DOCS");
    if (c.removed) {
      std::filesystem::rename(docs, drive_.Host("GONE"));
    } else {
      platform::SetDiskFault([docs](std::string_view operation, const std::string& host) {
        return operation == "list" && host == docs ? EACCES : 0;
      });
    }
    // Line 2 of the tree is DOCS; the answer, then the pane waits again.
    Feed(Script().Scan(kDown).Scan(kDown).Enter().Char('i'));
    try {
      testit::MainLoop();
    } catch (const headless::ScriptExhausted& e) {
      EXPECT_EQ(std::string(e.what()).find("error prompt"), std::string::npos) << e.what();
    }
    platform::SetDiskFault(nullptr);
    EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\DOCS\\*.*");
    EXPECT_EQ(testkit::directory.FileCount, 1);
    EXPECT_EQ(testkit::directory.FileList[1], testkit::kEmptyDirectoryLine);
    EXPECT_EQ(RowText(25).substr(0, 10), "Disk size ");
    if (c.removed) std::filesystem::rename(drive_.Host("GONE"), docs);
    testsupport::ResetAllState();
    ASSERT_EQ(platform::SetStartLocation(drive_.Host("HOME")), "");
  }
}

// The panes are rebuilt from the root of the drive where the command ended
// (the interpreter hands the drive and directory back; the recorder stands
// in for it), whether it ended in the start directory, in C:\DOCS after a
// CD there, or in a directory that has vanished.
TEST_F(StartUp, DosCommandLineRunsTheCommandAndRebuildsFromTheRoot) {
  std::vector<std::string> lines;
  platform::SetCommandRecorder([&](const std::string& line) {
    lines.push_back(line);
    if (line == "cd \\docs") return platform::ChangeDirectory("C:\\DOCS");
    if (line == "rd \\docs") std::filesystem::rename(drive_.Host("DOCS"), drive_.Host("GONE"));
    return platform::Ok();
  });
  Start();
  Loop(Script().AltKey(46).Text("dir").Enter());  // Alt+C: dos-Command line
  EXPECT_EQ(lines, (std::vector<std::string>{"dir", "pause"}));
  EXPECT_EQ(testit::dispatcher.LastDosCommand, "dir");
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\*.*");
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), "C:\\");
  EXPECT_NE(RowText(3).find("< C:\\*.* >"), std::string::npos);
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");

  testit::dispatcher.LastDosCommand.clear();
  Loop(Script().AltKey(46).Text("cd \\docs").Enter());
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\*.*");
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), "C:\\");
  EXPECT_EQ(RowText(4).find("NOTE.TXT"), std::string::npos);

  testit::dispatcher.LastDosCommand.clear();
  Loop(Script().AltKey(46).Text("rd \\docs").Enter());
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\*.*");
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), "C:\\");
  std::filesystem::rename(drive_.Host("GONE"), drive_.Host("DOCS"));
}

// A DOS command whose current directory has vanished runs nowhere else:
// "Path not found" asks first; Ignore goes on (the pause, then the panes
// from the root), Abort ends the program.
TEST_F(StartUp, ADosCommandInAVanishedDirectoryAsksBeforeAnythingRuns) {
  const char* saved = std::getenv("COMSPEC");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("COMSPEC", "/bin/sh", 1);
  Start();  // in C:\HOME
  std::filesystem::rename(drive_.Host("HOME"), drive_.Host("GONE"));
  Loop(Script().AltKey(46).Text("touch ran.txt").Enter().Char('i').Char(' '));
  EXPECT_FALSE(drive_.Exists("GONE/ran.txt"));
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\*.*");
  ASSERT_FALSE(platform::ChangeDirectory("C:\\DOCS"));
  std::filesystem::rename(drive_.Host("DOCS"), drive_.Host("DOCS.OLD"));
  Feed(Script().AltKey(46).Enter().Char('a'));
  EXPECT_THROW(testit::MainLoop(), headless::ProgramEnded);
  EXPECT_EQ(testbox::TrimField(RowText(25)), "Path not found. Abort, Retry, or Ignore? A");
  std::filesystem::rename(drive_.Host("GONE"), drive_.Host("HOME"));
  std::filesystem::rename(drive_.Host("DOCS.OLD"), drive_.Host("DOCS"));
  if (saved != nullptr) {
    setenv("COMSPEC", previous.c_str(), 1);
  } else {
    unsetenv("COMSPEC");
  }
}

// The panes are read again after a DOS command, even one given up with Esc:
// the reading message is shown while the drive is read.
TEST_F(StartUp, TheRebuildAfterADosCommandShowsTheReadingMessage) {
  platform::SetCommandRecorder([](const std::string&) { return platform::Ok(); });
  Start();
  testsupport::ShownScreen shown;
  std::vector<std::string> seen;
  const std::string root = drive_.Root();
  platform::SetDiskFault([&](std::string_view operation, const std::string& host) {
    if (operation == "list" && host == root) seen.push_back(shown.Text());
    return 0;
  });
  for (const Script& command :
       {Script().AltKey(46).Esc(), Script().AltKey(46).Text("dir").Enter()}) {
    seen.clear();
    shown.Feed(command);
    EXPECT_THROW(testit::MainLoop(), headless::ScriptExhausted);
    ASSERT_FALSE(seen.empty());
    for (const std::string& screen : seen) {
      EXPECT_NE(screen.find("Reading Drive and Building Directory Tree"), std::string::npos);
    }
    EXPECT_EQ(RowText(12).find("Reading Drive"), std::string::npos);  // gone afterwards
  }
  platform::SetDiskFault(nullptr);
}

// The file pane's title names the directory the pane lists after each
// command that runs a tool or a DOS command from it.
TEST_F(StartUp, TheFilePaneTitleNamesTheListedDirectoryAfterEachCommand) {
  testit::ConfigRecord record = testit::DecodeConfigRecord(DefaultRecord());
  record.UnzipPath = "C:\\HOME\\PKUNZIP.EXE";
  record.ArcPath = "C:\\HOME\\ARC.EXE";
  record.ScanPath = "C:\\HOME\\SCAN.EXE";
  drive_.MakeFile("HOME/TARNVEX.CFG", testit::EncodeConfigRecord(record));
  drive_.MakeFile("DOCS/A.ARC", "a");
  drive_.MakeFile("DOCS/A.ZIP", "z");
  constexpr int kAltV = 47, kAltW = 17;
  struct Case {
    const char* name;
    int fileLine;  // the file marked in C:\DOCS (A.ARC 1, A.ZIP 2, NOTE.TXT 3)
    Script command;
    const char* title;
  } cases[] = {
      {"view zip", 2, Script().AltKey(kAltV).Char(' '), "C:\\DOCS\\*.*"},
      {"view archive", 1, Script().AltKey(kAltW).Char(' '), "C:\\DOCS\\*.*"},
      // After a DOS command the panes come back at the root of the drive.
      {"dos command", 3, Script().AltKey(46).Text("dir").Enter(), "C:\\*.*"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetCommandRecorder([](const std::string&) { return platform::Ok(); });
    Start();
    // Tree line 2 is DOCS; Enter moves on to the file pane, where the file
    // is marked.
    Script keys = Script().Scan(kDown).Scan(kDown).Enter();
    for (int i = 0; i < c.fileLine; ++i) keys.Scan(kDown);
    keys.Enter();
    for (const auto& step : c.command.steps) keys.steps.push_back(step);
    Loop(keys);
    EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), c.title);
    EXPECT_NE(RowText(3).find("< " + std::string(c.title) + " >"), std::string::npos);
    testsupport::ResetAllState();
    ASSERT_EQ(platform::SetStartLocation(drive_.Host("HOME")), "");
  }
}

// View zip lists with PKUNZIP: without it the item is disabled, whether or
// not PKZIP is there.
TEST_F(StartUp, ViewZipIsDisabledWithoutPkunzip) {
  testit::ConfigRecord record = testit::DecodeConfigRecord(DefaultRecord());
  record.ZipPath = "C:\\HOME\\PKZIP.EXE";
  drive_.MakeFile("HOME/TARNVEX.CFG", testit::EncodeConfigRecord(record));
  Start();
  EXPECT_NE(testbox::FindMenuItem("<View zip>").Entry, 0);
  EXPECT_NE(testbox::FindMenuItem("pKzip").Entry, 0);
}

// The System menu's shadow darkens the file pane where it falls on it.
TEST_F(StartUp, TheSystemMenusShadowFallsOnTheFilePane) {
  Start();
  Loop(Script().AltKey(31));  // Alt+S opens System
  const std::string top = RowText(2);
  const std::size_t corner = top.find('\xBF', 27);
  ASSERT_NE(corner, std::string::npos) << top;
  const int shadowColumn = static_cast<int>(corner) + 2;
  ASSERT_GE(shadowColumn, 47);  // inside the file pane
  for (int row = 3; row <= 11; ++row) {
    EXPECT_EQ(headless::AttrAt(row, shadowColumn) >> 4, 0) << "row " << row;
  }
}

// Before the terminal has said where the mouse is, the program draws no
// pointer of its own; the first report shows it where the mouse is.
TEST_F(StartUp, NoPointerIsDrawnBeforeTheMouseIsReported) {
  Start();
  EXPECT_THROW(testit::MainLoop(), headless::ScriptExhausted);
  EXPECT_FALSE(platform::CurrentScreen().mouseCursorShown);
  Loop(Script().MouseMove(60, 10));
  const platform::PresentedScreen shown = platform::CurrentScreen();
  EXPECT_TRUE(shown.mouseCursorShown);
  EXPECT_EQ(shown.mouseColumn, 59);
  EXPECT_EQ(shown.mouseRow, 9);
}

TEST_F(StartUp, QuitWithF2AndYesEndsInTheStartDirectory) {
  Start();
  Feed(Script().Scan(60).Char('y'));
  try {
    testit::MainLoop();
    FAIL() << "the program should end";
  } catch (const headless::ProgramEnded& end) {
    EXPECT_EQ(end.status, 0);
  }
  std::string directory;
  ASSERT_FALSE(platform::GetCurrentDirectory(platform::kCurrentDrive, directory));
  EXPECT_EQ(directory, "HOME");
}

}  // namespace
