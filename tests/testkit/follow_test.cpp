// The panes follow the disk while the program waits on the main screen:
// another process (here the test, at the moment the program is about to
// wait) makes, removes and grows files and directories, and the panes show
// it once the changes have settled, with the cursor and the marks on their
// files.  Changes are real (inotify); the clock is the test backend's.
#include "testkit/follow.h"

#include <filesystem>
#include <functional>
#include <string>

#include "platform/keys.h"
#include "platform/watch.h"
#include "testbox/dispatch.h"
#include "testbox/events.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testit/config.h"
#include "testit/startup.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using headless::RowText;
using headless::Script;
using testkit::directory;
using testkit::follow;
using testkit::marks;
using testkit::panes;

constexpr int kDown = platform::kScanDown;
constexpr int kUp = platform::kScanUp;
constexpr int kFilePane = 3;
constexpr int kTreePane = 2;

std::string Record() {
  testit::ConfigRecord record;
  record.UnzipPath = record.ZipPath = record.ArcPath = record.ScanPath = testit::NotPresent;
  record.ProgramPath = "C:\\HOME\\TARNVEX.EXE";
  record.SavedDate = "12-13-2026";
  return testit::EncodeConfigRecord(record);
}

class Follow : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    c.MakeDir("DOCS/LETTERS");
    c.MakeDir("HOME");
    c.MakeDir("SRC");
    for (const char* name : {"ALPHA.TXT", "BETA.TXT", "CHARLIE.TXT", "DELTA.TXT", "ECHO.TXT"}) {
      c.MakeFile(std::string("HOME/") + name, std::string(10, 'x'));
    }
    c.MakeFile("HOME/TARNVEX.CFG", Record());
    ASSERT_EQ(platform::SetStartLocation(c.Host("HOME")), "");
    Feed(Script().Enter());  // ends the reading pause and the banner
    testit::StartUp();
  }
  void TearDown() override {
    Backend().onPresent = nullptr;
    Backend().onClock = nullptr;
    testbox::InstallDispatcher(nullptr, nullptr);
    testbox::InstallDiskFollower(nullptr);
    testbox::InstallErrorTrap(nullptr);
    platform::FollowDirectories({});
  }

  // Runs the main loop on the script; at every wait (the program presents
  // its screen first) the other process may act.
  void Loop(const Script& script, std::function<void()> otherProcess) {
    Backend().onPresent = std::move(otherProcess);
    Feed(script);
    EXPECT_THROW(testit::MainLoop(), headless::ScriptExhausted);
    Backend().onPresent = nullptr;
  }

  // The file name of line k of the file list.
  static std::string FileAt(int k) {
    const std::string& line = directory.FileList[k];
    return line.substr(0, line.find(' '));
  }
  // The screen row of file-pane line k (the list is not scrolled).
  static int RowOfLine(int k) { return 3 + k; }

  testsupport::TempDrive c{'C'};
};

