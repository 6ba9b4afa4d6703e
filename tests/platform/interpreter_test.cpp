// The command interpreter: program calls without a shell, lines for the
// interpreter (COMSPEC, else COMMAND.EXE) and the directory it hands back, the
// working directory of the child, pause, the terminal hand-over, the recorder.
#include "platform/interpreter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/disk.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

class InterpreterTest : public ::testing::Test {
 protected:
  // The program's side is tested with a plain shell as COMSPEC; the tests of
  // COMMAND.EXE name it.
  void SetUp() override {
    backend_ = &headless::UseHeadless();
    drive_.MakeDir("BIN");
    drive_.MakeDir("WORK");
    drive_.MakeDir("DATA");
    const char* comspec = std::getenv("COMSPEC");
    savedComspec_ = comspec != nullptr ? comspec : "";
    setenv("COMSPEC", "/bin/sh", 1);
  }
  void TearDown() override {
    SetCommandRecorder(nullptr);
    if (savedComspec_.empty()) {
      unsetenv("COMSPEC");
    } else {
      setenv("COMSPEC", savedComspec_.c_str(), 1);
    }
  }

  // An executable script that writes its arguments, one per line, to args.txt
  // in its working directory.
  void MakeTool(const std::string& relative, const std::string& firstLine = "#!/bin/sh") {
    drive_.MakeFile(relative, firstLine + "\nprintf '%s\\n' \"$@\" > args.txt\n");
    fs::permissions(drive_.Host(relative), fs::perms::owner_exec, fs::perm_options::add);
  }

  testsupport::TempDrive drive_;
  headless::HeadlessBackend* backend_ = nullptr;
  std::string savedComspec_;
};

const char kCommandInterpreter[] = TARNVEX_HOME "/COMMAND.EXE";

TEST_F(InterpreterTest, ProgramCallGetsHostPathsWithoutAShell) {
  MakeTool("BIN/TOOL.EXE");
  drive_.MakeFile("DATA/a;touch PWNED");  // reached through its alias
  FindRecord record;
  ASSERT_FALSE(FindFirst("C:\\DATA\\*.*", 0x27, record));
  const std::string alias = record.Name();
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));

  EXPECT_FALSE(RunCommandLine("C:\\BIN\\TOOL.EXE -x C:\\DATA\\" + alias + " C:\\WORK /m x"));
  EXPECT_EQ(drive_.ReadFile("WORK/args.txt"),
            "-x\n" + drive_.Host("DATA/a;touch PWNED") + "\n" + drive_.Host("WORK") + "\n/m\nx\n");
  EXPECT_FALSE(drive_.Exists("WORK/PWNED"));
  EXPECT_EQ(backend_->handOvers, 1);
  EXPECT_EQ(backend_->takeBacks, 1);
}

// "SCAN C: /a /m" scans the drive: a bare drive word is its root, whatever
// directory is current there; "C:." stays the current directory.
TEST_F(InterpreterTest, BareDriveWordIsTheDrivesRoot) {
  MakeTool("BIN/TOOL.EXE");
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  EXPECT_FALSE(RunCommandLine("C:\\BIN\\TOOL.EXE C: /a c:."));
  EXPECT_EQ(drive_.ReadFile("WORK/args.txt"),
            fs::path(drive_.Host("")).lexically_normal().string() + "\n/a\n" + drive_.Host("WORK") +
                "\n");
}

TEST_F(InterpreterTest, ProgramWithoutInterpreterLineRunsAsAShellScript) {
  MakeTool("BIN/PLAIN.BAT", "# no interpreter line");
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  EXPECT_FALSE(RunCommandLine("c:\\bin\\plain.bat one"));
  EXPECT_EQ(drive_.ReadFile("WORK/args.txt"), "one\n");
}

TEST_F(InterpreterTest, OtherLinesGoToTheShellInTheCurrentDirectory) {
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  EXPECT_FALSE(RunCommandLine("pwd > here.txt; echo $((6 * 7)) >> here.txt"));
  EXPECT_EQ(drive_.ReadFile("WORK/here.txt"), drive_.Host("WORK") + "\n42\n");
}

