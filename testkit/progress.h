#pragma once
// The status line of a long file command (copying, deleting): after half a
// second it names the file at work, how far that file is and how many files
// of how many are done, and Esc asks whether to stop.  The line is put back
// as it was when the command ends.
#include <cstdint>
#include <string>

#include "testbox/screen.h"

namespace testkit {

class CommandProgress {
 public:
  // verb: "Copying"; stopQuestion: "Stop copying?".
  CommandProgress(std::string verb, std::string stopQuestion);
  ~CommandProgress();
  CommandProgress(const CommandProgress&) = delete;
  CommandProgress& operator=(const CommandProgress&) = delete;

  // Starts file number (1 to count) of count files.
  void StartFile(const std::string& name, int number, int count);
  // Shows how far the file is (done of total bytes; a file without bytes
  // counts as whole); true when the user chose to stop.
  bool Update(std::uint64_t done, std::uint64_t total);

 private:
  void Draw(std::uint64_t done, std::uint64_t total, std::int64_t now);
  static bool EscPressed();
  bool ConfirmStop() const;
  void PutBack();

  std::string verb_, stopQuestion_;
  std::string name_;
  int number_ = 0, count_ = 0;
  std::int64_t started_;
  std::int64_t drawn_ = 0;
  bool shown_ = false;
  testbox::CellBuffer savedLine_;
};

}  // namespace testkit
