// The built compatibility commands on real archives: what they make, list,
// extract and find, their one-line errors, and output that fits 80 columns.
// Standard input is not a terminal here, so every question gets "n".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "tests/tools/tool_files.h"

extern char** environ;

namespace {

// A status of -1 is left when the pipe could not be made; 128 stands for a child that did not end
// by exiting.
struct Result {
  int status = -1;
  std::string output;
};

// Runs a program of the home (or any program by path) in a directory with
// the given extra environment, standard input from /dev/null.
Result RunProgram(const std::vector<std::string>& arguments, const std::string& directory,
                  const std::vector<std::string>& environment = {}) {
  // Standard output and standard error share one pipe, so the output keeps messages in the order
  // they were written.
  int output[2];
  if (pipe(output) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    close(output[0]);
    close(output[1]);
    // Standard input from /dev/null is what makes every question in these tests read end of input.
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    // Exit code 126 marks a failed chdir and 127 a failed exec, both taken before the program
    // could run.
    if (chdir(directory.c_str()) != 0) _exit(126);
    // putenv runs after fork, so the settings change only the child's environment.
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    // execvp searches PATH, so bare names such as "unzip" and "arc" work alongside full paths from
    // Home.
    execvp(pointers[0], pointers.data());
    _exit(127);
  }
  // The parent must close its write end, or read would never see end of file. The pipe is drained
  // before waitpid, so a child with more output than the pipe holds cannot block forever.
  close(output[1]);
  Result result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(output[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return result;
}

// TARNVEX_HOME comes from the build, as a macro naming the directory of the built programs.
std::string Home(const std::string& name) { return std::string(TARNVEX_HOME) + "/" + name; }

// Every line of the output is at most 80 columns wide (ASCII output here).
void ExpectFits(const std::string& output) {
  // Lengths are counted in bytes, so 80 is an exact column limit only for ASCII output. getline
  // drops each "\n" before the check.
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
}

// The output with the folding at 80 columns taken out.
std::string Unfolded(std::string output) {
  // All newlines go, the real ones too, so a search can find text that folding split across lines.
  output.erase(std::remove(output.begin(), output.end(), '\n'), output.end());
  return output;
}

class ToolPrograms : public ::testing::Test {
 protected:
  // The $(...) and backtick names would create a file X if any step handed them to a shell, which
  // the tests check for.
  void SetUp() override {
    files.MakeDirectory("SRC/DEEP");
    files.MakeDirectory("OUT");
    files.Write("SRC/R.TXT", "report\n");
    files.Write("SRC/DEEP/A$(touch X)", "shell\n");
    files.Write("SRC/DEEP/B`touch X`", "quote\n");
  }
  std::string P(const std::string& name = "") const { return files.Path(name); }
  // Runs the named program from the home with the temporary directory as its working directory.
  Result Tool(const std::string& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {Home(tool)};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(all, files.Path());
  }

  toolstest::TempDirectory files;
};

TEST_F(ToolPrograms, PkzipAddsUnderOwnNamesAndPkunzipListsAndExtracts) {
  // Each file is added by its own PKZIP run. unzip -Z1 then shows only the base names, in the
  // order added, because of -j.
  for (const char* name : {"SRC/R.TXT", "SRC/DEEP/A$(touch X)", "SRC/DEEP/B`touch X`"}) {
    EXPECT_EQ(Tool("PKZIP.EXE", {"-a", P("NEW.ZIP"), P(name)}).status, 0) << name;
  }
  const Result listing = RunProgram({"unzip", "-Z1", P("NEW.ZIP")}, P());
  EXPECT_EQ(listing.output, "R.TXT\nA$(touch X)\nB`touch X`\n");

  const Result view = Tool("PKUNZIP.EXE", {"-vm", P("NEW.ZIP")});
  EXPECT_EQ(view.status, 0);
  EXPECT_NE(view.output.find("A$(touch X)"), std::string::npos) << view.output;
  ExpectFits(view.output);

  EXPECT_EQ(Tool("PKUNZIP.EXE", {"-e", P("NEW.ZIP"), P("OUT")}).status, 0);
  EXPECT_EQ(files.Read("OUT/R.TXT"), "report\n");
  EXPECT_EQ(files.Read("OUT/A$(touch X)"), "shell\n");
  EXPECT_EQ(files.Read("OUT/B`touch X`"), "quote\n");
  // No X may appear in the root or in OUT: the names were extracted as text, never run.
  EXPECT_FALSE(files.Exists("X"));
  EXPECT_FALSE(files.Exists("OUT/X"));
}

TEST_F(ToolPrograms, PkunzipAsksBeforeOverwritingAndNoAnswerKeepsTheFile) {
  ASSERT_EQ(Tool("PKZIP.EXE", {"-a", P("NEW.ZIP"), P("SRC/R.TXT")}).status, 0);
  files.Write("OUT/R.TXT", "mine\n");
  // With standard input at end, the replace question takes the no answer, so the earlier file
  // stays.
  const Result run = Tool("PKUNZIP.EXE", {"-x", P("NEW.ZIP"), P("OUT")});
  EXPECT_NE(run.output.find("replace"), std::string::npos) << run.output;
  EXPECT_EQ(files.Read("OUT/R.TXT"), "mine\n");
}

// c1.zip is the archive a bracket pattern c[1].zip would match. The listing must show R.TXT from
// the literal archive and nothing of the other's touch name.
TEST_F(ToolPrograms, PkunzipListsTheArchiveNamedNotOneItsNameMatches) {
  ASSERT_EQ(Tool("PKZIP.EXE", {"-a", P("c[1].zip"), P("SRC/R.TXT")}).status, 0);
  ASSERT_EQ(Tool("PKZIP.EXE", {"-a", P("c1.zip"), P("SRC/DEEP/A$(touch X)")}).status, 0);
  const Result view = Tool("PKUNZIP.EXE", {"-v", P("c[1].zip")});
  EXPECT_NE(view.output.find("R.TXT"), std::string::npos) << view.output;
  EXPECT_EQ(view.output.find("touch"), std::string::npos) << view.output;
}

TEST_F(ToolPrograms, LongNamesAreFoldedToEightyColumns) {
  // The name is 120 characters long, longer than one 80-column line, so it must fold and every
  // line must still fit.
  const std::string longName(120, 'n');
  files.Write(longName, "long\n");
  ASSERT_EQ(Tool("PKZIP.EXE", {"-a", P("L.ZIP"), P(longName)}).status, 0);
  const Result view = Tool("PKUNZIP.EXE", {"-v", P("L.ZIP")});
  EXPECT_NE(view.output.find(std::string(40, 'n')), std::string::npos);
  ExpectFits(view.output);
}

TEST_F(ToolPrograms, ArcAddsListsAndExtractsIntoTheTargetDirectory) {
  EXPECT_EQ(Tool("ARC.EXE", {"a", P("NEW.ARC"), P("SRC/R.TXT"), P("SRC/DEEP/A$(touch X)")}).status,
            0);
  // arc itself lists the archive, so the check does not depend on ARC.EXE's own listing.
  const Result listing = RunProgram({"arc", "l", P("NEW.ARC")}, P());
  EXPECT_NE(listing.output.find("R.TXT"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("A$(touch X)"), std::string::npos) << listing.output;

  const Result view = Tool("ARC.EXE", {"v", P("NEW.ARC")});
  EXPECT_NE(view.output.find("A$(touch X)"), std::string::npos) << view.output;
  ExpectFits(view.output);

  EXPECT_EQ(Tool("ARC.EXE", {"x", P("NEW.ARC"), P("OUT") + "/*.*"}).status, 0);
  EXPECT_EQ(files.Read("OUT/R.TXT"), "report\n");
  EXPECT_EQ(files.Read("OUT/A$(touch X)"), "shell\n");
  EXPECT_FALSE(files.Exists("X"));

  // A second extraction asks before overwriting; "n" keeps the file.
  files.Write("OUT/R.TXT", "mine\n");
  const Result again = Tool("ARC.EXE", {"x", P("NEW.ARC"), P("OUT") + "/*.*"});
  EXPECT_NE(again.output.find("Overwrite"), std::string::npos) << again.output;
  EXPECT_EQ(files.Read("OUT/R.TXT"), "mine\n");
}

// Only the first 40 characters are compared, because the paths make lines long enough to fold. A
// 100-character message plus its newline gives 101 / 81 = 1, so two newlines are expected, one of
// them the fold.
TEST_F(ToolPrograms, ErrorsAreOneLineAndNonZero) {
  struct Case {
    const char* tool;
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {"PKUNZIP.EXE", {"-z", P("A.ZIP")}, "PKUNZIP: unknown switch -z (use -v, -vm, -x or -e)\n"},
      {"PKUNZIP.EXE", {"-v", P("NO.ZIP")}, "PKUNZIP: archive not found: " + P("NO.ZIP") + "\n"},
      {"PKZIP.EXE", {"-a", P("N.ZIP"), P("NONE")}, "PKZIP: file not found: " + P("NONE") + "\n"},
      {"ARC.EXE", {"v", P("NO.ARC")}, "ARC: archive not found: " + P("NO.ARC") + "\n"},
      {"SCAN.EXE", {P("SRC"), "/q"}, "SCAN: unknown switch /q (use /a or /m)\n"},
  };
  for (const Case& c : cases) {
    const Result result = Tool(c.tool, c.arguments);
    EXPECT_NE(result.status, 0) << c.tool;
    ExpectFits(result.output);
    EXPECT_EQ(result.output.substr(0, 40), c.line.substr(0, 40)) << c.tool;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'),
              1 + static_cast<long>(c.line.size() / 81))
        << result.output;
  }
}

// TARNVEX_SCAN_DATABASE points the scan at the home's EICAR.NDB. In the directory scan only the
// infected file is named, so CLEAN.TXT must not appear at all.
TEST_F(ToolPrograms, ScanWithTheHomeTestDatabaseFindsTheEicarStringOnly) {
  files.MakeDirectory("SCAN/SUB");
  files.Write("SCAN/SUB/EICAR.COM", toolstest::EicarTestString());
  files.Write("SCAN/CLEAN.TXT", "nothing to see\n");
  const std::string database = "TARNVEX_SCAN_DATABASE=" + Home("EICAR.NDB");
  const Result run = RunProgram({Home("SCAN.EXE"), P("SCAN"), "/a", "/m"}, P(), {database});
  EXPECT_NE(Unfolded(run.output).find("SUB/EICAR.COM: Eicar-Test-Signature.UNOFFICIAL FOUND"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("CLEAN.TXT"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Infected files: 1"), std::string::npos) << run.output;
  ExpectFits(run.output);

  const Result clean = RunProgram({Home("SCAN.EXE"), P("SCAN/CLEAN.TXT"), "/a"}, P(), {database});
  EXPECT_NE(Unfolded(clean.output).find("CLEAN.TXT: OK"), std::string::npos) << clean.output;
  EXPECT_EQ(clean.status, 0);
  // A file's run is its one line: no summary scrolls a find of the file
  // before away.
  EXPECT_EQ(clean.output.find("SUMMARY"), std::string::npos) << clean.output;
  EXPECT_EQ(clean.output.find("Scanned files"), std::string::npos) << clean.output;
}

}  // namespace
