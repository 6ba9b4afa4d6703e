// Copying files: the refusals, the plan with its questions, the safe copy
// (temporary file and rename), the faults, the progress line and the
// extraction through the archivers.
#include "testkit/copy.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/disk.h"
#include "platform/interpreter.h"
#include "platform/keys.h"
#include "platform/terminal/tty.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/file_commands.h"

namespace {

namespace fs = std::filesystem;
using headless::Script;
using testbox::TrimField;
using testkit::directory;

constexpr int kDown = platform::kScanDown;
constexpr int kAbort = 1;
constexpr int kRetry = 2;
constexpr int kGoOn = 3;

// Target selection keys: Tab into the tree, then line n (C:\ 1, DST 2, SRC 3).
// Target selection polls the input once when it ends: a moment passes before
// the next key, as with a person typing.
Script ChooseTreeLine(int n) {
  Script keys = Script().Tab();
  for (int i = 0; i < n; ++i) keys.Scan(kDown);
  return keys.Enter().Wait(1);
}
Script ChooseDst() { return ChooseTreeLine(2); }

std::string Bytes(std::size_t size, char seed = 'a') {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(seed + i % 23);
  return text;
}

// C:\SRC with A.TXT and B.TXT, C:\DST empty.
class Copy : public testsupport::FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    c.MakeDir("DST");
    c.MakeDir("SRC");
    c.MakeFile("SRC/A.TXT", "alpha");
    c.MakeFile("SRC/B.TXT", "bravo");
  }
  void Run(const Script& script) {
    Feed(script);
    testkit::CopyFiles("", "", directory.DriveList, directory.TreeList, directory.FileList,
                       testkit::kCopyMode);
  }
};

TEST_F(Copy, NothingMarked) {
  ShowAndMark("C:\\SRC\\", {});
  EXPECT_THROW(testkit::CopyFiles("", "", directory.DriveList, directory.TreeList,
                                  directory.FileList, testkit::kCopyMode),
               headless::ScriptExhausted);  // the message waits for its key
  EXPECT_TRUE(OnScreen("Select a file"));
}

TEST_F(Copy, RefusalsEndWithTheHotKeyMarked) {
  c.MakeDir("EMPTY");
  struct Case {
    std::string dir;
    std::vector<std::string> names;
    int marksAfter;
  } cases[] = {{"C:\\SRC\\", {}, 0}, {"C:\\EMPTY\\", {std::string("Dir.") + '\0' + "Empty"}, 0}};
  for (const Case& k : cases) {
    ShowAndMark(k.dir, k.names);
    testbox::ClearEvent();
    Run(Script().Enter());
    EXPECT_EQ(testbox::event.HotKey, '?');
    EXPECT_EQ(testkit::marks.MarkedCount, k.marksAfter);
    EXPECT_TRUE(Backend().ScriptDone());
  }
}

TEST_F(Copy, TwoFilesIntoAnotherDirectoryAfterTheQuestions) {
  c.MakeFile("DST/B.TXT", "an older and longer bravo");
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
  // Overwrite B? Yes.  About to copy? Yes.
  Run(ChooseDst().Enter().Enter());
  EXPECT_EQ(c.ReadFile("DST/A.TXT"), "alpha");
  EXPECT_EQ(c.ReadFile("DST/B.TXT"), "bravo");
  EXPECT_EQ(c.ReadFile("SRC/A.TXT"), "alpha");
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());
  EXPECT_EQ(TrimField(testkit::drives.SelectedPath), "C:\\DST\\");
  EXPECT_EQ(directory.FileList[1], testkit::FileLine("A.TXT", 5));
  EXPECT_EQ(directory.FileList[2], testkit::FileLine("B.TXT", 5));
  EXPECT_EQ(testkit::marks.MarkedCount, 0);
  EXPECT_EQ(testbox::input.KeyChar, platform::kEscKey);  // the waiting pane ends
  EXPECT_TRUE(Backend().ScriptDone());
  EXPECT_TRUE(errors.empty());
}

