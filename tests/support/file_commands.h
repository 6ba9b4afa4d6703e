#pragma once
// A fixture for the file commands: drive C on a temporary directory, the main
// panes shown, the file marks set by name, and an error trap that records
// each failure and answers as the test says.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace testsupport {

class FileCommandTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads drive C into the main lists, shows the file pane on dir (C:\DOS\)
  // and marks the named files of it.
  void ShowAndMark(const std::string& dir, const std::vector<std::string>& names);
  // The trap answers the next failures with these ErrorActions (1 abort,
  // which ends the program, 2 retry, 3 go on); with no answer left a failure
  // throws.
  void AnswerErrors(std::deque<int> actions) { answers_ = std::move(actions); }
  // Runs once before the next retry: the test removes the failure's cause.
  void BeforeRetry(std::function<void()> fix) { beforeRetry_ = std::move(fix); }
  // True when a text stands on some screen row.
  static bool OnScreen(const std::string& text);
  // The temporary files a copy left in a host directory of drive C.
  std::vector<std::string> LeftoverTemporaries(const std::string& relative) const;

  TempDrive c{'C'};
  std::vector<int> errors;  // the error numbers the trap saw, in order

 private:
  std::deque<int> answers_;
  std::function<void()> beforeRetry_;
};

}  // namespace testsupport
