#pragma once
// Ends the test program with a message when a waiting loop spins: a test that
// checks that a wait sleeps fails in seconds instead of hanging until the
// test runner's timeout.
#include <signal.h>
#include <unistd.h>

namespace testsupport {

class SpinGuard {
 public:
  explicit SpinGuard(unsigned seconds = 10) {
    struct sigaction action {};
    action.sa_handler = [](int) {
      const char message[] = "\nFAILED: a waiting loop spins (no progress within the time limit)\n";
      [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, message, sizeof message - 1);
      _exit(3);
    };
    sigaction(SIGALRM, &action, nullptr);
    alarm(seconds);
  }
  ~SpinGuard() { alarm(0); }
  SpinGuard(const SpinGuard&) = delete;
  SpinGuard& operator=(const SpinGuard&) = delete;
};

}  // namespace testsupport
