// Making and removing directories, with the new-name repair of the error trap.
#include "testkit/directories.h"

#include "platform/keys.h"
#include "testbox/diskinfo.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testit/errortrap.h"
#include "testkit/drives.h"
#include "testkit/newdirectory.h"
#include "testkit/panes.h"
#include "tests/support/file_commands.h"

namespace {

using headless::Script;
using testbox::TrimField;
using testkit::directory;

constexpr int kDown = platform::kScanDown;

// Tab into the tree, then tree line n; a moment passes before the next key
// (target selection polls the input once when it ends).
Script ChooseTreeLine(int n) {
  Script keys = Script().Tab();
  for (int i = 0; i < n; ++i) keys.Scan(kDown);
  return keys.Enter().Wait(1);
}

// C:\DOS (A.COM), C:\EMPTY, C:\FULL (F1.TXT, F2.TXT) and C:\ROOT.TXT:
// tree lines C:\ 1, DOS 2, EMPTY 3, FULL 4.
class Directories : public testsupport::FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    c.MakeDir("DOS");
    c.MakeDir("FULL");
    c.MakeFile("DOS/A.COM", "a");
    c.MakeDir("EMPTY");
    c.MakeFile("FULL/F1.TXT", "1");
    c.MakeFile("FULL/F2.TXT", "2");
    c.MakeFile("ROOT.TXT", "r");
    ShowAndMark("C:\\DOS\\", {});
  }
  void Make(const Script& script) {
    Feed(script);
    testkit::MakeDirectory(directory.DriveList, directory.TreeList, directory.FileList);
  }
  void Remove(const Script& script) {
    Feed(script);
    testkit::RemoveDirectory(directory.DriveList, directory.TreeList, directory.FileList);
  }
};

TEST_F(Directories, MakeInsideTheChosenDirectory) {
  Make(ChooseTreeLine(2).Text("NEW").Enter());
  EXPECT_TRUE(c.Exists("DOS/NEW"));
  EXPECT_EQ(testkit::LineText(directory.TreeList, 3), "     NEW");
  EXPECT_EQ(TrimField(testkit::drives.SelectedPath), "C:\\");
  EXPECT_EQ(TrimField(testkit::drives.FileTitle), "C:\\*.*");
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");
  EXPECT_EQ(directory.FileList[1], testkit::FileLine("ROOT.TXT", 1));
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\DOS\\NEW");
  EXPECT_EQ(testkit::marks.MarkedCount, 0);
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, AnEmptyNameAsksAgainAndEscMakesNothing) {
  Make(ChooseTreeLine(2).Enter().Text("X").Esc());
  EXPECT_FALSE(c.Exists("DOS/X"));
  EXPECT_TRUE(Backend().ScriptDone());
  Make(Script().Esc());  // selection given up
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, MakingANameThatExistsAsksForANewName) {
  testit::InstallErrorTrap();
  // The name prompt, the trap's message, an empty answer, then OTHER.
  Make(ChooseTreeLine(1).Text("EMPTY").Enter().Enter().Enter().Text("OTHER").Enter());
  EXPECT_TRUE(c.Exists("OTHER"));
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\OTHER");
  EXPECT_EQ(testkit::LineText(directory.TreeList, 5), "   OTHER");
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, RemoveAnEmptyDirectoryAsksOnce) {
  Remove(ChooseTreeLine(3).Enter());
  EXPECT_FALSE(c.Exists("EMPTY"));
  EXPECT_EQ(TrimField(testkit::drives.SelectedPath), "C:\\");
  EXPECT_EQ(testkit::LineText(directory.TreeList, 3), "   FULL");
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, RemoveADirectoryHoldingFiles) {
  struct Case {
    const char* name;
    Script answers;
    bool filesKept, directoryKept;
    char hotKey;
  } cases[] = {
      {"no at the first question", Script().Char('n'), true, true, '?'},
      {"esc, then no", Script().Esc().Char('n'), true, true, '?'},
      {"yes, then esc", Script().Enter().Esc(), false, true, ' '},
      {"yes, yes", Script().Enter().Enter(), false, false, ' '},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.MakeFile("FULL/F1.TXT", "1");
    c.MakeFile("FULL/F2.TXT", "2");
    Script keys = ChooseTreeLine(4);
    for (const auto& step : k.answers.steps) keys.steps.push_back(step);
    testbox::ClearEvent();
    Remove(keys);
    EXPECT_EQ(c.Exists("FULL/F1.TXT"), k.filesKept);
    EXPECT_EQ(c.Exists("FULL"), k.directoryKept);
    EXPECT_EQ(testbox::event.HotKey, k.hotKey);
    EXPECT_TRUE(Backend().ScriptDone());
  }
}

TEST_F(Directories, TheRootIsNeverRemoved) {
  Feed(ChooseTreeLine(1));
  EXPECT_THROW(
      testkit::RemoveDirectory(directory.DriveList, directory.TreeList, directory.FileList),
      headless::ScriptExhausted);
  EXPECT_TRUE(OnScreen("Cannot delete root directory"));
  testbox::ClearEvent();
  Remove(ChooseTreeLine(1).Enter());
  EXPECT_EQ(testbox::event.HotKey, '?');
  EXPECT_TRUE(c.Exists("ROOT.TXT"));
}

TEST_F(Directories, AHiddenFileKeepsItsDirectory) {
  c.MakeFile("EMPTY/.keep", "k");
  AnswerErrors({3, 3});
  Remove(ChooseTreeLine(3).Enter().Enter());  // delete files? yes; delete directory? yes
  EXPECT_EQ(errors, (std::vector<int>{53, 75}));
  EXPECT_TRUE(c.Exists("EMPTY/.keep"));
  EXPECT_TRUE(c.Exists("FULL/F1.TXT"));
  EXPECT_TRUE(c.Exists("DOS/A.COM"));
}

}  // namespace
