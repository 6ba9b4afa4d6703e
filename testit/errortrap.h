#pragma once
// The error trap: every platform step that can fail runs through ErrorTrap,
// which shows the failure on the bottom rows and then ends the program,
// repeats exactly the failed step, or goes on after it.
#include <functional>
#include <string>

#include "platform/error.h"

namespace testit {

// The make-directory texts, shared with the make-directory command: the trap
// asks for another name when the directory to be made already exists.
struct ErrorTrapState {
  std::string NewDirectoryParent;  // directory the new one is made in, ends in "\"
  std::string NewDirectoryName;    // the name typed
  std::string NewDirectoryPath;    // NewDirectoryParent + NewDirectoryName
};
extern ErrorTrapState errorTrap;

// Which step failed.  Only the make-directory step of the make-directory
// command gets the new-name repair for a name clash (75); a clash from any
// other step (a non-empty directory, a read-only file) is an unknown error.
enum class StepKind { Plain, MakeDirectory };

// ErrorAction values.
constexpr int kEndProgram = 1;
constexpr int kRetryStep = 2;
constexpr int kNextStep = 3;

// Shows the failure and gives the ErrorAction.
int HandleError(const platform::DosError& error, StepKind kind = StepKind::Plain);
// A device error (25, 57): the critical-error text of the drive or device and
// the Abort, Retry, or Ignore question.  Gives the ErrorAction.
int ReportDeviceError(const platform::DosError& error);

// Runs the step; while it fails, HandleError decides: end the program, run the
// same step again, or go on.  True when the step succeeded, false when the
// user chose to go on without it.  The step reads its arguments each time it
// runs, so a repaired NewDirectoryPath reaches the retried make-directory step.
bool ErrorTrap(const std::function<platform::DosError()>& step, StepKind kind = StepKind::Plain);

}  // namespace testit
