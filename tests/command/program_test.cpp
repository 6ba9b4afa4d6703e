// The built COMMAND.EXE as the program starts it: the drives and locations
// from its environment, the interactive shell reading its lines, and the
// drive and directories where it ends handed back on the inherited descriptor.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_drive.h"
#include "tools/command/hostline.h"

namespace command {
namespace {

class CommandProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::MapDrives({&c_, &d_});
    c_.MakeDir("DOCS");
    d_.MakeDir("GAMES");
  }
  // Runs COMMAND.EXE with the arguments, the lines as its input and the
  // environment settings; returns what it handed back, and its output.
  std::string Run(const std::string& arguments, const std::string& input,
                  const std::string& settings, std::string& output) {
    const std::string script =
        "printf %s " + ShellQuoted(input) + " | env -u TARNVEX_LOCATIONS " + settings +
        " TARNVEX_DRIVES=" + ShellQuoted("C=" + c_.Root() + ";D=" + d_.Root()) +
        " TARNVEX_HANDBACK=3 " + TARNVEX_HOME "/COMMAND.EXE " + arguments + " 3>" +
        c_.Host("handback") + " >" + c_.Host("output");
    EXPECT_EQ(std::system(script.c_str()), 0) << script;
    output = c_.ReadFile("output");
    return c_.ReadFile("handback");
  }

  testsupport::TempDrive c_{'C'};
  testsupport::TempDrive d_{'D'};
};

TEST_F(CommandProgram, TheShellHandsBackWhereItEnded) {
  std::string output;
  const std::string settings = "TARNVEX_LOCATIONS=" + ShellQuoted("C:\\\nD:\\GAMES\n");
  EXPECT_EQ(Run("", "cd docs\nd:\nexit\necho not reached\n", settings, output),
            "D:\\GAMES\nC:\\DOCS\n");
  EXPECT_EQ(output, "C:\\>\nC:\\DOCS>\nD:\\GAMES>");
}

TEST_F(CommandProgram, OneLineStartsInTheLocationsGiven) {
  std::string output;
  const std::string settings = "TARNVEX_LOCATIONS=" + ShellQuoted("D:\\GAMES\nC:\\DOCS\n");
  EXPECT_EQ(Run("/C cd c:..", "", settings, output), "D:\\GAMES\nC:\\\n");
  EXPECT_EQ(Run("-c cd", "", settings, output), "D:\\GAMES\nC:\\DOCS\n");
  EXPECT_EQ(output, "D:\\GAMES\n");
}

TEST_F(CommandProgram, WithoutLocationsItStartsInItsWorkingDirectory) {
  std::string output;
  EXPECT_EQ(Run("/c cd", "", "-C " + ShellQuoted(c_.Host("DOCS")), output), "C:\\DOCS\nD:\\\n");
  EXPECT_EQ(output, "C:\\DOCS\n");
}

}  // namespace
}  // namespace command
