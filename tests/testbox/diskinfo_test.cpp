// File-system queries on temporary drives.
#include "testbox/diskinfo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>

#include "testbox/dispatch.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace testbox {
namespace {

// The fixture gives a temporary drive C and errors_, the error numbers recorded during a test.
class DiskInfoTest : public testsupport::ErrorRecordingTest {
 protected:
  testsupport::TempDrive drive_;
};

TEST_F(DiskInfoTest, CurrentDriveAndDirectory) {
  drive_.MakeDir("DOS/UTIL");
  // The drive and directory join into a full path; the root directory is "\".
  EXPECT_EQ(GetCurrentDrive() + GetCurrentDirectory(), "C:\\");
  // ChangeDirectory returns false on success, so ASSERT_FALSE stops the test if the change fails.
  ASSERT_FALSE(platform::ChangeDirectory("C:\\DOS"));
  EXPECT_EQ(GetCurrentDrive() + GetCurrentDirectory(), "C:\\DOS");
  ASSERT_FALSE(platform::ChangeDirectory("UTIL"));
  EXPECT_EQ(GetCurrentDirectory(), "\\DOS\\UTIL");
}

// D's current directory is \WORK, yet selecting D lands in its root. The text "d:" is cut to "d".
TEST_F(DiskInfoTest, SelectDriveCutsTheTextAndGoesToTheRoot) {
  testsupport::TempDrive other('D');
  other.MakeDir("WORK");
  testsupport::MapDrives({&drive_, &other});
  ASSERT_FALSE(platform::ChangeDirectory("D:\\WORK"));
  std::string text = "d:";
  SelectDrive(text);
  EXPECT_EQ(text, "d");
  EXPECT_EQ(GetCurrentDrive() + GetCurrentDirectory(), "D:\\");
  EXPECT_TRUE(errors_.empty());

  std::string missing = "Q";
  // A drive that is not mapped records error 68 and leaves the current drive on D.
  SelectDrive(missing);
  EXPECT_EQ(errors_, std::vector<int>{68});
  EXPECT_EQ(GetCurrentDrive(), "D:");
}

TEST_F(DiskInfoTest, FileExistsFindsFilesButNotDirectories) {
  drive_.MakeDir("DIR");
  drive_.MakeFile(".hidden");
  drive_.MakeFile("RO.TXT");
  drive_.SetReadOnly("RO.TXT", true);
  // Hidden and read-only files, wildcards and other letter cases all count as found, but a
  // directory does not. Missing paths return false and record no error.
  EXPECT_FALSE(FileExists("C:\\DIR"));
  EXPECT_TRUE(FileExists("C:\\.hidden"));
  EXPECT_TRUE(FileExists("C:\\ro.txt"));
  EXPECT_TRUE(FileExists("C:\\*.TXT"));
  EXPECT_FALSE(FileExists("C:\\NOFILE"));
  EXPECT_FALSE(FileExists("C:\\NODIR\\FILE"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DiskInfoTest, CountEntriesInFileAndDirectoryMode) {
  drive_.MakeDir("A/B");
  drive_.MakeDir("C");
  drive_.MakeDir(".git/objects");  // hidden: not searched with attribute 10h
  drive_.MakeFile("F1");
  drive_.MakeFile(".F2");
  drive_.MakeFile("A/F3");
  // CountEntries adds to counter and returns it. In directory mode (16) it counts subdirectories
  // recursively: 5 + A + A\B + C = 8, and hidden .git is skipped.
  int counter = 5;
  EXPECT_EQ(CountEntries("C:\\*.*", 16, counter), 8);
  EXPECT_EQ(counter, 8);
  // The recursion leaves the current directory where it was.
  EXPECT_EQ(GetCurrentDirectory(), "\\");
  counter = 0;
  // File mode (39) counts files of the named directory only, hidden ones included: F1 and .F2 make
  // 2, and A\F3 is not counted.
  EXPECT_EQ(CountEntries("C:\\*.*", 39, counter), 2);
  counter = 0;
  EXPECT_EQ(CountEntries("C:\\A\\*.*", 39, counter), 1);
  counter = 0;
  EXPECT_EQ(CountEntries("C:\\C\\*.*", 39, counter), 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DiskInfoTest, CountEntriesPassesOverUnreadableDirectories) {
  drive_.MakeDir("OPEN/X");
  drive_.MakeDir("LOCKED/Y/Z");
  // The fault hook returns EACCES when LOCKED's host path is listed and 0 for every other
  // operation.
  platform::SetDiskFault([](std::string_view operation, const std::string& host) {
    return operation == "list" && host.ends_with("/LOCKED") ? EACCES : 0;
  });
  int counter = 1;
  // 1 + OPEN + OPEN\X + LOCKED = 4; Y and Z inside LOCKED are never reached, and nothing is
  // recorded.
  EXPECT_EQ(CountEntries("C:\\*.*", 16, counter), 4);  // LOCKED listed, not entered
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(GetCurrentDirectory(), "\\");
}

TEST_F(DiskInfoTest, CountEntriesOfAMissingDirectoryGoesToTheTrap) {
  int counter = 0;
  EXPECT_EQ(CountEntries("C:\\NODIR\\*.*", 39, counter), 0);
  // A missing directory records error 76 and returns the counter unchanged.
  EXPECT_EQ(errors_, std::vector<int>{76});
}

// The number in a 15-character picture field: blanks, then digits with a
// comma between groups of three; -1 when the field has another form.
double PictureValue(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  // The field must be exactly 15 characters and not all blanks.
  if (field.size() != 15 || first == std::string::npos) return -1;
  std::string digits;
  for (std::size_t i = first; i < field.size(); ++i) {
    // Comma places are counted from the right end. In "999,999,999,999" they fall at indexes 3, 7
    // and 11, where (15 - i) % 4 == 0.
    const bool commaPlace = (field.size() - i) % 4 == 0;
    if (commaPlace ? field[i] != ',' : !std::isdigit(static_cast<unsigned char>(field[i])))
      return -1;
    if (!commaPlace) digits += field[i];
  }
  return std::stod(digits);
}

TEST_F(DiskInfoTest, ShowDiskSpaceOnTheLastRow) {
  // Both figures may drift by up to 256 MiB between the program's reading and the test's.
  constexpr double kSlack = 256.0 * 1024 * 1024;  // other programs write meanwhile
  ShowDiskSpace();
  platform::DiskSpace space;
  ASSERT_FALSE(platform::DiskFreeSpace(platform::kCurrentDrive, space));
  // Row 25 holds the label in 0-9, the total picture in 10-24, " bytes " in 25-31, the free
  // picture in 32-46 and " free " in 47-52.
  const std::string row = headless::RowText(25);
  EXPECT_EQ(row.substr(0, 10), "Disk size ");
  EXPECT_EQ(row.substr(25, 7), " bytes ");
  EXPECT_EQ(row.substr(47, 6), " free ");
  EXPECT_NEAR(PictureValue(row.substr(10, 15)), static_cast<double>(space.totalBytes), kSlack);
  EXPECT_NEAR(PictureValue(row.substr(32, 15)), static_cast<double>(space.freeBytes), kSlack);
  EXPECT_EQ(headless::AttrAt(25, 1), 0x17);  // white on blue
  EXPECT_NEAR(static_cast<double>(FreeDiskBytes()), static_cast<double>(space.freeBytes), kSlack);
}

// The disk line ends by column 52, leaving a blank before the byte total
// from column 53: larger sizes are given in KB, MB, GB ... to the nearest.
TEST(DiskSpaceText, KeepsABlankBeforeTheByteTotal) {
  constexpr std::uint64_t kTB = 1ULL << 40;
  struct Case {
    std::uint64_t total, free;
    const char* text;
  } cases[] = {
      {999'999'999'999ULL, 85'245'968'392ULL,
       "Disk size 999,999,999,999 bytes  85,245,968,392 free"},
      {1'000'204'886'016ULL, 85'245'968'392ULL,
       "Disk size     976,762,584 KB      83,248,016 KB free"},
      {4 * kTB + 511, 0, "Disk size   4,294,967,296 KB               0 KB free"},
      {~0ULL, ~0ULL, "Disk size  17,179,869,184 GB  17,179,869,184 GB free"},
  };
  for (const Case& c : cases) {
    const std::string text = DiskSpaceText(c.total, c.free);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), 52U) << text;
  }
}

TEST_F(DiskInfoTest, UnsignedWordWidensNegativeValues) {
  // A negative 16-bit value gains 65536: -1 becomes 65535 and -32768 becomes 32768.
  EXPECT_EQ(UnsignedWord(-1), 65535);
  EXPECT_EQ(UnsignedWord(-32768), 32768);
  EXPECT_EQ(UnsignedWord(32767), 32767);
  EXPECT_EQ(UnsignedWord(0), 0);
}

}  // namespace
}  // namespace testbox
