// The copy command against cp on a 1 GiB file, in the same run, on the same
// file system (goal: at most 1.2 times cp).  The command runs whole on the
// headless backend: target selection, the confirmation, the temporary file
// flushed to the disk and renamed into place.  Since cp does not flush, cp
// followed by a flush of the new file (`sync FILE`) is measured too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "bench/bench_support.h"
#include "testkit/copy.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace fs = std::filesystem;

namespace {

// 1 GiB, or 1 MiB in quick mode.
std::uintmax_t FileBytes() {
  return benchsupport::Sized(std::uintmax_t{1} << 30, std::uintmax_t{1} << 20);
}

struct Fixture {
  fs::path root = benchsupport::FixtureDirectory("copy-bench");
  Fixture() {
    fs::create_directories(root / "SRC");
    fs::create_directories(root / "DST");
    std::ofstream out(root / "SRC" / "BIG.DAT", std::ios::binary);
    std::string block(1 << 20, '\0');
    std::mt19937 random(7);
    for (char& ch : block) ch = static_cast<char>(random());
    for (std::uintmax_t done = 0; done < FileBytes(); done += block.size()) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  std::string Source() const { return (root / "SRC" / "BIG.DAT").string(); }
  std::string Target() const { return (root / "DST" / "BIG.DAT").string(); }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// The program's state for one copy: drive C on the fixture, BIG.DAT marked
// in C:\SRC, and the keys that choose C:\DST and confirm.
void PrepareCopy() {
  benchsupport::ShowPanes(Data().root.string(), "C:\\SRC\\");
  const testkit::DirectoryLists& d = testkit::directory;
  testkit::marks.MarkedNames.assign(30, "");
  testkit::marks.MarkFlags.assign(30, 0);
  testkit::marks.MarkedNames[1] = d.FileList[1];
  testkit::marks.MarkFlags[1] = 1;
  testkit::marks.MarkedCount = 1;
  // Tab into the tree, line 2 (DST), Enter; a moment (target selection polls
  // the input once when it ends); Yes to the confirmation.
  headless::Feed(headless::Script().Tab().Scan(80).Scan(80).Enter().Wait(1).Enter());
}

void BM_CopyFiles(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(Data().Target());
    PrepareCopy();
    state.ResumeTiming();
    testkit::DirectoryLists& d = testkit::directory;
    testkit::CopyFiles("", "", d.DriveList, d.TreeList, d.FileList, testkit::kCopyMode);
  }
  if (fs::file_size(Data().Target()) != FileBytes()) state.SkipWithError("copy incomplete");
}

void RunTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(Data().Target());
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("tool failed");
  }
}

void BM_Cp(benchmark::State& state) {
  RunTool(state, "cp " + Data().Source() + " " + Data().Target());
}

void BM_CpAndSync(benchmark::State& state) {
  RunTool(state, "cp " + Data().Source() + " " + Data().Target() + " && sync " + Data().Target());
}

BENCHMARK(BM_Cp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_CopyFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_CpAndSync)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->Apply(benchsupport::OnceWhenQuick);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Names as the reporter gives them: "BM_Cp/iterations:5/real_time" ...
  std::map<std::string, double> t;
  for (const auto& [name, time] : reporter.times) t[name.substr(0, name.find('/'))] = time;
  if (t["BM_Cp"] > 0 && t["BM_CpAndSync"] > 0) {
    std::printf("\ncopy of 1 GiB / cp        : %.2f (goal <= 1.2)\n",
                t["BM_CopyFiles"] / t["BM_Cp"]);
    std::printf("copy of 1 GiB / cp + sync : %.2f\n", t["BM_CopyFiles"] / t["BM_CpAndSync"]);
  }
  benchmark::Shutdown();
  return 0;
}
