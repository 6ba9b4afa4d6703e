// The change of screen lines on a temporary drive: the question by display
// code, Esc, the rebuilt window table and panes at the new height, and the
// way back to 25 lines.
#include "testkit/videolines.h"

#include <string>

#include "platform/disk.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::RowText;
using headless::Script;
using testbox::settings;
using testbox::windows;

// Up ends the answer field just as Enter does; End moves the cursor to the end of the text already
// typed.
constexpr int kUp = platform::kScanUp;
constexpr int kEnd = platform::kScanEnd;

// Joins every row of the current text height, so after a change it covers 43 or 50 rows, not only
// 25.
std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= platform::TextRows(); ++row) text += RowText(row) + "\n";
  return text;
}

class VideoLines : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    drive_.MakeDir("DOCS/LETTERS");
    drive_.MakeDir("HOME");
    drive_.MakeFile("ROOT.TXT", "r");
    drive_.MakeFile("HOME/ALPHA.TXT", std::string(1200, 'a'));
    drive_.MakeFile("HOME/BETA.TXT", "b");
    drive_.MakeFile("DOCS/NOTE.TXT", "n");
    // Fresh runs only after the files exist, because it reads the drive into the panes.
    Fresh();
  }

  // The program state of a start in C:\HOME on a VGA display.
  void Fresh() {
    testbox::BuildMenus();
    ASSERT_FALSE(platform::ChangeDirectory("C:\\HOME"));
    // Display codes 7 and 8 offer 25, 43 and 50 lines; codes 4 and 5 offer only 25 and 43, as the
    // prompt test shows.
    testbox::screen.DisplayCode = 8;
    settings.ScreenLines = 25;
    // Pane sizes have to match ScreenLines before StartScreen opens its windows at
    // settings.WindowHeight.
    testbox::SetPaneSizes(25);
    testkit::SetTreeTitle("Drive C: Tree");
    testkit::SetFileTitle("C:\\HOME\\*.*");
    StartScreen();
    // Each present appends the whole screen to seen_, so a notice that stands only briefly can
    // still be found by Seen.
    Backend().onPresent = [this] { seen_ += ScreenText(); };
  }

  // The main screen as start-up leaves it: the eight windows, the three
  // panes read and drawn.
  static void StartScreen() {
    testkit::DirectoryLists& d = testkit::directory;
    testbox::DrawMainScreen();
    testsupport::OpenPaneWindow(1, "Drv");
    testsupport::OpenPaneWindow(3, "C:\\HOME\\*.*");
    testsupport::OpenPaneWindow(2, "Drive C: Tree");
    // At 25 lines this is 20 (lines minus 5), so the full-height windows 6 to 8 run from row 3
    // down to row 22.
    const int h = settings.WindowHeight;
    testbox::OpenWindow(4, "Help Index", 27, 3, 24, 7, 1);
    // Window 5 opens 23 wide here; a rebuild reopens it 24 wide, while Esc leaves it at 23.
    testbox::OpenWindow(5, "Data Fields", 27, 3, 23, 11, 1);
    testbox::OpenWindow(6, "Edit Configuration", 1, 3, 80, h, 256);
    testbox::OpenWindow(7, "Drv", 1, 3, 15, h, 256);
    testbox::OpenWindow(8, "Drive C: Tree", 16, 3, 30, h, 256);
    testkit::BuildDriveList(d.DriveList, d.DriveCount);
    testkit::ReadDirectory("C:\\*.*", d.TreeList, 16, d.TreeCount);
    testkit::ReadDirectory("C:\\HOME\\*.*", d.FileList, 39, d.FileCount);
    // Slot 0 is unused; slots 1, 2 and 3 hold the counts of the drive, tree and file panes.
    testkit::panes.PaneCount = {0, d.DriveCount, d.TreeCount, d.FileCount};
    testkit::DrawMainPanes();
  }

  static bool Change(const Script& script) {
    Feed(script);
    testkit::DirectoryLists& d = testkit::directory;
    // Returns true when the lines were changed and everything was rebuilt, and false after Esc.
    return testkit::ChangeVideoLines(d.DriveList, d.TreeList, d.FileList, 0);
  }

  bool Seen(const std::string& text) const { return seen_.find(text) != std::string::npos; }

  testsupport::TempDrive drive_;
  std::string seen_;  // the screens shown at each wait and pause
};

