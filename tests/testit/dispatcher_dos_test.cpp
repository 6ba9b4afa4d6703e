// The DOS command line (Alt+C) and the DOS shell (Alt+H): each typed command,
// its pause and the shell start on a cleared white-on-black screen, and
// afterwards the panes show the root of the drive that is current then.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/interpreter.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/screen.h"
#include "testit/dispatcher.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/file_commands.h"

namespace {

using headless::Script;

// What the interpreter saw of one line (empty for the shell).
struct LineRun {
  std::string line;
  bool clearedScreen;  // every cell blank in white on black
  bool operator==(const LineRun&) const = default;
};

bool ScreenCleared() {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const platform::Cell cell = headless::CellAt(row, column);
      if ((cell.ch != ' ' && cell.ch != 0) || cell.attr != 0x07) return false;
    }
  }
  return true;
}

class DosFunctions : public testsupport::FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    c.MakeDir("GAMES");
    c.MakeFile("GAMES/DOOM.TXT", "doom");
    c.MakeFile("ROOT.TXT", "root");
    d.MakeDir("WORK");
    d.MakeFile("D-ROOT.TXT", "d");
    testsupport::MapDrives({&c, &d});
    testbox::InitMouse();
    testbox::BuildMenus();
    testit::InstallDispatcher();
    ASSERT_FALSE(platform::ChangeDirectory("C:\\GAMES"));
    ShowAndMark("C:\\GAMES\\", {});
    // The interpreter as the test plays it: a line (or the shell, "") may
    // change drives and directories as the user's commands would.
    platform::SetCommandRecorder([this](const std::string& line) {
      runs.push_back({line, ScreenCleared()});
      if (const auto it = effects.find(line); it != effects.end()) it->second();
      return platform::Ok();
    });
  }
  void TearDown() override {
    testbox::InstallDispatcher(nullptr, nullptr);
    FileCommandTest::TearDown();
  }

  // What the panes show and where the drives stand.
  static std::string Title(const std::string& field) { return testbox::TrimField(field); }
  static void ExpectPanesAtTheRootOf(const std::string& drive) {
    EXPECT_EQ(testbox::GetCurrentDrive(), drive);
    EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");
    EXPECT_EQ(Title(testkit::drives.SelectedPath), drive + "\\");
    EXPECT_EQ(Title(testkit::drives.SelectedDrive), drive.substr(0, 1));
    EXPECT_EQ(Title(testkit::drives.TreeTitle), "Drive " + drive + " Tree");
    EXPECT_EQ(Title(testkit::drives.FileTitle), drive + "\\*.*");
    EXPECT_TRUE(OnScreen(drive + "\\*.*"));
  }

  testsupport::TempDrive d{'D'};
  std::vector<LineRun> runs;
  std::map<std::string, std::function<void()>> effects;
};

// CD \GAMES at the command line: the command and its pause run on a cleared
// screen, and the panes show C:\, not C:\GAMES.
TEST_F(DosFunctions, ACommandLineLeavesThePanesAtTheRootOfItsDrive) {
  ASSERT_FALSE(platform::ChangeDirectory("C:\\"));
  effects["CD \\GAMES"] = [] { ASSERT_FALSE(platform::ChangeDirectory("C:\\GAMES")); };
  Feed(Script().Text("CD \\GAMES").Enter());
  testit::RunCommand("?c");
  EXPECT_EQ(runs, (std::vector<LineRun>{{"CD \\GAMES", true}, {"pause", true}}));
  ExpectPanesAtTheRootOf("C:");
  EXPECT_TRUE(OnScreen("ROOT.TXT"));
  EXPECT_FALSE(OnScreen("DOOM.TXT"));
}

// A second command starts on a cleared screen again, not below the first.
TEST_F(DosFunctions, EachCommandStartsOnAClearedScreen) {
  for (const char* line : {"DIR", "VER"}) {
    Feed(Script().Char(25).Text(line).Enter());  // Ctrl+Y empties the offered text
    testit::RunCommand("dos-command line");
  }
  ASSERT_EQ(runs.size(), 4u);
  for (const LineRun& run : runs) EXPECT_TRUE(run.clearedScreen) << run.line;
}

// The shell ends on another drive: that drive is followed, from its root;
// the directory the shell left on C: stays C:'s current one.
TEST_F(DosFunctions, TheShellLeavesThePanesAtTheRootOfTheDriveItEndedOn) {
  effects[""] = [] {
    ASSERT_FALSE(platform::ChangeDirectory("C:\\GAMES"));
    platform::SelectDisk(3);
    ASSERT_FALSE(platform::ChangeDirectory("D:\\WORK"));
  };
  testit::RunCommand("?h");
  EXPECT_EQ(runs, (std::vector<LineRun>{{"", true}}));
  ExpectPanesAtTheRootOf("D:");
  EXPECT_TRUE(OnScreen("D-ROOT.TXT"));
  std::string onC;
  ASSERT_FALSE(platform::GetCurrentDirectory(2, onC));
  EXPECT_EQ(onC, "GAMES");
}

// Esc at the prompt runs nothing, yet the panes are rebuilt from the root.
TEST_F(DosFunctions, EscAtThePromptRunsNothingAndRebuildsThePanes) {
  Feed(Script().Esc());
  testit::RunCommand("dos-command line");
  EXPECT_TRUE(runs.empty());
  ExpectPanesAtTheRootOf("C:");
}

}  // namespace
