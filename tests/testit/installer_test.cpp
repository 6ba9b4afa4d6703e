// The installer on a temporary drive: the question and its three answers, the
// five searches with their messages and pauses, the summary, the record
// written to the start directory; and the depth-first tool search.
#include "testit/installer.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/disk.h"
#include "platform/host.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testit/config.h"
#include "testit/errortrap.h"
#include "tests/support/fixture.h"
#include "tests/support/shown_screen.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::RowText;
using headless::Script;
using testsupport::TempDrive;

std::string Trimmed(int row) { return testbox::TrimField(RowText(row)); }

std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += RowText(row) + "\n";
  return text;
}

class Installer : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testit::InstallErrorTrap();
  }
  void TearDown() override { platform::SetDiskFault(nullptr); }

  // Runs the installer answering the question with the key; each of the five
  // pauses runs out, then a key closes the closing message.
  static void Install(char answer) {
    Feed(Script().Char(answer).Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000).Char(' '));
    testit::RunInstaller();
  }
  // The record that the installer wrote into a directory of the drive.
  testit::ConfigRecord Written(const std::string& directory = "") {
    const std::string bytes = drive_.ReadFile(directory + "TARNVEX.CFG");
    EXPECT_EQ(bytes.size(), 347u);
    return testit::DecodeConfigRecord(bytes);
  }
  // A program file that may run, with its directories.
  static void Put(const TempDrive& drive, const std::string& relative) {
    drive.MakeProgram(relative);
  }
  void Put(const std::string& relative) const { Put(drive_, relative); }
  // Keeps a copy of the screen each time a search begins to list the root.
  void CaptureScreenAtEachWalk() {
    platform::SetDiskFault([this](std::string_view operation, const std::string& host) {
      if (operation == "list" && host == drive_.Root() &&
          PageText(platform::VideoPage(0)).find("Looking for ") != std::string::npos) {
        screens_.push_back(platform::VideoPage(0));
      }
      return 0;
    });
  }
  static std::string PageText(const platform::Page& page) {
    std::string text;
    for (const platform::Cell& cell : page) text += static_cast<char>(cell.ch);
    return text;
  }
  static std::string PageTextAt(const platform::Page& page, int row, int column, int length) {
    return PageText(page).substr((row - 1) * 80 + column - 1, length);
  }
  std::string Found(const std::string& wanted) {
    std::string found;
    testit::SearchDriveForFile("", "C:\\*.*", wanted, found);
    return found;
  }

  TempDrive drive_;
  std::vector<platform::Page> screens_;
};

TEST_F(Installer, WritesTheToolPathsAndTheDefaults) {
  Put("UTIL/PKUNZIP.EXE");
  Put("PKZIP.EXE");
  Put("TOOLS/ARC/ARC.EXE");
  Put("TARNVEX/TARNVEX.EXE");
  Install('\r');
  const testit::ConfigRecord r = Written();
  EXPECT_EQ(testbox::TrimField(r.UnzipPath), "C:\\UTIL\\PKUNZIP.EXE");
  EXPECT_EQ(testbox::TrimField(r.ZipPath), "C:\\PKZIP.EXE");  // the root: one backslash
  EXPECT_EQ(testbox::TrimField(r.ArcPath), "C:\\TOOLS\\ARC\\ARC.EXE");
  EXPECT_EQ(r.ScanPath, testbox::PadField("Not Present", 65));
  EXPECT_EQ(testbox::TrimField(r.ProgramPath), "C:\\TARNVEX\\TARNVEX.EXE");
  EXPECT_EQ(r.SavedDate, "12-13-2026");
  const std::string bytes = drive_.ReadFile("TARNVEX.CFG");
  EXPECT_EQ(bytes.substr(335), std::string("\x02\x00\x19\x00\x07\x00\x01\x00\x01\x00\x04\x00", 12));
}

TEST_F(Installer, ReturnsWithAClearedScreenAndNoSettings) {
  Install('\r');
  const testbox::Settings& s = testbox::settings;
  EXPECT_EQ(s.ScreenLines, 0);
  EXPECT_EQ(s.TextColor, 0);
  EXPECT_EQ(s.BackgroundColor, 0);
  EXPECT_EQ(s.WindowColor, 0);
  EXPECT_EQ(s.CursorColor, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Trimmed(row), "") << row;
  EXPECT_EQ(headless::AttrAt(1, 1), 0x07);
  EXPECT_EQ(headless::AttrAt(25, 80), 0x07);
  EXPECT_TRUE(Backend().ScriptDone());
}

