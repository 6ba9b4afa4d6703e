// Following directories: what changes in them is noticed, gathered until it
// settles (on the test backend's clock), handed over once, and forgotten
// where a read covers it.
#include "platform/watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using platform::DiskChanges;
using platform::FollowedDirectory;

class Watch : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::UseHeadless();
    c.MakeDir("DOCS/OLD");
    c.MakeDir("SRC");
    c.MakeFile("DOCS/A.TXT", "a");
  }
  void TearDown() override { platform::FollowDirectories({}); }

  // Reads what the kernel reported; the test backend's clock moves on.
  static void After(int milliseconds) {
    platform::CollectDiskChanges();
    headless::Backend().AdvanceClock(milliseconds);
  }

  testsupport::TempDrive c{'C'};
};

TEST_F(Watch, ChangesAreHandedOverOnceTheySettle) {
  platform::FollowDirectories({{"C:\\DOCS\\", true}, {"C:\\SRC\\", false}});
  EXPECT_EQ(platform::FollowedCount(), 2);
  EXPECT_EQ(platform::DiskChangesDueAt(), -1);
  c.MakeFile("DOCS/B.TXT", "b");
  After(60);
  EXPECT_FALSE(platform::DiskChangesDue());
  c.MakeFile("DOCS/C.TXT", "c");  // a change meanwhile: the wait starts again
  After(60);
  EXPECT_FALSE(platform::DiskChangesDue());
  After(platform::kChangesSettleMs);
  ASSERT_TRUE(platform::DiskChangesDue());
  const DiskChanges changes = platform::TakeDiskChanges();
  EXPECT_EQ(changes.entries, std::vector<std::string>{"C:\\DOCS\\"});
  EXPECT_TRUE(changes.subdirectories.empty());
  EXPECT_FALSE(platform::DiskChangesDue());
  EXPECT_EQ(platform::DiskChangesDueAt(), -1);
}

TEST_F(Watch, AFileWrittenWithoutPauseIsHandedOverAtTheLongestGather) {
  platform::FollowDirectories({{"C:\\DOCS\\", true}});
  for (int ms = 0; ms < platform::kChangesLongestGatherMs; ms += 50) {
    c.MakeFile("DOCS/A.TXT", std::string(static_cast<std::size_t>(ms), 'a'));
    After(50);
  }
  EXPECT_TRUE(platform::DiskChangesDue());
}

// A tree's directory tells only of directories that come, go or are renamed;
// hidden ones are not in the tree.  A file pane's directory tells of every
// entry.
TEST_F(Watch, WhatEachKindOfDirectoryTellsOf) {
  platform::FollowDirectories({{"C:\\DOCS\\", true}, {"C:\\SRC\\", false}});
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> entries, subdirectories;
  };
  const std::vector<Case> cases = {
      {"a file made in the tree's directory", [&] { c.MakeFile("SRC/X.C", "x"); }, {}, {}},
      {"a hidden directory made there", [&] { c.MakeDir("SRC/.git"); }, {}, {}},
      {"a directory made there", [&] { c.MakeDir("SRC/LIB"); }, {}, {"C:\\SRC\\"}},
      {"a directory renamed there",
       [&] { fs::rename(c.Host("SRC/LIB"), c.Host("SRC/LIB2")); },
       {},
       {"C:\\SRC\\"}},
      {"a file grown in the pane's directory",
       [&] { c.MakeFile("DOCS/A.TXT", "longer"); },
       {"C:\\DOCS\\"},
       {}},
      {"a directory removed there",
       [&] { fs::remove(c.Host("DOCS/OLD")); },
       {"C:\\DOCS\\"},
       {"C:\\DOCS\\"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    test.change();
    After(platform::kChangesSettleMs);
    const DiskChanges changes = platform::TakeDiskChanges();
    EXPECT_EQ(changes.entries, test.entries);
    EXPECT_EQ(changes.subdirectories, test.subdirectories);
  }
}

// A read covers what changed before it: a file read the directory's entries,
// a tree read the subdirectories on its drive; other changes stay.
TEST_F(Watch, AReadCoversWhatChangedBeforeIt) {
  platform::FollowDirectories({{"C:\\DOCS\\", true}, {"C:\\SRC\\", false}});
  c.MakeDir("DOCS/NEW");
  c.MakeDir("SRC/LIB");
  platform::CoverDiskChanges("C:\\DOCS\\", false);
  After(platform::kChangesSettleMs);
  DiskChanges changes = platform::TakeDiskChanges();
  EXPECT_TRUE(changes.entries.empty());
  EXPECT_EQ(changes.subdirectories, (std::vector<std::string>{"C:\\DOCS\\", "C:\\SRC\\"}));

  c.MakeFile("DOCS/N.TXT");
  c.MakeDir("SRC/LIB/DEEP");
  c.MakeDir("SRC/MORE");
  platform::CoverDiskChanges("C:\\", true);
  EXPECT_TRUE(platform::DiskChangesDue() || platform::DiskChangesDueAt() >= 0);
  After(platform::kChangesSettleMs);
  changes = platform::TakeDiskChanges();
  EXPECT_EQ(changes.entries, std::vector<std::string>{"C:\\DOCS\\"});
  EXPECT_TRUE(changes.subdirectories.empty());

  // Covered whole: nothing is left to be due.
  c.MakeFile("DOCS/M.TXT");
  platform::CoverDiskChanges("C:\\DOCS\\", false);
  EXPECT_EQ(platform::DiskChangesDueAt(), -1);
}

// A directory that cannot be watched is simply not followed; a followed
// directory that goes is told of once, and its watch goes with it.
TEST_F(Watch, WhatCannotBeWatchedIsNotFollowed) {
  platform::FollowDirectories({{"C:\\DOCS\\", true}, {"C:\\NONE\\", true}, {"C:\\SRC\\", false}});
  EXPECT_EQ(platform::FollowedCount(), 2);
  fs::remove(c.Host("SRC"));
  After(platform::kChangesSettleMs);
  const DiskChanges changes = platform::TakeDiskChanges();
  EXPECT_EQ(changes.subdirectories, std::vector<std::string>{"C:\\SRC\\"});
  EXPECT_EQ(platform::FollowedCount(), 1);
  platform::FollowDirectories({});
  EXPECT_EQ(platform::FollowedCount(), 0);
  EXPECT_EQ(platform::DiskChangeDescriptor(), -1);
}

}  // namespace