// Typed text is code page 437 ("caf\x82" is "café"); the host's names are UTF-8.
TEST_F(InterpreterTest, TypedTextReachesTheHostInUtf8) {
  MakeTool("BIN/TOOL.EXE");
  drive_.MakeFile("WORK/caf\xC3\xA9.txt", "x");
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  EXPECT_FALSE(RunCommandLine("cp caf\x82.txt copy.txt && echo \x9A > said.txt"));
  EXPECT_TRUE(drive_.Exists("WORK/copy.txt"));
  EXPECT_EQ(drive_.ReadFile("WORK/said.txt"), "\xC3\x9C\n");  // Ü
  EXPECT_FALSE(RunCommandLine("C:\\BIN\\TOOL.EXE na\x8Bve C:\\WORK\\caf\x82.txt"));
  EXPECT_EQ(drive_.ReadFile("WORK/args.txt"),
            "na\xC3\xAFve\n" + drive_.Host("WORK/caf\xC3\xA9.txt") + "\n");
}

TEST_F(InterpreterTest, CommandsThatCannotStartAreTheInterpretersAffair) {
  drive_.MakeFile("BIN/NOTEXEC.EXE", "data");
  EXPECT_FALSE(RunCommandLine("C:\\BIN\\NOPE.EXE"));
  EXPECT_FALSE(RunCommandLine("C:\\BIN\\NOTEXEC.EXE"));
  EXPECT_FALSE(RunCommandLine("no-such-command-anywhere"));
  EXPECT_EQ(backend_->handOvers, 3);
  EXPECT_EQ(backend_->takeBacks, 3);
}

// A tool call is an argument vector: a name that a shell would run as a
// command reaches the tool as one argument, and nothing else runs.
TEST_F(InterpreterTest, ProgramCallOfAToolPassesEachWordAsOneArgument) {
  MakeTool("BIN/TOOL.EXE");
  fs::permissions(drive_.Host("BIN"), fs::perms(0755));
  drive_.MakeFile("DATA/$(touch PWNED).zip");
  FindRecord record;
  ASSERT_FALSE(FindFirst("C:\\DATA\\*.*", 0x27, record));
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  Trust verdict = Trust::Missing;
  EXPECT_FALSE(RunProgram(
      {"C:\\BIN\\TOOL.EXE", "-e", "C:\\DATA\\" + record.Name(), "a;b c", "$(id)"}, verdict));
  EXPECT_EQ(verdict, Trust::Trusted);
  EXPECT_EQ(drive_.ReadFile("WORK/args.txt"),
            "-e\n" + drive_.Host("DATA/$(touch PWNED).zip") + "\na;b c\n$(id)\n");
  EXPECT_FALSE(drive_.Exists("WORK/PWNED"));
  EXPECT_EQ(backend_->handOvers, 1);
}

// A word with a host path (a file a pane listed) reaches the tool as it
// stands: its shown DOS text is not looked up, and a "\\" or a colon in the
// host name is no DOS path.
TEST_F(InterpreterTest, ProgramCallHandsListedHostPathsOverAsTheyStand) {
  MakeTool("BIN/TOOL.EXE");
  fs::permissions(drive_.Host("BIN"), fs::perms(0755));
  drive_.MakeFile("DATA/OTHER.ZIP", "another file");
  drive_.MakeFile("DATA/a\\b:c.zip", "the listed file");
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  Trust verdict = Trust::Missing;
  EXPECT_FALSE(RunProgram(
      {"C:\\BIN\\TOOL.EXE", ProgramWord("C:\\DATA\\OTHER.ZIP", drive_.Host("DATA/a\\b:c.zip"))},
      verdict));
  EXPECT_EQ(drive_.ReadFile("WORK/args.txt"), drive_.Host("DATA/a\\b:c.zip") + "\n");
}

