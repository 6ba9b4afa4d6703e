#pragma once
// The error trap: every platform step that can fail runs through ErrorTrap,
// which shows the failure on the bottom rows and then ends the program,
// repeats exactly the failed step, or goes on after it.
#include "platform/error.h"
#include "testbox/dispatch.h"

namespace testit {

// What happens after a failure: end the program, run the failed step again,
// or go on with the next step (the numbers are the ErrorAction's).
enum class ErrorAction { EndProgram = 1, RetryStep = 2, NextStep = 3 };

// Shows the failure and gives the ErrorAction.  File not found (53), an
// access error (75), disk full (61), permission denied (70) and path not
// found (76), everyday events on a multi-user system, are answered with
// Abort, Retry or Ignore like a device timeout.  Only the make-directory step
// of the make-directory command gets the new-name repair for a name clash
// (75) instead; Esc at its name prompt goes on without the step.
ErrorAction HandleError(const platform::DosError& error,
                        testbox::StepKind kind = testbox::StepKind::Plain);
// A device error (25, 57): the critical-error text of the drive or device and
// the Abort, Retry, or Ignore question.  Gives the ErrorAction.
ErrorAction ReportDeviceError(const platform::DosError& error);

// Runs the step; while it fails, HandleError decides: end the program, run the
// same step again, or go on.  True when the step succeeded, false when the
// user chose to go on without it.  The step reads its arguments each time it
// runs, so a repaired NewDirectoryPath reaches the retried make-directory step.
bool ErrorTrap(const testbox::Step& step, testbox::StepKind kind = testbox::StepKind::Plain);

// Makes ErrorTrap the trap behind testbox::RunStep, for every module.
void InstallErrorTrap();

}  // namespace testit