TEST_F(Copy, TheAnswersToTheQuestions) {
  struct Case {
    const char* name;
    Script answers;
    std::string a, b;  // DST/A.TXT and DST/B.TXT afterwards
  } cases[] = {
      // A exists: No keeps it ("exists" message), B is copied unasked.
      {"overwrite declined", Script().Char('n').Enter(), "old a", "bravo"},
      {"overwrite given up with Esc", Script().Esc().Enter(), "old a", "bravo"},
      {"overwrite confirmed, copy declined", Script().Enter().Char('n'), "old a", ""},
      {"overwrite confirmed, Esc at the copy question", Script().Enter().Esc(), "alpha", "bravo"},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove(c.Host("DST/B.TXT"));
    c.MakeFile("DST/A.TXT", "old a");
    ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
    Script keys = ChooseDst();
    for (const auto& step : k.answers.steps) keys.steps.push_back(step);
    Run(keys);
    EXPECT_EQ(c.ReadFile("DST/A.TXT"), k.a);
    EXPECT_EQ(c.Exists("DST/B.TXT") ? c.ReadFile("DST/B.TXT") : "", k.b);
    EXPECT_TRUE(Backend().ScriptDone());
  }
}

TEST_F(Copy, TheMessagesOfSkippedFiles) {
  c.MakeFile("DST/A.TXT", "old a");
  struct Case {
    int line;             // the target's tree line
    Script answer;        // to the overwrite question, if any
    std::string message;  // for A.TXT
  } cases[] = {
      {3, Script(), " Unable to copy file C:\\SRC\\A.TXT | over itself. Skipping to next. "},
      {2, Script().Char('n'), " File C:\\SRC\\A.TXT exists. | Skipping to next file."},
  };
  for (Case& k : cases) {
    ShowAndMark("C:\\SRC\\", {"A.TXT"});
    Script keys = ChooseTreeLine(k.line);
    for (const auto& step : k.answer.steps) keys.steps.push_back(step);
    Feed(keys);
    EXPECT_THROW(testkit::CopyFiles("", "", directory.DriveList, directory.TreeList,
                                    directory.FileList, testkit::kCopyMode),
                 headless::ScriptExhausted);  // the message waits for its key
    const std::string first = k.message.substr(0, k.message.find('|'));
    const std::string second = k.message.substr(k.message.find('|') + 1);
    EXPECT_TRUE(OnScreen(first)) << first;
    EXPECT_TRUE(OnScreen(second)) << second;
    testkit::RedrawPanes({7, 8});
  }
}

TEST_F(Copy, OverItselfWritesNothingAndAsksNothing) {
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
  const auto before = fs::last_write_time(c.Host("SRC/A.TXT"));
  Run(ChooseTreeLine(3).Enter().Enter());  // the two "over itself" messages
  EXPECT_EQ(c.ReadFile("SRC/A.TXT"), "alpha");
  EXPECT_EQ(c.ReadFile("SRC/B.TXT"), "bravo");
  EXPECT_EQ(fs::last_write_time(c.Host("SRC/A.TXT")), before);
  EXPECT_TRUE(LeftoverTemporaries("SRC").empty());
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Copy, AHardLinkOfTheSourceIsTheSameFile) {
  fs::create_hard_link(c.Host("SRC/A.TXT"), c.Host("DST/A.TXT"));
  fs::create_symlink(c.Host("SRC/B.TXT"), c.Host("DST/B.TXT"));
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
  Run(ChooseDst().Enter().Enter());  // two "over itself" messages, no question
  EXPECT_EQ(c.ReadFile("SRC/A.TXT"), "alpha");
  EXPECT_EQ(c.ReadFile("SRC/B.TXT"), "bravo");
  EXPECT_TRUE(fs::is_symlink(c.Host("DST/B.TXT")));
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Copy, SizesAroundThePieceAndTheMove) {
  const std::size_t sizes[] = {0, 1, 4095, 4096, 4097, 3 * 4096 + 5, (8u << 20) + 4097};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string data = Bytes(size);
    c.MakeFile("SRC/A.TXT", data);
    fs::remove(c.Host("DST/A.TXT"));
    ShowAndMark("C:\\SRC\\", {"A.TXT"});
    Run(ChooseDst().Enter());
    EXPECT_TRUE(c.ReadFile("DST/A.TXT") == data);
  }
}

