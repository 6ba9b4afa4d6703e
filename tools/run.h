#pragma once
// Running one Debian program for a compatibility command (PKUNZIP.EXE,
// PKZIP.EXE, ARC.EXE, SCAN.EXE).  The program gets its arguments as an
// argument vector, never through a shell, so a file name is only ever data.
// Its standard output and standard error pass through this process and are
// folded at 80 columns, with control characters shown as ^X, so that what it
// prints stays inside the 80-column screen of the shell above its pause line.
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// What a compatibility command carries out: one program run, or one error.
struct Plan {
  std::vector<std::string> arguments;  // the program and its arguments
  std::string directory;               // where it runs; empty: here
  std::string package;                 // the Debian package that holds it
  std::string error;                   // when not empty: this line instead of a run
};

constexpr int kScreenColumns = 80;

// Folds output at 80 columns and shows control characters other than
// newline, carriage return, tab and backspace as ^X.  Tabs stop every 8
// columns; UTF-8 continuation bytes take no column.
class ColumnFolder {
 public:
  std::string Fold(std::string_view bytes);

 private:
  void Put(std::string& out, std::string_view glyph, int width);
  int column_ = 0;
};

// Writes "NAME: error" folded to 80 columns and returns 1, or runs the plan
// and returns the program's exit status (128 + signal when it was killed,
// 127 when it could not be started).  When standard input is no terminal,
// every question the program asks is answered "n", so it never waits on input
// that cannot come.
int RunPlan(const std::string& name, const Plan& plan);

}  // namespace tools
