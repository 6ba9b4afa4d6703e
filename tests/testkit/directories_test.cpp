// Making and removing directories, with the new-name repair of the error trap.
#include "testkit/directories.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/disk.h"
#include "platform/keys.h"
#include "testbox/diskinfo.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/windows.h"
#include "testit/errortrap.h"
#include "testkit/drives.h"
#include "testkit/newdirectory.h"
#include "testkit/panes.h"
#include "tests/support/file_commands.h"
#include "tests/support/shown_screen.h"

namespace {

namespace fs = std::filesystem;
using headless::Script;
using testbox::TrimField;
using testkit::directory;

// The Down scan code, pressed once per tree line in ChooseTreeLine.
constexpr int kDown = platform::kScanDown;

// Tab into the tree, then tree line n; a moment passes before the next key
// (target selection polls the input once when it ends).
Script ChooseTreeLine(int n) {
  // n Down presses reach tree line n: ChooseTreeLine(1) picks C:\, 2 DOS, 3 EMPTY and 4 FULL.
  Script keys = Script().Tab();
  for (int i = 0; i < n; ++i) keys.Scan(kDown);
  return keys.Enter().Wait(1);
}

// C:\DOS (A.COM), C:\EMPTY, C:\FULL (F1.TXT, F2.TXT) and C:\ROOT.TXT:
// tree lines C:\ 1, DOS 2, EMPTY 3, FULL 4.
class Directories : public testsupport::FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    c.MakeDir("DOS");
    c.MakeDir("FULL");
    c.MakeFile("DOS/A.COM", "a");
    c.MakeDir("EMPTY");
    c.MakeFile("FULL/F1.TXT", "1");
    c.MakeFile("FULL/F2.TXT", "2");
    c.MakeFile("ROOT.TXT", "r");
    // Every test starts with C:\DOS shown in the file pane and nothing marked.
    ShowAndMark("C:\\DOS\\", {});
  }
  // As in Remove, the keys are fed first, then the command runs and takes its answers from them.
  void Make(const Script& script) {
    Feed(script);
    testkit::MakeDirectory(directory.DriveList, directory.TreeList, directory.FileList);
  }
  void Remove(const Script& script) {
    Feed(script);
    testkit::RemoveDirectory(directory.DriveList, directory.TreeList, directory.FileList);
  }
  // The host names in a directory of drive C.
  std::set<std::string> Entries(const std::string& relative) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(c.Host(relative))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(Directories, MakeInsideTheChosenDirectory) {
  Make(ChooseTreeLine(2).Text("NEW").Enter());
  EXPECT_TRUE(c.Exists("DOS/NEW"));
  EXPECT_EQ(testkit::LineText(directory.TreeList, 3), "     NEW");
  EXPECT_EQ(TrimField(testkit::drives.SelectedPath), "C:\\");
  EXPECT_EQ(TrimField(testkit::drives.FileTitle), "C:\\*.*");
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");
  EXPECT_EQ(directory.FileList[1], testkit::FileLine("ROOT.TXT", 1));
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\DOS\\NEW");
  EXPECT_EQ(testkit::marks.MarkedCount, 0);
  EXPECT_TRUE(Backend().ScriptDone());
}

// "ReReading Tree" is on the terminal before the tree is read again, after a
// directory is made or removed: the name prompt or the question is gone.
TEST_F(Directories, TheReReadingMessageIsShownBeforeTheTreeIsRead) {
  // make chooses DOS and types a name; remove chooses EMPTY and answers its one question with
  // Enter.
  struct Case {
    const char* name;
    bool make;
    Script keys;
  } cases[] = {{"make", true, ChooseTreeLine(2).Text("NEW").Enter()},
               {"remove", false, ChooseTreeLine(3).Enter()}};
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    // ShownScreen keeps the text the terminal shows, so the disk hook can copy it at the moment of
    // a read.
    testsupport::ShownScreen shown;
    std::vector<std::string> seen;
    const std::string root = c.Root();
    // The hook sees each disk operation and its host path; returning 0 lets it go on. Each listing
    // of the drive's root records the screen, and the last such listing is the tree read again.
    platform::SetDiskFault([&](std::string_view operation, const std::string& host) {
      if (operation == "list" && host == root) seen.push_back(shown.Text());
      return 0;
    });
    shown.Feed(k.keys);
    if (k.make) {
      testkit::MakeDirectory(directory.DriveList, directory.TreeList, directory.FileList);
    } else {
      testkit::RemoveDirectory(directory.DriveList, directory.TreeList, directory.FileList);
    }
    // The hook is removed here so the next case and later tests run without it.
    platform::SetDiskFault(nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.back().find("ReReading Tree"), std::string::npos) << seen.back();
  }
}

