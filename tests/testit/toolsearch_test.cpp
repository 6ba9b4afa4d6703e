// The installer's five searches in one walk give what five plain searches
// give, each listing one directory at a time with find first / find next.
#include "testit/toolsearch.h"

#include <gtest/gtest.h>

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

// One plain search with the search attribute 55 (every entry but the label).
void PlainSearch(const std::string& dosDirectory, const std::string& wanted, std::string& found) {
  // A nonzero result from FindFirst ends this directory's search with found left as it was, and
  // the loop runs until FindNext returns nonzero.
  platform::FindRecord record;
  if (platform::FindFirst(dosDirectory + "*.*", 55, record)) return;
  do {
    const std::string name = record.Name();
    const int attribute = record.data.attribute;
    // Each match overwrites found, so if a name is in several directories, the last one reached in
    // listing order wins.
    if (attribute <= 15 || (attribute >= 17 && attribute <= 39)) {
      if (name == wanted) found = dosDirectory;
    } else if (attribute == platform::kDirectory && name.front() != '.') {
      // Names starting with '.' are skipped, which keeps the walk from descending into a
      // directory's own "." and ".." entries.
      PlainSearch(dosDirectory + name + "\\", wanted, found);
    }
  } while (!platform::FindNext(record));
}

// The fixture collects errors from ErrorRecordingTest in errors_ and gives each test its own
// temporary drive.
class ToolSearchTest : public testsupport::ErrorRecordingTest {
 protected:
  testsupport::TempDrive drive_;
};

TEST_F(ToolSearchTest, OneWalkFindsWhatFivePlainSearchesFind) {
  testsupport::FillGeneratedTree(drive_);
  // The final errors_ check runs after this injection.
  testsupport::InjectUnreadable();
  const std::vector<std::string> tools = {"PKUNZIP.EXE", "PKZIP.EXE", "ARC.EXE", "SCAN.EXE",
                                          "TARNVEX.EXE"};
  std::vector<std::string> plain(tools.size());
  // Each tool gets its own full walk from the root; a tool that is never found keeps an empty
  // string.
  for (std::size_t i = 0; i < tools.size(); ++i) PlainSearch("C:\\", tools[i], plain[i]);
  // The tree puts each case where it belongs.
  EXPECT_EQ(plain,
            (std::vector<std::string>{"C:\\", "C:\\LO70A6~1\\SUB\\", "C:\\MiXeD\\", plain[3], ""}));
  EXPECT_EQ(plain[3].substr(0, 8), "C:\\DEEP\\");

  std::vector<std::string> walked(tools.size());
  // One walk fills all five slots at once, and the result must equal the five separate plain
  // searches slot for slot.
  SearchDriveForFiles("C:\\*.*", tools, walked);
  EXPECT_EQ(walked, plain);
  for (std::size_t i = 0; i < tools.size(); ++i) {
    std::string one;
    // The single-name search must agree with the plain search for each tool as well.
    SearchDriveForFile("C:\\*.*", tools[i], one);
    EXPECT_EQ(one, plain[i]) << tools[i];
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ToolSearchTest, NamesNotFoundKeepTheirTexts) {
  drive_.MakeDir("A");
  drive_.MakeFile("A/ARC.EXE", "x");
  std::vector<std::string> found = {"kept", "kept"};
  SearchDriveForFiles("C:\\*.*", {"PKZIP.EXE", "ARC.EXE"}, found);
  EXPECT_EQ(found, (std::vector<std::string>{"kept", "C:\\A\\"}));
}

TEST_F(ToolSearchTest, UnreadableDriveGoesToTheTrap) {
  // Only listing the drive's root host directory fails; every other disk operation goes through
  // unchanged.
  platform::SetDiskFault([this](std::string_view operation, const std::string& host) {
    return operation == "list" && host == drive_.Root() ? EIO : 0;
  });
  std::vector<std::string> found(1);
  SearchDriveForFiles("C:\\*.*", {"PKZIP.EXE"}, found);
  // The root listing fails, so nothing is found and the slot keeps its empty text.
  EXPECT_EQ(found[0], "");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], 57);
}

}  // namespace
}  // namespace testit
