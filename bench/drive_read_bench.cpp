// Reading drives against the standard tools, each ratio measured in this run:
//  1. start-up read (drive list, tree, root files: ReadMainLists) of a
//     29,822-directory tree / `find -type d`            goal <= 1.0
//  2. peak memory of that start-up, and of one on a 122,448-directory tree,
//     with what stays allocated afterwards              goal <= 20 MB, 60 MB
//  3. tree of a 2,000-deep chain / `find -type d`       goal <= 2.0; and
//     2,000 levels / 1,000 levels                       linear: about 2
//  4. the installer's five searches / one `find`        goal <= 1.5
//  5. FileExists in a 100,000-file directory / stat(2) of the directory and
//     of the file (what resolving the path by names needs)  goal <= 1.5
//  6. file pane of 10,000 and 100,000 files / `find DIR -maxdepth 1 -printf
//     '%f %s %T@\n'`                                    goal <= 1.2
//     and / `ls -l`                                     goal <= 1.0
//  7. the rebuild after a DOS command (ReadMainLists from the root) / `find
//     -type d`                                          goal <= 1.0
//  8. start-up read of three directories holding 110,000 files / `find
//     -type d` (files are never shown in the tree)     goal <= 1.0
//     and its peak memory                               goal <= 20 MB
//  9. peak memory of the tree of a 2,000- and a 5,000-deep chain: linear in
//     the number of lines                               goal <= 10 MB each
// Each figure is the median of the runs (TARNVEX_BENCH_RUNS, default 7), ours
// and the tool's taken in turn.  Wall time decides the ratio; CPU time (user
// + system, the tool's from wait4) is printed beside it, since the machine
// may be shared.  The trees are generated in a fixture directory that is
// removed when the program ends.  In quick mode every tree has a few hundred
// directories or files and each figure is one run: the names above no longer
// hold and the figures mean nothing.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/disk.h"
#include "platform/headless/headless.h"
#include "testbox/diskinfo.h"
#include "testbox/settings.h"
#include "testit/toolsearch.h"
#include "testkit/directory.h"
#include "testkit/drives.h"

extern char** environ;

