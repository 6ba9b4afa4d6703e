// A find of one exact name asks the file system for that name in upper case
// and then in lower case alone; the directory is listed only when the name
// must be resolved as an alias or in mixed case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/disk.h"
#include "tests/support/temp_drive.h"

namespace platform {
namespace {

TEST(ExactNameFind, ListsTheDirectoryOnlyForAliasesAndMixedCase) {
  testsupport::TempDrive drive;
  drive.MakeDir("DIR/SUB");
  drive.MakeFile("DIR/TARNVEX.CFG", "x");
  drive.MakeFile("DIR/a long name.txt", "x");
  drive.MakeFile("DIR/.hidden", "x");
  drive.MakeFile("DIR/readme", "x");
  drive.MakeFile("DIR/Makefile", "x");
  std::vector<std::string> listed;
  SetDiskFault([&](std::string_view operation, const std::string& host) {
    if (operation == "list") listed.push_back(host);
    return 0;
  });
  struct Case {
    const char* path;
    int attributes;
    const char* found;  // "" when none
    bool lists;
  };
  const Case cases[] = {
      {"C:\\DIR\\TARNVEX.CFG", 0x27, "TARNVEX.CFG", false},
      {"C:\\DIR\\MISSING.CFG", 0x27, "", true},  // not there: maybe in mixed case
      {"C:\\DIR\\SUB", 0x27, "", false},         // a directory does not match 27h
      {"C:\\DIR\\SUB", 0x10, "SUB", false},
      {"C:\\DIR\\.hidden", 0x21, "", false},  // hidden needs its bit
      {"C:\\DIR\\.hidden", 0x27, ".HIDDEN", false},
      {"C:\\DIR\\AL336B~1.TXT", 0x27, "AL336B~1.TXT", true},
      {"C:\\DIR\\tarnvex.cfg", 0x27, "TARNVEX.CFG", false},
      {"C:\\DIR\\README", 0x27, "README", false},
      {"C:\\DIR\\Readme", 0x27, "README", false},
      {"C:\\DIR\\MAKEFILE", 0x27, "MAKEFILE", true},
      {"C:\\DIR\\Makefile", 0x27, "MAKEFILE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    listed.clear();
    FindRecord record;
    const DosError error = FindFirst(c.path, c.attributes, record);
    EXPECT_EQ(error ? std::string() : record.Name(), c.found);
    if (!error) {
      EXPECT_EQ(FindNext(record).number, kNoMoreFiles);
    }
    EXPECT_EQ(!listed.empty(), c.lists);
  }
  SetDiskFault(nullptr);
}

}  // namespace
}  // namespace platform