// Lines of the file list at the start: ALPHA 1, BETA 2, CHARLIE 3, DELTA 4,
// ECHO 5, TARNVEX.CFG 6.
TEST_F(Follow, TheFilePaneFollowsWithItsCursorAndMarks) {
  int stage = 0;
  std::string cursorAfterFirst;
  Loop(Script()
           .Tab()
           .Scan(kDown, 2)
           .Enter()  // BETA marked
           .Scan(kDown, 2)
           .Enter()  // DELTA marked
           .Scan(kUp)
           .Wait(400)
           .Wait(400),
       [&] {
         if (stage == 0 && marks.MarkedCount == 2 && panes.PaneCurrent[kFilePane] == 3) {
           stage = 1;
           c.MakeFile("HOME/BETA.TXT", std::string(100, 'b'));  // marked, grows
           fs::remove(c.Host("HOME/DELTA.TXT"));                // marked, goes
           c.MakeFile("HOME/AARDVARK.TXT", "new");              // comes first
         } else if (stage == 1 && follow.FileRereads == 1) {
           stage = 2;
           cursorAfterFirst = FileAt(panes.PaneCurrent[kFilePane]);
           fs::remove(c.Host("HOME/CHARLIE.TXT"));  // under the cursor
         }
       });
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(cursorAfterFirst, "CHARLIE.TXT");
  EXPECT_EQ(follow.FileRereads, 2);
  ASSERT_EQ(directory.FileCount, 5);
  EXPECT_EQ(FileAt(1), "AARDVARK.TXT");
  EXPECT_EQ(FileAt(3), "BETA.TXT");
  // The cursor's file went: it stands on the next one.
  EXPECT_EQ(FileAt(panes.PaneCurrent[kFilePane]), "ECHO.TXT");
  // BETA is still marked with its new size; DELTA's mark went with it.
  EXPECT_EQ(marks.MarkedCount, 1);
  EXPECT_EQ(marks.MarkFlags[3], 1);
  EXPECT_EQ(static_cast<int>(marks.MarkedBytes), 100);
  EXPECT_NE(RowText(25).find("100 bytes selected"), std::string::npos) << RowText(25);
  EXPECT_NE(RowText(RowOfLine(1)).find("AARDVARK.TXT"), std::string::npos);
  EXPECT_NE(RowText(RowOfLine(3)).find("BETA.TXT         100"), std::string::npos);
  const int marked = testbox::settings.WindowColor + 16 * testbox::settings.CursorColor;
  EXPECT_EQ(headless::AttrAt(RowOfLine(3), 48), marked);
  EXPECT_EQ(RowText(RowOfLine(6)).find("TARNVEX.CFG"), std::string::npos);
}

// A burst of 10,000 files costs one read of the file pane, whether it comes
// over a third of a second (1,000 files each time the clock moves on) or at
// once (more events than the kernel's queue holds).
TEST_F(Follow, ABurstOfTenThousandFilesIsReadOnce) {
  struct Burst {
    int batches, perBatch;
  };
  for (const Burst burst : {Burst{10, 1000}, Burst{1, 10000}}) {
    SCOPED_TRACE(burst.batches);
    fs::remove_all(c.Host("HOME/BURST"));
    c.MakeDir("HOME/BURST");
    testkit::ReadFilePane("C:\\HOME\\BURST\\*.*", directory.FileList);
    panes.FocusPane = kTreePane;
    follow = {};
    int made = 0;
    Backend().onClock = [&] {
      if (panes.RunningPane != kFilePane || made == burst.batches) return;
      for (int i = 0; i < burst.perBatch; ++i) {
        c.MakeFile("HOME/BURST/F" + std::to_string(made * burst.perBatch + i));
      }
      ++made;
    };
    Script script = Script().Tab();
    for (int i = 0; i < 15; ++i) script.Wait(30);
    script.Wait(400);
    Loop(script, [] {});
    EXPECT_EQ(made, burst.batches);
    EXPECT_EQ(follow.FileRereads, 1);
    EXPECT_EQ(directory.FileCount, 10000);
    EXPECT_EQ(panes.PaneCount[kFilePane], 10000);
  }
}

// Directories made and removed appear in and leave the tree; the tree's
// cursor stays on its directory, or goes to a neighbour when it has gone.
TEST_F(Follow, TheTreeFollowsDirectoriesMadeAndRemoved) {
  // Tree: C:\ 1, DOCS 2, LETTERS 3, HOME 4, SRC 5.
  bool done = false;
  Loop(Script().Scan(kDown, 5).Wait(400), [&] {
    if (done || panes.PaneCurrent[kTreePane] != 5) return;
    done = true;
    c.MakeDir("NEWDIR/INNER");
    c.MakeDir("DOCS/LETTERS/2026");
    fs::remove(c.Host("SRC"));
  });
  ASSERT_TRUE(done);
  ASSERT_EQ(directory.TreeCount, 7);
  const char* const lines[] = {"", "C:\\", "DOCS", "LETTERS", "2026", "HOME", "NEWDIR", "INNER"};
  const int depths[] = {0, 0, 1, 2, 3, 1, 1, 2};
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(directory.TreeList[k], lines[k]) << k;
    EXPECT_EQ(testkit::LineDepth(directory.TreeList, k), depths[k]) << k;
  }
  EXPECT_EQ(panes.PaneCount[kTreePane], 7);
  EXPECT_EQ(panes.PaneCurrent[kTreePane], 5);  // SRC, the last line, went: HOME before it
  EXPECT_NE(RowText(10).find("INNER"), std::string::npos) << RowText(10);
  EXPECT_EQ(RowText(11).find("SRC"), std::string::npos);
  // The new directories are followed too: one made in INNER appears.
  Loop(Script().Wait(400), [&] { c.MakeDir("NEWDIR/INNER/DEEPER"); });
  EXPECT_EQ(directory.TreeList[8], "DEEPER");
}

