// Copying files: the refusals, the plan with its questions, the safe copy
// (temporary file and rename), the faults, the progress line and the
// extraction through the archivers.
#include "testkit/copy.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/disk.h"
#include "platform/interpreter.h"
#include "platform/keys.h"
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
