// Target selection: giving up, the tree and drive panes, clicks, and what is
// left in the shared state for the command that asked.
#include "testkit/target.h"

#include "platform/keys.h"
#include "testbox/diskinfo.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::RowText;
using headless::Script;
using testbox::TrimField;
using testkit::directory;
using testkit::drives;
using testkit::panes;
using testsupport::TempDrive;

constexpr int kDown = platform::kScanDown;
constexpr int kShiftTab = platform::kScanShiftTab;

// A window counts as shown when its slot's State is positive; the give-up test expects slots 1 to
// 3 closed afterwards and slots 7 and 8 still open.
bool WindowShown(int n) { return testbox::windows.WindowSlot[n].State > 0; }

// Drive C with C:\DOS (A.COM) and C:\GAMES, drive D with D:\WORK (W.TXT);
// the main panes shown with drive C read.
class Target : public testsupport::ScreenTest {
 protected:
  // The order matters: the drives are mapped only after their files exist, the drive list is built
  // from the mapped drives, and the tree and file lists are read from C:\*.* before RedrawPanes
  // draws them.
  void SetUp() override {
    ScreenTest::SetUp();
    c.MakeDir("DOS");
    c.MakeDir("GAMES");
    c.MakeFile("DOS/A.COM", "12345");
    c.MakeFile("ROOT.TXT", "ab");
    d.MakeDir("WORK");
    d.MakeFile("WORK/W.TXT", "w");
    testsupport::MapDrives({&c, &d});
    testkit::BuildDriveList(directory.DriveList, directory.DriveCount);
    testkit::ReadDirectory("C:\\*.*", directory.TreeList, 16, directory.TreeCount);
    testkit::ReadDirectory("C:\\*.*", directory.FileList, 39, directory.FileCount);
    testkit::SetTreeTitle("Drive C: Tree");
    testkit::SetFileTitle("C:\\*.*");
    // A selection is already present, so the give-up tests show that SelectTarget overwrites
    // SelectedPath with kNotSelected rather than leaving the old path.
    testkit::SetSelectedPath("C:\\GAMES\\");
    testkit::RedrawPanes({});
  }
  // Queues the keys and clicks, then runs SelectTarget, which reports through its out parameter; a
  // script that runs out before SelectTarget ends throws headless::ScriptExhausted out of this
  // call.
  int Select(const Script& script) {
    Feed(script);
    int result = 0;
    testkit::SelectTarget(directory.DriveList, directory.TreeList, directory.FileList, result);
    return result;
  }
  TempDrive c{'C'};
  TempDrive d{'D'};
};

TEST_F(Target, EnterOrEscAtTheMessageGivesUp) {
  // At the opening message, Enter, Esc and any other character all give up the same way.
  for (const Script& answer : {Script().Enter(), Script().Esc(), Script().Char('x')}) {
    EXPECT_EQ(Select(answer), testkit::kTargetGivenUp);
    EXPECT_EQ(TrimField(drives.SelectedPath), testkit::kNotSelected);
    EXPECT_EQ(TrimField(drives.SelectedDrive), testkit::kNotSelected);
    for (int n : {1, 2, 3}) EXPECT_FALSE(WindowShown(n)) << n;
    for (int n : {7, 8}) EXPECT_TRUE(WindowShown(n)) << n;
  }
}

TEST_F(Target, TheMessageAndTheTwoWindows) {
  // The empty script runs out while the message waits, so the throw leaves the message and both
  // windows on screen to be read.
  EXPECT_THROW(Select(Script()), headless::ScriptExhausted);
  bool shown = false;
  // Every row from 1 to 25 is searched, because the test does not fix the row the message is drawn
  // on.
  for (int row = 1; row <= 25; ++row) {
    shown = shown || RowText(row).find("Select Target Drive or Directory") != std::string::npos;
  }
  EXPECT_TRUE(shown);
  // Row 3 carries the titles of window 7 ("Drv") and window 8 (the tree).
  EXPECT_NE(RowText(3).find("Drv"), std::string::npos);
  EXPECT_NE(RowText(3).find("Drive C: Tree"), std::string::npos);
}

TEST_F(Target, TabStartsInTheTreeOfTheCurrentDrive) {
  struct Case {
    Script keys;
    std::string path, title, directory, firstFile;
  } cases[] = {
      {Script().Tab().Scan(kDown).Enter(), "C:\\", "C:\\*.*", "\\",
       testkit::FileLine("ROOT.TXT", 2)},
      {Script().Scan(kShiftTab).Scan(kDown).Scan(kDown).Enter(), "C:\\DOS\\", "C:\\DOS\\*.*",
       "\\DOS", testkit::FileLine("A.COM", 5)},
  };
  // In both cases each Down reaches one line further in the tree: one Down gives the root line
  // C:\, and two give C:\DOS.
  for (Case& k : cases) {
    EXPECT_EQ(Select(k.keys), testkit::kTargetChosen);
    EXPECT_EQ(drives.SelectedPath, testbox::PadField(k.path, 67));
    EXPECT_EQ(TrimField(drives.FileTitle), k.title);
    EXPECT_EQ(testbox::GetCurrentDirectory(), k.directory);
    // The size argument of FileLine matches the bytes written in SetUp: 2 for ROOT.TXT and 5 for
    // A.COM.
    EXPECT_EQ(directory.FileList[1], k.firstFile);
    // PaneCount[3] follows the file list just read, so pane 3 draws exactly those lines.
    EXPECT_EQ(panes.PaneCount[3], directory.FileCount);
    EXPECT_TRUE(Backend().ScriptDone());
  }
}

