#pragma once
// What the benchmarks that run the program's commands share: the program's
// state with the main panes read from a host directory mapped as drive C:,
// and a reporter that keeps each benchmark's time for the ratios printed at
// the end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/headless/headless.h"
#include "testbox/settings.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace benchsupport {

// Drive C: on hostRoot, the main panes read with the file pane on
// fileDirectory (C:\SRC\) and shown as selected, no file marked.
inline void ShowPanes(const std::string& hostRoot, const std::string& fileDirectory) {
  headless::UseHeadless();
  testbox::settings.TextColor = 7;
  testbox::settings.BackgroundColor = 1;
  testbox::settings.WindowColor = 1;
  testbox::settings.CursorColor = 4;
  testbox::SetScreenLines(25);
  platform::LoadDriveMap("C=" + hostRoot);
  testkit::DirectoryLists& d = testkit::directory;
  testkit::BuildDriveList(d.DriveList, d.DriveCount);
  testkit::ReadDirectory("C:\\*.*", d.TreeList, 16, d.TreeCount);
  testkit::ReadDirectory(fileDirectory + "*.*", d.FileList, 39, d.FileCount);
  testkit::panes.PaneCount = {0, d.DriveCount, d.TreeCount, d.FileCount};
  testkit::SetSelectedPath(fileDirectory);
  testkit::marks = testkit::MarksState{};
}

// Prints the usual table and keeps each benchmark's real time per iteration,
// by the name the reporter gives it ("BM_Cp/1000/iterations:1/real_time").
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace benchsupport
