// A pane line is the host file it was read from: deletions and copies act on
// that file whatever its alias, copies keep its name, and a directory or
// name swapped for a link meanwhile is never followed out of the drive.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/disk.h"
#include "platform/keys.h"
#include "testkit/archivers.h"
#include "testkit/copy.h"
#include "testkit/delete.h"
#include "testkit/panes.h"
#include "tests/support/file_commands.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using headless::Script;
using testkit::directory;

constexpr int kGoOn = 3;

const std::vector<std::string> kReports = {"annual report 2023.txt", "annual report 2024.txt",
                                           "annual report 2025.txt", "annual report 2026.txt"};

class Identity : public testsupport::FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    c.MakeDir("A");
    c.MakeDir("B");
  }
  // The DOS name the file pane shows for a host name.
  static std::string ShownName(const std::string& host) {
    for (const auto& [dos, name] : directory.FileList.source.hostNames) {
      if (name.Bytes() == host) return dos;
    }
    return "(not listed)";
  }
  // Shows dir and marks the lines of the given host names.
  void ShowAndMarkHosts(const std::string& dir, const std::vector<std::string>& hosts) {
    ShowAndMark(dir, {});
    std::vector<std::string> names;
    names.reserve(hosts.size());
    for (const std::string& host : hosts) names.push_back(ShownName(host));
    ShowAndMark(dir, names);
    ASSERT_EQ(testkit::marks.MarkedCount, static_cast<int>(hosts.size()));
  }
  void Delete(const Script& script) {
    Feed(script);
    testkit::DeleteFiles(directory.DriveList, directory.TreeList, directory.FileList);
  }
  // Target selection keys: Tab into the tree, then line 3 (C:\ 1, A 2, B 3).
  static Script ChooseB() { return Script().Tab().Scan(platform::kScanDown, 3).Enter().Wait(1); }
  // Copies the marked files into C:\B.
  void CopyToB(const Script& answers) {
    Script keys = ChooseB();
    for (const auto& step : answers.steps) keys.steps.push_back(step);
    Feed(keys);
    testkit::CopyFiles("", "", directory.DriveList, directory.TreeList, directory.FileList,
                       testkit::kCopyMode);
  }
};

TEST_F(Identity, DeleteRemovesExactlyTheMarkedFiles) {
  for (const std::string& name : kReports) c.MakeFile("A/" + name, name);
  ShowAndMarkHosts("C:\\A\\", {kReports[1], kReports[2]});
  Delete(Script().Enter());
  EXPECT_TRUE(c.Exists("A/" + kReports[0]));
  EXPECT_FALSE(c.Exists("A/" + kReports[1]));
  EXPECT_FALSE(c.Exists("A/" + kReports[2]));
  EXPECT_TRUE(c.Exists("A/" + kReports[3]));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Identity, DeleteOfManyLongNamesTakesEveryMarkedFile) {
  std::vector<std::string> hosts;
  for (int i = 0; i < 300; ++i) {
    hosts.push_back("annual report " + std::to_string(1700 + i) + ".txt");
    c.MakeFile("A/" + hosts.back(), "x");
  }
  c.MakeFile("A/keep me please.txt", "kept");
  ShowAndMarkHosts("C:\\A\\", hosts);
  Delete(Script().Enter());
  EXPECT_TRUE(errors.empty());
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(c.Host("A"))) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"keep me please.txt"});
}

TEST_F(Identity, CopyKeepsTheHostNameAndNeverTouchesANamesakeByAlias) {
  c.MakeFile("A/annual report 2023.txt", "2023 text");
  c.MakeFile("A/caf\xC3\xA9.txt", "caf\xC3\xA9");
  c.MakeFile("A/Quarterly report 2026.txt", "quarterly");
  c.MakeFile("B/annual report 2020.txt", "2020 text");
  ShowAndMarkHosts("C:\\A\\",
                   {"annual report 2023.txt", "caf\xC3\xA9.txt", "Quarterly report 2026.txt"});
  CopyToB(Script().Enter());  // only the question "About to copy files"
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(c.ReadFile("B/annual report 2020.txt"), "2020 text");
  EXPECT_EQ(c.ReadFile("B/annual report 2023.txt"), "2023 text");
  EXPECT_EQ(c.ReadFile("B/caf\xC3\xA9.txt"), "caf\xC3\xA9");
  EXPECT_EQ(c.ReadFile("B/Quarterly report 2026.txt"), "quarterly");
  EXPECT_TRUE(Backend().ScriptDone());
  EXPECT_TRUE(LeftoverTemporaries("B").empty());
}

TEST_F(Identity, TheOverwriteQuestionNamesTheTargetAsThePanesShowIt) {
  c.MakeFile("A/annual report 2023.txt", "new");
  c.MakeFile("B/annual report 2023.txt", "old");
  ShowAndMarkHosts("C:\\A\\", {"annual report 2023.txt"});
  Feed(ChooseB());
  EXPECT_THROW(testkit::CopyFiles("", "", directory.DriveList, directory.TreeList,
                                  directory.FileList, testkit::kCopyMode),
               headless::ScriptExhausted);
  EXPECT_TRUE(OnScreen("C:\\B\\AN14DC~1.TXT ?"));
}