TEST_F(Copy, ALongerOldTargetIsReplacedWhole) {
  c.MakeFile("SRC/A.TXT", Bytes(3000, 'k'));
  c.MakeFile("DST/A.TXT", Bytes(10000, 'z'));
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  Run(ChooseDst().Enter().Enter());
  EXPECT_TRUE(c.ReadFile("DST/A.TXT") == Bytes(3000, 'k'));
}

TEST_F(Copy, PermissionBitsAndModificationTime) {
  fs::permissions(c.Host("SRC/A.TXT"), fs::perms(0750));
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(c.Host("SRC/A.TXT"), old);
  c.MakeFile("DST/B.TXT", "old");
  fs::permissions(c.Host("DST/B.TXT"), fs::perms(0604));
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
  Run(ChooseDst().Enter().Enter());
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(c.Host("DST/A.TXT")).permissions()), 0750 & ~mask);
  EXPECT_EQ(fs::last_write_time(c.Host("DST/A.TXT")), old);
  EXPECT_EQ(static_cast<int>(fs::status(c.Host("DST/B.TXT")).permissions()), 0604);
  EXPECT_EQ(c.ReadFile("DST/B.TXT"), "bravo");
}

TEST_F(Copy, AReadOnlyTargetGoesToTheTrapAndStaysAsItWas) {
  c.MakeFile("DST/A.TXT", "protected");
  c.SetReadOnly("DST/A.TXT", true);
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
  AnswerErrors({kGoOn});
  Run(ChooseDst().Enter().Enter());
  EXPECT_EQ(errors, std::vector<int>{75});
  EXPECT_EQ(c.ReadFile("DST/A.TXT"), "protected");
  EXPECT_EQ(c.ReadFile("DST/B.TXT"), "bravo");  // Ignore goes on with the next file
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());
}

TEST_F(Copy, AReadOnlyTargetDirectory) {
  // Root writes into any directory: the refusal the kernel gives everyone else
  // comes through the seam.
  platform::SetDiskFault([this](std::string_view operation, const std::string& host) {
    return operation == "create" && host.find(c.Host("DST")) == 0 ? EACCES : 0;
  });
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  AnswerErrors({kGoOn});
  Run(ChooseDst().Enter());
  EXPECT_EQ(errors, std::vector<int>{70});
  EXPECT_FALSE(c.Exists("DST/A.TXT"));
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());
}

TEST_F(Copy, ASourceGoneOrUnreadableAfterItWasMarked) {
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
  fs::remove(c.Host("SRC/A.TXT"));
  platform::SetDiskFault([this](std::string_view operation, const std::string& host) {
    return operation == "open" && host == c.Host("SRC/B.TXT") ? EACCES : 0;
  });
  AnswerErrors({kGoOn, kGoOn});
  Run(ChooseDst().Enter());
  EXPECT_EQ(errors, (std::vector<int>{53, 70}));
  EXPECT_FALSE(c.Exists("DST/A.TXT"));
  EXPECT_FALSE(c.Exists("DST/B.TXT"));
}

