// The installer's five searches in one walk give what five plain searches
// give, each listing one directory at a time with find first / find next.
#include "testit/toolsearch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "testbox/dispatch.h"
#include "testit/installer.h"
#include "tests/support/fixture.h"
#include "tests/support/generated_tree.h"
#include "tests/support/temp_drive.h"

namespace testit {
namespace {

// One plain search with the search attribute 55 (every entry but the label)
// for the first file of the name that may run; true once found.
bool PlainSearch(const std::string& dosDirectory, const std::string& wanted, std::string& found) {
  platform::FindRecord record;
  if (platform::FindFirst(dosDirectory + "*.*", 55, record)) return false;
  do {
    const std::string name = record.Name();
    const int attribute = record.data.attribute;
    if (attribute <= 15 || (attribute >= 17 && attribute <= 39)) {
      if (name == wanted &&
          platform::ProgramTrust(dosDirectory + name) == platform::Trust::Trusted) {
        found = dosDirectory;
        return true;
      }
    } else if (attribute == platform::kDirectory && name.front() != '.') {
      if (PlainSearch(dosDirectory + name + "\\", wanted, found)) return true;
    }
  } while (!platform::FindNext(record));
  return false;
}

class ToolSearchTest : public testsupport::ErrorRecordingTest {
 protected:
  testsupport::TempDrive drive_;
};

TEST_F(ToolSearchTest, OneWalkFindsWhatFivePlainSearchesFind) {
  testsupport::FillGeneratedTree(drive_);
  testsupport::InjectUnreadable();
  const std::vector<std::string> tools = {"PKUNZIP.EXE", "PKZIP.EXE", "ARC.EXE", "SCAN.EXE",
                                          "TARNVEX.EXE"};
  std::vector<std::string> plain(tools.size());
  for (std::size_t i = 0; i < tools.size(); ++i) PlainSearch("C:\\", tools[i], plain[i]);
  // The tree puts each case where it belongs; directories named like a tool
  // (PKUNZIP.EXE, TARNVEX.EXE, the link MiXeD\ARC.EXE) are no programs.
  EXPECT_EQ(plain, (std::vector<std::string>{"", "C:\\DOS\\UTIL\\", "C:\\DOS\\", plain[3], ""}));
  EXPECT_EQ(plain[3].substr(0, 8), "C:\\DEEP\\");

  std::vector<std::string> walked(tools.size());
  SearchDriveForFiles("", "C:\\*.*", tools, walked);
  EXPECT_EQ(walked, plain);
  for (std::size_t i = 0; i < tools.size(); ++i) {
    std::string one;
    SearchDriveForFile("", "C:\\*.*", tools[i], one);
    EXPECT_EQ(one, plain[i]) << tools[i];
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ToolSearchTest, NamesNotFoundKeepTheirTexts) {
  drive_.MakeProgram("A/ARC.EXE");
  std::vector<std::string> found = {"kept", "kept"};
  SearchDriveForFiles("", "C:\\*.*", {"PKZIP.EXE", "ARC.EXE"}, found);
  EXPECT_EQ(found, (std::vector<std::string>{"kept", "C:\\A\\"}));
}

TEST_F(ToolSearchTest, UnreadableDriveGoesToTheTrap) {
  platform::SetDiskFault([this](std::string_view operation, const std::string& host) {
    return operation == "list" && host == drive_.Root() ? EIO : 0;
  });
  std::vector<std::string> found(1);
  SearchDriveForFiles("", "C:\\*.*", {"PKZIP.EXE"}, found);
  EXPECT_EQ(found[0], "");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], 57);
}

// ---- Which candidate the search takes ------------------------------------------

constexpr uid_t kOtherUser = 1234;

// One candidate C:\A\PKZIP.EXE as the row lays it out: the file itself, or a
// link to ZZ\REAL.EXE.  Another PKZIP.EXE that may run waits in C:\Z\, later
// in walk order: the search takes A's when it may run, else Z's.
struct Candidate {
  const char* name;
  bool otherOwnsFile;
  unsigned fileMode;
  unsigned directoryMode;  // the file's directory: A, or ZZ behind a link
  bool otherOwnsDirectory;
  const char* link;            // "" for no link; else the link's text
  unsigned linkDirectoryMode;  // A's, when it holds the link
  platform::Trust verdict;
};

std::ostream& operator<<(std::ostream& out, const Candidate& c) { return out << c.name; }

using platform::Trust;
// clang-format off
const Candidate kCandidates[] = {
    // name                               other  mode   dir    other  link                 A dir  verdict
    {"the user's program",                false, 0755,  0755,  false, "",                  0,     Trust::Trusted},
    {"read-only program",                 false, 0555,  0755,  false, "",                  0,     Trust::Trusted},
    {"another user's program",            true,  0755,  0755,  false, "",                  0,     Trust::OthersCanChange},
    {"writable by the group",             false, 0775,  0755,  false, "",                  0,     Trust::OthersCanChange},
    {"writable by others",                false, 0757,  0755,  false, "",                  0,     Trust::OthersCanChange},
    {"not executable",                    false, 0644,  0755,  false, "",                  0,     Trust::NotProgram},
    {"directory writable by the group",   false, 0755,  0775,  false, "",                  0,     Trust::OthersCanChange},
    {"directory writable by all, sticky", false, 0755,  01777, false, "",                  0,     Trust::OthersCanChange},
    {"another user's directory",          false, 0755,  0755,  true,  "",                  0,     Trust::OthersCanChange},
    {"link to a program",                 false, 0755,  0755,  false, "@/ZZ/REAL.EXE",     0755,  Trust::Trusted},
    {"relative link to a program",        false, 0755,  0755,  false, "../ZZ/REAL.EXE",    0755,  Trust::Trusted},
    {"link in a directory others write",  false, 0755,  0755,  false, "../ZZ/REAL.EXE",    0777,  Trust::OthersCanChange},
    {"link into a directory others write",false, 0755,  0777,  false, "../ZZ/REAL.EXE",    0755,  Trust::OthersCanChange},
    {"link to another user's program",    true,  0755,  0755,  false, "../ZZ/REAL.EXE",    0755,  Trust::OthersCanChange},
    {"link to a file not executable",     false, 0644,  0755,  false, "../ZZ/REAL.EXE",    0755,  Trust::NotProgram},
    {"link to a directory",               false, 0755,  0755,  false, "../ZZ",             0755,  Trust::NotProgram},
};
// clang-format on

class CandidateTest : public ToolSearchTest, public ::testing::WithParamInterface<Candidate> {
 protected:
  void Program(const std::string& relative, unsigned mode, unsigned directoryMode) {
    const std::filesystem::path host = drive_.Host(relative);
    drive_.MakeProgram(relative);
    std::filesystem::permissions(host, std::filesystem::perms(mode));
    std::filesystem::permissions(host.parent_path(), std::filesystem::perms(directoryMode));
  }
};

TEST_P(CandidateTest, TheSearchTakesACandidateOnlyWhenItMayRun) {
  const Candidate& c = GetParam();
  if ((c.otherOwnsFile || c.otherOwnsDirectory) && geteuid() != 0) {
    GTEST_SKIP() << "giving a file to another user (chown) needs root";
  }
  Program("Z/PKZIP.EXE", 0755, 0755);
  const std::string file = c.link[0] == '\0' ? "A/PKZIP.EXE" : "ZZ/REAL.EXE";
  Program(file, c.fileMode, c.directoryMode);
  if (c.link[0] != '\0') {
    drive_.MakeDir("A");
    std::string target = c.link;
    if (target.front() == '@') target = drive_.Root() + target.substr(1);
    std::filesystem::create_symlink(target, drive_.Host("A/PKZIP.EXE"));
    std::filesystem::permissions(drive_.Host("A"), std::filesystem::perms(c.linkDirectoryMode));
  }
  if (c.otherOwnsFile) {
    ASSERT_EQ(lchown(drive_.Host(file).c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
  }
  if (c.otherOwnsDirectory) {
    ASSERT_EQ(chown(drive_.Host("A").c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
  }

  EXPECT_EQ(platform::ProgramTrust("C:\\A\\PKZIP.EXE"), c.verdict);
  std::vector<std::string> found(1);
  SearchDriveForFiles("", "C:\\*.*", {"PKZIP.EXE"}, found);
  EXPECT_EQ(found[0], c.verdict == Trust::Trusted ? "C:\\A\\" : "C:\\Z\\");
}

std::string CandidateName(const ::testing::TestParamInfo<Candidate>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Candidates, CandidateTest, ::testing::ValuesIn(kCandidates),
                         CandidateName);

// The home comes first, hidden or not, when its file may run; then the first
// in walk order.
TEST_F(ToolSearchTest, TheHomeComesFirstThenTheWalkOrder) {
  const struct {
    const char* name;
    unsigned homeMode;
    std::vector<std::string> found;
  } cases[] = {
      {"home's program", 0755, {"C:\\.HOME\\", "C:\\A\\"}},
      {"home's program writable by others", 0757, {"C:\\A\\", "C:\\A\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* file : {".HOME/PKZIP.EXE", "A/PKZIP.EXE", "A/ARC.EXE", "B/PKZIP.EXE"}) {
      drive_.MakeProgram(file);
    }
    std::filesystem::permissions(drive_.Host(".HOME/PKZIP.EXE"),
                                 std::filesystem::perms(c.homeMode));
    std::vector<std::string> found(2);
    SearchDriveForFiles("C:\\.HOME", "C:\\*.*", {"PKZIP.EXE", "ARC.EXE"}, found);
    EXPECT_EQ(found, c.found);
  }
}

}  // namespace
}  // namespace testit