// Nothing changes under a running command: a file made while the quit
// question waits appears only once the question is answered.
TEST_F(Follow, NothingChangesWhileACommandRuns) {
  bool made = false, changedUnderTheCommand = false;
  Loop(Script().Scan(platform::kScanF2).Wait(500).Char('n').Wait(400), [&] {
    if (testbox::events.Busy == 0) return;
    if (!made) c.MakeFile("HOME/LATE.TXT", "late");
    made = true;
    if (follow.FileRereads > 0) changedUnderTheCommand = true;
  });
  ASSERT_TRUE(made);
  EXPECT_FALSE(changedUnderTheCommand);
  EXPECT_EQ(follow.FileRereads, 1);
  EXPECT_EQ(directory.FileCount, 7);
}

// A command's own writes are shown by its own read, once: the changes they
// made are covered by that read and cost no second one.
TEST_F(Follow, ACommandsOwnReadCoversItsWrites) {
  Loop(Script().Wait(400), [&] {});
  c.MakeFile("HOME/MADE BY A COMMAND.TXT");
  testkit::ReadFilePane("C:\\HOME\\*.*", directory.FileList);
  follow = {};
  Loop(Script().Wait(400), [&] {});
  EXPECT_EQ(follow.FileRereads, 0);
}

// The file pane's directory removed: the pane lists the nearest directory
// above it that is still there.
TEST_F(Follow, AListedDirectoryThatGoesGivesWayToItsParent) {
  c.MakeFile("DOCS/NOTE.TXT", "note");
  bool removed = false;
  // Tree line 3 is LETTERS: Enter reads it (a key ends the reading pause).
  Loop(Script().Scan(kDown, 3).Enter().Char(' ').Wait(400), [&] {
    if (removed || testbox::TrimField(testkit::drives.FileTitle) != "C:\\DOCS\\LETTERS\\*.*") {
      return;
    }
    removed = true;
    fs::remove(c.Host("DOCS/LETTERS"));
  });
  ASSERT_TRUE(removed);
  EXPECT_EQ(testbox::TrimField(testkit::drives.FileTitle), "C:\\DOCS\\*.*");
  EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), "C:\\DOCS\\");
  EXPECT_EQ(FileAt(1), "NOTE.TXT");
  EXPECT_NE(RowText(3).find("< C:\\DOCS\\*.* >"), std::string::npos) << RowText(3);
  EXPECT_EQ(directory.TreeCount, 4);  // LETTERS left the tree as well
}

// A tree too large to follow whole is followed for the lines the pane shows.
TEST_F(Follow, ATreeTooLargeToFollowWholeIsFollowedWhereShown) {
  for (int i = 0; i < testkit::kWholeTreeDirectories; ++i) {
    c.MakeDir("SRC/D" + std::to_string(10000 + i));
  }
  testkit::ReadTreeAndFilePanes("C:\\*.*", directory.TreeList, directory.FileList);
  testkit::ReadFilePane("C:\\HOME\\*.*", directory.FileList);
  Loop(Script().Wait(400), [&] {
    if (c.Exists("AAA")) return;
    c.MakeDir("AAA");                      // in the root, shown
    c.MakeDir("SRC/D14095/NOT FOLLOWED");  // far below the lines shown
  });
  EXPECT_LE(platform::FollowedCount(), 2 * testbox::settings.ListHeight + 1);
  EXPECT_EQ(directory.TreeList[2], "AAA");
  EXPECT_EQ(directory.TreeCount, testkit::kWholeTreeDirectories + 6);
}

}  // namespace
