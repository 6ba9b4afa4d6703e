// The compatibility commands' command lines: which Debian program run each
// one becomes, and the one-line refusals.
#include "tools/commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tools/tool_files.h"
#include "tools/run.h"

namespace {

using Arguments = std::vector<std::string>;

// Each test runs inside a fresh temporary directory that is also the process's current directory,
// so bare names such as "NEW.ZIP" and "-dash" resolve to files made here.
class ToolCommands : public ::testing::Test {
 protected:
  // The names cover what a shell or a pattern matcher reads specially ($(...), a leading dash,
  // brackets, a star), so the cases can check that each plan passes them on literally. DB holds a
  // database file and EMPTY holds none, for the SCAN cases.
  void SetUp() override {
    files.Write("A.ZIP", "zip");
    files.Write("A.ARC", "arc");
    files.Write("c[1].zip", "zip");
    files.Write("R.TXT", "text");
    files.Write("A$(touch X)", "x");
    files.Write("-dash", "x");
    files.Write("d*e", "x");
    files.MakeDirectory("OUT");
    files.MakeDirectory("DB");
    files.MakeDirectory("EMPTY");
    files.Write("DB/main.cvd", "signatures");
    // Relative names are taken from here.
    std::filesystem::current_path(files.Path());
  }
  // The working directory is process-wide, so it is put back for the next test. TearDown runs
  // before the members are destroyed, so the process has left the directory before files removes
  // it.
  void TearDown() override { std::filesystem::current_path(start); }
  std::string P(const std::string& name) const { return files.Path(name); }

