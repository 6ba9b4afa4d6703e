// Directory reading and sorting on temporary drives.
#include "testkit/directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/disk.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/settings.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace testkit {
namespace {

// errors_ holds each error number the trap receives, in order.
class DirectoryTest : public testsupport::ErrorRecordingTest {
 protected:
  // Reads the mask and returns the lines in use as they are drawn.
  std::vector<std::string> Read(const std::string& mask, int attribute) {
    // Lines are numbered from 1; LastLine may exceed count, because the list is kept longer than
    // the lines in use.
    int count = 0;
    ReadDirectory(mask, list_, attribute, count);
    EXPECT_GE(LastLine(list_), count);
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back(LineText(list_, n));
    return lines;
  }

  testsupport::TempDrive drive_;
  PaneList list_;
};

// A name fills a 17-column field before the size: "COMMAND.COM" is 11 characters plus 6 blanks.
// The empty-directory line is "Dir.", a '\0' and "Empty      0", 4 + 1 + 12 = 17 characters;
// TreeLine(5, ...) indents by 5 blanks.
TEST(DirectoryLines, Formats) {
  EXPECT_EQ(FileLine("COMMAND.COM", 512), "COMMAND.COM      512");
  EXPECT_EQ(FileLine("A", 0), "A                0");
  EXPECT_EQ(FileLine("BIG.ISO", 5000000000ULL), "BIG.ISO          5000000000");
  ASSERT_EQ(kEmptyDirectoryLine.size(), 17u);
  EXPECT_EQ(kEmptyDirectoryLine.substr(0, 4), "Dir.");
  EXPECT_EQ(kEmptyDirectoryLine[4], '\0');
  EXPECT_EQ(kEmptyDirectoryLine.substr(5), "Empty      0");
  EXPECT_EQ(TreeLine(5, "UTIL"), "     UTIL");
}

// The file pane shows 29 columns of a line: sizes of 10^12 bytes and more
// move left into the name's padding so that they show whole, and read back.
TEST(DirectoryLines, LargeSizesShowWholeAndReadBack) {
  // 12 digits fit at column 17 (17 + 12 = 29); 13 digits do not, so HUGE.IMG gets 8 blanks, 8 + 8
  // + 13 = 29, and MAX.IMG gets 3, 7 + 3 + 19 = 29.
  struct Case {
    std::string name;
    unsigned long long size;
    std::string line;
  } cases[] = {
      {"BIG.ISO", 999999999999ULL, "BIG.ISO          999999999999"},
      {"HUGE.IMG", 5497558138880ULL, "HUGE.IMG        5497558138880"},  // 5 TiB
      {"EXT4MAX.IMG", 17592186040320ULL, "EXT4MAX.IMG    17592186040320"},
      {"ABCDEFGH.IMG", 9999999999999999ULL, "ABCDEFGH.IMG 9999999999999999"},
      {"MAX.IMG", 9223372036854775807ULL, "MAX.IMG   9223372036854775807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = FileLine(c.name, c.size);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), 29u);
    EXPECT_EQ(LineSize(line), static_cast<std::int64_t>(c.size));
    // The name still ends at the first blank, so at least one blank always stays.
    EXPECT_EQ(line.substr(0, line.find(' ')), c.name);
  }
}

// Sparse files as large as the file system allows (tmpfs takes 2^63 - 1);
// names short enough for 19 digits in the pane.
TEST_F(DirectoryTest, SparseFilesOfHugeSizesAreListedWhole) {
  struct Case {
    std::string name;
    std::uintmax_t size;
  } cases[] = {
      {"FIVETIB.IMG", 5497558138880ULL},
      {"MAX.IMG", 9223372036854775807ULL},
      {"NEAR.MAX", 9223372036854775806ULL},
  };
  // A drive on tmpfs where there is one: it takes sizes up to 2^63 - 1.
  const char* tmpdir = std::getenv("TMPDIR");
  // The value is copied before setenv, because setenv can invalidate the string getenv returned.
  const std::string savedTmpdir = tmpdir != nullptr ? tmpdir : "";
  if (fs::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  // The drive is made while TMPDIR points at /dev/shm, then TMPDIR is put back as it was.
  testsupport::TempDrive sparse{'C'};
  if (tmpdir != nullptr) {
    setenv("TMPDIR", savedTmpdir.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    sparse.MakeFile(c.name);
    std::error_code error;
    // resize_file makes a sparse file of the size without writing its bytes; a file system that
    // refuses it skips the test.
    fs::resize_file(sparse.Host(c.name), c.size, error);
    if (error)
      GTEST_SKIP() << "the file system refuses " << c.size << " bytes: " << error.message();
    expected.push_back(FileLine(c.name, c.size));
  }
  // The pane lists lines in byte order, so the expected lines are sorted the same way.
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> lines = Read("C:\\*.*", 39);
  EXPECT_EQ(lines, expected);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_LE(lines[k].size(), 29u) << lines[k];
  }
  EXPECT_EQ(LineSize(lines[1]), 9223372036854775807LL);
  // Marking them all sums past 2^64 without overflow.
  directory.FileCount = static_cast<int>(lines.size());
  testsupport::OpenPaneWindow(3, "C:\\*.*");
  SelectAll(list_);
  // 5497558138880 + (2^63 - 1) + (2^63 - 2) is past 2^64, so ByteTotal must hold more than 64
  // bits.
  ByteTotal sum = 0;
  for (const Case& c : cases) sum += c.size;
  EXPECT_TRUE(marks.MarkedBytes == sum);
}

TEST_F(DirectoryTest, FileModeListsFilesSortedByName) {
  // Hidden files are listed with upper-case names; SUB is a directory and is left out of the file
  // list.
  for (const char* name : {"B", "ABC", "AB.TXT", "AB", ".hidden"}) drive_.MakeFile(name, "xy");
  drive_.MakeFile("RO.TXT", std::string(1000, 'r'));
  drive_.SetReadOnly("RO.TXT", true);
  drive_.MakeDir("SUB");
  // '.' sorts before letters, so .HIDDEN is first and AB.TXT comes before ABC; AB comes before
  // AB.TXT because a shorter prefix sorts first.
  EXPECT_EQ(Read("C:\\*.*", 39),
            (std::vector<std::string>{".HIDDEN          2", "AB               2",
                                      "AB.TXT           2", "ABC              2",
                                      "B                2", "RO.TXT           1000"}));
  EXPECT_EQ(LastLine(list_), 26);
  EXPECT_EQ(list_[7], "");
  EXPECT_TRUE(errors_.empty());
}

// 40 files need more than 26 lines, so the list grows to 40.
TEST_F(DirectoryTest, ListSizeFollowsTheScreen) {
  for (int i = 0; i < 40; ++i) drive_.MakeFile("F" + std::to_string(i));
  int count = 0;
  ReadDirectory("C:\\*.*", list_, 39, count);
  EXPECT_EQ(count, 40);
  EXPECT_EQ(LastLine(list_), 40);
}

TEST_F(DirectoryTest, EmptyLineFitsBeforeThePaneSizesAreSet) {
  // A pane size of 0 still leaves room for the single empty-directory line.
  testbox::settings.PaneArraySize = 0;
  drive_.MakeDir("ONLY");
  EXPECT_EQ(Read("C:\\ONLY\\*.*", 39), std::vector<std::string>{kEmptyDirectoryLine});
}

TEST_F(DirectoryTest, DirectoryWithoutFilesGivesTheEmptyLine) {
  drive_.MakeDir("ONLY/SUB");
  list_ = {"", "old", "lines"};
  EXPECT_EQ(Read("C:\\ONLY\\*.*", 39), std::vector<std::string>{kEmptyDirectoryLine});
  EXPECT_EQ(LastLine(list_), 26);
  EXPECT_EQ(list_[2], "");
}

// Each depth adds two blanks after three for the first level; .git is hidden and skipped, RO is
// read-only but still entered, and files never appear in a tree.
TEST_F(DirectoryTest, TreeModeDepthFirstIndented) {
  drive_.MakeDir("DOS/UTIL/DEEP");
  drive_.MakeDir("GAMES");
  drive_.MakeDir("RO/INNER");
  drive_.SetReadOnly("RO", true);
  drive_.MakeDir(".git/objects");
  drive_.MakeFile("DOS/FILE.TXT");
  EXPECT_EQ(Read("C:\\*.*", 16),
            (std::vector<std::string>{"C:\\", "   DOS", "     UTIL", "       DEEP", "   GAMES",
                                      "   RO", "     INNER"}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DirectoryTest, RootWithoutSubdirectoriesIsOneLine) {
  drive_.MakeFile("FILE");
  EXPECT_EQ(Read("C:\\*.*", 16), std::vector<std::string>{"C:\\"});
  EXPECT_EQ(LastLine(list_), 26);
}

TEST_F(DirectoryTest, ReadingRestoresDriveAndDirectory) {
  testsupport::TempDrive other('D');
  other.MakeDir("WORK");
  drive_.MakeDir("A/B");
  // C's current directory is A and D's is WORK, with D selected; reading two C paths must leave
  // all three as they were.
  testsupport::MapDrives({&drive_, &other});
  ASSERT_FALSE(platform::ChangeDirectory("C:\\A"));
  ASSERT_FALSE(platform::ChangeDirectory("D:\\WORK"));
  platform::SelectDisk(3);
  Read("C:\\*.*", 16);
  Read("C:\\A\\B\\*.*", 39);
  EXPECT_EQ(testbox::GetCurrentDrive() + testbox::GetCurrentDirectory(), "D:\\WORK");
  std::string cDirectory;
  ASSERT_FALSE(platform::GetCurrentDirectory(2, cDirectory));
  EXPECT_EQ(cDirectory, "A");
}

TEST_F(DirectoryTest, MissingDirectoryGoesToTheTrap) {
  // A missing directory still gives the empty-directory line, and the trap receives 76.
  EXPECT_EQ(Read("C:\\NODIR\\*.*", 39), std::vector<std::string>{kEmptyDirectoryLine});
  EXPECT_FALSE(errors_.empty());
  EXPECT_EQ(errors_.front(), 76);
}

// Another program creates directories while the tree is read: both passes
// see the tree in one state, so the list matches what was counted.
TEST_F(DirectoryTest, TreeGrowingDuringTheReadIsSeenInOneState) {
  drive_.MakeDir("FIRST");
  // Listing FIRST makes 60 new directories each with a subdirectory X, 120 lines, which the read
  // in progress must not show.
  platform::SetDiskFault([&](std::string_view operation, const std::string& host) {
    if (operation == "list" && host == drive_.Host("FIRST")) {
      for (int i = 0; i < 60; ++i) drive_.MakeDir("NEW" + std::to_string(i) + "/X");
    }
    return 0;
  });
  EXPECT_EQ(Read("C:\\*.*", 16), (std::vector<std::string>{"C:\\", "   FIRST"}));
  EXPECT_EQ(Read("C:\\*.*", 16).size(), 2u + 120u);  // the next read sees them
}

// A fill that finds more lines than its list holds grows the list instead of
// writing past its end.
TEST_F(DirectoryTest, FillingMoreLinesThanCountedGrowsTheList) {
  // 40 directories each with one subdirectory give 80 lines after the root line, far more than the
  // 3 lines small holds.
  for (int i = 0; i < 40; ++i) drive_.MakeDir("D" + std::to_string(i) + "/X");
  PaneList small(3);
  int index = 1;
  platform::WalkDirectory root(platform::WalkScope::kTreeDirectories);
  ASSERT_FALSE(root.Open("C:\\"));
  FillTree(root, small, index, 1);
  EXPECT_EQ(index, 81);
  EXPECT_GE(LastLine(small), 81);
  EXPECT_EQ(LineText(small, 81), "     X");
}

// Both passes of a file list see the directory in one state: it is read once.
TEST_F(DirectoryTest, FileListReadsItsDirectoryOnce) {
  // Thirty files; the hook counts listings of the root.
  for (int i = 0; i < 30; ++i) drive_.MakeFile("F" + std::to_string(i));
  int rootReads = 0;
  platform::SetDiskFault([&](std::string_view operation, const std::string& host) {
    if (operation == "list" && host == drive_.Root()) ++rootReads;
    return 0;
  });
  EXPECT_EQ(Read("C:\\*.*", 39).size(), 30u);
  EXPECT_EQ(rootReads, 1);
  EXPECT_EQ(Read("C:\\*.*", 39).size(), 30u);
  EXPECT_EQ(rootReads, 2);  // a new read reads the disk again
}

// A directory that cannot be read is listed but not entered, and the read
// goes on without a message.
TEST_F(DirectoryTest, PermissionDeniedDirectoriesAreListedNotEntered) {
  drive_.MakeDir("LOCKED/INSIDE");
  drive_.MakeDir("OPEN/INSIDE");
  // Listing LOCKED fails with EACCES: LOCKED stays in the tree, its INSIDE does not, and no error
  // is recorded.
  platform::SetDiskFault([](std::string_view operation, const std::string& host) {
    return operation == "list" && host.ends_with("/LOCKED") ? EACCES : 0;
  });
  EXPECT_EQ(Read("C:\\*.*", 16),
            (std::vector<std::string>{"C:\\", "   LOCKED", "   OPEN", "     INSIDE"}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DirectoryTest, DirectoryDeletedWhileTheTreeIsRead) {
  drive_.MakeDir("A/A1");
  drive_.MakeDir("B/B1");
  int aReads = 0;
  // The first listing of A deletes B; B is still listed, as it was already seen, but B1 is gone,
  // and the read ends in the root.
  platform::SetDiskFault([&](std::string_view operation, const std::string& host) {
    if (operation == "list" && host == drive_.Host("A") && ++aReads == 1) {
      fs::remove_all(drive_.Host("B"));
    }
    return 0;
  });
  EXPECT_EQ(Read("C:\\*.*", 16), (std::vector<std::string>{"C:\\", "   A", "     A1", "   B"}));
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\");
}

TEST_F(DirectoryTest, LinksNeverMakeTheWalkLoop) {
  drive_.MakeDir("DIR/SUB");
  // UP links back to the root and SELF links to itself; the tree shows neither, and the file list
  // shows UP as a 0-byte file and leaves SELF out.
  fs::create_directory_symlink(drive_.Root(), drive_.Host("DIR/UP"));
  fs::create_symlink(drive_.Host("DIR/SELF"), drive_.Host("DIR/SELF"));
  EXPECT_EQ(Read("C:\\*.*", 16), (std::vector<std::string>{"C:\\", "   DIR", "     SUB"}));
  EXPECT_EQ(Read("C:\\DIR\\*.*", 39), std::vector<std::string>{"UP               0"});
}

TEST_F(DirectoryTest, NamesOfEveryKindInTheLists) {
  // A name with a blank, a control character or 200 letters gets a short name with a "~1" ending,
  // in both the file list and the tree.
  drive_.MakeDir("with blank/caf\xC3\xA9");
  drive_.MakeFile(
      "ctl\x01"
      "file",
      "1");
  drive_.MakeFile(std::string(200, 'L'), "22");
  EXPECT_EQ(Read("C:\\*.*", 39),
            (std::vector<std::string>{"CTF57D~1         1", "LL9D4B~1         2"}));
  EXPECT_EQ(Read("C:\\*.*", 16),
            (std::vector<std::string>{"C:\\", "   WI2FBA~1", "     CAF\x90"}));  // café: CAFÉ
}

// DOS paths stop at 64 characters; host trees go deeper and are read whole.
TEST_F(DirectoryTest, TreesDeeperThanDosPathsAreReadWhole) {
  // Twelve nested levels, so the tree has 13 lines with the root, and LEVEL12 is at depth 12,
  // indented 2 * 12 + 1 = 25 blanks.
  std::string host = "LEVEL1";
  for (int level = 2; level <= 12; ++level) host += "/LEVEL" + std::to_string(level);
  drive_.MakeDir(host);
  drive_.MakeFile(host + "/LAST.TXT", "x");
  const std::vector<std::string> tree = Read("C:\\*.*", 16);
  ASSERT_EQ(tree.size(), 13u);
  EXPECT_EQ(tree.back(), TreeLine(25, "LEVEL12"));
  // A line keeps its depth as a number: its text is the name alone.
  EXPECT_EQ(list_[13], "LEVEL12");
  EXPECT_EQ(LineDepth(list_, 13), 12);
  std::string dosPath = "C:\\" + host;
  std::replace(dosPath.begin(), dosPath.end(), '/', '\\');
  EXPECT_GT(dosPath.size(), 64u);
  EXPECT_EQ(Read(dosPath + "\\*.*", 39), std::vector<std::string>{FileLine("LAST.TXT", 1)});
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DirectoryTest, CountsBeyond32767Lines) {
  // 33000 is more than 32767, the largest 16-bit signed count.
  const int files = 33000;
  for (int i = 0; i < files; ++i) drive_.MakeFile("F" + std::to_string(i));
  const std::vector<std::string> lines = Read("C:\\*.*", 39);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(files));
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
}

TEST(SortPaneListTest, ByteOrderShorterFirst) {
  PaneList list = {
      "",         FileLine("B", 1), FileLine("ABC", 1), FileLine("AB.TXT", 1), FileLine("AB", 1),
      "untouched"};
  SortPaneList(list, 4);
  EXPECT_EQ(list, (PaneList{"", FileLine("AB", 1), FileLine("AB.TXT", 1), FileLine("ABC", 1),
                            FileLine("B", 1), "untouched"}));
}

TEST(SortPaneListTest, SortsLikeStdSortWhateverTheInput) {
  // A fixed seed makes the inputs the same on each run.
  std::mt19937 random(3);
  for (int size : {0, 1, 2, 3, 10, 100, 5000, 40000}) {
    // Kind 0 is random bytes, kind 1 the same already sorted, kind 2 only 'a' to 'c', which gives
    // many duplicates; lengths 0 to 7 include empty lines.
    for (int kind = 0; kind < 3; ++kind) {
      PaneList list(static_cast<std::size_t>(size) + 1);
      for (int i = 1; i <= size; ++i) {
        std::string line;
        const int length = static_cast<int>(random() % 8);
        for (int k = 0; k < length; ++k)
          line += static_cast<char>(kind == 2 ? 'a' + random() % 3 : random() % 256);
        list[static_cast<std::size_t>(i)] = line;
      }
      if (kind == 1) std::sort(list.begin() + 1, list.end());  // already sorted
      PaneList expected = list;
      std::sort(expected.begin() + 1, expected.end());
      SortPaneList(list, size);
      EXPECT_EQ(list, expected) << size << " " << kind;
    }
  }
}

}  // namespace
}  // namespace testkit