namespace {

struct Cost {
  double wall = 0;  // milliseconds
  double cpu = 0;
};

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

double CpuOfSelf() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

double Now() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Cost RunOurs(const std::function<void()>& work) {
  const double wall = Now();
  const double cpu = CpuOfSelf();
  work();
  return {Now() - wall, CpuOfSelf() - cpu};
}

// Runs a tool with its output to /dev/null, without a shell.
Cost RunTool(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const double wall = Now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {Now() - wall, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Runs() {
  const char* runs = std::getenv("TARNVEX_BENCH_RUNS");
  return std::max(runs == nullptr ? benchsupport::Sized(7, 1) : std::atoi(runs), 1);
}

// Runs ours and the other in turn and prints the medians and their ratio.
void Compare(const char* what, double goal, const std::function<Cost()>& ours,
             const std::function<Cost()>& theirs) {
  ours();  // warm the cache
  theirs();
  std::vector<double> ourWall, ourCpu, theirWall, theirCpu;
  for (int run = 0; run < Runs(); ++run) {
    const Cost a = ours();
    const Cost b = theirs();
    ourWall.push_back(a.wall);
    ourCpu.push_back(a.cpu);
    theirWall.push_back(b.wall);
    theirCpu.push_back(b.cpu);
  }
  const double wallRatio = Median(ourWall) / Median(theirWall);
  const double cpuRatio = Median(ourCpu) / Median(theirCpu);
  std::printf("%-44s %8.1f / %8.1f ms = %5.2f (cpu %5.2f)  goal <= %.1f %s\n", what,
              Median(ourWall), Median(theirWall), wallRatio, cpuRatio, goal,
              wallRatio <= goal ? "ok" : "MISSED");
  std::fflush(stdout);
}

// ---- Generated trees ----------------------------------------------------------

void MakeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

void MakeFile(const std::string& path) { std::ofstream(path) << "x"; }

// a x b x c directories below root, half of them with long names, and a
// file in each directory of the second level.
void MakeTree(const std::string& root, int a, int b, int c) {
  MakeDir(root);
  const auto name = [](int i) {
    return i % 2 == 0 ? "D" + std::to_string(i) : "a long name " + std::to_string(i);
  };
  for (int i = 0; i < a; ++i) {
    const std::string first = root + "/" + name(i);
    MakeDir(first);
    for (int j = 0; j < b; ++j) {
      const std::string second = first + "/" + name(j);
      MakeDir(second);
      MakeFile(second + "/file.txt");
      for (int k = 0; k < c; ++k) MakeDir(second + "/" + name(k));
    }
  }
}

void MakeChain(const std::string& root, int depth) {
  MakeDir(root);
  const int top = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  int fd = top;
  for (int level = 0; level < depth; ++level) {
    mkdirat(fd, "D", 0755);
    const int next = openat(fd, "D", O_RDONLY | O_DIRECTORY);
    if (fd != top) close(fd);
    fd = next;
  }
  if (fd != top) close(fd);
  close(top);
}

void MakeFiles(const std::string& dir, int count) {
  MakeDir(dir);
  for (int i = 0; i < count; ++i) {
    MakeFile(dir + "/" +
             (i % 2 == 0 ? "F" + std::to_string(i) + ".TXT"
                         : "long file name " + std::to_string(i) + ".text"));
  }
}

// The start-up read of drive C: into the program's main lists.
void ReadMainLists() {
  testkit::DirectoryLists& lists = testkit::directory;
  testkit::ReadMainLists("C:\\*.*", "C:\\*.*", lists.DriveList, lists.TreeList, lists.FileList);
}

void MapDrive(const std::string& host) {
  const std::string error = platform::LoadDriveMap("C=" + host);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
}

// ---- Memory ------------------------------------------------------------------------

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

std::size_t ListBytes(const testkit::PaneList& list) {
  std::size_t bytes = list.capacity() * sizeof(std::string);
  for (const std::string& line : list) {
    if (line.capacity() > 15) bytes += line.capacity() + 1;
  }
  return bytes;
}

// The start-up read in a fresh child process: its peak resident memory, and
// the bytes still allocated afterwards against the lists' own size.
void MeasureStartupMemory(const char* what, const std::string& host, double goalMb) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    MapDrive(host);
    const long before = StatusKilobytes("VmHWM:");
    ReadMainLists();
    const long peak = StatusKilobytes("VmHWM:");
    const testkit::DirectoryLists& lists = testkit::directory;
    const double listsMb =
        (ListBytes(lists.DriveList) + ListBytes(lists.TreeList) + ListBytes(lists.FileList)) /
        1048576.0;
    malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    const double heldMb = static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
    std::printf(
        "%-44s peak %6.1f MB (%.1f MB before the read), %d lines; allocated afterwards "
        "%.1f MB, the lists %.1f MB, resident %.1f MB  goal <= %.0f MB %s\n",
        what, peak / 1024.0, before / 1024.0, lists.TreeCount, heldMb, listsMb,
        StatusKilobytes("VmRSS:") / 1024.0, goalMb, peak / 1024.0 <= goalMb ? "ok" : "MISSED");
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

Cost ReadTreeOf(const std::string& host) {
  MapDrive(host);
  testkit::PaneList list;
  int count = 0;
  return RunOurs([&] { testkit::ReadDirectory("C:\\*.*", list, 16, count); });
}

}  // namespace

int main() {
  headless::UseHeadless();
  testbox::SetScreenLines(25);
  testbox::SetPaneSizes(25);
  const std::string base = benchsupport::FixtureDirectory("drive-bench").string();
  const auto sized = [](int full, int quick) { return benchsupport::Sized(full, quick); };
  const std::string tree = base + "/tree";
  const std::string bigTree = base + "/big";
  const std::string chain = base + "/chain";
  const std::string halfChain = base + "/half";
  const std::string longChain = base + "/long";
  const std::string filesRoot = base + "/files";
  const std::string files10k = filesRoot + "/f10k";
  const std::string files100k = filesRoot + "/f100k";
  std::printf("generating trees under %s ...\n", base.c_str());
  std::fflush(stdout);
  // 31 + 961 + 28,830 = 29,822 directories; quick: 31 + 217 = 248
  MakeTree(tree, 31, sized(31, 7), sized(30, 0));
  for (const char* tool : {"PKUNZIP.EXE", "PKZIP.EXE", "ARC.EXE", "SCAN.EXE", "TARNVEX.EXE"}) {
    MakeFile(tree + "/D2/D4/" + tool);
    MakeFile(tree + "/a long name 29/D6/" + tool);
  }
  // 48 + 2,400 + 120,000 = 122,448 directories; quick: 6 + 36 + 216 = 258
  MakeTree(bigTree, sized(48, 6), sized(50, 6), sized(50, 6));
  MakeChain(chain, sized(2000, 200));
  MakeChain(halfChain, sized(1000, 100));
  MakeChain(longChain, sized(5000, 500));
  MakeDir(filesRoot);
  MakeFiles(files10k, sized(10000, 200));
  MakeFiles(files100k, sized(100000, 600));  // F500.TXT among them
  MakeDir(filesRoot + "/empty");

  // Memory first, in children of a process that has read nothing yet.
  MeasureStartupMemory("2. start-up memory, 29,822 directories", tree, 20);
  MeasureStartupMemory("2. start-up memory, 122,448 directories", bigTree, 60);
  MeasureStartupMemory("8. start-up memory, 110,000 files", filesRoot, 20);
  MeasureStartupMemory("9. start-up memory, 2,000-deep chain", chain, 10);
  MeasureStartupMemory("9. start-up memory, 5,000-deep chain", longChain, 10);
  const std::vector<std::string> findTree = {"find", tree, "-type", "d"};
  MapDrive(tree);
  Compare(
      "1. start-up read / find -type d", 1.0, [] { return RunOurs([] { ReadMainLists(); }); },
      [&] { return RunTool(findTree); });

  Compare(
      "3. 2,000-deep chain / find -type d", 2.0, [&] { return ReadTreeOf(chain); },
      [&] {
        return RunTool({"find", chain, "-type", "d"});
      });
  Compare(
      "3. 2,000-deep chain / 1,000-deep chain", 2.2, [&] { return ReadTreeOf(chain); },
      [&] { return ReadTreeOf(halfChain); });

  MapDrive(tree);
  Compare(
      "4. installer's five searches / one find", 1.5,
      [] {
        return RunOurs([] {
          std::vector<std::string> found(5);
          testit::SearchDriveForFiles(
              "", "C:\\*.*", {"PKUNZIP.EXE", "PKZIP.EXE", "ARC.EXE", "SCAN.EXE", "TARNVEX.EXE"},
              found);
        });
      },
      [&] {
        return RunTool({"find", tree, "-name", "PKUNZIP.EXE"});
      });

  MapDrive(base);
  Compare(
      "5. 1,000 FileExists in 100,000 files / 2 stats", 1.5,
      [] {
        return RunOurs([] {
          for (int i = 0; i < 1000; ++i) testbox::FileExists("C:\\files\\f100k\\F500.TXT");
        });
      },
      [&] {
        const std::string host = files100k + "/F500.TXT";
        return RunOurs([&] {
          struct stat status {};
          for (int i = 0; i < 1000; ++i) {
            stat(files100k.c_str(), &status);
            stat(host.c_str(), &status);
          }
        });
      });

  for (const auto& pane : {std::pair{files10k, "C:\\files\\f10k\\*.*"},
                           std::pair{files100k, "C:\\files\\f100k\\*.*"}}) {
    // Plain names: clang 14 cannot capture a structured binding.
    const std::string& dir = pane.first;
    const char* const mask = pane.second;
    const std::string count = dir == files10k ? "10,000" : "100,000";
    const auto ours = [mask] {
      testkit::PaneList list;
      int lines = 0;
      return RunOurs([&] { testkit::ReadDirectory(mask, list, 39, lines); });
    };
    Compare(("6. file pane of " + count + " / find -printf").c_str(), 1.2, ours, [dir] {
      return RunTool({"find", dir, "-maxdepth", "1", "-printf", "%f %s %T@\\n"});
    });
    Compare(("6. file pane of " + count + " / ls -l").c_str(), 1.0, ours, [dir] {
      return RunTool({"ls", "-l", dir});
    });
  }

  MapDrive(tree);
  Compare(
      "7. rebuild after a DOS command / find -type d", 1.0,
      [] {
        return RunOurs([] {
          platform::IgnoreError(platform::ChangeDirectory("C:\\"));  // the mapped root exists
          ReadMainLists();
        });
      },
      [&] { return RunTool(findTree); });

  MapDrive(filesRoot);
  Compare(
      "8. start-up read, 110,000 files / find -type d", 1.0,
      [] { return RunOurs([] { ReadMainLists(); }); },
      [&] {
        return RunTool({"find", filesRoot, "-type", "d"});
      });

  double load[3] = {};
  getloadavg(load, 3);
  std::printf("load average during the run: %.1f %.1f %.1f on %ld cores\n", load[0], load[1],
              load[2], sysconf(_SC_NPROCESSORS_ONLN));
  return 0;
}
