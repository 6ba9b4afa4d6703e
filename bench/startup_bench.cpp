// Reading the drive at start-up: the drive list, the whole tree in tree mode
// and the start directory's files, as the program does before its main loop.
// Runs on a generated tree of about 30,000 directories and on the real "/"
// (in quick mode on a tree of 258 directories alone).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "platform/disk.h"
#include "platform/headless/headless.h"
#include "testbox/settings.h"
#include "testkit/directory.h"
#include "testkit/drives.h"

namespace {

namespace fs = std::filesystem;

// 31 directories, each with 31, each with 30: 31 + 961 + 28,830 = 29,822;
// in quick mode 6 + 36 + 216 = 258.
std::string GeneratedTree() {
  static const std::string root = [] {
    std::string dir = benchsupport::FixtureDirectory("startup-bench").string();
    const int first = benchsupport::Sized(31, 6);
    const int second = benchsupport::Sized(31, 6);
    const int third = benchsupport::Sized(30, 6);
    for (int a = 0; a < first; ++a) {
      for (int b = 0; b < second; ++b) {
        for (int c = 0; c < third; ++c) {
          fs::create_directories(dir + "/D" + std::to_string(a) + "/D" + std::to_string(b) + "/D" +
                                 std::to_string(c));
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

BENCHMARK(BM_StartupReadGeneratedTree)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(benchsupport::OnceWhenQuick);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The whole of "/" is no small fixture: quick mode leaves it out.
  if (!benchsupport::Quick()) {
    benchmark::RegisterBenchmark("BM_StartupReadRoot", BM_StartupReadRoot)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