TEST_F(Copy, DiskFullInTheMiddleLeavesTheOldTarget) {
  const std::string data = Bytes((20u << 20) + 7);
  c.MakeFile("SRC/A.TXT", data);
  c.MakeFile("DST/A.TXT", "the old file");
  int writes = 0;
  platform::SetDiskFault([&](std::string_view operation, const std::string&) {
    return operation == "write" && ++writes == 2 ? ENOSPC : 0;
  });
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  AnswerErrors({kGoOn});
  Run(ChooseDst().Enter().Enter());
  EXPECT_EQ(errors, std::vector<int>{61});
  EXPECT_EQ(c.ReadFile("DST/A.TXT"), "the old file");
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());

  // Retry writes the whole file again.
  writes = 0;
  errors.clear();
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  AnswerErrors({kRetry});
  Run(ChooseDst().Enter().Enter());
  EXPECT_EQ(errors, std::vector<int>{61});
  EXPECT_TRUE(c.ReadFile("DST/A.TXT") == data);
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());
}

// ---- Files written together: their data made durable in one step, then
// their names given.

// C:\SRC with A.TXT, B.TXT and C.TXT; old A.TXT and B.TXT in C:\DST.  The
// temporary files are unnamed, or named where the file system has no unnamed
// files (the seam refuses "tmpfile").
class CopyGroup : public Copy {
 protected:
  void SetUp() override {
    Copy::SetUp();
    c.MakeFile("SRC/C.TXT", "charlie");
    Reset();
  }
  // The old targets as they were before a copy; no fault, no error seen.
  void Reset() {
    c.MakeFile("DST/A.TXT", "old a");
    c.MakeFile("DST/B.TXT", "old b");
    fs::remove(c.Host("DST/C.TXT"));
    platform::SetDiskFault(nullptr);
    errors.clear();
  }
  // Faults: the named temporaries when asked, and the test's own.
  void SetFault(bool named, std::function<int(std::string_view, const std::string&)> fault) {
    platform::SetDiskFault(
        [named, fault = std::move(fault)](std::string_view operation, const std::string& host) {
          if (operation == "tmpfile" && named) return EOPNOTSUPP;
          return fault(operation, host);
        });
  }
  // Marks the three files and copies them into C:\DST: two overwrite
  // questions and the confirmation answered Yes.
  void CopyAll() {
    ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT", "C.TXT"});
    Run(ChooseDst().Enter().Enter().Enter());
  }
  std::string Target(const std::string& name) const {
    return c.Exists("DST/" + name) ? c.ReadFile("DST/" + name) : "";
  }
};

// B's data fail to be written, or B fails to get its name once the group's
// data are on the disk.
TEST_F(CopyGroup, AFailedFileInTheMiddle) {
  struct Case {
    const char* operation;
    int answer;
    std::string a, b, c;  // DST/A.TXT, B.TXT and C.TXT afterwards
  } cases[] = {
      // Ignore skips B; A and C get their names together afterwards.
      {"write", kGoOn, "alpha", "old b", "charlie"},
      {"write", kRetry, "alpha", "bravo", "charlie"},
      // Abort ends the program with A written but not named: its old target stays.
      {"write", kAbort, "old a", "old b", ""},
      {"rename", kGoOn, "alpha", "old b", "charlie"},
      {"rename", kRetry, "alpha", "bravo", "charlie"},
      // A got its name before B; C did not.
      {"rename", kAbort, "alpha", "old b", ""},
  };
  for (const bool named : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.operation) + ", answer " + std::to_string(k.answer) +
                   (named ? ", named temporaries" : ""));
      Reset();
      int failures = 0;
      SetFault(named, [&](std::string_view operation, const std::string& host) {
        return operation == k.operation && host == c.Host("DST/B.TXT") && ++failures == 1 ? EROFS
                                                                                          : 0;
      });
      AnswerErrors({k.answer});
      if (k.answer == kAbort) {
        EXPECT_THROW(CopyAll(), headless::ProgramEnded);
      } else {
        CopyAll();
      }
      EXPECT_EQ(errors, std::vector<int>{57});  // write protect
      EXPECT_EQ(Target("A.TXT"), k.a);
      EXPECT_EQ(Target("B.TXT"), k.b);
      EXPECT_EQ(Target("C.TXT"), k.c);
      EXPECT_TRUE(LeftoverTemporaries("DST").empty());
    }
  }
}