// One look at the home (here the root) and one walk of the drive, under the
// first message, find all five files; each search then shows its message for
// its two-second pause.
TEST_F(Installer, EachSearchShowsItsMessageAndPausesTwoSeconds) {
  CaptureScreenAtEachWalk();
  Install('\r');
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_EQ(screens_[0], screens_[1]);
  EXPECT_NE(PageText(screens_[0]).find("Looking for PKUNZIP.EXE"), std::string::npos);
  EXPECT_EQ(Backend().Milliseconds(), 5 * 2000);
  EXPECT_TRUE(Backend().ScriptDone());
}

// The user sees each box while its search runs, not the question or the box
// before it.
TEST_F(Installer, EachSearchBoxIsShownWhileItsSearchRuns) {
  testsupport::ShownScreen shown;
  std::vector<std::string> atWalk;
  std::string presented;  // every screen the user saw, one after the other
  shown.onPresent = [&] { presented += shown.Text(); };
  platform::SetDiskFault([&](std::string_view operation, const std::string& host) {
    if (operation == "list" && host == drive_.Root()) atWalk.push_back(shown.Text());
    return 0;
  });
  shown.Feed(Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000).Char(' '));
  testit::RunInstaller();
  // One walk finds all five files while the first box stands.
  ASSERT_GE(atWalk.size(), 1u);
  EXPECT_NE(atWalk[0].find("Looking for PKUNZIP.EXE "), std::string::npos);
  for (const char* file : {"PKUNZIP.EXE", "PKZIP.EXE", "ARC.EXE", "SCAN.EXE", "TARNVEX.EXE"}) {
    const std::string message = std::string("Looking for ") + file + " ";
    EXPECT_NE(presented.find(message), std::string::npos) << message;
  }
}

TEST_F(Installer, YesShowsTheIntroductionEscDoesNot) {
  for (const char answer : {'\r', 'y', '\x1b'}) {
    SCOPED_TRACE(static_cast<int>(answer));
    SetUp();  // a fresh program, with the error trap, for each answer
    std::filesystem::remove(drive_.Host("TARNVEX.CFG"));
    screens_.clear();
    CaptureScreenAtEachWalk();
    Install(answer);
    ASSERT_FALSE(screens_.empty());
    const platform::Page& page = screens_.front();
    const bool introduced = PageText(page).find("Tarnvex Install") != std::string::npos &&
                            PageTextAt(page, 16, 26, 31) == "Tarnvex Install Auto Searching.";
    EXPECT_EQ(introduced, answer != '\x1b');
    EXPECT_NE(PageText(page).find("Tarnvex Installation"), std::string::npos);
    EXPECT_TRUE(drive_.Exists("TARNVEX.CFG"));  // Esc installs as well
  }
}

TEST_F(Installer, IntroductionLinesInTheirPlaceAndColours) {
  CaptureScreenAtEachWalk();
  Install('y');
  const platform::Page& page = screens_.front();
  EXPECT_EQ(PageTextAt(page, 16, 26, 31), "Tarnvex Install Auto Searching.");
  EXPECT_EQ(PageTextAt(page, 17, 26, 31), "Install will automatically save");
  EXPECT_EQ(PageTextAt(page, 18, 26, 32), "program paths and default values");
  EXPECT_EQ(PageTextAt(page, 19, 26, 26), "into the TARNVEX.CFG file.");
  EXPECT_EQ(page[15 * 80 + 25].attr, 0x14);  // red on blue
  EXPECT_EQ(page[18 * 80 + 50].attr, 0x14);
}

