#pragma once
// Running other programs through the command interpreter.  The caller
// prepares the screen (saves it, sets white on black, clears it) and restores
// or rebuilds it afterwards; the started program writes on the same screen
// and its exit status is not read.  A failure to start the interpreter goes
// to the error trap, whose Retry starts it again.
#include <string>

namespace testit {

// Runs one command line, passed unchanged, and returns when it has finished.
void RunCommandLine(const std::string& text);
// Runs an interactive shell until the user leaves it; the banner stands
// above its first prompt.
void RunShell(const std::string& banner);

}  // namespace testit