  // Declared before files and set when the fixture is built, so it holds the directory from before
  // SetUp moved into the temporary one.
  const std::filesystem::path start = std::filesystem::current_path();
  toolstest::TempDirectory files;
};

// Each case: the command's arguments, and the program run or the error.
struct Case {
  Arguments arguments;
  Arguments run;
  std::string error;
  // Left empty by the cases that expect the plan to name no working directory.
  std::string directory = "";
};

// The error is always compared, but the arguments and directory only for cases that expect
// success, so refusals can leave run empty. The name marks which command a failure came from.
void Check(const std::string& name, const tools::Plan& plan, const Case& c) {
  EXPECT_EQ(plan.error, c.error) << name;
  if (c.error.empty()) {
    EXPECT_EQ(plan.arguments, c.run) << name;
    EXPECT_EQ(plan.directory, c.directory) << name;
  }
}

TEST_F(ToolCommands, Pkunzip) {
  // -vm and -VM list like -v. -x and -e both extract flat with -j into the named directory, or
  // into "." without one: {"-e", A.ZIP} becomes unzip -j A.ZIP -d ".". A first word that is no
  // switch, even an archive name, is refused as an unknown switch.
  const Case cases[] = {
      {{"-v", P("A.ZIP")}, {"unzip", "-v", P("A.ZIP")}, ""},
      {{"-vm", P("A.ZIP")}, {"unzip", "-v", P("A.ZIP")}, ""},
      {{"-VM", P("A.ZIP")}, {"unzip", "-v", P("A.ZIP")}, ""},
      {{"-x", P("A.ZIP"), P("OUT")}, {"unzip", "-j", P("A.ZIP"), "-d", P("OUT")}, ""},
      {{"-e", P("A.ZIP"), P("OUT")}, {"unzip", "-j", P("A.ZIP"), "-d", P("OUT")}, ""},
      {{"-e", P("A.ZIP")}, {"unzip", "-j", P("A.ZIP"), "-d", "."}, ""},
      // unzip would take the name as a pattern; the brackets keep it literal.
      {{"-v", P("c[1].zip")}, {"unzip", "-v", P("c[[]1].zip")}, ""},
      {{}, {}, "usage: PKUNZIP -v|-vm|-x|-e archive [directory]"},
      {{"-q", P("A.ZIP")}, {}, "unknown switch -q (use -v, -vm, -x or -e)"},
      {{P("A.ZIP")}, {}, "unknown switch " + P("A.ZIP") + " (use -v, -vm, -x or -e)"},
      {{"-v"}, {}, "no archive named"},
      {{"-v", P("NO.ZIP")}, {}, "archive not found: " + P("NO.ZIP")},
      {{"-v", P("OUT")}, {}, "not an archive file: " + P("OUT")},
      {{"-x", P("A.ZIP"), P("NODIR")}, {}, "directory not found: " + P("NODIR")},
      {{"-v", P("A.ZIP"), P("OUT")}, {}, "unexpected argument: " + P("OUT")},
  };
  for (const Case& c : cases) Check("PKUNZIP", tools::PlanPkunzip(c.arguments), c);
}

TEST_F(ToolCommands, Pkzip) {
  // Every run gets -j and -nw, and the switch's case does not matter (-A). A bare name starting
  // with a dash becomes "./-dash", so zip cannot take it for an option. A directory is refused as
  // "file not found".
  const Case cases[] = {
      {{"-a", P("NEW.ZIP"), P("R.TXT")}, {"zip", "-j", "-nw", P("NEW.ZIP"), P("R.TXT")}, ""},
      {{"-A", P("A.ZIP"), P("R.TXT"), P("A$(touch X)")},
       {"zip", "-j", "-nw", P("A.ZIP"), P("R.TXT"), P("A$(touch X)")},
       ""},
      {{"-a", "NEW.ZIP", "-dash"}, {"zip", "-j", "-nw", "NEW.ZIP", "./-dash"}, ""},
      {{}, {}, "usage: PKZIP -a archive file..."},
      {{"-u", P("A.ZIP"), P("R.TXT")}, {}, "unknown switch -u (use -a)"},
      {{"-a", P("A.ZIP")}, {}, "no file to add"},
      {{"-a", P("A.ZIP"), P("GONE")}, {}, "file not found: " + P("GONE")},
      {{"-a", P("A.ZIP"), P("OUT")}, {}, "file not found: " + P("OUT")},
      {{"-a", P("NODIR/NEW.ZIP"), P("R.TXT")}, {}, "archive not found: " + P("NODIR/NEW.ZIP")},
  };
  for (const Case& c : cases) Check("PKZIP", tools::PlanPkzip(c.arguments), c);
}

TEST_F(ToolCommands, Arc) {
  const Case cases[] = {
      {{"v", P("A.ARC")}, {"arc", "v", P("A.ARC")}, ""},
      {{"L", P("A.ARC")}, {"arc", "l", P("A.ARC")}, ""},
      // The extraction target DIR/*.* means: extract into DIR.
      {{"x", P("A.ARC"), P("OUT") + "/*.*"}, {"arc", "x", P("A.ARC")}, "", P("OUT")},
      {{"e", P("A.ARC"), P("OUT")}, {"arc", "x", P("A.ARC")}, "", P("OUT")},
      {{"x", P("A.ARC"), "/*.*"}, {"arc", "x", P("A.ARC")}, "", "/"},
      {{"x", P("A.ARC")}, {"arc", "x", P("A.ARC")}, "", "."},
      {{"a", P("NEW.ARC"), P("R.TXT"), P("A$(touch X)")},
       {"arc", "a", P("NEW.ARC"), P("R.TXT"), P("A$(touch X)")},
       ""},
      {{}, {}, "usage: ARC v|l|x|e|a archive [directory|file...]"},
      {{"-v", P("A.ARC")}, {}, "unknown command -v (use v, l, x, e or a)"},
      {{"v", P("NO.ARC")}, {}, "archive not found: " + P("NO.ARC")},
      {{"x", P("A.ARC"), P("NODIR") + "/*.*"}, {}, "directory not found: " + P("NODIR")},
      {{"a", P("A.ARC"), P("d*e")}, {}, "a name holding * or ? cannot be added: " + P("d*e")},
      {{"a", P("A.ARC")}, {}, "no file to add"},
  };
  for (const Case& c : cases) Check("ARC", tools::PlanArc(c.arguments), c);
}

TEST_F(ToolCommands, Scan) {
  // Added to every recursive clamscan run so that /proc, /sys and /dev and everything under them
  // are skipped. The pattern needs "/" or the end after each name.
  const std::string skip = "--exclude-dir=^/(proc|sys|dev)(/|$)";
  const tools::ScanDatabases system{"", P("DB")};
  const tools::ScanDatabases chosen{P("DB/main.cvd"), P("EMPTY")};
  // Databases are given as a file and a directory. A directory scan gets --infected and a file
  // scan gets --no-summary. A named file adds --database= even when the directory is empty, and a
  // missing named file is refused.
  struct ScanCase {
    Case c;
    tools::ScanDatabases databases;
  } cases[] = {
      {{{P("OUT"), "/a", "/m"}, {"clamscan", "-r", skip, "--infected", P("OUT")}, ""}, system},
      {{{P("R.TXT"), "/A"}, {"clamscan", "-r", skip, "--no-summary", P("R.TXT")}, ""}, system},
      {{{P("R.TXT"), "/a", "/m"},
        {"clamscan", "-r", skip, "--database=" + P("DB/main.cvd"), "--no-summary", P("R.TXT")},
        ""},
       chosen},
      {{{P("R.TXT")}, {}, "no ClamAV virus database; install clamav-freshclam to get one"},
       {"", P("EMPTY")}},
      {{{P("R.TXT")}, {}, "database not found: " + P("GONE")}, {P("GONE"), P("DB")}},
      {{{}, {}, "usage: SCAN place... [/a] [/m]"}, system},
      {{{P("R.TXT"), "/x"}, {}, "unknown switch /x (use /a or /m)"}, system},
      {{{P("GONE"), "/a"}, {}, "not found: " + P("GONE")}, system},
  };
  for (const ScanCase& s : cases) Check("SCAN", tools::PlanScan(s.c.arguments, s.databases), s.c);
}

// Exactly 80 columns keep their own newline, and the 81st starts a new line. A tab pads to the
// next multiple of eight: 78 a's plus a tab reach column 80, so b folds. A two-byte UTF-8
// character counts as one column, so after 79 a's the é fills column 80 and x folds.
TEST(ColumnFolder, FoldsAtEightyColumnsAndShowsControlCharacters) {
  const std::string eighty(80, 'a');
  struct FoldCase {
    std::string in, out;
  } cases[] = {
      {"short\n", "short\n"},
      {eighty + "\n", eighty + "\n"},
      {eighty + "b", eighty + "\nb"},
      {std::string(78, 'a') + "\tb", std::string(78, 'a') + "  \nb"},
      {"a\tb", "a       b"},
      {"esc\x1B[31m", "esc^[[31m"},
      {"del\x7F", "del^?"},
      {"r\rs", "r\rs"},
      {std::string(79, 'a') + "\xC3\xA9" + "x", std::string(79, 'a') + "\xC3\xA9\nx"},
  };
  for (const FoldCase& c : cases) {
    tools::ColumnFolder folder;
    EXPECT_EQ(folder.Fold(c.in), c.out) << c.in;
  }
}

// 50 a's leave room for 30 b's on the line, and the other 10 start the next one.
TEST(ColumnFolder, KeepsTheColumnBetweenPieces) {
  tools::ColumnFolder folder;
  EXPECT_EQ(folder.Fold(std::string(50, 'a')), std::string(50, 'a'));
  EXPECT_EQ(folder.Fold(std::string(40, 'b')), std::string(30, 'b') + "\n" + std::string(10, 'b'));
}

// A run that cannot make its output pipe says why on standard error instead
// of ending with 127 and no word.
[[noreturn]] void RunWithoutFreeDescriptors() {
  // Descriptors 0 to 2 are already open, so under this limit the run's pipe() cannot get new ones.
  const rlimit onlyTheStandardThree{3, 3};  // no descriptor is left for a pipe
  setrlimit(RLIMIT_NOFILE, &onlyTheStandardThree);
  tools::Plan plan;
  plan.arguments = {"true"};
  plan.package = "coreutils";
  // _exit: the leak check at a normal exit needs descriptors of its own.
  _exit(tools::RunPlan("PKZIP", plan));
}

// EXPECT_EXIT runs the function in a child process, so the lowered limit never reaches the test
// process. It checks exit code 127 and matches the message against standard error.
TEST(RunPlan, TellsWhyThePipeCouldNotBeMade) {
  EXPECT_EXIT(RunWithoutFreeDescriptors(), testing::ExitedWithCode(127),
              "PKZIP: cannot make a pipe for the output");
}

}  // namespace
