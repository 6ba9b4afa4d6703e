// Directory reading and sorting against standard tools, in the same run:
// - ReadDirectory in tree mode on 20,000 generated directories versus
//   `find DIR -type d > /dev/null` (goal: at most 2.5 times);
// - ReadDirectory in file mode on 10,000 files versus `ls -f DIR > /dev/null`
//   (goal: at most 3 times);
// - SortPaneList on 32,767 random file lines versus std::sort (goal: at most
//   1.5 times).
// The tools run through std::system; the cost of that shell alone is measured
// too and taken off the tools' times for the ratios.  Half of the generated
// names are long host names, so aliases are part of the work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "bench/bench_support.h"
#include "platform/disk.h"
#include "testbox/settings.h"
#include "testkit/directory.h"

namespace fs = std::filesystem;

namespace {

// The tree under C: holds kTopDirectories TOP directories, each with kDirectoriesEach children,
// which the count check in BM_TreeModeRead relies on.
constexpr int kTopDirectories = 20;
// 20 + 20 * 999 = 20,000 directories, or 200 in quick mode.
const int kDirectoriesEach = benchsupport::Sized(999, 9);
const int kFiles = benchsupport::Sized(10000, 200);
const int kSortLines = benchsupport::Sized(32767, 300);

// Even indexes give short names such as "S00004"; odd ones give long names with spaces. Each name
// is unique within a parent by its index, and the same set repeats under every TOP directory.
std::string ChildName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, i % 2 == 0 ? "S%05d" : "a long directory name %05d", i);
  return name;
}

struct Fixture {
  fs::path root;
  std::string treeDir, filesDir;

  // Builds both trees once, then maps C: to the tree and D: to the flat file directory. A
  // drive-map error is only printed, and the run goes on.
  Fixture() {
    root = benchsupport::FixtureDirectory("disk-bench");
    treeDir = (root / "tree").string();
    filesDir = (root / "files").string();
    for (int top = 0; top < kTopDirectories; ++top) {
      const fs::path parent = root / "tree" / ("TOP" + std::to_string(top));
      fs::create_directories(parent);
      for (int i = 0; i < kDirectoriesEach; ++i) fs::create_directory(parent / ChildName(i));
    }
    fs::create_directories(filesDir);
    for (int i = 0; i < kFiles; ++i) {
      char name[64];
      // Even files are named like "F00000.TXT" and odd ones like "long file name 00001.text"; each
      // holds the single byte "x".
      std::snprintf(name, sizeof name, i % 2 == 0 ? "F%05d.TXT" : "long file name %05d.text", i);
      std::ofstream(root / "files" / name) << "x";
    }
    const std::string error = platform::LoadDriveMap("C=" + treeDir + ";D=" + filesDir);
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    testbox::SetScreenLines(25);
  }
};

// The function-local static generates the fixtures on first use, in whichever benchmark calls it
// first.
Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// Each iteration includes starting a shell, which BM_ShellAlone measures on its own. A nonzero
// exit status reports the benchmark as failed.
void RunTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("tool failed");
  }
}

void BM_TreeModeRead(benchmark::State& state) {
  // Called before the timed loop so that generating the fixture is not timed.
  Data();
  testkit::PaneList list;
  int count = 0;
  // list and count are reused across runs; the check below sees the last run's count.
  for (auto _ : state) testkit::ReadDirectory("C:\\*.*", list, 16, count);
  // One line beyond the directories is expected. In quick mode that is 1 + 20 * (9 + 1) = 201.
  if (count != 1 + kTopDirectories * (kDirectoriesEach + 1)) state.SkipWithError("wrong count");
}

void BM_FindTypeD(benchmark::State& state) {
  RunTool(state, "find " + Data().treeDir + " -type d > /dev/null");
}

void BM_FileModeRead(benchmark::State& state) {
  Data();
  testkit::PaneList list;
  int count = 0;
  for (auto _ : state) testkit::ReadDirectory("D:\\*.*", list, 39, count);
  if (count != kFiles) state.SkipWithError("wrong count");
}