// The data of the whole group are on the disk before any of its names is
// given: when the flush fails, Ignore keeps every old target and Retry names
// them all.
TEST_F(CopyGroup, AFailedFlushOfTheGroup) {
  struct Case {
    int answer;
    std::string a, b, c;
  } cases[] = {{kGoOn, "old a", "old b", ""}, {kRetry, "alpha", "bravo", "charlie"}};
  for (const bool named : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
      Reset();
      int flushes = 0;
      std::vector<std::string> seenAtFlush, temporariesAtFlush;
      SetFault(named, [&](std::string_view operation, const std::string&) {
        if (operation != "fsync") return 0;
        seenAtFlush = {Target("A.TXT"), Target("B.TXT"), Target("C.TXT")};
        temporariesAtFlush = LeftoverTemporaries("DST");
        return ++flushes == 1 ? EIO : 0;
      });
      AnswerErrors({k.answer});
      CopyAll();
      EXPECT_EQ(seenAtFlush, (std::vector<std::string>{"old a", "old b", ""}));
      EXPECT_EQ(temporariesAtFlush.size(), named ? 3u : 0u);
      EXPECT_EQ(errors.size(), 1u);
      EXPECT_EQ(Target("A.TXT"), k.a);
      EXPECT_EQ(Target("B.TXT"), k.b);
      EXPECT_EQ(Target("C.TXT"), k.c);
      EXPECT_TRUE(LeftoverTemporaries("DST").empty());
    }
  }
}

// A real signal that ends the program while a copy runs: a child process
// copies and is stopped inside the copy (by the seam), with a temporary file
// in the middle of its data or with the whole group written and not yet
// named; then the signal comes.  No temporary file stays, every old target is
// as it was and no new one appears.
TEST_F(CopyGroup, ASignalThatEndsTheProgramLeavesNoTemporary) {
  struct Case {
    int signal;
    bool named;
    const char* pauseAt;  // "write": in B's data; "fsync": the group written
  } cases[] = {
      {SIGTERM, true, "fsync"},  {SIGHUP, true, "write"},   {SIGINT, true, "fsync"},
      {SIGTERM, false, "fsync"}, {SIGKILL, false, "write"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(strsignal(k.signal)) + " at " + k.pauseAt +
                 (k.named ? ", named temporaries" : ""));
    Reset();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string pauseAt = k.pauseAt;
    SetFault(k.named, [&](std::string_view operation, const std::string& host) {
      if (operation == pauseAt && (pauseAt == "fsync" || host == c.Host("DST/B.TXT"))) {
        [[maybe_unused]] const ssize_t told = write(ready[1], "!", 1);
        for (;;) pause();
      }
      return 0;
    });
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::terminal::tty::InstallSignalHandlers();
      try {
        CopyAll();
      } catch (...) {
      }
      _exit(99);  // the copy ended without the pause: the parent sees no signal
    }
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(LeftoverTemporaries("DST").empty(), !k.named);
    kill(child, k.signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == k.signal) << status;
    EXPECT_TRUE(LeftoverTemporaries("DST").empty());
    EXPECT_EQ(Target("A.TXT"), "old a");
    EXPECT_EQ(Target("B.TXT"), "old b");
    EXPECT_FALSE(c.Exists("DST/C.TXT"));
  }
}

// A write beyond the file-size limit (ulimit -f) fails like a full disk and
// does not end the program: a child copies a file twice the limit.
TEST_F(Copy, AFileSizeLimitIsAFullDisk) {
  c.MakeFile("SRC/A.TXT", Bytes(2 << 20));
  c.MakeFile("DST/A.TXT", "the old file");
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::terminal::tty::InstallSignalHandlers();
    const rlimit limit{1 << 20, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    AnswerErrors({kGoOn});
    try {
      Run(ChooseDst().Enter().Enter());
    } catch (...) {
      _exit(98);
    }
    _exit(errors == std::vector<int>{61} ? 0 : 97);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(c.ReadFile("DST/A.TXT"), "the old file");
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());
}