TEST_F(Directories, AnEmptyNameAsksAgainAndEscMakesNothing) {
  // Enter with no name asks for the name again; X is typed and Esc ends the command with nothing
  // made.
  Make(ChooseTreeLine(2).Enter().Text("X").Esc());
  EXPECT_FALSE(c.Exists("DOS/X"));
  EXPECT_TRUE(Backend().ScriptDone());
  // Esc at the target selection gives up before any name is asked.
  Make(Script().Esc());  // selection given up
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, MakingANameThatExistsAsksForANewName) {
  // With the trap installed, an existing name asks for a new name instead of ending the command.
  testit::InstallErrorTrap();
  // The name prompt, the trap's message, an empty answer, then OTHER.
  Make(ChooseTreeLine(1).Text("EMPTY").Enter().Enter().Enter().Text("OTHER").Enter());
  EXPECT_TRUE(c.Exists("OTHER"));
  EXPECT_EQ(testkit::newDirectory.NewDirectoryPath, "C:\\OTHER");
  EXPECT_EQ(testkit::LineText(directory.TreeList, 5), "   OTHER");
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, EscAtTheNewNamePromptEndsTheCommandAndMakesNothing) {
  testit::InstallErrorTrap();
  // The window stack is copied so that closing the target panes can be checked after Esc.
  const testbox::WindowsState before = testbox::windows;
  // The name prompt, the trap's message, a name begun, then Esc.
  Make(ChooseTreeLine(1).Text("EMPTY").Enter().Enter().Text("OT").Esc());
  EXPECT_FALSE(c.Exists("OT"));
  EXPECT_FALSE(c.Exists("EMPTY/OT"));
  EXPECT_EQ(testbox::windows.WindowStack, before.WindowStack);  // target panes closed
  EXPECT_FALSE(OnScreen("Enter the directory name"));
  EXPECT_TRUE(OnScreen("Drive C: Tree"));
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, RemoveAnEmptyDirectoryAsksOnce) {
  Remove(ChooseTreeLine(3).Enter());
  EXPECT_FALSE(c.Exists("EMPTY"));
  EXPECT_EQ(TrimField(testkit::drives.SelectedPath), "C:\\");
  EXPECT_EQ(testkit::LineText(directory.TreeList, 3), "   FULL");
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, RemoveADirectoryHoldingFiles) {
  // hotKey is '?' when nothing was deleted and ' ' once the files were deleted, whatever the
  // answer about the directory.
  struct Case {
    const char* name;
    Script answers;
    bool filesKept, directoryKept;
    char hotKey;
  } cases[] = {
      {"no at the first question", Script().Char('n'), true, true, '?'},
      {"esc, then no", Script().Esc().Char('n'), true, true, '?'},
      {"yes, then esc", Script().Enter().Esc(), false, true, ' '},
      {"yes, yes", Script().Enter().Enter(), false, false, ' '},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The files are made again because an earlier case may have deleted them.
    c.MakeFile("FULL/F1.TXT", "1");
    c.MakeFile("FULL/F2.TXT", "2");
    Script keys = ChooseTreeLine(4);
    for (const auto& step : k.answers.steps) keys.steps.push_back(step);
    // The event is cleared so HotKey shows what this run set.
    testbox::ClearEvent();
    Remove(keys);
    EXPECT_EQ(c.Exists("FULL/F1.TXT"), k.filesKept);
    EXPECT_EQ(c.Exists("FULL"), k.directoryKept);
    EXPECT_EQ(testbox::event.HotKey, k.hotKey);
    EXPECT_TRUE(Backend().ScriptDone());
  }
}

TEST_F(Directories, TheRootIsNeverRemoved) {
  // Without an answer to the message the command throws, which leaves the message on the screen to
  // check.
  Feed(ChooseTreeLine(1));
  EXPECT_THROW(
      testkit::RemoveDirectory(directory.DriveList, directory.TreeList, directory.FileList),
      headless::ScriptExhausted);
  EXPECT_TRUE(OnScreen("Cannot delete root directory"));
  testbox::ClearEvent();
  // With Enter to dismiss the message the command ends with '?' and the root keeps its file.
  Remove(ChooseTreeLine(1).Enter());
  EXPECT_EQ(testbox::event.HotKey, '?');
  EXPECT_TRUE(c.Exists("ROOT.TXT"));
}