TEST_F(VideoLines, AsksByDisplayCodeUntilAnAllowedAnswer) {
  struct Case {
    int displayCode;
    Script answers;
    int lines;
  } cases[] = {
      {8, Script().Text("50").Enter(), 50},
      {8, Script().Text("43").Enter(), 43},
      {7, Script().Text("25").Enter(), 25},
      {8, Script().Text("30").Enter().Text("43").Enter(), 43},  // asked again, "30" in the field
      {8, Script().Enter().Text("5").Enter().Scan(kEnd).Char('0').Enter(), 50},  // "5", End, "0"
      {5, Script().Text("50").Enter().Text("43").Enter(), 43},    // 50 is not for EGA
      {4, Script().Text("50").Scan(kUp).Text("43").Enter(), 43},  // Up ends the field too
      {4, Script().Text("43").Scan(kUp), 43},  // an allowed answer needs no Enter
  };
  // Refused answers make the question come back: "30" on VGA, 50 on code 5, an empty Enter and
  // "5"; End then "0" turns "5" into 50. For 50 lines the derived sizes are WindowHeight 45,
  // ListHeight 43 and PaneArraySize 51.
  for (Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.displayCode << " -> " << c.lines);
    // Every case changes the text height, so all state is reset and the start screen is rebuilt
    // before the next case.
    testsupport::ResetAllState();
    Fresh();
    testbox::screen.DisplayCode = c.displayCode;
    EXPECT_TRUE(Change(c.answers));
    EXPECT_TRUE(Backend().ScriptDone());
    EXPECT_EQ(settings.ScreenLines, c.lines);
    EXPECT_EQ(platform::TextRows(), c.lines);
    EXPECT_EQ(settings.WindowHeight, c.lines - 5);
    EXPECT_EQ(settings.ListHeight, c.lines - 7);
    EXPECT_EQ(settings.PaneArraySize, c.lines + 1);
    // The key left behind is Esc even after a successful change.
    EXPECT_EQ(testbox::input.KeyChar, platform::kEscKey);
  }
}

TEST_F(VideoLines, ThePromptNamesTheLinesOfTheDisplay) {
  struct Case {
    int displayCode;
    const char* prompt;
  } cases[] = {
      {4, "No. of video lines 25/43, or <esc> to quit: "},
      {5, "No. of video lines 25/43, or <esc> to quit: "},
      {7, "No. of video lines 25/43/50, or <esc> to quit: "},
      {8, "No. of video lines 25/43/50, or <esc> to quit: "},
  };
  for (const Case& c : cases) {
    testbox::screen.DisplayCode = c.displayCode;
    // The empty script runs out while the field waits, leaving the prompt on screen with the empty
    // field drawn as "__" after it.
    EXPECT_THROW(Change(Script()), headless::ScriptExhausted);
    EXPECT_NE(ScreenText().find(std::string(c.prompt) + "__"), std::string::npos) << c.prompt;
    testbox::SaveScreen(0);
  }
}

TEST_F(VideoLines, EscChangesNothing) {
  // A marked file is set up so that Esc can be shown to keep the marks, which a rebuild drops.
  testkit::marks.MarkedCount = 1;
  const platform::Page before = platform::VideoPage(0);
  const testbox::WindowsState windowsBefore = windows;
  EXPECT_FALSE(Change(Script().Text("43").Esc()));
  EXPECT_TRUE(Seen("No changes made"));
  // The only pause is the notice, so the backend's clock stands at exactly 3000 ms.
  EXPECT_EQ(Backend().Milliseconds(), 3000);  // the notice stands for three seconds
  EXPECT_EQ(settings.ScreenLines, 25);
  EXPECT_TRUE(platform::VideoPage(0) == before);
  EXPECT_EQ(windows.WindowStack, windowsBefore.WindowStack);
  EXPECT_EQ(windows.WindowSlot[5].Width, 23);
  EXPECT_EQ(testkit::marks.MarkedCount, 1);
  EXPECT_EQ(testbox::input.KeyChar, platform::kEscKey);
}

