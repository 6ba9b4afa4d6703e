// The tree read walks each directory once through handles; its lines must be
// those of a plain read that lists one directory at a time with find first /
// find next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "testbox/dispatch.h"
#include "testbox/settings.h"
#include "testkit/directory.h"
#include "tests/support/fixture.h"
#include "tests/support/generated_tree.h"
#include "tests/support/temp_drive.h"

namespace testkit {
namespace {

// The plain read: every directory listed whole (a status call per entry),
// each subdirectory found by its DOS path from the drive's root.
void PlainTreeLevel(const std::string& dosDirectory, int indent, std::vector<std::string>& lines) {
  platform::FindRecord record;
  if (platform::FindFirst(dosDirectory + "*.*", platform::kDirectory, record)) return;
  do {
    const std::string name = record.Name();
    if ((record.data.attribute & platform::kDirectory) == 0 || name.front() == '.') continue;
    lines.push_back(TreeLine(indent, name));
    PlainTreeLevel(dosDirectory + name + "\\", indent + 2, lines);
  } while (!platform::FindNext(record));
}

std::vector<std::string> PlainTree(const std::string& root) {
  std::vector<std::string> lines{root};
  PlainTreeLevel(root, 3, lines);
  return lines;
}

class TreeWalkTest : public testsupport::ErrorRecordingTest {
 protected:
  void SetUp() override {
    ErrorRecordingTest::SetUp();
    testsupport::FillGeneratedTree(drive_);
    testsupport::InjectUnreadable();
  }

  std::vector<std::string> Read(const std::string& mask) {
    PaneList list;
    int count = 0;
    ReadDirectory(mask, list, 16, count);
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back(LineText(list, n));
    return lines;
  }

  testsupport::TempDrive drive_;
};

TEST_F(TreeWalkTest, LinesAreThoseOfAPlainRead) {
  const std::vector<std::string> plain = PlainTree("C:\\");
  ASSERT_GT(plain.size(), 120u);  // the deep chain is in it
  EXPECT_EQ(Read("C:\\*.*"), plain);
  EXPECT_TRUE(errors_.empty());
}

// The tree reads no file it need not, yet a file whose name or alias takes a
// directory's alias makes that alias count up, as in a full listing.
TEST_F(TreeWalkTest, FilesTakingADirectorysAliasMakeItCountUp) {
  const std::vector<std::string> lines = Read("C:\\*.*");
  for (const char* counted : {"   LOAEEF~2", "   LO000B~2"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), counted), lines.end()) << counted;
  }
}

// Directories whose names a file or another directory has in another case:
// the tree reads the files' names, so the names are a full listing's.
TEST_F(TreeWalkTest, NamesEqualButForCaseAreSettledAsInAFullListing) {
  std::vector<std::string> names = Read("C:\\CASES\\*.*");
  names.erase(names.begin());  // the line of C:\CASES itself
  for (std::string& name : names) name.erase(0, name.find_first_not_of(' '));
  const auto has = [&names](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const auto aliases = [&names](const std::string& start) {
    return std::count_if(names.begin(), names.end(), [&start](const std::string& name) {
      return name.starts_with(start) && name.find('~') != std::string::npos;
    });
  };
  EXPECT_EQ(names.size(), 5u);
  EXPECT_TRUE(has("SRC"));
  EXPECT_TRUE(has("TWIN"));
  EXPECT_EQ(aliases("DO"), 1);  // docs, beside the file DOCS
  EXPECT_EQ(aliases("MI"), 1);  // Mixed, after the file MIxed
  EXPECT_EQ(aliases("SR"), 1);  // Src, after src
}

TEST_F(TreeWalkTest, SubtreeLinesAreThoseOfAPlainRead) {
  // Starting below the root: a drive's own directory names, aliases included.
  const std::vector<std::string> plain = PlainTree("C:\\LO8FFC~1\\");
  ASSERT_GT(plain.size(), 1u);
  std::vector<std::string> walked = Read("C:\\LO8FFC~1\\*.*");
  walked.front() = "C:\\LO8FFC~1\\";  // line 1 is the drive's root as the mask gives it
  EXPECT_EQ(walked, plain);
}

// The names a walk gives lead back to their directories.
TEST_F(TreeWalkTest, WalkedNamesResolve) {
  platform::WalkDirectory root;
  ASSERT_FALSE(root.Open("C:\\"));
  for (const platform::WalkEntry& entry : root.entries) {
    if ((entry.attribute & platform::kDirectory) == 0) continue;
    platform::WalkDirectory sub;
    const platform::DosError opened = root.OpenSubdirectory(entry, sub);
    platform::WalkDirectory byPath;
    EXPECT_EQ(byPath.Open("C:\\" + entry.dosName).number, opened.number) << entry.dosName;
    EXPECT_EQ(byPath.entries.size(), sub.entries.size()) << entry.dosName;
  }
}

TEST_F(TreeWalkTest, MissingTopGoesToTheTrap) {
  EXPECT_EQ(Read("C:\\NODIR\\*.*"), std::vector<std::string>{"C:\\"});
  EXPECT_EQ(errors_, std::vector<int>{76});
}

}  // namespace
}  // namespace testkit
