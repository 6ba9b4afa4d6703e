// The error trap: each row of the action table, the Abort/Retry/Ignore
// answer, the insert-disk prompt, the new-name repair of a directory name
// clash, and the trap running a failing step again or going on after it.
#include "testit/errortrap.h"

#include <string>

#include "platform/keys.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testkit/newdirectory.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::RowText;
using headless::Script;
using platform::DosError;

// Builds an error that carries only a number; every other field keeps its default.
DosError Error(int number) {
  DosError error;
  error.number = number;
  return error;
}

// The row's text is trimmed, so messages compare without the padding out to the row's width.
std::string Trimmed(int row) { return testbox::TrimField(RowText(row)); }

class ErrorTrap : public testsupport::ScreenTest {};

TEST_F(ErrorTrap, FatalErrorsEndWithTheirMessageAboveTheLastRow) {
  const struct {
    int number;
    const char* message;
  } cases[] = {
      {6, "Overflow. Program ends"},
      {7, "Out of memory. Remove TSR's, drivers, or change DOS buffer's"},
      {11, "Division by zero. Program ends"},
      {21, "Unknown error. Program ends"},
      {51, "Internal error. Program ends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Resetting before each case clears the rows the previous case wrote.
    testsupport::ResetAllState();
    // Errors 6, 7, 11, 21 and 51 come from the table and end the program with no key fed.
    EXPECT_EQ(testit::HandleError(Error(c.number)), testit::ErrorAction::EndProgram);
    EXPECT_EQ(Trimmed(24), c.message);
    EXPECT_EQ(headless::AttrAt(24, 1), 0x41);   // window colour on cursor colour
    EXPECT_EQ(headless::AttrAt(24, 80), 0x41);  // the whole row
    // The message goes on the next-to-last row; the last row is left blank in the text colour.
    EXPECT_EQ(Trimmed(25), "");
    EXPECT_EQ(headless::AttrAt(25, 1), 0x17);  // text colour on window colour
  }
}

TEST_F(ErrorTrap, UnknownNumbersEndWithTheirNumberRightAligned) {
  const struct {
    int number;
    const char* message;
  } cases[] = {
      {52, "Error Number 52 has occurred. Program Ends."},
      {5, "Error Number  5 has occurred. Program Ends."},
      {64, "Error Number 64 has occurred. Program Ends."},
      {67, "Error Number 67 has occurred. Program Ends."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    testsupport::ResetAllState();
    EXPECT_EQ(testit::HandleError(Error(c.number)), testit::ErrorAction::EndProgram);
    // A number outside the table is printed in a two-wide, right-aligned field, so 5 shows as " 5"
    // and 64 as "64".
    EXPECT_EQ(Trimmed(24), c.message);
    EXPECT_EQ(headless::AttrAt(24, 1), 0x41);
    EXPECT_EQ(Trimmed(25), "");
    EXPECT_EQ(headless::AttrAt(25, 1), 0x17);
  }
}

TEST_F(ErrorTrap, FatalErrorBeforeTheConfigurationUsesTheReplacementSettings) {
  // With the settings reset to their defaults, the trap fills in its own values. The message still
  // shows window colour 1 on cursor colour 4, which is attribute 0x41.
  testbox::settings = testbox::Settings{};
  EXPECT_EQ(testit::HandleError(Error(6)), testit::ErrorAction::EndProgram);
  EXPECT_EQ(Trimmed(24), "Overflow. Program ends");
  EXPECT_EQ(headless::AttrAt(24, 1), 0x41);  // blue on red
  const testbox::Settings& s = testbox::settings;
  EXPECT_EQ(s.ScreenLines, 25);
  EXPECT_EQ(s.TextColor, 7);
  EXPECT_EQ(s.BackgroundColor, 1);
  EXPECT_EQ(s.WindowColor, 1);
  EXPECT_EQ(s.CursorColor, 4);
}

TEST_F(ErrorTrap, QuestionsAreAnsweredWithAbortRetryOrIgnore) {
  const struct {
    DosError error;
    const char* prompt;
  } questions[] = {
      {Error(24), "Device timeout. Abort, Retry, or Ignore? "},
      {Error(72), "Disk media error. Disk has bad sector(s). Abort, Retry, or Ignore? "},
      {Error(53), "File not found. Abort, Retry, or Ignore? "},
      {Error(75), "Path/File access error. Abort, Retry, or Ignore? "},  // not making a directory
      {Error(61), "Disk full. Abort, Retry, or Ignore? "},
      {Error(70), "Permission denied. Abort, Retry, or Ignore? "},
      {Error(76), "Path not found. Abort, Retry, or Ignore? "},
      {platform::DeviceError(25, 0, 'A'), "A: Write-protect error. Abort, Retry, or Ignore? "},
      {platform::DeviceError(57, 12, 'C'), "C: General failure. Abort, Retry, or Ignore? "},
      // The high byte holds device attribute bits; the low byte picks the text.
      {DosError{57, 0x8002, "B:"}, "B: Drive not ready. Abort, Retry, or Ignore? "},
      {DosError{25, 9, "PRN"}, "PRN Printer out of paper. Abort, Retry, or Ignore? "},
      {DosError{57, 1, "D:"}, "D: Unkown Unit. Abort, Retry, or Ignore? "},
  };
  const struct {
    char key;
    int action;
  } answers[] = {{'a', 1}, {'A', 1}, {'r', 2}, {'R', 2}, {'i', 3}, {'I', 3}};
  // Every prompt is tried with every answer, which makes 12 questions by 6 keys, or 72 runs.
  for (const auto& q : questions) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(q.prompt) + a.key);
      testsupport::ResetAllState();
      Feed(Script().Char(a.key));
      EXPECT_EQ(static_cast<int>(testit::HandleError(q.error)), a.action);
      const std::string letter(1, static_cast<char>(std::toupper(a.key)));
      // The answer is echoed in upper case after the prompt on the last row, while the row above
      // stays empty.
      EXPECT_EQ(Trimmed(25), q.prompt + letter);
      EXPECT_EQ(Trimmed(24), "");
    }
  }
}

