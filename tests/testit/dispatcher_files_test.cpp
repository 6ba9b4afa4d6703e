// The dispatcher's rows for the file commands: each name reaches its command;
// a disabled item reaches nothing.
#include "platform/disk.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testit/dispatcher.h"
#include "testkit/panes.h"
#include "tests/support/file_commands.h"

namespace {

using headless::Script;

class DispatcherFiles : public testsupport::FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    c.MakeDir("DOS");
    testbox::InitMouse();
    testbox::BuildMenus();
    testit::InstallDispatcher();
    ShowAndMark("C:\\DOS\\", {});
  }
  void TearDown() override {
    // The dispatcher is uninstalled before the base teardown runs.
    testbox::InstallDispatcher(nullptr, nullptr);
    FileCommandTest::TearDown();
  }
};

TEST_F(DispatcherFiles, EachNameReachesItsCommand) {
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {
      {"copy file", "Select a file"},
      {"F5 Copy", "Select a file"},
      {"?y", "Select a file"},
      {"pkunzip", "Select a file"},
      {"extract archive", "Select a file"},
      {"delete file", "Select a file"},
      {"F6 Delete", "Select a file"},
      {"enable directory", "Select Target Drive"},
      {"F8 Make", "Select Target Drive"},
      {"reject directory", "Select Target Drive"},
      {"F7 Remove", "Select Target Drive"},
  };
  for (const Case& k : cases) {
    // The listing is redrawn each round, so one command's prompt cannot carry over into the next
    // round's check.
    ShowAndMark("C:\\DOS\\", {});
    // No input is fed, so each command throws once it waits for a key after drawing its prompt.
    // Copy, extract and delete ask for a file; make and remove directory ask for a target drive.
    EXPECT_THROW(testit::RunCommand(k.command), headless::ScriptExhausted) << k.command;
    EXPECT_TRUE(OnScreen(k.message)) << k.command;
  }
}

TEST_F(DispatcherFiles, ADisabledItemRunsNothing) {
  // The item is named by its menu text with Z as its hot letter; once disabled, its hot-key
  // command reaches nothing.
  testbox::DisableMenuItem("pkunZip");
  testbox::ClearEvent();
  testit::RunCommand(testit::FindCommandByHotKey("z"));
  // A hot key of '?' is the dispatcher's mark for a command it did not run, and no file prompt
  // appears.
  EXPECT_EQ(testbox::event.HotKey, '?');
  EXPECT_FALSE(OnScreen("Select a file"));
}

}  // namespace