TEST_F(Installer, NoEndsTheProgramWithTheThreeLines) {
  Feed(Script().Char('n'));
  try {
    testit::RunInstaller();
    FAIL() << "the program did not end";
  } catch (const headless::ProgramEnded& end) {
    EXPECT_EQ(end.status, 1);                          // a refusal
    EXPECT_EQ(end.screen, platform::EndScreen::Kept);  // its lines stay for the shell
  }
  EXPECT_EQ(RowText(10), std::string(31, ' ') + testbox::PadField("Leaving Install,", 49));
  EXPECT_EQ(headless::TextAt(11, 32, 17), "returning to DOS,");
  EXPECT_EQ(headless::TextAt(12, 32, 25), "Tarnvex IS NOT INSTALLED!");
  for (int row : {1, 9, 13, 25}) EXPECT_EQ(Trimmed(row), "") << row;
  EXPECT_EQ(headless::AttrAt(10, 32), 0x07);
  EXPECT_EQ(headless::AttrAt(1, 1), 0x07);
  EXPECT_FALSE(drive_.Exists("TARNVEX.CFG"));
}

TEST_F(Installer, SummaryShowsThePathsTheDefaultsAndTheHint) {
  Put("UTIL/PKUNZIP.EXE");
  Feed(Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000));
  EXPECT_THROW(testit::RunInstaller(), headless::ScriptExhausted);  // at the closing message
  EXPECT_NE(ScreenText().find("Hit any key or mouse button to Continue"), std::string::npos);
  EXPECT_EQ(headless::TextAt(4, 7, 13), "Program Paths");
  EXPECT_EQ(headless::AttrAt(4, 7), 0x74);  // red on white
  EXPECT_EQ(headless::CellAt(4, 4).ch, 0xDA);
  EXPECT_EQ(headless::CellAt(10, 77).ch, 0xD9);
  EXPECT_EQ(headless::AttrAt(4, 4), 0x71);
  const char* const paths[] = {"PKUnzip Path = C:\\UTIL\\PKUNZIP.EXE", "PKZip Path   = Not Present",
                               "Arc Path     = Not Present", "Scan Path    = Not Present",
                               "Tarnvex Path = Not Present"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(testbox::TrimField(headless::TextAt(5 + i, 7, 70)), paths[i]);
    EXPECT_EQ(headless::AttrAt(5 + i, 7), 0x71);  // blue on white
  }
  EXPECT_EQ(headless::TextAt(15, 7, 14), "Default Values");
  EXPECT_EQ(headless::CellAt(15, 4).ch, 0xDA);
  EXPECT_EQ(headless::CellAt(22, 38).ch, 0xD9);
  const char* const defaults[] = {"PKZip/PKUnzip Version = 2.xx ", "Video Display Lines   = 25   ",
                                  "Text Color            = White", "Background Color      = Blue ",
                                  "Window Color          = Blue ", "Cursor Color          = Red  "};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(headless::TextAt(16 + i, 7, 29), defaults[i]);
  EXPECT_EQ(headless::CellAt(15, 39).ch, 0xDA);
  EXPECT_EQ(headless::CellAt(22, 77).ch, 0xD9);
  const char* const hints[] = {"To change Path or Default Values,",
                               "select edit Configuration from", "the Options main menu.",
                               "Or use the shortcut combination", "<Alt>-<U>"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(testbox::TrimField(headless::TextAt(16 + i, 42, 35)), hints[i]);
    EXPECT_EQ(headless::AttrAt(16 + i, 42), 0x74);
  }
}

TEST_F(Installer, APathIsShownAsItIs) {
  Put("R&D/PKZIP.EXE");
  Feed(Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000));
  EXPECT_THROW(testit::RunInstaller(), headless::ScriptExhausted);
  EXPECT_EQ(headless::TextAt(6, 7, 31), "PKZip Path   = C:\\R&D\\PKZIP.EXE");
}

TEST_F(Installer, ALongPathStopsAtTheBoxFrame) {
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF";
  Put(deep + "/PKZIP.EXE");
  Feed(Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000));
  EXPECT_THROW(testit::RunInstaller(), headless::ScriptExhausted);
  EXPECT_EQ(headless::CellAt(6, 77).ch, 0xB3);  // the frame stays whole
  EXPECT_EQ(headless::TextAt(6, 7, 24), "PKZip Path   = C:\\AAAAAA");
  // The record keeps the first 65 characters of the path.
  const testit::ConfigRecord r = Written();
  const std::string path =
      "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\PKZIP.EXE";
  EXPECT_EQ(r.ZipPath, path.substr(0, 65));
}