// The virtual clock moves 300 ms with every move of 8 MiB: from the second
// move on the copy counts as long.
class LongCopy : public Copy {
 protected:
  void SetUp() override {
    Copy::SetUp();
    c.MakeFile("SRC/A.TXT", data);
    platform::SetDiskFault([this](std::string_view operation, const std::string&) {
      if (operation != "write") return 0;
      if (++writes == 3) statusLine = headless::RowText(25);
      Backend().AdvanceClock(300);
      return 0;
    });
  }
  const std::string data = Bytes(40u << 20);
  int writes = 0;
  std::string statusLine;
};

TEST_F(LongCopy, ShowsItsProgressOnTheStatusLine) {
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  Run(ChooseDst().Enter());
  EXPECT_NE(statusLine.find("Copying A.TXT  40%"), std::string::npos) << statusLine;
  EXPECT_TRUE(c.ReadFile("DST/A.TXT") == data);
  EXPECT_EQ(headless::TextAt(25, 1, 9), "Disk size");
}

TEST_F(LongCopy, EscStopsItAndLeavesTheTargetAsItWas) {
  c.MakeFile("DST/A.TXT", "keep me");
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT"});
  // Overwrite? Yes.  About to copy? Yes.  Esc during the copy, then Yes.
  Run(ChooseDst().Enter().Enter().Esc().Char('y'));
  EXPECT_EQ(writes, 2);
  EXPECT_TRUE(c.ReadFile("DST/A.TXT") == "keep me");
  EXPECT_FALSE(c.Exists("DST/B.TXT"));  // the command ended
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());
  EXPECT_EQ(testkit::marks.MarkedCount, 0);
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(LongCopy, NoAtStopCopyingGoesOn) {
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  Run(ChooseDst().Enter().Esc().Char('n'));
  EXPECT_TRUE(c.ReadFile("DST/A.TXT") == data);
  EXPECT_TRUE(Backend().ScriptDone());
}

// Many small files: the virtual clock moves 300 ms with every file; from the
// second file on the copy counts as long.  The status line is read when the
// fourth file is written.
class ManySmallFiles : public Copy {
 protected:
  void SetUp() override {
    Copy::SetUp();
    c.MakeFile("SRC/C.TXT", "charlie");
    c.MakeFile("SRC/D.TXT", "delta");
    c.MakeFile("DST/B.TXT", "old b");
    platform::SetDiskFault([this](std::string_view operation, const std::string&) {
      if (operation != "write") return 0;
      if (++writes == 4) statusLine = headless::RowText(25);
      Backend().AdvanceClock(300);
      return 0;
    });
    ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT", "C.TXT", "D.TXT"});
  }
  int writes = 0;
  std::string statusLine;
};

TEST_F(ManySmallFiles, TheProgressLineNamesTheFileAndCountsTheFiles) {
  Run(ChooseDst().Enter().Enter());  // overwrite B, confirm
  EXPECT_NE(statusLine.find("Copying C.TXT  100%  file 3 of 4"), std::string::npos) << statusLine;
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) {
    EXPECT_EQ(c.ReadFile(std::string("DST/") + name), c.ReadFile(std::string("SRC/") + name));
  }
}

// Esc is seen after B is written (the first check of a long copy): B's old
// target stays; A, written before, gets its name; C and D are not copied.
TEST_F(ManySmallFiles, EscStopsBetweenFiles) {
  Run(ChooseDst().Enter().Enter().Esc().Char('y'));
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(c.ReadFile("DST/A.TXT"), "alpha");
  EXPECT_EQ(c.ReadFile("DST/B.TXT"), "old b");
  EXPECT_FALSE(c.Exists("DST/C.TXT"));
  EXPECT_FALSE(c.Exists("DST/D.TXT"));
  EXPECT_TRUE(LeftoverTemporaries("DST").empty());
  EXPECT_TRUE(Backend().ScriptDone());
}

