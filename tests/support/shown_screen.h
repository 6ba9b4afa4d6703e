#pragma once
// What the user sees: a headless backend that keeps page 0 as it was when it
// was last presented.  The terminal presents before every wait for input and
// wherever the program calls Present(); a screen drawn and then left standing
// through a long step without either is never seen.
#include <string>

#include "platform/headless/headless.h"
#include "platform/video.h"

namespace testsupport {

// Takes the place of the current headless backend while it lives; script its
// input with its own Feed.
class ShownScreen : public headless::HeadlessBackend {
 public:
  ShownScreen();
  ~ShownScreen() override;
  ShownScreen(const ShownScreen&) = delete;
  ShownScreen& operator=(const ShownScreen&) = delete;

  void Present() override;
  void Pump(int timeoutMs, const char* waitName) override;
  // The presented screen's rows, each ended by a newline.
  std::string Text() const;

 private:
  platform::Page shown_{};
};

}  // namespace testsupport
