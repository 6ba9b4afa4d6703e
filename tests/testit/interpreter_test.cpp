// The command interpreter's use: the line goes unchanged to the interpreter,
// the screen stays as the caller left it, the shell is started without a line.
#include "testit/interpreter.h"

#include <string>
#include <vector>

#include "platform/interpreter.h"
#include "platform/video.h"
#include "testbox/screen.h"
#include "testit/errortrap.h"
#include "tests/support/fixture.h"

namespace {

class Interpreter : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testit::InstallErrorTrap();
    platform::SetCommandRecorder([this](const std::string& line) {
      lines_.push_back(line);
      if (failures_ == 0) return platform::Ok();
      --failures_;
      return platform::DosError{71, 0, {}};
    });
  }
  void TearDown() override { platform::SetCommandRecorder(nullptr); }

  std::vector<std::string> lines_;
  int failures_ = 0;  // how many starts fail with "disk not ready" first
};

TEST_F(Interpreter, CommandLineIsHandedOverUnchanged) {
  const std::string lines[] = {"C:\\PK\\PKUNZIP.EXE -x C:\\DL\\A.ZIP C:\\WORK", "  dir   /w  ",
                               "echo a|b > c", "pause", ""};
  for (const std::string& line : lines) testit::RunCommandLine(line);
  EXPECT_EQ(lines_, std::vector<std::string>(std::begin(lines), std::end(lines)));
}

TEST_F(Interpreter, ShellStartsWithoutACommandLine) {
  testit::RunShell("*** type EXIT to return ***");
  EXPECT_EQ(lines_, std::vector<std::string>{""});
}

TEST_F(Interpreter, TheScreenStaysAsTheCallerLeftIt) {
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  testbox::Locate(3, 5);
  testbox::Print("before");
  const platform::Page page = platform::VideoPage(0);
  const int row = platform::CursorRow(), column = platform::CursorColumn();
  testit::RunCommandLine("SCAN C:\\ /a /m");
  testit::RunShell("*** type EXIT to return ***");
  EXPECT_TRUE(platform::VideoPage(0) == page);
  EXPECT_EQ(platform::CursorRow(), row);
  EXPECT_EQ(platform::CursorColumn(), column);
}

TEST_F(Interpreter, AFailedStartGoesToTheTrapAndRetryStartsItAgain) {
  failures_ = 1;
  Feed(headless::Script().Char('x'));  // any key but Esc at the insert-disk prompt retries
  testit::RunCommandLine("dir");
  EXPECT_EQ(lines_, (std::vector<std::string>{"dir", "dir"}));
}

TEST_F(Interpreter, AFailedShellStartEndsTheProgramOnEsc) {
  failures_ = 1;
  Feed(headless::Script().Esc());
  EXPECT_THROW(testit::RunShell("*** type EXIT to return ***"), headless::ProgramEnded);
}

}  // namespace