void BM_LsF(benchmark::State& state) {
  RunTool(state, "ls -f " + Data().filesDir + " > /dev/null");
}

// ":" runs no program, so this is the bare cost of the shell and its redirection.
void BM_ShellAlone(benchmark::State& state) { RunTool(state, ": > /dev/null"); }

// The fixed seed gives both sort benchmarks identical input. Slot 0 stays empty and lines fill
// 1..kSortLines. Each name is 1 to 8 characters plus an extension of 3 taken at an offset of 0 to
// 29, which always stays inside the 37 letters.
testkit::PaneList RandomFileLines() {
  std::mt19937 random(42);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  testkit::PaneList list(kSortLines + 1);
  for (int i = 1; i <= kSortLines; ++i) {
    std::string name;
    for (int k = 1 + static_cast<int>(random() % 8); k > 0; --k)
      name += letters[random() % letters.size()];
    name += "." + letters.substr(random() % 30, 3);
    list[static_cast<std::size_t>(i)] = testkit::FileLine(name, random() % 1000000);
  }
  return list;
}

void BM_SortPaneList(benchmark::State& state) {
  const testkit::PaneList lines = RandomFileLines();
  for (auto _ : state) {
    // The copy is made with timing paused, so every timed sort starts from the same unsorted
    // lines.
    state.PauseTiming();
    testkit::PaneList list = lines;
    state.ResumeTiming();
    testkit::SortPaneList(list, kSortLines);
    // Keeps the sorted result from being optimised away.
    benchmark::DoNotOptimize(list.data());
  }
}

void BM_StdSort(benchmark::State& state) {
  const testkit::PaneList lines = RandomFileLines();
  for (auto _ : state) {
    state.PauseTiming();
    testkit::PaneList list = lines;
    state.ResumeTiming();
    // Index 0 is skipped to sort the same 1-based range that SortPaneList gets, comparing the
    // lines as plain strings.
    std::sort(list.begin() + 1, list.end());
    benchmark::DoNotOptimize(list.data());
  }
}

// Iteration counts differ per benchmark; the ratios use only the time per iteration.
BENCHMARK(BM_TreeModeRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_FindTypeD)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_FileModeRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_LsF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_ShellAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_SortPaneList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Apply(benchsupport::OnceWhenQuick);
BENCHMARK(BM_StdSort)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Apply(benchsupport::OnceWhenQuick);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Names as the reporter gives them: "BM_LsF/iterations:100" ...
  std::map<std::string, double> t;
  // Keys are cut at the first '/', so "BM_LsF/iterations:100" becomes "BM_LsF".
  for (const auto& [name, time] : reporter.times) t[name.substr(0, name.find('/'))] = time;
  const double shell = t["BM_ShellAlone"];
  // The tool's time has the shell's cost taken off. For example, ours 300 ms against find 130 ms
  // with a 10 ms shell gives 300 / 120 = 2.50. A benchmark that did not run reads as 0 from the
  // map; when the remaining tool time is not positive, the ratio prints as 0.00.
  const auto ratio = [&](const char* ours, const char* tool, bool isTool) {
    const double theirs = t[tool] - (isTool ? shell : 0.0);
    return theirs > 0 ? t[ours] / theirs : 0.0;
  };
  std::printf("\ntree mode / find -type d : %.2f (goal <= 2.5)\n",
              ratio("BM_TreeModeRead", "BM_FindTypeD", true));
  std::printf("file mode / ls -f        : %.2f (goal <= 3)\n",
              ratio("BM_FileModeRead", "BM_LsF", true));
  // std::sort runs in-process, so no shell cost is subtracted.
  std::printf("SortPaneList / std::sort : %.2f (goal <= 1.5)\n",
              ratio("BM_SortPaneList", "BM_StdSort", false));
  benchmark::Shutdown();
  return 0;
}