// A tool that may not run is refused before anything starts: no child, no
// shell, no hand-over of the terminal.
TEST_F(InterpreterTest, ProgramCallOfAToolThatMayNotRunRunsNothing) {
  const struct {
    const char* name;
    fs::perms file, directory;
    Trust verdict;
  } cases[] = {
      {"not executable", fs::perms(0644), fs::perms(0755), Trust::NotProgram},
      {"writable by others", fs::perms(0757), fs::perms(0755), Trust::OthersCanChange},
      {"writable by the group", fs::perms(0775), fs::perms(0755), Trust::OthersCanChange},
      {"directory writable by others", fs::perms(0755), fs::perms(0777), Trust::OthersCanChange},
  };
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTool("BIN/TOOL.EXE");
    fs::permissions(drive_.Host("BIN/TOOL.EXE"), c.file);
    fs::permissions(drive_.Host("BIN"), c.directory);
    Trust verdict = Trust::Trusted;
    EXPECT_FALSE(RunProgram({"C:\\BIN\\TOOL.EXE", "x"}, verdict));
    EXPECT_EQ(verdict, c.verdict);
  }
  fs::permissions(drive_.Host("BIN"), fs::perms(0755));
  Trust verdict = Trust::Trusted;
  EXPECT_FALSE(RunProgram({"C:\\BIN\\NONE.EXE"}, verdict));
  EXPECT_EQ(verdict, Trust::Missing);
  EXPECT_FALSE(drive_.Exists("WORK/args.txt"));
  EXPECT_EQ(backend_->handOvers, 0);
}

TEST_F(InterpreterTest, InterruptKeysDoNotEndTheProgramWhileAChildRuns) {
  EXPECT_FALSE(RunCommandLine("kill -INT $PPID; kill -QUIT $PPID"));
  // Still here; and the dispositions are back as they were.
  auto previous = std::signal(SIGINT, SIG_DFL);
  EXPECT_EQ(previous, SIG_DFL);
}

TEST_F(InterpreterTest, TerminalSignalsAreIgnoredBeforeTheHandOverAndAfterTheTakeBack) {
  headless::Feed(headless::Script().Char('x'));
  EXPECT_FALSE(RunCommandLine("pause"));
  EXPECT_FALSE(RunCommandLine("true"));
  EXPECT_EQ(backend_->handOvers, 2);
  EXPECT_EQ(backend_->takeBacks, 2);
  EXPECT_TRUE(backend_->signalsIgnoredAtHandOver);
  auto previous = std::signal(SIGINT, SIG_DFL);
  EXPECT_EQ(previous, SIG_DFL);
}

// A tool of the program, a typed line (a program call or a line for the
// interpreter) and the shell start on a cleared screen, so that no output
// stands beside another's; "pause" goes on below what was printed before.
TEST_F(InterpreterTest, CommandsAndTheShellStartOnAClearedScreenPauseGoesOnBelow) {
  MakeTool("BIN/TOOL.EXE");
  fs::permissions(drive_.Host("BIN"), fs::perms(0755));
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  Trust verdict = Trust::Missing;
  EXPECT_FALSE(RunProgram({"C:\\BIN\\TOOL.EXE", "x"}, verdict));
  ASSERT_EQ(verdict, Trust::Trusted);
  EXPECT_FALSE(RunCommandLine("C:\\BIN\\TOOL.EXE x"));
  EXPECT_FALSE(RunCommandLine("true"));
  headless::Feed(headless::Script().Char('x'));
  EXPECT_FALSE(RunCommandLine("pause"));
  setenv("COMSPEC", "/bin/true", 1);
  EXPECT_FALSE(RunShell(""));
  EXPECT_EQ(
      backend_->childScreens,
      (std::vector<ChildScreen>{ChildScreen::Cleared, ChildScreen::Cleared, ChildScreen::Cleared,
                                ChildScreen::Continued, ChildScreen::Cleared}));
}

TEST_F(InterpreterTest, PauseWaitsForOneKey) {
  headless::Feed(headless::Script().Char('x').Char('y'));
  EXPECT_FALSE(RunCommandLine("pause"));
  EXPECT_EQ(backend_->handOvers, 1);
  Key key;
  while (!ReadKey(key)) WaitForInput("test");
  EXPECT_EQ(key.ch, 'y');  // only one key was taken
  EXPECT_THROW(platform::IgnoreError(RunCommandLine("PAUSE")), headless::ScriptExhausted);
}

