// Reading the drive at start-up: the drive list, the whole tree in tree mode
// and the start directory's files, as the program does before its main loop.
// Runs on a generated tree of about 30,000 directories and on the real "/".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/disk.h"
#include "platform/headless/headless.h"
#include "testbox/settings.h"
#include "testkit/directory.h"
#include "testkit/drives.h"

namespace {

namespace fs = std::filesystem;

// 31 directories, each with 31, each with 30: 31 + 961 + 28,830 = 29,822.
std::string GeneratedTree() {
  static const std::string root = [] {
    std::string dir = (fs::temp_directory_path() / "tarnvex-startup-bench").string();
    if (!fs::exists(dir + "/D30/D30/D29")) {
      for (int a = 0; a < 31; ++a) {
        for (int b = 0; b < 31; ++b) {
          for (int c = 0; c < 30; ++c) {
            fs::create_directories(dir + "/D" + std::to_string(a) + "/D" + std::to_string(b) +
                                   "/D" + std::to_string(c));
          }
        }
      }
    }
    return dir;
  }();
  return root;
}

void ReadStartDrive(benchmark::State& state, const std::string& hostRoot) {
  headless::UseHeadless();
  testbox::SetScreenLines(25);
  testbox::SetPaneSizes(25);
  if (!platform::LoadDriveMap("C=" + hostRoot).empty()) {
    state.SkipWithError("cannot map the drive");
    return;
  }
  testkit::DirectoryLists lists;
  for (auto _ : state) {
    testkit::BuildDriveList(lists.DriveList, lists.DriveCount);
    testkit::ReadDirectory("C:\\*.*", lists.TreeList, 16, lists.TreeCount);
    testkit::ReadDirectory("C:\\*.*", lists.FileList, 39, lists.FileCount);
    benchmark::DoNotOptimize(lists.TreeCount);
  }
  state.counters["directories"] = lists.TreeCount;
}

void BM_StartupReadGeneratedTree(benchmark::State& state) {
  ReadStartDrive(state, GeneratedTree());
}
void BM_StartupReadRoot(benchmark::State& state) { ReadStartDrive(state, "/"); }

BENCHMARK(BM_StartupReadGeneratedTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartupReadRoot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