TEST_F(Directories, AHiddenFileKeepsItsDirectory) {
  c.MakeFile("EMPTY/.keep", "k");
  testbox::ClearEvent();
  Remove(ChooseTreeLine(3).Char(' '));  // a key for the message; nothing is asked
  // The trap was never called: the directory is refused before any deletion is tried.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(testbox::event.HotKey, '?');
  EXPECT_TRUE(c.Exists("EMPTY/.keep"));
  EXPECT_TRUE(c.Exists("FULL/F1.TXT"));
  EXPECT_TRUE(c.Exists("DOS/A.COM"));
  EXPECT_TRUE(Backend().ScriptDone());
}

// Deleting the files would leave these behind, so the directory could not be
// removed: the user is told so before any question and nothing is deleted.
TEST_F(Directories, ARemovalThatWouldLeaveEntriesBehindDeletesNothing) {
  // Each case adds one entry that deleting FULL's files would not remove.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a subdirectory", [this] { c.MakeDir("FULL/SUB"); }},
      {"a hidden file", [this] { c.MakeFile("FULL/.secret", "s"); }},
      {"a link to a directory",
       [this] { fs::create_directory_symlink(c.Host("DOS"), c.Host("FULL/LINK")); }},
      {"a FIFO", [this] { ASSERT_EQ(mkfifo(c.Host("FULL/PIPE").c_str(), 0600), 0); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Taken before the case's entry is added, so the loop can remove exactly what the case added.
    const std::set<std::string> before = Entries("FULL");
    k.make();
    // The command stops at its message for want of a key, so the screen can be checked.
    Feed(ChooseTreeLine(4));
    EXPECT_THROW(
        testkit::RemoveDirectory(directory.DriveList, directory.TreeList, directory.FileList),
        headless::ScriptExhausted);
    EXPECT_TRUE(OnScreen("Cannot delete directory"));
    EXPECT_TRUE(OnScreen("It holds subdirectories or hidden files"));
    EXPECT_FALSE(OnScreen("Delete file(s)?"));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(c.Exists("FULL/F1.TXT"));
    EXPECT_TRUE(c.Exists("FULL/F2.TXT"));
    // Every name not there before is removed so the next case starts from the fixture's FULL.
    for (const std::string& name : Entries("FULL")) {
      if (before.count(name) == 0) fs::remove_all(c.Host("FULL/" + name));
    }
    ShowAndMark("C:\\DOS\\", {});
  }
}

TEST_F(Directories, AReadOnlyFileAsksAndRetryDeletesItOnceWritable) {
  // Clearing the owner's write bit makes F1.TXT read-only.
  fs::permissions(c.Host("FULL/F1.TXT"), fs::perms::owner_write, fs::perm_options::remove);
  // One error is answered with 2, Retry; BeforeRetry runs before the retry and makes the file
  // writable again, so the retry deletes it.
  AnswerErrors({2});
  BeforeRetry([this] {
    EXPECT_TRUE(c.Exists("FULL/F1.TXT"));
    fs::permissions(c.Host("FULL/F1.TXT"), fs::perms::owner_write, fs::perm_options::add);
  });
  Remove(ChooseTreeLine(4).Enter().Enter());  // delete files? yes; delete directory? yes
  // The read-only file gives error 75 once; with both files gone the directory is removed too.
  EXPECT_EQ(errors, std::vector<int>{75});
  EXPECT_FALSE(c.Exists("FULL"));
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, IgnoreAtAReadOnlyFileGoesOnWithTheNextFile) {
  fs::permissions(c.Host("FULL/F1.TXT"), fs::perms::owner_write, fs::perm_options::remove);
  AnswerErrors({3, 3});  // the read-only file, then the directory it keeps
  Remove(ChooseTreeLine(4).Enter().Enter());
  // F1.TXT gives 75 and is ignored; F2.TXT is still deleted, and the directory that F1.TXT keeps
  // gives a second 75.
  EXPECT_EQ(errors, (std::vector<int>{75, 75}));
  EXPECT_TRUE(c.Exists("FULL/F1.TXT"));
  EXPECT_FALSE(c.Exists("FULL/F2.TXT"));
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(Directories, PermissionDeniedAtTheRemovalIsAskedAndRetried) {
  int refusals = 0;
  // Only the first rmdir of EMPTY is refused: refusals++ == 0 holds once, so the retry reaches the
  // disk.
  platform::SetDiskFault([&](std::string_view operation, const std::string& host) {
    return operation == "rmdir" && host == c.Host("EMPTY") && refusals++ == 0 ? EACCES : 0;
  });
  AnswerErrors({2});
  Remove(ChooseTreeLine(3).Enter());
  // EACCES from the removal reaches the trap as error 70.
  EXPECT_EQ(errors, std::vector<int>{70});
  EXPECT_FALSE(c.Exists("EMPTY"));
}

// Another program swaps the chosen directory for a link to a directory
// outside the drive once the last answer is given: the disk seam's first look
// at the directory after the script has run out is that moment.
class SwappedForRemoval : public Directories {
 protected:
  void SetUp() override {
    // Only c is mapped, so elsewhere_ is on no drive.
    testsupport::MapDrives({&c});  // the link leads outside every drive
    Directories::SetUp();
    elsewhere_.MakeFile("F1.TXT", "outside");
    elsewhere_.MakeFile("F2.TXT", "outside");
    // The hook swaps once, on the first operation on the victim's host path after every scripted
    // key is used, that is after the last answer.
    platform::SetDiskFault([this](std::string_view, const std::string& host) {
      if (!swapped_ && Backend().ScriptDone() && host == c.Host(victim_)) Swap();
      return 0;
    });
  }
  // The directory is moved aside to victim_.old and a directory link to elsewhere_ takes its name.
  void Swap() {
    swapped_ = true;
    fs::rename(c.Host(victim_), c.Host(victim_ + ".old"));
    fs::create_directory_symlink(elsewhere_.Root(), c.Host(victim_));
  }
  // Removes the link and puts the directory back under its own name.
  void SwapBack() {
    fs::remove(c.Host(victim_));
    fs::rename(c.Host(victim_ + ".old"), c.Host(victim_));
  }
  // Checks that the swap happened and that neither outside file was changed or deleted.
  void ExpectOutsideUntouched() {
    EXPECT_TRUE(swapped_);
    EXPECT_EQ(elsewhere_.ReadFile("F1.TXT"), "outside");
    EXPECT_EQ(elsewhere_.ReadFile("F2.TXT"), "outside");
  }
  // Holds the outside files the link leads to.
  testsupport::TempDrive elsewhere_{'Z'};
  // The directory the hook swaps; tests set it to EMPTY before the run.
  std::string victim_ = "FULL";
  bool swapped_ = false;
};

// Deleting through the link gives 76, answered with 3; the files stay in FULL.old and the command
// ends with '?'.
TEST_F(SwappedForRemoval, DeletingTheFilesGivesPathNotFound) {
  AnswerErrors({3});
  Remove(ChooseTreeLine(4).Enter());  // delete files? yes (then the swap)
  EXPECT_EQ(errors, std::vector<int>{76});
  ExpectOutsideUntouched();
  EXPECT_TRUE(c.Exists("FULL.old/F1.TXT"));
  EXPECT_TRUE(c.Exists("FULL.old/F2.TXT"));
  EXPECT_EQ(testbox::event.HotKey, '?');
}

// Retry runs after SwapBack, so the second removal deletes the real EMPTY.
TEST_F(SwappedForRemoval, RemovingGivesPathNotFoundAndRetryWorksOnceItIsBack) {
  victim_ = "EMPTY";
  AnswerErrors({2});
  BeforeRetry([this] {
    EXPECT_TRUE(fs::is_symlink(c.Host("EMPTY")));
    ExpectOutsideUntouched();
    SwapBack();
  });
  Remove(ChooseTreeLine(3).Enter());  // delete directory? yes (then the swap)
  EXPECT_EQ(errors, std::vector<int>{76});
  // symlink_status looks at the entry itself, so neither a link nor a directory is left under the
  // name.
  EXPECT_FALSE(fs::exists(fs::symlink_status(c.Host("EMPTY"))));
  ExpectOutsideUntouched();
}

// Ignore after 76 deletes nothing: the link and the moved directory both stay.
TEST_F(SwappedForRemoval, IgnoreLeavesTheLinkAndTheDirectory) {
  victim_ = "EMPTY";
  AnswerErrors({3});
  Remove(ChooseTreeLine(3).Enter());
  EXPECT_EQ(errors, std::vector<int>{76});
  EXPECT_TRUE(fs::is_symlink(c.Host("EMPTY")));
  EXPECT_TRUE(fs::is_directory(c.Host("EMPTY.old")));
  ExpectOutsideUntouched();
}

}  // namespace