// Another program swaps the listed directory for a link between the question
// and the action: the disk seam's first look at the directory is the moment.
class SwappedDirectory : public Identity {
 protected:
  void SetUp() override {
    Identity::SetUp();
    for (const std::string& name : kReports) c.MakeFile("A/" + name, "listed");
    for (const std::string& name : kReports) elsewhere_.MakeFile(name, "outside");
    testsupport::MapDrives({&c});
  }
  void SwapWhenAsked() {
    platform::SetDiskFault([this](std::string_view operation, const std::string& host) {
      if (operation == "list" && host == c.Host("A") && !swapped_) {
        swapped_ = true;
        fs::rename(c.Host("A"), c.Host("A.old"));
        fs::create_directory_symlink(elsewhere_.Root(), c.Host("A"));
      }
      return 0;
    });
  }
  void ExpectNothingOutsideTouched() {
    for (const std::string& name : kReports) {
      EXPECT_EQ(c.ReadFile("A.old/" + name), "listed") << name;
      std::ifstream in(elsewhere_.Root() + "/" + name);
      std::string text;
      std::getline(in, text);
      EXPECT_EQ(text, "outside") << name;
    }
  }
  testsupport::TempDrive elsewhere_{'Z'};
  bool swapped_ = false;
};

TEST_F(SwappedDirectory, DeleteGivesPathNotFound) {
  ShowAndMarkHosts("C:\\A\\", kReports);
  SwapWhenAsked();
  AnswerErrors({kGoOn, kGoOn});
  Delete(Script().Enter());
  EXPECT_TRUE(swapped_);
  // The deletion finds the directory gone, and so does the pane's new read.
  EXPECT_EQ(errors, (std::vector<int>{76, 76}));
  ExpectNothingOutsideTouched();
}

TEST_F(SwappedDirectory, CopyGivesPathNotFound) {
  ShowAndMarkHosts("C:\\A\\", {kReports[0]});
  SwapWhenAsked();
  AnswerErrors({kGoOn});
  CopyToB(Script().Enter());
  EXPECT_TRUE(swapped_);
  EXPECT_EQ(errors, std::vector<int>{76});
  EXPECT_FALSE(c.Exists("B/" + kReports[0]));
  ExpectNothingOutsideTouched();
}

TEST_F(SwappedDirectory, ToolWordsGivePathNotFound) {
  ShowAndMarkHosts("C:\\A\\", {kReports[1]});
  testkit::MarkedFiles marked;
  testkit::ListMarkedFiles(directory.FileList, testkit::marks.MarkedNames, marked);
  fs::rename(c.Host("A"), c.Host("A.old"));
  fs::create_directory_symlink(elsewhere_.Root(), c.Host("A"));
  std::vector<platform::ProgramWord> words;
  EXPECT_EQ(testkit::MarkedProgramWords(marked, words).number, 76);
}

// The archivers and the scanner get the listed files' host paths: after the
// first marked file is deleted the aliases are numbered anew, and a look-up of
// the second alias would now name another file.
TEST_F(Identity, ToolWordsCarryTheListedHostFiles) {
  for (const std::string& name : kReports) c.MakeFile("A/" + name, name);
  ShowAndMarkHosts("C:\\A\\", {kReports[1], kReports[2]});
  testkit::MarkedFiles marked;
  testkit::ListMarkedFiles(directory.FileList, testkit::marks.MarkedNames, marked);
  fs::remove(c.Host("A/" + kReports[0]));
  std::vector<platform::ProgramWord> words;
  ASSERT_FALSE(testkit::MarkedProgramWords(marked, words));
  ASSERT_EQ(words.size(), 3U);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(words[k].shown, marked.files[k].dosPath);
    EXPECT_EQ(words[k].host, c.Host("A/" + kReports[k]));
  }
}

TEST_F(Identity, ALinkInTheTargetIsReplacedNeverWrittenThrough) {
  testsupport::TempDrive outside{'Z'};
  testsupport::MapDrives({&c});
  outside.MakeFile("secret.txt", "outside stays");
  c.MakeFile("A/notes.txt", "copied text");
  fs::create_symlink(outside.Host("secret.txt"), c.Host("B/notes.txt"));
  ShowAndMarkHosts("C:\\A\\", {"notes.txt"});
  CopyToB(Script().Enter().Enter());  // Overwrite? Yes.  About to copy? Yes.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(outside.ReadFile("secret.txt"), "outside stays");
  EXPECT_FALSE(fs::is_symlink(c.Host("B/notes.txt")));
  EXPECT_EQ(c.ReadFile("B/notes.txt"), "copied text");
}

TEST_F(Identity, AFileReplacedByADirectoryOrLinkAfterMarkingIsNotDeleted) {
  c.MakeFile("A/plain.txt", "x");
  c.MakeFile("A/second file.txt", "y");
  testsupport::TempDrive outside{'Z'};
  testsupport::MapDrives({&c});
  outside.MakeFile("victim.txt", "outside");
  ShowAndMarkHosts("C:\\A\\", {"plain.txt", "second file.txt"});
  fs::remove(c.Host("A/plain.txt"));
  fs::create_directory(c.Host("A/plain.txt"));
  fs::remove(c.Host("A/second file.txt"));
  fs::create_symlink(outside.Host("victim.txt"), c.Host("A/second file.txt"));
  AnswerErrors({kGoOn});
  Delete(Script().Enter());
  // The directory is not a file to delete; the link is removed itself.
  EXPECT_EQ(errors, std::vector<int>{53});
  EXPECT_TRUE(fs::is_directory(c.Host("A/plain.txt")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(c.Host("A/second file.txt"))));
  EXPECT_EQ(outside.ReadFile("victim.txt"), "outside");
}

}  // namespace
