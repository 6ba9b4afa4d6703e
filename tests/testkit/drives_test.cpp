// The drive list, the path of a tree line, and the drive and directory
// choices of the main panes, on temporary drives.
#include "testkit/drives.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::RowText;
using headless::TextAt;
using testkit::directory;
using testkit::drives;
using testkit::PaneList;
using testkit::panes;
using testsupport::TempDrive;

// Looks for the text anywhere in rows 1 to 25 of the headless screen. The tests use it to show
// that a progress message such as "Reading Directory" was cleared once the work ended. Rows past
// 25 are never searched.
bool OnScreen(const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// This fixture adds nothing to ScreenTest. DriveChoices below builds its drive and windows on top
// of it.
class Drives : public testsupport::ScreenTest {};

TEST_F(Drives, BuildDriveListListsTheLettersOfTheDrivesThatExist) {
  struct Case {
    const char* name;
    std::string letters;
    std::vector<std::string> lines;  // lines 1 to count
  } cases[] = {
      {"hard disk only", "C", {"x", "x", "C"}},
      {"one floppy drive: B is only its second name", "AC", {"A", " ", "C"}},
      {"two floppy drives", "ABC", {"A", "B", "C"}},
      {"network drive F, no D or E", "CF", {"x", "x", "C", "x", "x", "F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // owned keeps every TempDrive of the case alive until the case ends. mapped is the plain
    // pointer view that MapDrives takes.
    std::vector<std::unique_ptr<TempDrive>> owned;
    std::vector<const TempDrive*> mapped;
    for (char letter : c.letters) {
      owned.push_back(std::make_unique<TempDrive>(letter));
      mapped.push_back(owned.back().get());
    }
    testsupport::MapDrives(mapped);
    // The list has 27 entries, so indexes 1 to 26 exist for the letters A to Z. Index 0 is never
    // checked.
    PaneList list(27, "x");  // lines the drive list does not set keep their text
    int count = 0;
    testkit::BuildDriveList(list, count);
    EXPECT_EQ(count, static_cast<int>(c.lines.size()));
    // The list is 1-based, so expected entry n is compared with list line n + 1, and that line
    // number is reported on failure.
    for (std::size_t n = 0; n < c.lines.size(); ++n) EXPECT_EQ(list[n + 1], c.lines[n]) << n + 1;
    EXPECT_EQ(list[count + 1], "x");
  }
}

TEST_F(Drives, AFreshDriveListHoldsALineForEveryLetter) {
  TempDrive c('C');
  testbox::SetScreenLines(50);
  PaneList list;
  int count = 0;
  testkit::BuildDriveList(list, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(testkit::LastLine(list), 51);
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[3], "C");
}

TEST_F(Drives, TreeLinePathWalksUpToTheRoot) {
  PaneList tree;
  const std::pair<int, std::string> lines[] = {{0, "C:\\"}, {1, "DOS"},   {2, "UTIL"}, {3, "DEEP"},
                                               {2, "BIN"},  {1, "GAMES"}, {2, "SAVE"}};
  // The counter starts at 1 because tree lines are 1-based, matching the line numbers in the cases
  // below.
  for (int n = 1; const auto& [depth, name] : lines) testkit::PutTreeLine(tree, n++, depth, name);
  struct Case {
    int line;
    std::string path;
  } cases[] = {
      {1, "C:\\"},
      {2, "C:\\DOS\\"},
      {3, "C:\\DOS\\UTIL\\"},
      {4, "C:\\DOS\\UTIL\\DEEP\\"},
      {5, "C:\\DOS\\BIN\\"},
      {6, "C:\\GAMES\\"},
      {7, "C:\\GAMES\\SAVE\\"},
  };
  for (const Case& c : cases) {
    // The path is preset to "old" so that an unchanged result cannot pass by accident. The
    // button-down check below uses the same preset to show the path was left alone.
    std::string path = "old";
    testkit::TreeLinePath(c.line, tree, path);
    EXPECT_EQ(path, c.path) << "line " << c.line;
  }
  // While the left button is down the path stays as it was.
  testbox::input.MouseButtons = 1;
  std::string path = "old";
  testkit::TreeLinePath(3, tree, path);
  EXPECT_EQ(path, "old");
}

// Drive C with C:\DOS (A.COM and the empty UTIL), C:\GAMES and C:\ROOT.TXT;
// the three pane windows shown and the tree read.
class DriveChoices : public Drives {
 protected:
  // The tree is read into TreeList once here. Drive and path are then marked as not selected, so
  // each test sees only what its own choice sets.
  void SetUp() override {
    Drives::SetUp();
    c.MakeDir("DOS/UTIL");
    c.MakeDir("GAMES");
    c.MakeFile("DOS/A.COM", "12345");
    c.MakeFile("ROOT.TXT", "ab");
    testsupport::OpenPaneWindow(1, "Drv");
    testsupport::OpenPaneWindow(2, "Drive C: Tree");
    testsupport::OpenPaneWindow(3, "C:\\*.*");
    testkit::ReadDirectory("C:\\*.*", directory.TreeList, 16, directory.TreeCount);
    testkit::SetSelectedDrive(testkit::kNotSelected);
    testkit::SetSelectedPath(testkit::kNotSelected);
  }
  // The drive is built with the fixture, before SetUp runs, so SetUp can add its directories and
  // files to it.
  TempDrive c{'C'};
};

TEST_F(DriveChoices, ChoosingADirectoryListsItsFilesAndMakesItCurrent) {
  ASSERT_EQ(testkit::LineText(directory.TreeList, 2), "   DOS");
  // A nonzero scroll start is set on purpose: reading the chosen directory must reset the file
  // pane to its top.
  panes.StartIndex[3] = 4;
  // p is the chosen tree line. ReadChosenDirectory sets it back to 0 once the choice is handled.
  int p = 2;
  testkit::ReadChosenDirectory(directory.TreeList, directory.FileList, p);
  EXPECT_EQ(p, 0);
  // SelectedPath is stored padded to 67 characters and FileTitle to 30, so the comparisons pad the
  // expected text the same way.
  EXPECT_EQ(drives.SelectedPath, testbox::PadField("C:\\DOS\\", 67));
  EXPECT_EQ(drives.FileTitle, testbox::PadField("C:\\DOS\\*.*", 30));
  // The current directory is reported without the drive and without a trailing backslash.
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\DOS");
  EXPECT_EQ(directory.FileCount, 1);
  EXPECT_EQ(directory.FileList[1], testkit::FileLine("A.COM", 5));
  EXPECT_EQ(panes.PaneCount[3], 1);
  EXPECT_EQ(panes.StartIndex[3], 0);
  EXPECT_NE(RowText(3).find("< C:\\DOS\\*.* >"), std::string::npos);
  EXPECT_EQ(testbox::windows.ActiveWindow, 3);
  // Column 47 of row 4 is the first line of the file pane.
  EXPECT_EQ(TextAt(4, 47, 6), " A.COM");
  EXPECT_FALSE(OnScreen("Reading Directory"));
}

// The root path already ends in a backslash, so its title is "C:\*.*" with no doubled separator.
// An empty directory shows kEmptyDirectoryLine as its first line.
TEST_F(DriveChoices, TheFileTitleOfTheRootAndOfAnEmptyDirectory) {
  struct Case {
    int line;
    std::string title, currentDirectory, firstLine;
  } cases[] = {
      {1, "C:\\*.*", "\\", testkit::FileLine("ROOT.TXT", 2)},
      {3, "C:\\DOS\\UTIL\\*.*", "\\DOS\\UTIL", testkit::kEmptyDirectoryLine},
  };
  // The cases run one after the other with no reset between them. The second one therefore also
  // shows the current directory moving from the root to \DOS\UTIL.
  for (const Case& k : cases) {
    int p = k.line;
    testkit::ReadChosenDirectory(directory.TreeList, directory.FileList, p);
    EXPECT_EQ(testbox::TrimField(drives.FileTitle), k.title);
    EXPECT_EQ(testbox::GetCurrentDirectory(), k.currentDirectory);
    EXPECT_EQ(directory.FileList[1], k.firstLine);
  }
}

// A directory removed by another program in the moment it is chosen is
// asked about once (its read), not again when it is made current.
TEST_F(DriveChoices, ADirectoryGoneAsItIsChosenIsAskedAboutOnce) {
  std::vector<int> errors;
  // The trap runs each step itself, records the number of any error, and returns true only when
  // the step succeeded.
  testbox::InstallErrorTrap([&errors](const testbox::Step& step, testbox::StepKind) {
    const platform::DosError error = step();
    if (error) errors.push_back(error.number);
    return !error;
  });
  ASSERT_EQ(testkit::LineText(directory.TreeList, 4), "   GAMES");
  // GAMES is removed after SetUp read the tree, so the tree still lists the directory when it is
  // chosen.
  std::filesystem::remove(c.Host("GAMES"));
  int p = 4;
  testkit::ReadChosenDirectory(directory.TreeList, directory.FileList, p);
  // The trap is removed before the checks, because its lambda refers to the local errors vector.
  testbox::InstallErrorTrap(nullptr);
  // Exactly one error is recorded. A second one would mean the failed read was followed by an
  // attempt to make the directory current.
  EXPECT_EQ(errors, std::vector<int>{76});
  EXPECT_EQ(directory.FileList[1], testkit::kEmptyDirectoryLine);
  // The current directory stays at the root: the directory that failed to read was never made
  // current.
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");
}

TEST_F(DriveChoices, AChoiceMadeWithTheButtonStillDownReadsNothing) {
  // The left button is held down, as in the tree-path test.
  testbox::input.MouseButtons = 1;
  directory.FileList = {"", "KEEP"};
  int p = 2;
  testkit::ReadChosenDirectory(directory.TreeList, directory.FileList, p);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(directory.FileList[1], "KEEP");
  EXPECT_EQ(testbox::TrimField(drives.SelectedPath), testkit::kNotSelected);
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");
}

TEST_F(DriveChoices, ChoosingADriveReadsItsTreeAndRootFiles) {
  TempDrive d('D');
  d.MakeDir("WORK");
  d.MakeFile("D.TXT", "xyz");
  testsupport::MapDrives({&c, &d});
  testkit::BuildDriveList(directory.DriveList, directory.DriveCount);
  ASSERT_EQ(directory.DriveList[4], "D");
  // A selected path is set first, to show that choosing a drive clears it.
  testkit::SetSelectedPath("C:\\DOS\\");
  // Panes 2 and 3 must be reset to 0 by the drive choice. Pane 1 keeps its 1.
  panes.StartIndex = {0, 1, 2, 3};
  int p = 4;
  testkit::ReadDrive(directory.DriveList, directory.TreeList, directory.FileList, p);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(testbox::TrimField(drives.SelectedDrive), "D");
  EXPECT_EQ(drives.TreeTitle, testbox::PadField("Drive D: Tree", 30));
  EXPECT_EQ(testbox::TrimField(drives.SelectedPath), testkit::kNotSelected);
  EXPECT_EQ(testbox::TrimField(drives.FileTitle), "D:\\*.*");
  EXPECT_EQ(testbox::GetCurrentDrive(), "D:");
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");
  EXPECT_EQ(directory.TreeCount, 2);
  EXPECT_EQ(testkit::LineText(directory.TreeList, 1), "D:\\");
  EXPECT_EQ(testkit::LineText(directory.TreeList, 2), "   WORK");
  EXPECT_EQ(directory.FileCount, 1);
  EXPECT_EQ(directory.FileList[1], testkit::FileLine("D.TXT", 3));
  EXPECT_EQ(panes.PaneCount[2], 2);
  EXPECT_EQ(panes.PaneCount[3], 1);
  EXPECT_EQ(panes.StartIndex[1], 1);  // the caller's to set
  EXPECT_EQ(panes.StartIndex[2], 0);
  EXPECT_EQ(panes.StartIndex[3], 0);
  // Both panes drawn again, the tree window on top.
  EXPECT_EQ(testbox::windows.ActiveWindow, 2);
  EXPECT_NE(RowText(3).find("< Drive D: Tree >"), std::string::npos);
  EXPECT_NE(RowText(3).find("< D:\\*.* >"), std::string::npos);
  // Column 17 is where the tree pane's lines start. WORK is indented one level under D:\.
  EXPECT_EQ(TextAt(4, 17, 5), " D:\\ ");
  EXPECT_EQ(TextAt(5, 17, 8), "    WORK");
  EXPECT_EQ(TextAt(4, 47, 6), " D.TXT");
  // After the drive change, the status row begins with the disk size of the new drive.
  EXPECT_EQ(TextAt(25, 1, 9), "Disk size");
  EXPECT_FALSE(OnScreen("Reading Drive"));
}

TEST_F(DriveChoices, ALineWithoutADriveLetterIsNoChoice) {
  testkit::BuildDriveList(directory.DriveList, directory.DriveCount);
  ASSERT_EQ(directory.DriveList[1], "");
  directory.FileList = {"", "KEEP"};
  int p = 1;
  testkit::ReadDrive(directory.DriveList, directory.TreeList, directory.FileList, p);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(directory.FileList[1], "KEEP");
  EXPECT_EQ(testbox::TrimField(drives.SelectedDrive), testkit::kNotSelected);
  // Drive C stays current, since the line named no drive.
  EXPECT_EQ(testbox::GetCurrentDrive(), "C:");
}

}  // namespace
