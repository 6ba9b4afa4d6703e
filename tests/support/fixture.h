#pragma once
// A test fixture with the headless backend, the default colours (7, 1, 1, 4)
// and a 25-row screen, and helpers to run a script.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace testsupport {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Feeds the script to the program's input.
  static void Feed(const headless::Script& script) { headless::Feed(script); }
  static headless::HeadlessBackend& Backend() { return headless::Backend(); }
};

// Resets the toolkit's shared state (input, event record, settings, windows,
// menus, clock) to what start-up leaves before the configuration is read.
void ResetToolkit(int screenLines = 25);

}  // namespace testsupport
