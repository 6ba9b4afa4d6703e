/*
 * Extends the screen fixture for file-command tests. SetUp installs an error trap that retries a
 * failing step while the test's queued answers ask it to, and records every error number. TearDown
 * removes the trap, the disk fault and the command recorder again. ShowAndMark fills the drive,
 * tree and file lists from drive C and rebuilds the mark state so a command finds the named files
 * marked. OnScreen and LeftoverTemporaries read back what a command left on screen or on disk.
 */
#include "tests/support/file_commands.h"

#include <filesystem>
#include <utility>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/interpreter.h"
#include "testbox/dispatch.h"
#include "testbox/settings.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace testsupport {

using testkit::directory;

void FileCommandTest::SetUp() {
  ScreenTest::SetUp();
  testbox::InstallErrorTrap([this](const testbox::Step& step, testbox::StepKind) {
    // Each pass runs the step again; the loop ends on success, on answer 3, or by throwing when
    // the answers run out.
    for (;;) {
      const platform::DosError error = step();
      if (!error) return true;
      errors.push_back(error.number);
      if (answers_.empty())
        throw std::runtime_error("unexpected error " + std::to_string(error.number));
      const int action = answers_.front();
      answers_.pop_front();
      if (action == 1) platform::EndProgram(1);
      if (action == 3) return false;
      // std::exchange clears the hook before calling it, so it runs before one retry only.
      if (beforeRetry_) std::exchange(beforeRetry_, nullptr)();
    }
  });
}

void FileCommandTest::TearDown() {
  testbox::InstallErrorTrap(nullptr);
  platform::SetDiskFault(nullptr);
  platform::SetCommandRecorder(nullptr);
}

void FileCommandTest::ShowAndMark(const std::string& dir, const std::vector<std::string>& names) {
  testkit::BuildDriveList(directory.DriveList, directory.DriveCount);
  testkit::ReadDirectory("C:\\*.*", directory.TreeList, 16, directory.TreeCount);
  testkit::ReadDirectory(dir + "*.*", directory.FileList, 39, directory.FileCount);
  testkit::panes.PaneCount = {0, directory.DriveCount, directory.TreeCount, directory.FileCount};
  testkit::SetTreeTitle("Drive C: Tree");
  testkit::SetFileTitle(dir + "*.*");
  testkit::SetSelectedPath(dir);
  testkit::RedrawPanes({1, 2, 3, 7, 8});
  testkit::marks = testkit::MarksState{};
  // The lists are indexed from 1, so one extra slot is kept; with 5 files and a list height of 20,
  // the mark arrays get 21 entries.
  const int lines = std::max(directory.FileCount, testbox::settings.ListHeight) + 1;
  testkit::marks.MarkedNames.assign(lines, "");
  testkit::marks.MarkFlags.assign(lines, 0);
  testkit::marks.MarkSizes.assign(lines, 0);
  for (int k = 1; k <= directory.FileCount; ++k) {
    const std::string& line = directory.FileList[k];
    // A listing line starts with the file name, which ends at the first space.
    const std::string name = line.substr(0, line.find(' '));
    for (const std::string& wanted : names) {
      if (wanted == name) {
        testkit::marks.MarkedNames[k] = line;
        testkit::marks.MarkFlags[k] = 1;
        testkit::marks.MarkedCount += 1;
      }
    }
  }
}

bool FileCommandTest::OnScreen(const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (headless::RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> FileCommandTest::LeftoverTemporaries(const std::string& relative) const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(c.Host(relative))) {
    const std::string name = entry.path().filename().string();
    // rfind at position 0 only matches a prefix, so the name must start with the text checked.
    if (name.rfind(".tarnvex-", 0) == 0) found.push_back(name);
  }
  return found;
}

}  // namespace testsupport
