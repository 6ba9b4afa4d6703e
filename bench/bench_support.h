#pragma once
// What the benchmarks share: quick mode, the directory their generated files
// go to, the program's state with the main panes read from a host directory
// mapped as drive C:, and a reporter that keeps each benchmark's time for the
// ratios printed at the end.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/headless/headless.h"
#include "testbox/settings.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace benchsupport {

// Quick mode (TARNVEX_BENCH_QUICK=1, as CI runs them): each benchmark runs
// once on its smallest fixture, which shows that it builds, runs to its end
// and removes what it made; its figures mean nothing then.
inline bool Quick() {
  const char* quick = std::getenv("TARNVEX_BENCH_QUICK");
  return quick != nullptr && std::string_view(quick) == "1";
}

// A fixture's size or a count of runs: full, or quick in quick mode.
template <typename T>
T Sized(T full, T quick) {
  return Quick() ? quick : full;
}

// Applied after a benchmark's own settings: one iteration in quick mode.
inline void OnceWhenQuick(benchmark::internal::Benchmark* bench) {
  if (Quick()) bench->Iterations(1);
}

namespace detail {
struct Fixtures {
  pid_t owner = getpid();
  std::vector<std::filesystem::path> paths;
};
inline Fixtures& fixtures() {
  static Fixtures all;
  return all;
}
// rm, since a generated chain of directories can be deeper than a path can be
// long.  A forked child that ends through exit leaves them to its parent.
inline void RemoveFixtures() {
  if (getpid() != fixtures().owner) return;
  for (const std::filesystem::path& path : fixtures().paths) {
    const pid_t pid = fork();
    if (pid == 0) {
      execlp("rm", "rm", "-rf", "--", path.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || status != 0) {
      std::fprintf(stderr, "cannot remove %s\n", path.c_str());
    }
  }
}
}  // namespace detail

// A new directory for a benchmark's generated files, named by the benchmark,
// under TARNVEX_BENCH_DIR or the temporary directory.  It is removed with all
// it holds when the program ends, by returning from main or by exit, also when
// a benchmark failed part-way.
inline std::filesystem::path FixtureDirectory(const std::string& name) {
  const char* place = std::getenv("TARNVEX_BENCH_DIR");
  const std::filesystem::path base =
      place != nullptr ? std::filesystem::path(place) : std::filesystem::temp_directory_path();
  const std::filesystem::path dir =
      base / ("tarnvex-" + name + "-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  if (detail::fixtures().paths.empty()) std::atexit(detail::RemoveFixtures);
  detail::fixtures().paths.push_back(dir);
  return dir;
}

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
