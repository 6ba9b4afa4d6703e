// The command interpreter's use: each run is one step through the error trap.
#include "testit/interpreter.h"

#include "platform/interpreter.h"
#include "testbox/dispatch.h"

namespace testit {

void RunCommandLine(const std::string& text) {
  testbox::RunStep([&text] { return platform::RunCommandLine(text); });
}

void RunShell(const std::string& banner) {
  testbox::RunStep([&banner] { return platform::RunShell(banner); });
}

}  // namespace testit
