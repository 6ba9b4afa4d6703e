// The dispatcher's rows for the archivers and the virus scanner: each name
// runs its tool with the configured path and switch.
#include <functional>
#include <vector>

#include "platform/interpreter.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/settings.h"
#include "testit/dispatcher.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::Script;
using testbox::settings;

// A drive C with a DOCS directory, the menus, the dispatcher, and settings that name each tool's
// path and view switch.
class DispatcherTools : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    c.MakeDir("DOCS");
    testbox::InitMouse();
    testbox::BuildMenus();
    testit::InstallDispatcher();
    settings.UnzipPath = "C:\\PK\\PKUNZIP.EXE";
    settings.ArcPath = "C:\\PK\\ARC.EXE";
    settings.ScanPath = "C:\\PK\\SCAN.EXE";
    // The switches carry their own spaces, so a tool line is path, switch and file joined with
    // nothing added: PKUNZIP.EXE, then " -v ", then C:\DOCS\A.ZIP.
    settings.ZipViewSwitch = " -v ";
    settings.ArcViewSwitch = " v ";
    // The recorder stands in for the interpreter. It keeps each line it is given and reports
    // success, so no tool really runs.
    platform::SetCommandRecorder([this](const std::string& line) {
      lines.push_back(line);
      return platform::Ok();
    });
  }
  void TearDown() override {
    // The recorder is removed because its lambda captures this fixture, which is about to go away.
    platform::SetCommandRecorder(nullptr);
    testbox::InstallDispatcher(nullptr, nullptr);
  }

  // One marked file in C:\DOCS\, listed from there; drive C and that
  // directory chosen.
  void MarkOne(const std::string& name) {
    c.MakeFile("DOCS/" + name, "x");
    int count = 0;
    // The real directory read runs first. Its list is then replaced by a single line, so the
    // marked file sits at index 1 and slot 0 stays empty.
    testkit::ReadDirectory("C:\\DOCS\\*.*", testkit::directory.FileList, 39, count);
    testkit::directory.FileList.assign({"", testkit::FileLine(name, 1)});
    testkit::directory.FileCount = 1;
    // The mark arrays are 1-based like the file list. The size of 1 matches the one-byte file
    // written above.
    testkit::marks.MarkedNames = {"", testkit::directory.FileList[1]};
    testkit::marks.MarkFlags = {0, 1};
    testkit::marks.MarkSizes = {0, 1};
    testkit::marks.MarkedCount = 1;
    testkit::SetSelectedDrive("C");
    testkit::SetSelectedPath("C:\\DOCS\\");
  }

  testsupport::TempDrive c{'C'};
  std::vector<std::string> lines;
};

TEST_F(DispatcherTools, EachRowRunsItsTool) {
  struct Case {
    const char* command;
    const char* marked;
    const char* line;
  } cases[] = {
      {"view zip", "A.ZIP", "C:\\PK\\PKUNZIP.EXE -v C:\\DOCS\\A.ZIP"},
      {"?V", "A.ZIP", "C:\\PK\\PKUNZIP.EXE -v C:\\DOCS\\A.ZIP"},
      {"view archive", "A.ARC", "C:\\PK\\ARC.EXE v C:\\DOCS\\A.ARC"},
      {"scan drive", "A.ARC", "C:\\PK\\SCAN.EXE C: /a /m"},
      {"scan directory", "A.ARC", "C:\\PK\\SCAN.EXE C:\\DOCS\\ /a /m"},
      {"scan file", "A.ARC", "C:\\PK\\SCAN.EXE C:\\DOCS\\A.ARC /a /m"},
  };
  // The scan lines end in /a /m after the target: the bare drive for a drive, the chosen path for
  // a directory, and that path plus the marked name for a file.
  for (const Case& each : cases) {
    // The lines are cleared each round, so every case must produce exactly one line of its own.
    lines.clear();
    MarkOne(each.marked);
    Feed(Script().Char(' '));
    testit::RunCommand(each.command);
    EXPECT_EQ(lines, std::vector<std::string>{each.line}) << each.command;
  }
}

}  // namespace
