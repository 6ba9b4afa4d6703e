// Deleting the marked files: refusals, the confirmation, the re-read pane and
// the files the error trap meets.
#include "testkit/delete.h"

#include "platform/disk.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testit/errortrap.h"
#include "testkit/panes.h"
#include "tests/support/file_commands.h"

namespace {

using headless::Script;
using testkit::directory;
using testkit::marks;

// C:\DOS with A.TXT, B.TXT and C.TXT.
class Delete : public testsupport::FileCommandTest {
 protected:
  // Each file's content is its own name, so A.TXT, B.TXT and C.TXT are 5 bytes each; the size 5
  // expected for B.TXT's line comes from this.
  void SetUp() override {
    FileCommandTest::SetUp();
    c.MakeDir("DOS");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
      c.MakeFile(std::string("DOS/") + name, name);
  }
  // The script is fed before the command runs because DeleteFiles reads its keys from it; a
  // command that asks for more keys than the script holds throws ScriptExhausted.
  void Run(const Script& script) {
    Feed(script);
    testkit::DeleteFiles(directory.DriveList, directory.TreeList, directory.FileList);
  }
};

TEST_F(Delete, NothingMarkedOrTheEmptyDirectoryLine) {
  c.MakeDir("EMPTY");
  struct Case {
    std::string dir, mark, message;
  } cases[] = {{"C:\\DOS\\", "", "Select a file"},
               {"C:\\EMPTY\\", std::string("Dir.") + '\0' + "Empty", "Select a directory"}};
  for (const Case& k : cases) {
    ShowAndMark(k.dir, {k.mark});
    // With no keys the command stops at its message, so this pass only checks which message is
    // shown.
    EXPECT_THROW(Run(Script()), headless::ScriptExhausted);
    EXPECT_TRUE(OnScreen(k.message)) << k.message;
    // The same directory and mark are shown again so the second pass starts from the state the
    // first pass started from.
    ShowAndMark(k.dir, {k.mark});
    testbox::ClearEvent();
    // Enter dismisses the message; the command then ends with HotKey '?' and nothing marked.
    Run(Script().Enter());
    EXPECT_EQ(testbox::event.HotKey, '?');
    EXPECT_EQ(marks.MarkedCount, 0);
  }
  EXPECT_TRUE(c.Exists("DOS/A.TXT"));
}

TEST_F(Delete, NoOrEscKeepsFilesAndMarks) {
  // Both 'n' and Esc decline the question; each leaves both files on disk and both marks in place.
  for (const Script& answer : {Script().Char('n'), Script().Esc()}) {
    ShowAndMark("C:\\DOS\\", {"A.TXT", "C.TXT"});
    Run(answer);
    EXPECT_TRUE(c.Exists("DOS/A.TXT"));
    EXPECT_TRUE(c.Exists("DOS/C.TXT"));
    EXPECT_EQ(marks.MarkedCount, 2);
  }
}

TEST_F(Delete, YesDeletesTheMarkedFilesAndReadsThePaneAgain) {
  ShowAndMark("C:\\DOS\\", {"A.TXT", "C.TXT"});
  Run(Script().Enter());
  EXPECT_FALSE(c.Exists("DOS/A.TXT"));
  EXPECT_TRUE(c.Exists("DOS/B.TXT"));
  EXPECT_FALSE(c.Exists("DOS/C.TXT"));
  EXPECT_EQ(directory.FileCount, 1);
  EXPECT_EQ(directory.FileList[1], testkit::FileLine("B.TXT", 5));
  EXPECT_EQ(marks.MarkedCount, 0);
  EXPECT_EQ(headless::TextAt(4, 47, 6), " B.TXT");

  // Deleting the last file leaves the directory empty, so the re-read pane shows the
  // empty-directory line.
  ShowAndMark("C:\\DOS\\", {"B.TXT"});
  Run(Script().Enter());
  EXPECT_EQ(directory.FileList[1], testkit::kEmptyDirectoryLine);
}

// A read-only file once ended the program (error 75); now the trap asks,
// Retry asks again while the file stays read-only, and Ignore goes on with
// the next marked file.
TEST_F(Delete, AReadOnlyFileIsAskedAboutAndIgnoreGoesOnWithTheNext) {
  testit::InstallErrorTrap();
  c.SetReadOnly("DOS/B.TXT", true);
  ShowAndMark("C:\\DOS\\", {"A.TXT", "B.TXT", "C.TXT"});
  // Enter confirms, 'r' retries while B.TXT is still read-only, which asks again, and 'i' ignores
  // it; all three keys must be used.
  Run(Script().Enter().Char('r').Char('i'));
  EXPECT_TRUE(Backend().ScriptDone());
  EXPECT_FALSE(c.Exists("DOS/A.TXT"));  // deleted before it
  EXPECT_TRUE(c.Exists("DOS/B.TXT"));
  EXPECT_FALSE(c.Exists("DOS/C.TXT"));  // deleted after it
}

TEST_F(Delete, HiddenFilesAreNotDeletedButReported) {
  c.MakeFile("DOS/.hidden", "h");
  ShowAndMark("C:\\DOS\\", {".HIDDEN", "A.TXT"});
  ASSERT_EQ(marks.MarkedCount, 2);
  // The hidden file gives error 53, answered with 3, the answer the ignore tests use; A.TXT is
  // still deleted after it.
  AnswerErrors({3});
  Run(Script().Enter());
  EXPECT_EQ(errors, std::vector<int>{53});
  EXPECT_TRUE(c.Exists("DOS/.hidden"));
  EXPECT_FALSE(c.Exists("DOS/A.TXT"));
}

}  // namespace
