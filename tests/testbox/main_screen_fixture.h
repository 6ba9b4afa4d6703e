#pragma once
// The empty main screen (menu bar, desktop, function-key bar) on the headless
// backend with the menus built, the mouse present, and a dispatcher that
// records the commands it is given.
#include <string>
#include <vector>

#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/windows.h"
#include "tests/support/fixture.h"

namespace testsupport {

class MainScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testbox::InitMouse();
    testbox::BuildMenus();
    testbox::DrawMainScreen();
  }
  void TearDown() override { testbox::InstallDispatcher({}, {}); }

  // Commands reach a recording dispatcher instead of none.
  void RecordCommands() {
    commands.clear();
    testbox::InstallDispatcher([this](const std::string& name) { commands.push_back(name); }, {});
  }

  // The 1-based row that holds the text, 0 when no row does.
  static int RowHolding(const std::string& text) {
    for (int row = 1; row <= platform::TextRows(); ++row) {
      if (headless::RowText(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }

  std::vector<std::string> commands;
};

}  // namespace testsupport