TEST_F(VideoLines, FiftyLinesRebuildEveryWindowAndPane) {
  testkit::SetSelectedPath("C:\\DOCS\\");
  testkit::SetFileTitle("C:\\DOCS\\*.*");
  ASSERT_TRUE(Change(Script().Text("50").Enter()));
  EXPECT_TRUE(Seen("Reading Current Drive and Building Directory Tree"));
  testsupport::ExpectWindowTable(45, "Drive C: Tree", "C:\\DOCS\\*.*");
  EXPECT_EQ(windows.StackTop, 3);
  EXPECT_EQ(windows.ActiveWindow, 3);
  // The panes reach down to row 47; the key bar is on row 49.
  EXPECT_EQ(headless::CellAt(47, 1).ch, 0xC8);
  EXPECT_EQ(RowText(49).substr(0, 16), "F1 Help  F2 Quit");
  EXPECT_NE(RowText(4).find("NOTE"), std::string::npos);  // the chosen directory again
  EXPECT_NE(ScreenText().find("LETTERS"), std::string::npos);
  EXPECT_EQ(testkit::directory.FileList.size(), 52u);  // PaneArraySize lines
  // The rebuild pauses 2000 ms in all, compared with the 3000 ms of the Esc notice.
  EXPECT_EQ(Backend().Milliseconds(), 2000);
}

TEST_F(VideoLines, WithNoDirectoryChosenTheCurrentOneIsListedAndTitled) {
  // With no directory chosen, the current directory C:\HOME supplies both the file list and its
  // title.
  ASSERT_TRUE(Change(Script().Text("43").Enter()));
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\HOME\\*.*");
  EXPECT_NE(RowText(4).find("ALPHA"), std::string::npos);
  ASSERT_FALSE(platform::ChangeDirectory("C:\\"));
  ASSERT_TRUE(Change(Script().Text("25").Enter()));
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\*.*");
  EXPECT_NE(ScreenText().find("ROOT"), std::string::npos);
  EXPECT_EQ(testbox::TrimField(windows.WindowSlot[3].Title), "C:\\*.*");
}

TEST_F(VideoLines, TheSameNumberStillRebuildsAndDropsTheMarks) {
  testkit::marks.MarkedCount = 2;
  testkit::marks.MarkFlags.assign(27, 0);
  testkit::marks.MarkFlags[1] = testkit::marks.MarkFlags[2] = 1;
  // Choosing the current 25 lines again still rebuilds: the marks are cleared and window 5 is
  // reopened 24 wide.
  ASSERT_TRUE(Change(Script().Text("25").Enter()));
  EXPECT_EQ(testkit::marks.MarkedCount, 0);
  EXPECT_EQ(testkit::marks.MarkFlags[1], 0);
  EXPECT_EQ(windows.WindowSlot[5].Width, 24);
  EXPECT_TRUE(Seen("Reading Current Drive"));
}

TEST_F(VideoLines, BackToTwentyFiveLeavesNothingBelow) {
  ASSERT_TRUE(Change(Script().Text("50").Enter()));
  ASSERT_TRUE(Change(Script().Text("25").Enter()));
  EXPECT_EQ(platform::TextRows(), 25);
  EXPECT_EQ(RowText(24).substr(0, 16), "F1 Help  F2 Quit");
  // At 25 lines the frames end on row 3 + 20 - 1 = 22, and the key bar moves up to row 24.
  EXPECT_EQ(headless::CellAt(22, 1).ch, 0xC8);  // the pane frames end on row 22
  // Rows 26 to 50, left over from the 50-line screen, must hold only spaces with attribute 0x07.
  for (int row = 26; row <= 50; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(headless::AttrAt(row, 1), 0x07) << row;
  }
}

}  // namespace
