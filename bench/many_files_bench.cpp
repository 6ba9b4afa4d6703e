// Copying and deleting many small files (4 KiB each, with long names that get
// aliases), through the program's commands on the headless backend, against
// cp, cp followed by sync, and rm of the same files in the same run.  The
// counts come as arguments (1,000, 10,000 and 100,000 files); the ratios are
// printed at the end, and the cost per file should not grow with the count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/keys.h"
#include "testkit/copy.h"
#include "testkit/delete.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileBytes = 4096;

fs::path BenchRoot() {
  static const fs::path root = benchsupport::FixtureDirectory("many-files");
  return root;
}

// The numbers of files: 1,000, 10,000 and 100,000, or 200 in quick mode.
std::vector<int> FileCounts() {
  return benchsupport::Sized<std::vector<int>>({1000, 10000, 100000}, {200});
}

// SRC with count files of 4 KiB, DST empty.
void MakeFiles(int count) {
  fs::remove_all(BenchRoot());
  fs::create_directories(BenchRoot() / "SRC");
  fs::create_directories(BenchRoot() / "DST");
  const std::string data(kFileBytes, 'x');
  for (int i = 0; i < count; ++i) {
    std::ofstream out(BenchRoot() / "SRC" / ("photo of the year " + std::to_string(i) + ".jpg"),
                      std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
}

std::size_t CountFiles(const fs::path& dir) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
  return count;
}

// The program's state: drive C on the fixture, every file of C:\SRC marked.
void ShowAndMarkAll() {
  benchsupport::ShowPanes(BenchRoot().string(), "C:\\SRC\\");
  const testkit::DirectoryLists& d = testkit::directory;
  const std::size_t lines = static_cast<std::size_t>(d.FileCount) + 30;
  testkit::marks.MarkedNames.assign(lines, "");
  testkit::marks.MarkFlags.assign(lines, 0);
  testkit::marks.MarkSizes.assign(lines, 0);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(d.FileCount); ++k) {
    testkit::marks.MarkedNames[k] = d.FileList[k];
    testkit::marks.MarkFlags[k] = 1;
  }
  testkit::marks.MarkedCount = d.FileCount;
}

void BM_DeleteMarked(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    MakeFiles(count);
    ShowAndMarkAll();
    headless::Feed(headless::Script().Enter());  // Yes to "About to Delete File(s)"
    state.ResumeTiming();
    testkit::DirectoryLists& d = testkit::directory;
    testkit::DeleteFiles(d.DriveList, d.TreeList, d.FileList);
  }
  if (CountFiles(BenchRoot() / "SRC") != 0) state.SkipWithError("files left");
}

void BM_CopyMarked(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MakeFiles(count);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(BenchRoot() / "DST");
    fs::create_directories(BenchRoot() / "DST");
    ShowAndMarkAll();
    // Tab into the tree, line 2 (DST), Enter; a moment; Yes to the confirmation.
    headless::Feed(headless::Script().Tab().Scan(platform::kScanDown, 2).Enter().Wait(1).Enter());
    state.ResumeTiming();
    testkit::DirectoryLists& d = testkit::directory;
    testkit::CopyFiles("", "", d.DriveList, d.TreeList, d.FileList, testkit::kCopyMode);
  }
  if (CountFiles(BenchRoot() / "DST") != static_cast<std::size_t>(count)) {
    state.SkipWithError("copy incomplete");
  }
}

void RunTool(benchmark::State& state, const std::string& command, bool freshTarget) {
  const int count = static_cast<int>(state.range(0));
  MakeFiles(count);
  for (auto _ : state) {
    state.PauseTiming();
    if (freshTarget) {
      fs::remove_all(BenchRoot() / "DST");
      fs::create_directories(BenchRoot() / "DST");
    } else {
      MakeFiles(count);
    }
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("tool failed");
  }
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

void BM_Cp(benchmark::State& state) {
  RunTool(state, "cp -pr " + Quoted(BenchRoot() / "SRC") + "/. " + Quoted(BenchRoot() / "DST"),
          true);
}

void BM_CpAndSync(benchmark::State& state) {
  RunTool(state,
          "cp -pr " + Quoted(BenchRoot() / "SRC") + "/. " + Quoted(BenchRoot() / "DST") +
              " && sync -f " + Quoted(BenchRoot() / "DST"),
          true);
}

void BM_Rm(benchmark::State& state) {
  RunTool(state,
          "rm -r " + Quoted(BenchRoot() / "SRC") + " && mkdir " + Quoted(BenchRoot() / "SRC"),
          false);
}

void Counts(benchmark::internal::Benchmark* bench) {
  for (const int count : FileCounts()) bench->Arg(count);
  bench->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Rm)->Apply(Counts);
BENCHMARK(BM_DeleteMarked)->Apply(Counts);
BENCHMARK(BM_Cp)->Apply(Counts);
BENCHMARK(BM_CpAndSync)->Apply(Counts);
BENCHMARK(BM_CopyMarked)->Apply(Counts);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::map<std::string, double>& t = reporter.times;
  for (const int files : FileCounts()) {
    const std::string count = std::to_string(files);
    const auto time = [&](const std::string& name) {
      std::string key = name;
      key.append("/").append(count).append("/iterations:1/real_time");
      return t[key];
    };
    if (time("BM_Rm") <= 0 || time("BM_CpAndSync") <= 0) continue;
    std::printf(
        "\n%6s files: delete / rm %.2f (goal <= 1.5); copy / cp+sync %.2f (goal <= 2); "
        "copy / cp %.2f; copy per file %.3f ms\n",
        count.c_str(), time("BM_DeleteMarked") / time("BM_Rm"),
        time("BM_CopyMarked") / time("BM_CpAndSync"), time("BM_CopyMarked") / time("BM_Cp"),
        time("BM_CopyMarked") / files);
  }
  benchmark::Shutdown();
  return 0;
}