// ---- A real small disk: a tmpfs mounted over drive D in a private mount
// namespace (needs root; skipped elsewhere).

class SmallDisk : public Copy {
 protected:
  void SetUp() override {
    Copy::SetUp();
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tarnvex-test", d.Root().c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "no private mount namespace here (needs root)";
    }
    mounted_ = true;
    testsupport::MapDrives({&c, &d});
  }
  void TearDown() override {
    if (mounted_) umount2(d.Root().c_str(), MNT_DETACH);
    Copy::TearDown();
  }
  std::uint64_t FreeBytes() const {
    struct statvfs info {};
    statvfs(d.Root().c_str(), &info);
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  }
  // Target selection of D:\ : Tab to the tree, Tab to the drives, line 4 (D),
  // then the root line of D's tree.
  static Script ChooseDriveD() {
    return Script()
        .Tab()
        .Tab()
        .Scan(kDown)
        .Scan(kDown)
        .Scan(kDown)
        .Scan(kDown)
        .Enter()
        .Scan(kDown)
        .Enter()
        .Wait(1);
  }
  testsupport::TempDrive d{'D'};
  bool mounted_ = false;
};

TEST_F(SmallDisk, AFileAsLargeAsTheFreeSpaceFitsOneByteMoreDoesNot) {
  const std::uint64_t free = FreeBytes();
  ASSERT_GT(free, 0u);
  c.MakeFile("SRC/A.TXT", Bytes(free));
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  Run(ChooseDriveD().Enter());
  EXPECT_TRUE(d.ReadFile("A.TXT") == Bytes(free));

  fs::remove(d.Host("A.TXT"));
  c.MakeFile("SRC/A.TXT", Bytes(free + 1));
  testkit::SetSelectedPath("C:\\SRC\\");
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  Run(ChooseDriveD().Enter().Enter());  // the "Not enough room" message
  EXPECT_FALSE(d.Exists("A.TXT"));
  EXPECT_TRUE(Backend().ScriptDone());
}

// The free space is read when a group of files begins; a file that does not
// fit beside the files written before it first has them named, then the free
// space is read again.  Four files of 20,000 bytes: three fit on the 64 KiB
// disk, the fourth does not.
TEST_F(SmallDisk, NoRoomForALaterFile) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) {
    c.MakeFile(std::string("SRC/") + name, Bytes(20000, name[0]));
  }
  ShowAndMark("C:\\SRC\\", {"A.TXT", "B.TXT", "C.TXT", "D.TXT"});
  Feed(ChooseDriveD().Enter());
  EXPECT_THROW(testkit::CopyFiles("", "", directory.DriveList, directory.TreeList,
                                  directory.FileList, testkit::kCopyMode),
               headless::ScriptExhausted);  // the message waits for its key
  EXPECT_TRUE(OnScreen("Not enough room on target drive for"));
  EXPECT_TRUE(OnScreen("file C:\\SRC\\D.TXT"));
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
    EXPECT_TRUE(d.Exists(name) && d.ReadFile(name) == Bytes(20000, name[0])) << name;
  }
  EXPECT_FALSE(d.Exists("D.TXT"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(d.Root())) ++entries;
  EXPECT_EQ(entries, 3u);  // no temporary file
}

TEST_F(SmallDisk, ARealDiskFullLeavesTheOldTargetIntact) {
  d.MakeFile("A.TXT", "the old file");
  c.MakeFile("SRC/A.TXT", Bytes(20000));
  // Another program fills the disk while the copy runs.
  platform::SetDiskFault([this](std::string_view operation, const std::string&) {
    if (operation == "write") {
      std::ofstream filler(d.Host(".filler"), std::ios::binary);
      filler << Bytes(FreeBytes());
    }
    return 0;
  });
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  AnswerErrors({kGoOn});
  Run(ChooseDriveD().Enter().Enter());
  EXPECT_EQ(errors, std::vector<int>{61});
  EXPECT_EQ(d.ReadFile("A.TXT"), "the old file");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(d.Root())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left.size(), 2u);  // A.TXT and the filler, no temporary file
}