TEST_F(ErrorTrap, OtherKeysAndClicksDoNotAnswerTheQuestion) {
  testbox::input.KeyChar = "q";  // the program's last key stays as it was
  // Only the final r answers. The letter, F1, Enter, Esc and the click are read and dropped, so
  // the script is used up exactly.
  Feed(Script().Char('x').Scan(platform::kScanF1).Enter().Esc().Click(5, 25).Char('r'));
  EXPECT_EQ(testit::HandleError(Error(72)), testit::ErrorAction::RetryStep);
  // Reading the answer does not touch the program's saved key.
  EXPECT_EQ(testbox::input.KeyChar, "q");
  EXPECT_EQ(Trimmed(25), "Disk media error. Disk has bad sector(s). Abort, Retry, or Ignore? R");
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(ErrorTrap, DiskNotReadyAsksForADisk) {
  const std::string prompt = "Please insert a disk and press a key, or press esc to abort: ";
  Feed(Script().Char('x'));
  // Error 71 asks for a disk: any key means retry. Nothing is echoed after it, so the trimmed
  // prompt is all that row 25 holds.
  EXPECT_EQ(testit::HandleError(Error(71)), testit::ErrorAction::RetryStep);
  EXPECT_EQ(Trimmed(25), testbox::TrimField(prompt));
  // F1, which has no character, also counts as a key that means retry.
  Feed(Script().Scan(platform::kScanF1));
  EXPECT_EQ(testit::HandleError(Error(71)), testit::ErrorAction::RetryStep);
  Feed(Script().Esc());
  // Only Esc ends the program, and it is echoed as <ESC>.
  EXPECT_EQ(testit::HandleError(Error(71)), testit::ErrorAction::EndProgram);
  EXPECT_EQ(Trimmed(25), prompt + "<ESC>");
}

TEST_F(ErrorTrap, PromptsUseTheCurrentColours) {
  testbox::SetColor(14, 2);
  Feed(Script().Char('i'));
  testit::HandleError(Error(24));
  // Foreground 14 on background 2 gives 0x2E, with the background in the high nibble and the
  // foreground in the low one.
  EXPECT_EQ(headless::AttrAt(25, 1), 0x2E);
}

TEST_F(ErrorTrap, ALargerScreenUsesItsLastRows) {
  // On a 43-line screen the prompt moves to row 43 and fatal messages move to row 42, the last two
  // rows just as on 25 lines.
  testsupport::ResetAllState(43);
  Feed(Script().Char('i'));
  testit::HandleError(Error(24));
  EXPECT_EQ(Trimmed(43), "Device timeout. Abort, Retry, or Ignore? I");
  testit::HandleError(Error(11));
  EXPECT_EQ(Trimmed(42), "Division by zero. Program ends");
}

TEST_F(ErrorTrap, RetryAndIgnoreRepaintTheDiskSpaceLine) {
  testsupport::TempDrive drive;
  for (const char answer : {'r', 'i'}) {
    SCOPED_TRACE(answer);
    int calls = 0;
    Feed(Script().Char(answer));
    // The step fails only on its first call. Both answers leave the trap through the repaint,
    // which puts the disk-space line back on row 25 in attribute 0x17.
    testit::ErrorTrap([&calls] { return ++calls == 1 ? Error(72) : DosError{}; });
    EXPECT_EQ(RowText(25).substr(0, 10), "Disk size ");
    EXPECT_EQ(headless::AttrAt(25, 1), 0x17);
    // Nothing of the longer prompt is left behind the disk-space line.
    EXPECT_EQ(RowText(25).substr(52), std::string(28, ' '));
    EXPECT_EQ(headless::AttrAt(25, 80), 0x17);
  }
}

TEST_F(ErrorTrap, RetryRunsTheSameStepAgainUntilItSucceeds) {
  int calls = 0;
  auto step = [&calls] { return ++calls < 3 ? Error(72) : DosError{}; };
  // The step fails twice and each failure takes one answer. Two r's therefore cover three calls,
  // and the trap returns true.
  Feed(Script().Char('r').Char('R'));
  EXPECT_TRUE(testit::ErrorTrap(step));
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(ErrorTrap, IgnoreGoesOnWithoutRunningTheStepAgain) {
  int calls = 0;
  auto step = [&calls] {
    ++calls;
    return platform::DeviceError(57, 0, 'A');
  };
  Feed(Script().Char('i'));
  // Ignore makes the trap return false after the step's single run.
  EXPECT_FALSE(testit::ErrorTrap(step));
  EXPECT_EQ(calls, 1);
}

TEST_F(ErrorTrap, AStepThatSucceedsAsksNothing) {
  int calls = 0;
  // A default DosError counts as success: the step runs once and no prompt appears.
  EXPECT_TRUE(testit::ErrorTrap([&calls] {
    ++calls;
    return DosError{};
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Trimmed(25), "");
}

TEST_F(ErrorTrap, AbortEndsTheProgramAndLeavesTheScreen) {
  Feed(Script().Char('a'));
  try {
    // Abort surfaces as ProgramEnded with status 1, and the prompt with its echoed A stays on row
    // 25.
    testit::ErrorTrap([] { return platform::DeviceError(25, 0, 'A'); });
    FAIL() << "the program did not end";
  } catch (const headless::ProgramEnded& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_EQ(Trimmed(25), "A: Write-protect error. Abort, Retry, or Ignore? A");
}

TEST_F(ErrorTrap, FatalErrorEndsTheProgramWithItsMessage) {
  try {
    // Error 64 is outside the table, so it ends the program through the trap with status 1,
    // without asking anything.
    testit::ErrorTrap([] { return Error(64); });
    FAIL() << "the program did not end";
  } catch (const headless::ProgramEnded& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_EQ(Trimmed(24), "Error Number 64 has occurred. Program Ends.");
}

// A vanished file (53) and a refused access (75) once ended the program with
// "Error Number ## has occurred."; now Retry runs the step again and Ignore
// goes on after it.
TEST_F(ErrorTrap, FileNotFoundAndAccessErrorNoLongerEndTheProgram) {
  for (const int number : {53, 75}) {
    SCOPED_TRACE(number);
    int calls = 0;
    Feed(Script().Char('r'));
    // Retry: the first call fails and the second succeeds, giving true after two calls.
    EXPECT_TRUE(testit::ErrorTrap([&] { return ++calls == 1 ? Error(number) : DosError{}; }));
    EXPECT_EQ(calls, 2);
    calls = 0;
    Feed(Script().Char('i'));
    // Ignore: a single call, the trap returns false, and no fatal message reaches row 24.
    EXPECT_FALSE(testit::ErrorTrap([&] {
      ++calls;
      return Error(number);
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Trimmed(24), "");
    EXPECT_TRUE(Backend().ScriptDone());
  }
}

TEST_F(ErrorTrap, InstalledTrapServesEveryModule) {
  testit::InstallErrorTrap();
  int calls = 0;
  Feed(Script().Char('r'));
  // Once installed, the trap also answers errors from steps run through testbox::RunStep.
  EXPECT_TRUE(testbox::RunStep([&calls] { return ++calls == 1 ? Error(24) : DosError{}; }));
  EXPECT_EQ(calls, 2);
}

// The make-directory step reads NewDirectoryPath each time it runs; the name
// "OLD" already exists.
class NewDirectoryName : public ErrorTrap {
 protected:
  // Each path the step was run with, in order.
  std::vector<std::string> tried;
  // The step reads the shared NewDirectoryPath on every run, so a repaired name shows up on the
  // retry. Only C:\WORK\OLD clashes, with error 75.
  testbox::Step makeDirectory = [this] {
    tried.push_back(testkit::newDirectory.NewDirectoryPath);
    return tried.back() == "C:\\WORK\\OLD" ? Error(75) : DosError{};
  };
  void SetUp() override {
    ErrorTrap::SetUp();
    // The parent, the name and the path start consistent, with the path being the parent followed
    // by the name.
    testkit::newDirectory.NewDirectoryParent = "C:\\WORK\\";
    testkit::newDirectory.NewDirectoryName = "OLD";
    testkit::newDirectory.NewDirectoryPath = "C:\\WORK\\OLD";
  }
};

TEST_F(NewDirectoryName, ANameClashAsksForAnotherNameAndMakesThat) {
  // A key for the notice, an empty answer (asked again), then the new name.
  Feed(Script().Char(' ').Enter().Text("NEW").Enter());
  // The MakeDirectory kind turns error 75 into the notice and the name prompt instead of the
  // Abort, Retry or Ignore question.
  EXPECT_TRUE(testit::ErrorTrap(makeDirectory, testbox::StepKind::MakeDirectory));
  EXPECT_EQ(tried, (std::vector<std::string>{"C:\\WORK\\OLD", "C:\\WORK\\NEW"}));
  EXPECT_EQ(testkit::newDirectory.NewDirectoryName, "NEW");
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\WORK\\NEW");
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(NewDirectoryName, TheNoticeAndThePromptAreShown) {
  // An empty script stops the handler at its first key wait, which leaves the notice on screen to
  // be read.
  Feed(Script());
  try {
    testit::HandleError(Error(75), testbox::StepKind::MakeDirectory);
  } catch (const headless::ScriptExhausted&) {
  }
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += RowText(row) + "\n";
  EXPECT_NE(screen.find("Duplicate directory or filename"), std::string::npos);
  EXPECT_NE(screen.find(" Please enter new name"), std::string::npos);
  // After one key the notice gives way to the name prompt, where the next wait throws.
  Feed(Script().Char(' '));
  try {
    testit::HandleError(Error(75), testbox::StepKind::MakeDirectory);
  } catch (const headless::ScriptExhausted&) {
  }
  screen.clear();
  for (int row = 1; row <= 25; ++row) screen += RowText(row) + "\n";
  EXPECT_NE(screen.find("Enter the directory name"), std::string::npos);
}

TEST_F(NewDirectoryName, TheNewNameHasAtMostEightCharacters) {
  // Typing on at the end of a full field overwrites its last character.
  Feed(Script().Char(' ').Text("ABCDEFGHIJ").Enter());
  EXPECT_EQ(testit::HandleError(Error(75), testbox::StepKind::MakeDirectory),
            testit::ErrorAction::RetryStep);
  EXPECT_EQ(testkit::newDirectory.NewDirectoryName, "ABCDEFGJ");
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\WORK\\ABCDEFGJ");
}

TEST_F(NewDirectoryName, AClashOfAnotherStepIsNotRepaired) {
  Feed(Script().Char('i'));
  // Without the MakeDirectory kind, 75 is an ordinary question: Ignore gives NextStep and the path
  // is left alone.
  EXPECT_EQ(testit::HandleError(Error(75)), testit::ErrorAction::NextStep);
  EXPECT_EQ(Trimmed(25), "Path/File access error. Abort, Retry, or Ignore? I");
  EXPECT_TRUE(Backend().ScriptDone());
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\WORK\\OLD");
}

TEST_F(NewDirectoryName, EscAtTheNamePromptGivesUpTheStep) {
  // A key for the notice, then a name begun and Esc.
  Feed(Script().Char(' ').Text("NE").Esc());
  // Esc at the name prompt makes the trap return false with no second try, and the path keeps the
  // clashing name.
  EXPECT_FALSE(testit::ErrorTrap(makeDirectory, testbox::StepKind::MakeDirectory));
  EXPECT_EQ(tried, std::vector<std::string>{"C:\\WORK\\OLD"});
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\WORK\\OLD");
  EXPECT_TRUE(Backend().ScriptDone());
}

}  // namespace