TEST_F(InterpreterTest, RecorderSeesLinesAndNothingRuns) {
  std::vector<std::string> lines;
  SetCommandRecorder([&lines](const std::string& line) {
    lines.push_back(line);
    return Ok();
  });
  EXPECT_FALSE(RunCommandLine("touch C:\\WORK\\X"));
  EXPECT_FALSE(RunCommandLine("pause"));
  EXPECT_FALSE(RunShell(""));
  Trust verdict = Trust::Missing;
  EXPECT_FALSE(RunProgram({"C:\\NO\\TOOL.EXE", "-x", "C:\\A.ZIP"}, verdict));
  EXPECT_EQ(verdict, Trust::Trusted);
  EXPECT_EQ(lines, (std::vector<std::string>{"touch C:\\WORK\\X", "pause", "",
                                             "C:\\NO\\TOOL.EXE -x C:\\A.ZIP"}));
  EXPECT_EQ(backend_->handOvers, 0);
}

// COMSPEC names the interpreter of the shell and the lines, which it gets
// with -c, as Linux shells take it.
TEST_F(InterpreterTest, ComspecNamesTheInterpreter) {
  MakeTool("BIN/MYSHELL");
  setenv("COMSPEC", drive_.Host("BIN/MYSHELL").c_str(), 1);
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  EXPECT_FALSE(RunShell(""));
  EXPECT_TRUE(drive_.Exists("WORK/args.txt"));
  EXPECT_FALSE(RunCommandLine("ignored line"));
  EXPECT_EQ(drive_.ReadFile("WORK/args.txt"), "-c\nignored line\n");
}

// COMMAND.EXE sees the program's drives and current directories and hands
// back where it ended: CD and a drive change at the command line stay.
TEST_F(InterpreterTest, TheDirectoryWhereCommandEndsBecomesCurrent) {
  testsupport::TempDrive second('D');
  testsupport::MapDrives({&drive_, &second});
  second.MakeDir("GAMES");
  drive_.MakeFile("WORK/NOTE.TXT", "note");
  setenv("COMSPEC", kCommandInterpreter, 1);
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  ASSERT_FALSE(ChangeDirectory("D:\\GAMES"));

  EXPECT_FALSE(RunCommandLine("copy note.txt d:"));  // D:'s current directory
  EXPECT_EQ(second.ReadFile("GAMES/NOTE.TXT"), "note");
  EXPECT_FALSE(RunCommandLine("cd \\data"));
  std::string directory;
  ASSERT_FALSE(GetCurrentDirectory(2, directory));
  EXPECT_EQ(directory, "DATA");
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_FALSE(RunCommandLine("D:"));
  EXPECT_EQ(CurrentDrive(), 3);
  ASSERT_FALSE(GetCurrentDirectory(3, directory));
  EXPECT_EQ(directory, "GAMES");
  // A Linux line leaves the locations as they were.
  EXPECT_FALSE(RunCommandLine("pwd > here.txt"));
  EXPECT_EQ(second.ReadFile("GAMES/here.txt"), second.Host("GAMES") + "\n");
  EXPECT_EQ(CurrentDrive(), 3);
}

// A current directory that has vanished starts nothing anywhere else: the
// command line, the shell and a program call give "path not found" (76).
TEST_F(InterpreterTest, AVanishedCurrentDirectoryStartsNothing) {
  MakeTool("BIN/TOOL.EXE");
  ASSERT_FALSE(ChangeDirectory("C:\\WORK"));
  fs::rename(drive_.Host("WORK"), drive_.Host("GONE"));
  EXPECT_EQ(RunCommandLine("touch made.txt").number, 76);
  EXPECT_EQ(RunShell("").number, 76);
  EXPECT_EQ(RunCommandLine("C:\\BIN\\TOOL.EXE x").number, 76);
  EXPECT_FALSE(drive_.Exists("GONE/made.txt"));
  EXPECT_FALSE(drive_.Exists("GONE/args.txt"));
  EXPECT_EQ(backend_->handOvers, 0);
  fs::rename(drive_.Host("GONE"), drive_.Host("WORK"));  // Retry then works
  EXPECT_FALSE(RunCommandLine("touch made.txt"));
  EXPECT_TRUE(drive_.Exists("WORK/made.txt"));
}

}  // namespace
}  // namespace platform