TEST_F(Target, ChoosingTheCurrentDriveKeepsItsTree) {
  // A copy is kept to show that choosing the drive already read does not reread its tree.
  const testkit::PaneList tree = directory.TreeList;
  // Tab to the tree, Tab back to the drives, line 3 is C.
  Script keys = Script().Tab().Tab().Scan(kDown).Scan(kDown).Scan(kDown).Enter();
  keys.Scan(kDown).Scan(kDown).Scan(kDown).Enter();  // GAMES
  EXPECT_EQ(Select(keys), testkit::kTargetChosen);
  EXPECT_EQ(directory.TreeList, tree);
  EXPECT_EQ(directory.TreeList.depths, tree.depths);
  EXPECT_EQ(TrimField(drives.SelectedDrive), "C");
  EXPECT_EQ(TrimField(drives.SelectedPath), "C:\\GAMES\\");
  // The drive pane's start index stays at 3, the line of C in the drive pane.
  EXPECT_EQ(panes.StartIndex[1], 3);
}

TEST_F(Target, ChoosingAnotherDriveReadsItsTree) {
  Script keys = Script().Tab().Tab();
  for (int i = 0; i < 4; ++i) keys.Scan(kDown);  // line 4 is D
  keys.Enter().Scan(kDown).Scan(kDown).Enter();  // D:\WORK
  EXPECT_EQ(Select(keys), testkit::kTargetChosen);
  // The tree is reread from D: the root line, then WORK indented by three spaces.
  EXPECT_EQ(testkit::LineText(directory.TreeList, 1), "D:\\");
  EXPECT_EQ(testkit::LineText(directory.TreeList, 2), "   WORK");
  EXPECT_EQ(TrimField(drives.TreeTitle), "Drive D: Tree");
  EXPECT_EQ(TrimField(drives.SelectedDrive), "D");
  EXPECT_EQ(TrimField(drives.SelectedPath), "D:\\WORK\\");
  EXPECT_EQ(TrimField(drives.FileTitle), "D:\\WORK\\*.*");
  // Choosing D also makes D the current drive and \WORK its current directory.
  EXPECT_EQ(testbox::GetCurrentDrive(), "D:");
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\WORK");
  EXPECT_EQ(directory.FileList[1], testkit::FileLine("W.TXT", 1));
  EXPECT_NE(RowText(3).find("Drive D: Tree"), std::string::npos);
}

TEST_F(Target, AClickOnTheTreeWindowStartsThere) {
  // Window 8 spans columns 16 to 45; its second list line is on row 5.
  Script keys = Script().Click(20, 5).Click(20, 5).Click(20, 5);
  // Three clicks on the same spot end with C:\DOS chosen, the second tree line after C:\.
  EXPECT_EQ(Select(keys), testkit::kTargetChosen);
  EXPECT_EQ(TrimField(drives.SelectedPath), "C:\\DOS\\");
}

TEST_F(Target, EscInAPaneGivesUpAndOtherEndingsMarkTheHotKey) {
  // Esc inside a pane gives up too, and the tree's start index goes back to 0 despite the Down.
  EXPECT_EQ(Select(Script().Tab().Scan(kDown).Esc()), testkit::kTargetGivenUp);
  EXPECT_EQ(panes.StartIndex[2], 0);
  EXPECT_EQ(TrimField(drives.SelectedPath), testkit::kNotSelected);
  // ClearEvent makes sure the hot key checked below can only come from the second run.
  testbox::ClearEvent();
  // A right-button click at column 5, row 23 ends the pane loop; that ending is recorded as the
  // hot key '?'.
  EXPECT_EQ(Select(Script().Tab().Click(5, 23, 2)), testkit::kTargetGivenUp);  // right button
  EXPECT_EQ(testbox::event.HotKey, '?');
}

TEST_F(Target, ALineWithoutADriveLetterIsNoChoice) {
  // Line 1 (A) is empty here: Enter on it keeps the drive pane running.
  EXPECT_EQ(Select(Script().Tab().Tab().Scan(kDown).Enter().Esc()), testkit::kTargetGivenUp);
  EXPECT_EQ(testbox::GetCurrentDrive(), "C:");
  EXPECT_EQ(TrimField(drives.SelectedDrive), testkit::kNotSelected);
}

}  // namespace
