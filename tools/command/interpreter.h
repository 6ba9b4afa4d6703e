#pragma once
// COMMAND.EXE's interpreter: one line at a time.  The first word (in any
// case) names an internal command (DIR, TYPE, COPY, DEL/ERASE, REN/RENAME,
// MD/MKDIR, RD/RMDIR, CD/CHDIR, CLS, VER, ECHO, SET, PATH, PAUSE, REM, EXIT)
// or, as "D:", a drive; it may be joined to what follows by "\", "/" or dots
// (CD\, DIR/W, CD..).  An internal command's output may go to a file with
// "> FILE" or "> > FILE".  Any other line is a Linux command line for /bin/sh
// (see hostline.h).  Lines are UTF-8; DOS paths are their code-page-437 text.
#include <string>

#include "tools/command/console.h"

namespace command {

class Interpreter {
 public:
  explicit Interpreter(Console& console) : console_(console) {}

  void RunLine(const std::string& line);
  // True once EXIT has been given.
  bool Exited() const { return exited_; }
  // DOS's prompt $P$G: the current drive and directory and ">" (UTF-8); ""
  // after ECHO OFF.
  std::string Prompt() const;

 private:
  bool RunInternal(const std::string& name, const std::string& arguments);
  void RunBuiltIn(const std::string& name, const std::string& arguments, Output& out);

  Console& console_;
  bool exited_ = false;
  bool echo_ = true;
};

}  // namespace command