TEST_F(Installer, RecordGoesToTheStartDirectoryAndTheStartIsRestored) {
  drive_.MakeDir("WORK/SUB");
  Put("SCAN.EXE");
  ASSERT_FALSE(platform::ChangeDirectory("C:\\WORK\\SUB"));
  Install('\r');
  EXPECT_TRUE(drive_.Exists("WORK/SUB/TARNVEX.CFG"));
  EXPECT_FALSE(drive_.Exists("TARNVEX.CFG"));
  EXPECT_EQ(testbox::TrimField(Written("WORK/SUB/").ScanPath), "C:\\SCAN.EXE");
  std::string current;
  ASSERT_FALSE(platform::GetCurrentDirectory(platform::kCurrentDrive, current));
  EXPECT_EQ(current, "WORK\\SUB");
}

// The program's home (the start directory, where the record goes) is searched
// first, hidden or not; a tool that another user could change is never taken.
TEST_F(Installer, TheHomeComesFirstAndToolsThatMayNotRunAreNotTaken) {
  Put(".HOME/PKZIP.EXE");
  Put("A/PKZIP.EXE");
  Put("A/ARC.EXE");
  Put("VAR/TMP/EVIL/PKUNZIP.EXE");
  std::filesystem::permissions(drive_.Host("VAR/TMP/EVIL/PKUNZIP.EXE"),
                               std::filesystem::perms(0757));
  Put("VAR/TMP/OPEN/SCAN.EXE");
  std::filesystem::permissions(drive_.Host("VAR/TMP/OPEN"), std::filesystem::perms(01777));
  ASSERT_FALSE(platform::ChangeDirectory("C:\\.HOME"));
  Install('\r');
  const testit::ConfigRecord r = Written(".HOME/");
  EXPECT_EQ(testbox::TrimField(r.ZipPath), "C:\\.HOME\\PKZIP.EXE");
  EXPECT_EQ(testbox::TrimField(r.ArcPath), "C:\\A\\ARC.EXE");
  EXPECT_EQ(testbox::TrimField(r.UnzipPath), "Not Present");
  EXPECT_EQ(testbox::TrimField(r.ScanPath), "Not Present");
}

TEST_F(Installer, SearchesTheCurrentDriveAndReturnsToTheStartDrive) {
  TempDrive d('D');
  testsupport::MapDrives({&d, &drive_});  // D: current, C: mapped as well
  Put("ARC.EXE");
  Put(d, "BIN/ARC.EXE");
  d.MakeDir("HOME");
  ASSERT_FALSE(platform::ChangeDirectory("D:\\HOME"));
  Install('\r');
  const testit::ConfigRecord r = testit::DecodeConfigRecord(d.ReadFile("HOME/TARNVEX.CFG"));
  EXPECT_EQ(testbox::TrimField(r.ArcPath), "D:\\BIN\\ARC.EXE");
  EXPECT_EQ(platform::CurrentDrive(), 3);
}

TEST_F(Installer, ADiskErrorWhileWritingGoesToTheTrap) {
  int renames = 0;
  platform::SetDiskFault([&renames](std::string_view operation, const std::string&) {
    return operation == "rename" && ++renames == 1 ? EROFS : 0;
  });
  Feed(Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000).Char('r').Char(' '));
  testit::RunInstaller();
  EXPECT_EQ(renames, 2);
  EXPECT_TRUE(drive_.Exists("TARNVEX.CFG"));
  EXPECT_TRUE(Backend().ScriptDone());
}

// ---- The search --------------------------------------------------------------