// ---- Extraction --------------------------------------------------------------

class Extract : public Copy {
 protected:
  void SetUp() override {
    Copy::SetUp();
    c.MakeFile("SRC/A.ZIP", "zip");
    c.MakeFile("SRC/C.ARC", "arc");
    platform::SetCommandRecorder([this](const std::string& line) {
      lines.push_back(line);
      return platform::DosError{};
    });
  }
  void RunTool(const std::string& tool, const std::string& option, const Script& script) {
    Feed(script);
    testkit::CopyFiles(tool, option, directory.DriveList, directory.TreeList, directory.FileList,
                       testkit::kExtractMode);
  }
  std::vector<std::string> lines;
};

TEST_F(Extract, EachArchiveOfTheToolsKind) {
  ShowAndMark("C:\\SRC\\", {"A.ZIP"});
  RunTool("C:\\PK\\PKUNZIP.EXE", " -x ", ChooseDst().Enter());  // the pause line's key
  EXPECT_EQ(lines, std::vector<std::string>{"C:\\PK\\PKUNZIP.EXE -x C:\\SRC\\A.ZIP C:\\DST"});
  lines.clear();
  ShowAndMark("C:\\SRC\\", {"C.ARC"});
  RunTool("C:\\ARC\\ARC.EXE", " x ", ChooseTreeLine(1).Enter());
  EXPECT_EQ(lines, std::vector<std::string>{"C:\\ARC\\ARC.EXE x C:\\SRC\\C.ARC C:\\*.*"});
  EXPECT_EQ(TrimField(testkit::drives.SelectedPath), "C:\\");
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Extract, OneFileOfTheWrongType) {
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  Feed(Script());
  EXPECT_THROW(RunTool("C:\\PK\\PKUNZIP.EXE", " -x ", Script()), headless::ScriptExhausted);
  EXPECT_TRUE(OnScreen(" File C:\\SRC\\A.TXT not a .zip file. Please select again"));
  ShowAndMark("C:\\SRC\\", {"A.TXT"});
  testbox::ClearEvent();
  RunTool("C:\\ARC\\ARC.EXE", " x ", Script().Enter());
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(testbox::event.HotKey, '?');
  EXPECT_EQ(testkit::marks.MarkedCount, 0);
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Extract, SeveralFilesOneOfTheWrongType) {
  // Marked in list order: A.TXT, A.ZIP.  Yes hands A.TXT to the archiver too.
  ShowAndMark("C:\\SRC\\", {"A.TXT", "A.ZIP"});
  RunTool("C:\\PK\\PKUNZIP.EXE", " -x ",
          Script().Enter().Tab().Scan(kDown).Scan(kDown).Enter().Wait(1).Enter().Enter());
  EXPECT_EQ(lines, (std::vector<std::string>{"C:\\PK\\PKUNZIP.EXE -x C:\\SRC\\A.TXT C:\\DST",
                                             "C:\\PK\\PKUNZIP.EXE -x C:\\SRC\\A.ZIP C:\\DST"}));
  lines.clear();
  ShowAndMark("C:\\SRC\\", {"A.TXT", "A.ZIP"});
  RunTool("C:\\PK\\PKUNZIP.EXE", " -x ",
          Script().Char('n').Tab().Scan(kDown).Scan(kDown).Enter().Wait(1).Enter());
  EXPECT_EQ(lines, std::vector<std::string>{"C:\\PK\\PKUNZIP.EXE -x C:\\SRC\\A.ZIP C:\\DST"});
  EXPECT_TRUE(Backend().ScriptDone());
}

}  // namespace