TEST_F(Installer, SearchFindsTheFirstMatchInWalkOrder) {
  const struct {
    std::vector<const char*> files;
    const char* found;
  } cases[] = {
      {{"UTIL/PKZIP.EXE"}, "C:\\UTIL\\"},
      {{"PKZIP.EXE"}, "C:\\"},
      {{"OLD/UTIL/PKZIP.EXE", "UTIL/PKZIP.EXE"}, "C:\\OLD\\UTIL\\"},
      {{"A/B/C/PKZIP.EXE", "A/PKZIP.EXE"}, "C:\\A\\B\\C\\"},  // B is listed before PKZIP.EXE
      {{"A/PKZIP.EXE", "A/Q/PKZIP.EXE"}, "C:\\A\\"},
      {{"A/PKZIP.EXE", "PKZIP.EXE"}, "C:\\A\\"},
      {{"PKZIP.EXE", "Z/PKZIP.EXE"}, "C:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    std::filesystem::remove_all(drive_.Root());
    std::filesystem::create_directory(drive_.Root());
    for (const char* file : c.files) Put(file);
    EXPECT_EQ(Found("PKZIP.EXE"), c.found);
  }
}

// Listed names are compared exactly; a host name in lower case is listed in
// upper case, as DOS lists names, and so is found.
TEST_F(Installer, SearchComparesListedNamesExactly) {
  Put("PKZIP.EXE.BAK");
  Put("XPKZIP.EXE");
  EXPECT_EQ(Found("PKZIP.EXE"), "");
  Put("LOW/pkzip.exe");
  EXPECT_EQ(Found("PKZIP.EXE"), "C:\\LOW\\");
}

TEST_F(Installer, SearchLeavesFoundAloneWithoutAMatch) {
  std::string found = "C:\\KEPT\\";
  testit::SearchDriveForFile("", "C:\\*.*", "PKZIP.EXE", found);
  EXPECT_EQ(found, "C:\\KEPT\\");
}

TEST_F(Installer, SearchEntersOnlyPlainDirectories) {
  Put(".hidden/PKZIP.EXE");  // hidden directory (10h + 02h)
  Put("LOCKED/PKZIP.EXE");
  drive_.SetReadOnly("LOCKED", true);  // read-only directory (10h + 01h)
  EXPECT_EQ(Found("PKZIP.EXE"), "");
}

TEST_F(Installer, SearchFindsFilesWithAttributeBits) {
  Put("RO/PKZIP.EXE");
  drive_.SetReadOnly("RO/PKZIP.EXE", true);  // read-only and archive: 21h
  EXPECT_EQ(Found("PKZIP.EXE"), "C:\\RO\\");
  // Hidden files are those whose names begin with a dot (22h).
  Put("H/.PKZIP.EXE");
  EXPECT_EQ(Found(".PKZIP.EXE"), "C:\\H\\");
  // A link to a directory is listed as a system entry (04h): compared by
  // name, never entered, and no program, so the file behind it is found.
  Put("AAA/ARC.EXE");
  std::filesystem::create_directory_symlink(drive_.Host("AAA"), drive_.Host("ARC.EXE"));
  EXPECT_EQ(Found("ARC.EXE"), "C:\\AAA\\");
}

TEST_F(Installer, SearchDoesNotFollowLinksAndFinishes) {
  Put("UTIL/SCAN.EXE");
  std::filesystem::create_directory_symlink(drive_.Root(), drive_.Host("LOOP"));
  std::filesystem::create_directory_symlink(drive_.Host("UTIL"), drive_.Host("ZLINK"));
  EXPECT_EQ(Found("SCAN.EXE"), "C:\\UTIL\\");
}

TEST_F(Installer, SearchPassesOverUnreadableDirectories) {
  Put("A/SCAN.EXE");
  Put("B/SCAN.EXE");
  platform::SetDiskFault([](std::string_view operation, const std::string& host) {
    return operation == "list" && host.ends_with("/B") ? EACCES : 0;
  });
  EXPECT_EQ(Found("SCAN.EXE"), "C:\\A\\");
  EXPECT_EQ(Trimmed(25), "");  // nothing asked
}

TEST_F(Installer, SearchReturnsToTheDirectoryItStartedIn) {
  Put("A/B/C/SCAN.EXE");
  drive_.MakeDir("D");
  EXPECT_EQ(Found("SCAN.EXE"), "C:\\A\\B\\C\\");
  std::string current = "?";
  ASSERT_FALSE(platform::GetCurrentDirectory(platform::kCurrentDrive, current));
  EXPECT_EQ(current, "");
}

TEST_F(Installer, AnUnreadableDriveGoesToTheTrap) {
  platform::SetDiskFault(
      [](std::string_view operation, const std::string&) { return operation == "list" ? EIO : 0; });
  Feed(Script().Char('i'));  // the device-error prompt: go on
  EXPECT_EQ(Found("SCAN.EXE"), "");
  EXPECT_TRUE(Backend().ScriptDone());
}

}  // namespace
