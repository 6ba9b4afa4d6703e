// The disk service on temporary drives: drive map, current directories, DOS
// names, find first/next, files and directories, errors.
#include "platform/disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "platform/hostdir.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

using testsupport::TempDrive;

class DiskTest : public ::testing::Test {
 protected:
  // The fault hook is global to the disk service. Clearing it here keeps a test that stops early,
  // at a failed ASSERT, from injecting failures into the next test.
  void TearDown() override { SetDiskFault(nullptr); }

  // Every entry of a search: DOS name -> attribute.
  static std::vector<std::pair<std::string, int>> Search(const std::string& mask, int attributes) {
    // Gives the name and attribute of every match, in the order FindFirst and FindNext return
    // them.
    std::vector<std::pair<std::string, int>> found;
    FindRecord record;
    // A DosError tests false on success, so the loop stops at the first error. For a full listing
    // that error is the no-more-files result. A search that fails at once gives an empty list, not
    // a test failure.
    for (DosError error = FindFirst(mask, attributes, record); !error; error = FindNext(record)) {
      found.emplace_back(record.Name(), record.data.attribute);
    }
    return found;
  }
  // Gives only the names of Search, in the same order.
  static std::vector<std::string> Names(const std::string& mask, int attributes) {
    std::vector<std::string> names;
    for (const auto& [name, attribute] : Search(mask, attributes)) names.push_back(name);
    return names;
  }
  // Uses the current drive by default. If the call fails, the EXPECT records it and the empty path
  // is returned, which reads the same as the root.
  static std::string CurrentDirectory(int drive = kCurrentDrive) {
    std::string path;
    EXPECT_FALSE(GetCurrentDirectory(drive, path));
    return path;
  }
  static std::string ReadWhole(const std::string& dosPath) {
    int handle = -1;
    // A file that cannot be opened gives a marker text, so a comparison with expected contents
    // fails showing a readable value.
    if (OpenFile(dosPath, FileAccess::Read, handle)) return "<cannot open>";
    std::string text;
    // A buffer of seven bytes makes longer contents take several ReadFile calls, so the appending
    // loop is exercised and not just one read.
    char buffer[7];
    // The loop stops when ReadFile reports an error or returns zero bytes at end of file.
    std::size_t got = 0;
    while (!ReadFile(handle, buffer, sizeof buffer, got) && got > 0) text.append(buffer, got);
    EXPECT_FALSE(CloseFile(handle));
    return text;
  }
  // These are the numbers that ErrnoTable gives: ENOENT on the last component gives 53, ENOENT on
  // an earlier one gives 76, and EEXIST gives 75.
  static const DosError kFileNotFound, kPathNotFound, kAccess;

  // Fresh for each test. The tests reach it through C: paths, and Host() turns a relative name
  // into its host path.
  TempDrive drive_;
};

// A DosError compares all three fields, so the zero second field and empty third field are part of
// each expected value.
const DosError DiskTest::kFileNotFound{53, 0, {}};
const DosError DiskTest::kPathNotFound{76, 0, {}};
const DosError DiskTest::kAccess{75, 0, {}};

// ---- Drive map and start location ----------------------------------------------

TEST_F(DiskTest, DriveMapErrorsAreOneLineTexts) {
  // "plain" is a file, so mapping a drive to it reaches the not-a-directory case.
  drive_.MakeFile("plain");
  const std::string root = drive_.Root();
  struct Case {
    std::string map;
    std::string part;
  };
  // Each map is rejected for the reason named: no '=', a colon in place of '=', a digit in place
  // of a drive letter, C mapped twice in two cases, a missing directory, and a file.
  const Case cases[] = {
      {"C", "malformed"},
      {"C:/tmp", "malformed"},
      {"1=/", "malformed"},
      {"C=" + root + ";c=/", "mapped twice"},
      {"D=" + root + "/missing", "does not exist"},
      {"D=" + root + "/plain", "not a directory"},
  };
  for (const Case& c : cases) {
    const std::string error = LoadDriveMap(c.map);
    EXPECT_NE(error.find(c.part), std::string::npos) << c.map << ": " << error;
    // Every message must fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST_F(DiskTest, DriveMapDefaultsAndCurrentDrive) {
  // Drives count from A as 0. An empty map still leaves drive 2 (C) existing and current.
  // LastDrive is one past the highest mapped drive: 2 + 1 = 3.
  ASSERT_EQ(LoadDriveMap(""), "");
  EXPECT_TRUE(DriveExists(2));
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(LastDrive(), 3);
  EXPECT_EQ(FloppyCount(), 0);

  // Letters are accepted in either case, and the empty entry between ";;" is skipped. D is 3 and e
  // is 4, and with no C the current drive is D. LastDrive is 4 + 1 = 5.
  ASSERT_EQ(LoadDriveMap("e=" + drive_.Root() + ";;D=/"), "");
  EXPECT_EQ(CurrentDrive(), 3);  // no C:, so the first mapped drive
  EXPECT_TRUE(DriveExists(4));
  EXPECT_FALSE(DriveExists(2));
  EXPECT_EQ(LastDrive(), 5);
  SelectDisk(2);  // not mapped: ignored
  EXPECT_EQ(CurrentDrive(), 3);
  SelectDisk(4);
  EXPECT_EQ(CurrentDrive(), 4);

  // FloppyCount counts the mappings of A and B.
  ASSERT_EQ(LoadDriveMap("A=/;C=" + drive_.Root()), "");
  EXPECT_EQ(FloppyCount(), 1);
  ASSERT_EQ(LoadDriveMap("A=/;B=/;C=" + drive_.Root()), "");
  EXPECT_EQ(FloppyCount(), 2);
}

TEST_F(DiskTest, StartLocationTakesTheDeepestDriveAndDosNames) {
  drive_.MakeDir("Sub/a long directory");
  // other gives a directory that lies outside every drive once the map is reloaded below.
  TempDrive other('D');
  // C maps the host root /, so the start directory lies under both C and D. The expected drive 3
  // shows that the deeper mapping, D, is taken.
  ASSERT_EQ(LoadDriveMap("C=/;D=" + drive_.Root()), "");
  EXPECT_EQ(SetStartLocation(drive_.Host("Sub/a long directory")), "");
  EXPECT_EQ(CurrentDrive(), 3);
  // The current directory is given without drive or leading backslash. Each host component appears
  // as its DOS name: "Sub" upper-cased, and "a long directory" as its alias.
  EXPECT_EQ(CurrentDirectory(), "SUB\\AL29DC~1");
  ASSERT_EQ(LoadDriveMap("D=" + drive_.Root()), "");
  const std::string outside = SetStartLocation(other.Root());
  EXPECT_NE(outside.find("outside every drive"), std::string::npos);
}

// Start-up errors name host paths; control characters in them reach the
// terminal only escaped, and the program's name is left to the caller.
TEST_F(DiskTest, StartErrorsShowHostPathsEscaped) {
  TempDrive other('D');
  // The directory name carries control characters that must reach a terminal only escaped.
  other.MakeDir("\x1B]2;owned\x07");
  ASSERT_EQ(LoadDriveMap("C=" + drive_.Root()), "");
  const std::string outside = SetStartLocation(other.Host("\x1B]2;owned\x07"));
  // The expected text shows each control byte written as a backslash, x and two hex digits.
  EXPECT_NE(outside.find("\\x1B]2;owned\\x07 lies outside every drive"), std::string::npos)
      << outside;
  const std::string missing = LoadDriveMap("D=" + other.Root() + "/\x1B[2J");
  EXPECT_NE(missing.find("/\\x1B[2J does not exist"), std::string::npos) << missing;
  // Both messages are checked for no raw escape byte. rfind with position 0 checks only the start,
  // for the program-name prefix.
  for (const std::string& error : {outside, missing}) {
    EXPECT_EQ(error.find('\x1B'), std::string::npos);
    EXPECT_EQ(error.rfind("tarnvex:", 0), std::string::npos);
  }
}

// A start directory deeper than the system's path limit cannot be used; the
// error says so instead of placing it outside every drive.
TEST_F(DiskTest, StartDirectoryBeyondThePathLimitIsNamedAsSuch) {
  // The chain is made and removed level by level: its full path is too long
  // for the system's calls.
  const std::string level(200, 'd');
  std::string deep = drive_.Root();
  std::vector<int> parents;
  // fd is the open directory that the next level is made in. mkdirat and openat take a name
  // relative to it, so no call is given the full path.
  int fd = open(deep.c_str(), O_RDONLY | O_DIRECTORY);
  while (deep.size() <= 4200) {
    ASSERT_EQ(mkdirat(fd, level.c_str(), 0700), 0);
    // parents keeps the fd of every level that has a child, for the removal at the end.
    parents.push_back(fd);
    fd = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
    deep += "/" + level;
  }
  // The deepest directory has no child, so its fd is closed here and is not in parents.
  close(fd);
  ASSERT_EQ(LoadDriveMap("C=" + drive_.Root()), "");
  const std::string error = SetStartLocation(deep);
  EXPECT_EQ(error.find("outside every drive"), std::string::npos) << error;
  EXPECT_NE(error.find("shorter path"), std::string::npos) << error;
  // Directories are removed innermost first, since a directory must be empty to go. Each is
  // removed through its parent's fd, because the full path cannot be passed.
  for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
    EXPECT_EQ(unlinkat(*it, level.c_str(), AT_REMOVEDIR), 0);
    close(*it);
  }
}

// ---- Current directories --------------------------------------------------------

TEST_F(DiskTest, ChangeDirectoryForms) {
  drive_.MakeDir("DOS/UTIL");
  drive_.MakeDir("games");
  drive_.MakeFile("DOS/FILE.TXT");
  struct Case {
    std::string path;
    DosError error;
    std::string after;
  };
  // The cases run in order on shared state. Each "after" is the current directory left by that
  // call and every call before it, and a failure leaves it unchanged. For example, ".." at the
  // root fails and the root stays. "C:DOS" has no backslash, so it is relative to C's current
  // directory, the root at that point.
  const Case cases[] = {
      {"C:\\DOS", Ok(), "DOS"},
      {"UTIL", Ok(), "DOS\\UTIL"},
      {"..", Ok(), "DOS"},
      {"..\\GAMES", Ok(), "GAMES"},
      {"c:\\dos\\util", Ok(), "DOS\\UTIL"},
      {"\\", Ok(), ""},
      {"..", kPathNotFound, ""},
      {"C:\\NOPE", kPathNotFound, ""},
      {"C:\\DOS\\FILE.TXT", kPathNotFound, ""},
      {"Q:\\", DosError{68, 0, {}}, ""},
      {"C:DOS", Ok(), "DOS"},
      {"C:/DOS/UTIL/.", Ok(), "DOS\\UTIL"},
  };
  for (const Case& c : cases) {
    // The whole DosError is compared, not just its number.
    EXPECT_EQ(ChangeDirectory(c.path), c.error) << c.path;
    EXPECT_EQ(CurrentDirectory(), c.after) << c.path;
  }
}

TEST_F(DiskTest, EachDriveKeepsItsCurrentDirectory) {
  TempDrive other('D');
  other.MakeDir("WORK");
  drive_.MakeDir("DOS");
  // MapDrives maps drive_ as drive 2 and other as drive 3, as the checks below show.
  testsupport::MapDrives({&drive_, &other});
  // A path on another drive sets that drive's directory without selecting the drive.
  EXPECT_FALSE(ChangeDirectory("D:\\WORK"));
  EXPECT_EQ(CurrentDrive(), 2);  // the current drive stays
  EXPECT_EQ(CurrentDirectory(), "");
  EXPECT_EQ(CurrentDirectory(3), "WORK");
  // "DOS" is relative to the current drive, which is still C.
  EXPECT_FALSE(ChangeDirectory("DOS"));
  SelectDisk(3);
  EXPECT_EQ(CurrentDirectory(), "WORK");
  EXPECT_EQ(CurrentDirectory(2), "DOS");
}

TEST_F(DiskTest, PathsLongerThanDosAllowsStayWhole) {
  std::string host, dos;
  // LEVEL0 to LEVEL9 are 6 characters each and LEVEL10 to LEVEL19 are 7. With 19 backslashes that
  // gives 60 + 70 + 19 = 149 characters, over the 64 asserted.
  for (int level = 0; level < 20; ++level) {
    host += (level ? "/" : "") + std::string("LEVEL") + std::to_string(level);
    dos += (level ? "\\" : "") + std::string("LEVEL") + std::to_string(level);
  }
  drive_.MakeDir(host);
  ASSERT_GT(dos.size(), 64u);
  EXPECT_FALSE(ChangeDirectory("C:\\" + dos));
  EXPECT_EQ(CurrentDirectory(), dos);
  drive_.MakeFile(host + "/DEEP.TXT", "deep");
  // A relative name resolves against the deep current directory, which was kept whole.
  EXPECT_EQ(ReadWhole("DEEP.TXT"), "deep");
  // 0x37 includes directories, so "." and ".." are listed too.
  EXPECT_EQ(Names("C:\\" + dos + "\\*.*", 0x37), (std::vector<std::string>{".", "..", "DEEP.TXT"}));
}

TEST_F(DiskTest, DriveWhoseDirectoryVanishedIsNotReady) {
  TempDrive gone('D');
  testsupport::MapDrives({&drive_, &gone});
  // The mapping stays after its host directory is gone.
  fs::remove_all(gone.Root());
  FindRecord record;
  // A vanished drive root gives 71 for both the root and a subdirectory. ErrnoTable gives the same
  // number for ENXIO and ENODEV.
  EXPECT_EQ(FindFirst("D:\\*.*", 0x37, record).number, 71);
  EXPECT_EQ(ChangeDirectory("D:\\SUB").number, 71);
  EXPECT_EQ(ChangeDirectory("D:\\").number, 71);
}

// ---- Names ------------------------------------------------------------------------

TEST_F(DiskTest, HostNamesOfEveryKindGetReachableDosNames) {
  // The names cover: an exact-case 8.3 name, its lower-case twin, a blank, non-ASCII bytes, a
  // control byte, a 204-character name, two dots, a leading dot, and mixed case.
  const std::vector<std::string> hosts = {
      "README.TXT",      "readme.txt",  "with blank.txt",
      "caf\xC3\xA9.txt", "ctl\x01name", std::string(200, 'z') + ".log",
      "archive.tar.gz",  ".profile",    "Mixed.Case"};
  int content = 0;
  // Each file's content is its index in hosts, so reading through a DOS name shows which host file
  // it reached.
  for (const std::string& host : hosts) drive_.MakeFile(host, std::to_string(content++));
  FindRecord record;
  std::map<std::string, std::string> dosToHost;
  for (DosError e = FindFirst("C:\\*.*", 0x27, record); !e; e = FindNext(record)) {
    // At most 12 characters: 8, a dot and 3.
    EXPECT_LE(record.Name().size(), 12u);
    EXPECT_EQ(record.Name().find(' '), std::string::npos);
    dosToHost[record.Name()] = record.hostName.Bytes();
  }
  // The map would merge equal keys, so an equal count shows that no two host files share a DOS
  // name.
  ASSERT_EQ(dosToHost.size(), hosts.size());
  // Every DOS name leads back to exactly its own host entry.
  for (const auto& [dos, host] : dosToHost) {
    const auto index = std::find(hosts.begin(), hosts.end(), host) - hosts.begin();
    EXPECT_EQ(ReadWhole("C:\\" + dos), std::to_string(index)) << dos;
    std::string resolved;
    // HostPath succeeds and yields the full host path of the entry the DOS name stands for.
    EXPECT_FALSE(HostPath("C:\\" + dos, resolved));
    EXPECT_EQ(resolved, drive_.Host(host));
  }
  EXPECT_EQ(dosToHost["README.TXT"], "README.TXT");  // its lower-case twin has an alias
  // The aliases here have this form: the first two name characters upper-cased, four more
  // characters, "~1", and at most three characters of the last extension. So "archive.tar.gz" gets
  // ".GZ" and "Mixed.Case" gets ".CAS".
  EXPECT_EQ(dosToHost["RE5D2C~1.TXT"], "readme.txt");
  // A leading-dot name short enough to fit needs no alias and keeps its dot.
  EXPECT_EQ(dosToHost[".PROFILE"], ".profile");
  EXPECT_EQ(dosToHost["WIE988~1.TXT"], "with blank.txt");
  EXPECT_EQ(dosToHost["ARB129~1.GZ"], "archive.tar.gz");
  EXPECT_EQ(dosToHost["MIABBE~1.CAS"], "Mixed.Case");
}

// Host names are UTF-8, DOS names code page 437: a name whose characters
// code page 437 holds is that text in upper case and leads back to its host
// file; new names are made in UTF-8.
TEST_F(DiskTest, Utf8HostNamesAreTheirCodePage437Text) {
  drive_.MakeFile("caf\xC3\xA9.txt", "utf-8");             // café.txt
  drive_.MakeFile("caf\x82.txt", "raw byte");              // not UTF-8
  drive_.MakeFile("\xE6\x97\xA5\xE6\x9C\xAC.txt", "cjk");  // 日本.txt
  drive_.MakeDir("\xC3\x9Cn\xC3\xAF");                     // Ünï
  drive_.MakeFile("\xC3\x9Cn\xC3\xAF/na\xC3\xAFve file.txt", "naive");
  // The UTF-8 file and directory list as their code page 437 text. The raw-byte and CJK names have
  // no such text, so they list by aliases, all in DOS name order.
  const std::vector<std::string> names = Names("C:\\*.*", 0x37);
  const std::vector<std::string> expected = {"CA5353~1.TXT", "CAF\x90.TXT", "__33C9~1.TXT",
                                             "\x9AN\x8B"};
  EXPECT_EQ(names, expected);
  // The typed DOS byte is turned into UTF-8 before lookup, so it reaches the UTF-8 host file. The
  // raw-byte file is reached only through its alias below.
  EXPECT_EQ(ReadWhole("C:\\caf\x82.txt"), "utf-8");
  EXPECT_EQ(ReadWhole("C:\\CAF\x82.TXT"), "utf-8");  // ignoring case
  EXPECT_EQ(ReadWhole("C:\\CAF\x90.TXT"), "utf-8");  // CAFÉ.TXT: case beyond ASCII
  EXPECT_EQ(ReadWhole("C:\\CA5353~1.TXT"), "raw byte");
  EXPECT_EQ(ReadWhole("C:\\__33C9~1.TXT"), "cjk");
  // "naïve file.txt" has a blank, so it lists under an alias even though its characters exist in
  // code page 437.
  EXPECT_EQ(Names("C:\\\x9An\x8B\\*.*", 0x27), std::vector<std::string>{"NA442D~1.TXT"});
  EXPECT_EQ(ReadWhole("C:\\\x9An\x8B\\na\x8Bve file.txt"), "naive");  // typed long
  ASSERT_FALSE(ChangeDirectory("C:\\\x9An\x8B"));
  EXPECT_EQ(CurrentDirectory(), "\x9AN\x8B");

  // New files and directories get UTF-8 host names.
  int handle = -1;
  // The path names the directory by its DOS text, and the new host file still gets a UTF-8 name
  // inside the UTF-8 directory.
  ASSERT_FALSE(CreateFile("C:\\\x9An\x8B\\\x84.txt", handle));  // ä.txt
  EXPECT_FALSE(CloseFile(handle));
  EXPECT_TRUE(drive_.Exists("\xC3\x9Cn\xC3\xAF/\xC3\xA4.txt"));
  EXPECT_FALSE(MakeDirectory("C:\\\x94L"));  // öL
  EXPECT_TRUE(drive_.Exists("\xC3\xB6L"));
  EXPECT_FALSE(ReplaceFile("C:\\\x81.CFG", "x"));  // ü.CFG
  EXPECT_EQ(drive_.ReadFile("\xC3\xBC.CFG"), "x");
  std::string host;
  // A name that does not exist yet is also converted to UTF-8 in the host path.
  EXPECT_FALSE(HostPath("C:\\\x81NEW.ZIP", host));
  EXPECT_EQ(host, drive_.Host("\xC3\xBCNEW.ZIP"));
}

// A DOS name is typed in any case; of two host names that differ only in
// case the one in lower case keeps FOO here and the other is reached by its
// alias.  A long name is its host name, else the one equal to it ignoring
// case.
TEST_F(DiskTest, ResolutionIgnoresCaseAndReachesCaseTwinsByAlias) {
  drive_.MakeFile("Foo", "mixed");
  drive_.MakeFile("foo", "lower");
  drive_.MakeFile("Bar.txt", "bar");
  drive_.MakeFile("a long name.txt", "long");
  // Only files exist, and they are listed in DOS name order. "Foo" takes the alias because its
  // lower-case twin holds FOO.
  EXPECT_EQ(Names("C:\\*.*", 0x27),
            (std::vector<std::string>{"AL336B~1.TXT", "BAR.TXT", "FO1A09~1", "FOO"}));
  // All three spellings reach the lower-case twin.
  for (const char* name : {"FOO", "foo", "Foo"}) EXPECT_EQ(ReadWhole(name), "lower") << name;
  // The alias resolves when typed in lower case too.
  EXPECT_EQ(ReadWhole("fo1a09~1"), "mixed");
  EXPECT_EQ(ReadWhole("BAR.TXT"), "bar");
  EXPECT_EQ(ReadWhole("bar.txt"), "bar");
  EXPECT_EQ(ReadWhole("al336b~1.txt"), "long");
  EXPECT_EQ(ReadWhole("a long name.txt"), "long");  // the host name itself
  int handle = -1;
  // Long host names typed as they are: three that differ only in case.
  drive_.MakeFile("two words", "1");
  drive_.MakeFile("Two Words", "2");
  drive_.MakeFile("TWO WORDS", "3");
  EXPECT_EQ(ReadWhole("Two Words"), "2");
  // "two WORDS" equals none of the three exactly and all three ignoring case. No single host name
  // is chosen, so the open reports kFileNotFound.
  EXPECT_EQ(OpenFile("two WORDS", FileAccess::Read, handle), kFileNotFound);
}

TEST_F(DiskTest, AliasesAreStableAcrossReadsAndRuns) {
  // All five names need aliases.
  for (int i = 0; i < 5; ++i) drive_.MakeFile("long file name " + std::to_string(i) + ".text");
  const std::vector<std::string> first = Names("C:\\*.*", 0x27);
  // Reloading the same map and listing again must give the same aliases.
  ASSERT_EQ(LoadDriveMap("C=" + drive_.Root()), "");
  EXPECT_EQ(Names("C:\\*.*", 0x27), first);
  // The list is in DOS name order, so which host file comes first follows from its alias, not from
  // the order of creation.
  EXPECT_EQ(first.front(), "LO0468~1.TEX");  // long file name 2.text
  EXPECT_EQ(first.back(), "LOFDB5~1.TEX");   // long file name 1.text
  // Deleting one leaves the others' aliases as they were.
  std::vector<std::string> rest = first;
  rest.erase(std::find(rest.begin(), rest.end(), "LO9E92~1.TEX"));  // long file name 0.text
  // After one host file is removed, the listing is the earlier one minus that alias, and the other
  // four keep theirs.
  fs::remove(drive_.Host("long file name 0.text"));
  EXPECT_EQ(Names("C:\\*.*", 0x27), rest);
}

// ---- Find first / find next ---------------------------------------------------------

TEST_F(DiskTest, FindReturnsDotsFirstThenDosNameOrder) {
  drive_.MakeDir("SUB");
  for (const char* name : {"b", "AB.TXT", "AB", "ABC", "a"})
    drive_.MakeFile(std::string("SUB/") + name);
  // Plain files match any attribute mask, 0x10 adds directories, and "." and ".." come first.
  EXPECT_EQ(Names("C:\\SUB\\*.*", 0x10),
            (std::vector<std::string>{".", "..", "A", "AB", "AB.TXT", "ABC", "B"}));
  EXPECT_EQ(Names("C:\\*.*", 0x10), std::vector<std::string>{"SUB"});  // a root has no dots
  // "A*" has no extension part, so AB.TXT, which has an extension, is not matched.
  EXPECT_EQ(Names("C:\\SUB\\A*", 0x27), (std::vector<std::string>{"A", "AB", "ABC"}));
}

TEST_F(DiskTest, AttributesAndSearchMatching) {
  drive_.MakeFile("NORMAL.TXT", "12345");
  drive_.MakeFile("RO.TXT");
  drive_.SetReadOnly("RO.TXT", true);
  drive_.MakeFile(".hidden");
  drive_.MakeDir("DIR");
  drive_.MakeDir(".hiddir");
  // Entries that are neither plain files nor directories: a link to a directory, a link to a file,
  // a dangling link, a link to itself, and a FIFO.
  fs::create_directory_symlink(drive_.Host("DIR"), drive_.Host("DIRLINK"));
  fs::create_symlink(drive_.Host("NORMAL.TXT"), drive_.Host("FILELINK"));
  fs::create_symlink(drive_.Host("missing"), drive_.Host("DANGLING"));
  fs::create_symlink(drive_.Host("LOOP"), drive_.Host("LOOP"));
  ASSERT_EQ(mkfifo(drive_.Host("FIFO").c_str(), 0644), 0);

  // A link to a file shows as that file. A link to a directory shows as a system entry, not a
  // directory. The dangling link, the loop and the FIFO are not listed. A leading dot adds hidden.
  const std::map<std::string, int> expected = {
      {"NORMAL.TXT", kArchive}, {"RO.TXT", kArchive | kReadOnly},  {".HIDDEN", kArchive | kHidden},
      {"DIR", kDirectory},      {".HIDDIR", kDirectory | kHidden}, {"DIRLINK", kSystem},
      {"FILELINK", kArchive}};
  const auto all = Search("C:\\*.*", 0x37);
  const std::map<std::string, int> found(all.begin(), all.end());
  EXPECT_EQ(found, expected);

  struct Case {
    int attributes;
    std::vector<std::string> names;
  };
  // Plain files, read-only ones included, match every mask except 0x08. Hidden 0x02, system 0x04
  // and directory 0x10 each add their own kind. .HIDDIR needs 0x02 and 0x10 together, so none of
  // these cases lists it. 0x08 alone lists nothing, while 0x18 gives the same as 0x10.
  const Case cases[] = {
      {0x00, {"FILELINK", "NORMAL.TXT", "RO.TXT"}},
      {0x01, {"FILELINK", "NORMAL.TXT", "RO.TXT"}},
      {0x02, {".HIDDEN", "FILELINK", "NORMAL.TXT", "RO.TXT"}},
      {0x04, {"DIRLINK", "FILELINK", "NORMAL.TXT", "RO.TXT"}},
      {0x10, {"DIR", "FILELINK", "NORMAL.TXT", "RO.TXT"}},
      {0x27, {".HIDDEN", "DIRLINK", "FILELINK", "NORMAL.TXT", "RO.TXT"}},
      {0x08, {}},
      {0x18, {"DIR", "FILELINK", "NORMAL.TXT", "RO.TXT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names("C:\\*.*", c.attributes), c.names) << c.attributes;
}

TEST_F(DiskTest, FindRecordKeepsTheDosLayout) {
  drive_.MakeFile("DATA.BIN", std::string(1234, 'x'));
  FindRecord record;
  ASSERT_FALSE(FindFirst("C:\\DATA.BIN", 0x27, record));
  // The data is read as raw bytes at the DOS find-data offsets: the attribute at 21, a 32-bit
  // little-endian size at 26 to 29, and a NUL-terminated name from 30.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record.data);
  EXPECT_EQ(bytes[21], kArchive);
  EXPECT_EQ(bytes[26] | bytes[27] << 8 | bytes[28] << 16 | bytes[29] << 24, 1234);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 30)), "DATA.BIN");
  EXPECT_EQ(record.fullSize, 1234u);
  // The year is stored as years since 1980 in bits 9 and up. A file just made gives at least 2020,
  // which shows the date comes from the host file's time.
  const int year = (record.data.date >> 9) + 1980;
  EXPECT_GE(year, 2020);
  // With one match, the next call ends the search. A mask that matches nothing gives kNoMoreFiles
  // at once, but a missing directory gives kPathNotFound.
  EXPECT_EQ(FindNext(record).number, kNoMoreFiles);
  EXPECT_EQ(FindFirst("C:\\NOPE.*", 0x27, record).number, kNoMoreFiles);
  EXPECT_EQ(FindFirst("C:\\NODIR\\*.*", 0x27, record), kPathNotFound);
}

TEST_F(DiskTest, EachSearchOwnsItsRecord) {
  drive_.MakeDir("A/X");
  drive_.MakeDir("B");
  FindRecord outer, inner;
  ASSERT_FALSE(FindFirst("C:\\*.*", 0x10, outer));
  EXPECT_EQ(outer.Name(), "A");
  // An inner search in A is started between the outer's first and next calls.
  ASSERT_FALSE(FindFirst("C:\\A\\*.*", 0x10, inner));
  // The copy, taken after the first match, carries the search position, so both it and the
  // original go on to B on their own.
  FindRecord copy = outer;
  ASSERT_FALSE(FindNext(outer));
  EXPECT_EQ(outer.Name(), "B");
  ASSERT_FALSE(FindNext(copy));
  EXPECT_EQ(copy.Name(), "B");
}

TEST_F(DiskTest, DirectoryDeletedWhileListed) {
  drive_.MakeDir("GONE/SUB");
  drive_.MakeFile("GONE/F1");
  drive_.MakeFile("GONE/F2");
  FindRecord record;
  ASSERT_FALSE(FindFirst("C:\\GONE\\*.*", 0x10, record));
  // The directory is removed after FindFirst has read it.
  fs::remove_all(drive_.Host("GONE"));
  // seen starts at 1 for FindFirst's entry. The five are ".", "..", F1, F2 and SUB.
  int seen = 1;
  while (!FindNext(record)) ++seen;
  EXPECT_EQ(seen, 5);  // the search goes on over what it read
  // After the search, new calls see that the directory is gone.
  EXPECT_EQ(ChangeDirectory("C:\\GONE\\SUB"), kPathNotFound);
  EXPECT_EQ(FindFirst("C:\\GONE\\*.*", 0x10, record), kPathNotFound);
}

TEST_F(DiskTest, FileVanishingBetweenFindAndOpen) {
  drive_.MakeFile("BRIEF.TXT", "x");
  FindRecord record;
  ASSERT_FALSE(FindFirst("C:\\*.*", 0x27, record));
  // The file goes between the find and the open, so the open reports the file as not found.
  fs::remove(drive_.Host("BRIEF.TXT"));
  int handle = -1;
  EXPECT_EQ(OpenFile("C:\\" + record.Name(), FileAccess::Read, handle), kFileNotFound);
}

TEST_F(DiskTest, VirtualFileSystemsAreNeverEntered) {
  if (!fs::exists("/proc/self")) GTEST_SKIP() << "no /proc";
  // The host root is mapped as C so that /proc appears in its listing.
  ASSERT_EQ(LoadDriveMap("C=/"), "");
  const auto all = Search("C:\\*.*", 0x37);
  const auto proc =
      std::find_if(all.begin(), all.end(), [](const auto& entry) { return entry.first == "PROC"; });
  ASSERT_NE(proc, all.end());
  // PROC lists with only the system attribute and cannot be entered.
  EXPECT_EQ(proc->second, kSystem);
  EXPECT_EQ(ChangeDirectory("C:\\proc"), kPathNotFound);
}

// ---- Files ------------------------------------------------------------------------------

TEST_F(DiskTest, FileRoundTrip) {
  int handle = -1;
  ASSERT_FALSE(CreateFile("C:\\NEW.DAT", handle));
  // One handle from CreateFile both writes here and reads after the seek.
  EXPECT_FALSE(WriteFile(handle, "hello world", 11));
  std::uint64_t length = 0;
  EXPECT_FALSE(FileLength(handle, length));
  EXPECT_EQ(length, 11u);
  // The seek is absolute, to 6 of 11 bytes, so a 16-byte read returns the last 5.
  EXPECT_FALSE(SeekFile(handle, 6));
  char buffer[16] = {};
  std::size_t got = 0;
  EXPECT_FALSE(ReadFile(handle, buffer, sizeof buffer, got));
  EXPECT_EQ(std::string(buffer, got), "world");
  EXPECT_FALSE(CloseFile(handle));
  // Closing the same handle again gives 52, as does closing a handle that OpenedFile's destructor
  // already closed.
  EXPECT_EQ(CloseFile(handle).number, 52);
  // CreateFile on an existing file truncates it to zero length.
  ASSERT_FALSE(CreateFile("C:\\NEW.DAT", handle));  // truncates
  EXPECT_FALSE(CloseFile(handle));
  EXPECT_EQ(drive_.ReadFile("NEW.DAT"), "");
}

// An opened file closes itself when its owner is left, also by unwinding,
// and a close where it is used reports its result once.
TEST_F(DiskTest, OpenedFileClosesItselfAndReportsItsClose) {
  drive_.MakeFile("DATA.TXT", "data");
  int handle = -1;
  {
    OpenedFile file;
    ASSERT_FALSE(file.Open("C:\\DATA.TXT", FileAccess::Read));
    handle = file.Handle();
  }
  EXPECT_EQ(CloseFile(handle).number, 52);  // already closed by the destructor

  OpenedFile file;
  EXPECT_FALSE(file.Close());  // nothing open: nothing to report
  EXPECT_EQ(file.Open("C:\\MISSING.TXT", FileAccess::Read).number, 53);
  ASSERT_FALSE(file.Open("C:\\DATA.TXT", FileAccess::Read));
  // The hook fails only the close operation.
  SetDiskFault([](std::string_view o, const std::string&) { return o == "close" ? EIO : 0; });
  EXPECT_TRUE(file.Close());
  SetDiskFault(nullptr);
  // The handle is released even though the close failed, so the next Close has nothing to report.
  EXPECT_EQ(file.Handle(), -1);
  EXPECT_FALSE(file.Close());
}

TEST_F(DiskTest, FileErrors) {
  drive_.MakeFile("RO.TXT", "keep");
  drive_.SetReadOnly("RO.TXT", true);
  drive_.MakeDir("DIR");
  ASSERT_EQ(mkfifo(drive_.Host("FIFO").c_str(), 0644), 0);
  int handle = -1;
  // Creating, or opening for write, a read-only file gives kAccess. So does creating or opening a
  // directory.
  EXPECT_EQ(CreateFile("C:\\RO.TXT", handle), kAccess);
  EXPECT_EQ(OpenFile("C:\\RO.TXT", FileAccess::Write, handle), kAccess);
  EXPECT_EQ(CreateFile("C:\\DIR", handle), kAccess);
  EXPECT_EQ(OpenFile("C:\\DIR", FileAccess::Read, handle), kAccess);
  // A FIFO counts as absent, as it does in listings, not as a file.
  EXPECT_EQ(OpenFile("C:\\FIFO", FileAccess::Read, handle), kFileNotFound);
  EXPECT_EQ(CreateFile("C:\\bad name", handle).number, 64);
  // A missing parent gives path not found, not file not found.
  EXPECT_EQ(CreateFile("C:\\NODIR\\X", handle), kPathNotFound);
  EXPECT_EQ(OpenFile("C:\\NOFILE", FileAccess::Read, handle), kFileNotFound);
  EXPECT_EQ(drive_.ReadFile("RO.TXT"), "keep");
  EXPECT_EQ(ReadWhole("C:\\RO.TXT"), "keep");  // reading a read-only file is fine
}

TEST_F(DiskTest, ReplaceFileWritesWholeFilesSafely) {
  // ReplaceFile also creates a file that did not exist.
  EXPECT_FALSE(ReplaceFile("C:\\TARNVEX.CFG", "first"));
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "first");
  // Mode 0640 is set so the next replace can be shown to keep it.
  fs::permissions(drive_.Host("TARNVEX.CFG"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(ReplaceFile("C:\\TARNVEX.CFG", "second"));
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "second");
  EXPECT_EQ(fs::status(drive_.Host("TARNVEX.CFG")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Each step of a replacement fails in turn. Every failure is reported and the old content stays.
  const std::pair<const char*, int> faults[] = {
      {"write", ENOSPC}, {"fsync", EIO}, {"chmod", EPERM}, {"rename", EROFS}};
  for (const auto& [operation, error] : faults) {
    // The hook holds its own copies of the operation name and error number.
    SetDiskFault([&, op = std::string(operation), err = error](
                     std::string_view o, const std::string&) { return o == op ? err : 0; });
    EXPECT_TRUE(ReplaceFile("C:\\TARNVEX.CFG", "third")) << operation;
    EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "second") << operation;
  }
  // The directory that cannot be flushed after the rename: the new file is
  // in place, and the failure is reported, not dropped.
  SetDiskFault([](std::string_view o, const std::string& path) {
    // Only fsync calls whose path lacks the temporary file's marker fail. The temporary file
    // flushes, and only the flush after the rename fails.
    return o == "fsync" && path.find(".tarnvex-") == std::string::npos ? EIO : 0;
  });
  // The content was already renamed into place, yet the error is still returned.
  EXPECT_TRUE(ReplaceFile("C:\\TARNVEX.CFG", "second"));
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "second");
  SetDiskFault(nullptr);
  // Only one name lists, so no failed attempt left a temporary file behind.
  EXPECT_EQ(Names("C:\\*.*", 0x37), std::vector<std::string>{"TARNVEX.CFG"});  // no temporary left
  drive_.SetReadOnly("TARNVEX.CFG", true);
  // A read-only target gives kAccess and keeps its content.
  EXPECT_EQ(ReplaceFile("C:\\TARNVEX.CFG", "third"), kAccess);
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "second");
}

// The record goes only where the user meant it: never through a link (to a
// file, or dangling), which stays as it was, with nothing written where it leads.
TEST_F(DiskTest, ReplaceFileNeverWritesThroughALink) {
  // ErrnoTable gives 70 for EACCES and EPERM.
  const DosError kPermissionDenied{70, 0, {}};
  drive_.MakeDir("OUT");
  drive_.MakeFile("OUT/TARGET.TXT", "outside");
  fs::create_symlink(drive_.Host("OUT/TARGET.TXT"), drive_.Host("TARNVEX.CFG"));
  // NEW.CFG is a dangling link to a file that does not exist.
  fs::create_symlink(drive_.Host("OUT/NEW.TXT"), drive_.Host("NEW.CFG"));
  EXPECT_EQ(ReplaceFile("C:\\TARNVEX.CFG", "record"), kPermissionDenied);
  EXPECT_EQ(ReplaceFile("C:\\NEW.CFG", "record"), kPermissionDenied);
  EXPECT_EQ(drive_.ReadFile("OUT/TARGET.TXT"), "outside");
  EXPECT_FALSE(drive_.Exists("OUT/NEW.TXT"));
  EXPECT_TRUE(fs::is_symlink(drive_.Host("TARNVEX.CFG")));
  EXPECT_TRUE(fs::is_symlink(drive_.Host("NEW.CFG")));
  // The link to a file lists as that file, while the dangling link is not listed.
  EXPECT_EQ(Names("C:\\*.*", 0x37), (std::vector<std::string>{"OUT", "TARNVEX.CFG"}));
}

// Nor into another user's directory, nor over another user's file.
TEST_F(DiskTest, ReplaceFileNeverWritesIntoAnotherUsersPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user (chown) needs root";
  const DosError kPermissionDenied{70, 0, {}};
  // kOtherUser is a uid other than root's, so the directory and file belong to someone else.
  constexpr uid_t kOtherUser = 1234;
  drive_.MakeDir("THEIRS");
  ASSERT_EQ(chown(drive_.Host("THEIRS").c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(ReplaceFile("C:\\THEIRS\\TARNVEX.CFG", "record"), kPermissionDenied);
  // The refused write leaves nothing in the directory, not even a temporary file.
  EXPECT_EQ(Names("C:\\THEIRS\\*.*", 0x37), (std::vector<std::string>{".", ".."}));
  drive_.MakeFile("TARNVEX.CFG", "theirs");
  ASSERT_EQ(chown(drive_.Host("TARNVEX.CFG").c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(ReplaceFile("C:\\TARNVEX.CFG", "record"), kPermissionDenied);
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "theirs");
}

TEST_F(DiskTest, DeleteFileTakesNormalFilesOnly) {
  drive_.MakeDir("D");
  for (const char* name : {"D/A.TXT", "D/B.TXT", "D/C.DOC", "D/.hidden"}) drive_.MakeFile(name);
  drive_.MakeDir("D/SUB");
  // "*.TXT" deletes A.TXT and B.TXT. The hidden file and the directory stay.
  EXPECT_FALSE(DeleteFile("C:\\D\\*.TXT"));
  EXPECT_EQ(Names("C:\\D\\*.*", 0x37),
            (std::vector<std::string>{".", "..", ".HIDDEN", "C.DOC", "SUB"}));
  // No match is left, so the result is kFileNotFound. Hidden files and directories count as no
  // match, not as access errors.
  EXPECT_EQ(DeleteFile("C:\\D\\*.TXT"), kFileNotFound);
  EXPECT_EQ(DeleteFile("C:\\D\\.hidden"), kFileNotFound);
  EXPECT_EQ(DeleteFile("C:\\D\\SUB"), kFileNotFound);
  // The lower-case name deletes the file listed as C.DOC.
  EXPECT_FALSE(DeleteFile("C:\\D\\c.doc"));
  EXPECT_FALSE(drive_.Exists("D/C.DOC"));
}

// A control character never reaches a system call: a NUL would cut the host
// path there and name another file ("A\0B" would be "A", "..\0S" the
// directory above the drive).
TEST_F(DiskTest, PathsWithControlCharactersNameNothing) {
  drive_.MakeDir("D");
  drive_.MakeFile("A");
  const std::string nul(1, '\0');
  // The paths: a NUL inside a name, two NULs after "..", an escape byte at the end, and a NUL in a
  // middle component.
  const std::vector<std::string> paths = {"C:\\A" + nul + "B", "C:\\.." + nul + nul + "S",
                                          std::string("C:\\A\x1b"), "C:\\D" + nul + "X\\Y"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(testing::PrintToString(path));
    // Each path gives kPathNotFound on all three operations.
    EXPECT_EQ(DeleteFile(path), kPathNotFound);
    EXPECT_EQ(MakeDirectory(path), kPathNotFound);
    EXPECT_EQ(ChangeDirectory(path), kPathNotFound);
  }
  EXPECT_TRUE(drive_.Exists("A"));
  EXPECT_TRUE(drive_.Exists("D"));
}

TEST_F(DiskTest, DeleteStopsAtAReadOnlyFile) {
  for (const char* name : {"A", "B", "C"}) drive_.MakeFile(name);
  drive_.SetReadOnly("B", true);
  // Deletion goes in name order and stops at the first refusal. A is removed, B is refused, and C
  // is never reached.
  EXPECT_EQ(DeleteFile("C:\\*.*"), kAccess);
  EXPECT_FALSE(drive_.Exists("A"));
  EXPECT_TRUE(drive_.Exists("B"));
  EXPECT_TRUE(drive_.Exists("C"));
}

TEST_F(DiskTest, MakeAndRemoveDirectory) {
  drive_.MakeDir("FULL/X");
  drive_.MakeDir("RO");
  drive_.SetReadOnly("RO", true);
  drive_.MakeDir("Lower");
  EXPECT_FALSE(MakeDirectory("C:\\NEW"));
  EXPECT_TRUE(fs::is_directory(drive_.Host("NEW")));
  struct Case {
    std::string path;
    DosError make;
  };
  // An existing name in any case, a blank name, a wildcard and the root all give kAccess. Only a
  // missing parent gives kPathNotFound.
  const Case makes[] = {{"C:\\NEW", kAccess},   {"C:\\new", kAccess},
                        {"C:\\LOWER", kAccess}, {"C:\\bad name", kAccess},
                        {"C:\\A*", kAccess},    {"C:\\NODIR\\X", kPathNotFound},
                        {"C:\\", kAccess}};
  for (const Case& c : makes) EXPECT_EQ(MakeDirectory(c.path), c.make) << c.path;

  // Runs in order after the makes. A non-empty, read-only or root directory gives kAccess, a
  // missing one gives kPathNotFound, and the empty NEW is removed.
  const Case removes[] = {{"C:\\FULL", kAccess},
                          {"C:\\RO", kAccess},
                          {"C:\\", kAccess},
                          {"C:\\NOPE", kPathNotFound},
                          {"C:\\NEW", Ok()}};
  for (const Case& c : removes) EXPECT_EQ(RemoveDirectory(c.path), c.make) << c.path;
  EXPECT_FALSE(drive_.Exists("NEW"));
  ASSERT_FALSE(ChangeDirectory("C:\\LOWER"));
  // The current directory is refused even when named in another case.
  EXPECT_EQ(RemoveDirectory("C:\\Lower"), kAccess);  // the current directory
}

// A directory removed through its parent's handle: the same refusals as the
// DOS function, and its entries read through its own handle.
TEST_F(DiskTest, RemoveAnOpenDirectory) {
  drive_.MakeDir("FULL/X");
  drive_.MakeFile("FULL/.h", "h");
  drive_.MakeFile("FULL/f", "f");
  drive_.MakeDir("RO");
  drive_.SetReadOnly("RO", true);
  drive_.MakeDir("Lower");
  drive_.MakeDir("GONE");
  drive_.MakeDir("EMPTY");
  struct Case {
    std::string path;
    DosError opened, removed;
  };
  // A missing path and the root are refused at Open. FULL, RO and the current directory open but
  // are refused at Remove. A trailing backslash is accepted.
  const Case cases[] = {{"C:\\FULL", Ok(), kAccess},  {"C:\\RO", Ok(), kAccess},
                        {"C:\\LOWER", Ok(), kAccess}, {"C:\\NOPE", kPathNotFound, {}},
                        {"C:\\", kAccess, {}},        {"C:\\EMPTY\\", Ok(), Ok()}};
  ASSERT_FALSE(ChangeDirectory("C:\\LOWER"));
  for (const Case& c : cases) {
    RemovableDirectory dir;
    EXPECT_EQ(dir.Open(c.path), c.opened) << c.path;
    // Remove is tried only when Open succeeded.
    if (!c.opened) {
      EXPECT_EQ(dir.Remove(), c.removed) << c.path;
    }
  }
  EXPECT_FALSE(drive_.Exists("EMPTY"));

  RemovableDirectory full;
  ASSERT_FALSE(full.Open("C:\\FULL"));
  std::vector<DirectoryEntry> entries;
  // Entries are read through the open handle. There are no dot entries, and names are host names
  // as they are.
  ASSERT_FALSE(ReadEntries(full.Directory(), entries));
  std::map<std::string, int> attributes;
  for (const DirectoryEntry& e : entries) attributes[e.name.Bytes()] = e.state.attribute;
  EXPECT_EQ(attributes, (std::map<std::string, int>{
                            {".h", kArchive | kHidden}, {"X", kDirectory}, {"f", kArchive}}));

  RemovableDirectory gone;
  ASSERT_FALSE(gone.Open("C:\\GONE"));
  fs::remove(drive_.Host("GONE"));
  // Check sees that the directory it opened is gone.
  EXPECT_EQ(gone.Check(), kPathNotFound);
  fs::create_directory(drive_.Host("GONE"));  // another directory by the same name
  // A new directory of the same name is not the opened one, so Remove refuses it and leaves it.
  EXPECT_EQ(gone.Remove(), kPathNotFound);
  EXPECT_TRUE(drive_.Exists("GONE"));
}

TEST_F(DiskTest, FreeSpaceOfTheCurrentDirectoryFileSystem) {
  DiskSpace space;
  ASSERT_FALSE(DiskFreeSpace(kCurrentDrive, space));
  const fs::space_info info = fs::space(drive_.Root());
  // The total must equal the file system's capacity exactly.
  EXPECT_EQ(space.totalBytes, info.capacity);
  // 1 << 28 allows 268,435,456 bytes of difference in the free count.
  EXPECT_NEAR(static_cast<double>(space.freeBytes), static_cast<double>(info.available),
              1 << 28);  // others write meanwhile
  // Drive 9 is not mapped and gives 68, the same number as the unmapped Q: above.
  EXPECT_EQ(DiskFreeSpace(9, space).number, 68);
}

// Another program puts a link to a directory outside the drive in the place
// of the current directory: paths through it no longer lead anywhere, and
// nothing outside is touched.
TEST_F(DiskTest, ACurrentDirectorySwappedForALinkIsNotFollowed) {
  drive_.MakeDir("victim");
  drive_.MakeFile("victim/a.txt", "inside");
  TempDrive outside('Z');
  outside.MakeFile("a.txt", "outside");
  ASSERT_EQ(LoadDriveMap("C=" + drive_.Root()), "");
  ASSERT_FALSE(ChangeDirectory("C:\\VICTIM"));
  // The real directory is moved aside and a link to outside takes its name.
  fs::rename(drive_.Host("victim"), drive_.Host("victim.old"));
  fs::create_directory_symlink(outside.Root(), drive_.Host("victim"));
  // Both the absolute path and a path relative to the stored current directory give 76. Nothing is
  // deleted through the link.
  EXPECT_EQ(DeleteFile("C:\\VICTIM\\*.*").number, 76);
  EXPECT_EQ(DeleteFile("A.TXT").number, 76);
  EXPECT_EQ(outside.ReadFile("a.txt"), "outside");
  EXPECT_EQ(drive_.ReadFile("victim.old/a.txt"), "inside");
  // A directory of that name again is simply the current directory.
  fs::remove(drive_.Host("victim"));
  // With a real directory again, a relative name resolves and the delete succeeds.
  drive_.MakeDir("victim");
  drive_.MakeFile("victim/a.txt", "new");
  EXPECT_FALSE(DeleteFile("A.TXT"));
  EXPECT_FALSE(drive_.Exists("victim/a.txt"));
}

TEST_F(DiskTest, HostPathOfExistingAndNewNames) {
  drive_.MakeDir("a dir");
  drive_.MakeFile("a dir/x");
  std::string host;
  // Existing components resolve through their aliases to host names.
  EXPECT_FALSE(HostPath("C:\\AD5EE5~1\\X", host));
  EXPECT_EQ(host, drive_.Host("a dir/x"));
  // A name that does not exist yet is appended as typed.
  EXPECT_FALSE(HostPath("C:\\AD5EE5~1\\NEW.ZIP", host));
  EXPECT_EQ(host, drive_.Host("a dir/NEW.ZIP"));
  // Wildcards are kept literally in the host path.
  EXPECT_FALSE(HostPath("C:\\AD5EE5~1\\*.*", host));
  EXPECT_EQ(host, drive_.Host("a dir/*.*"));
  EXPECT_FALSE(HostPath("C:\\", host));
  EXPECT_EQ(host, drive_.Root());
  EXPECT_EQ(HostPath("C:\\NODIR\\X", host), kPathNotFound);
}

// ---- Errors -------------------------------------------------------------------------------

TEST(DiskErrors, ErrnoTable) {
  struct Case {
    int errnoValue;
    bool last;
    DosError error;
  };
  // The bool says whether the failing component is the last of the path: ENOENT gives 53 there and
  // 76 before it. EROFS, EIO and EPROTO name the drive as "D:", from the letter passed. EIO and
  // EPROTO also carry 12 in the second field.
  const Case cases[] = {
      {ENOENT, true, {53, 0, {}}},     {ENOENT, false, {76, 0, {}}},
      {ENOTDIR, true, {76, 0, {}}},    {ENAMETOOLONG, true, {76, 0, {}}},
      {ELOOP, false, {76, 0, {}}},     {EEXIST, true, {75, 0, {}}},
      {ENOTEMPTY, false, {75, 0, {}}}, {EACCES, true, {70, 0, {}}},
      {EPERM, true, {70, 0, {}}},      {EBUSY, false, {70, 0, {}}},
      {ENOSPC, true, {61, 0, {}}},     {EDQUOT, true, {61, 0, {}}},
      {EROFS, true, {57, 0, "D:"}},    {ENXIO, true, {71, 0, {}}},
      {ENODEV, true, {71, 0, {}}},     {EIO, true, {57, 12, "D:"}},
      {EMFILE, true, {67, 0, {}}},     {ENOMEM, true, {7, 0, {}}},
      {ETIMEDOUT, true, {24, 0, {}}},  {EPROTO, true, {57, 12, "D:"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorFromErrno(c.errnoValue, 'D', c.last), c.error) << c.errnoValue;
  }
}

TEST_F(DiskTest, InjectedFailuresReachTheCaller) {
  drive_.MakeDir("LOCKED");
  SetDiskFault([](std::string_view operation, const std::string& host) {
    // Only listing a path that ends in "/LOCKED" fails, with EACCES.
    if (operation == "list" && host.ends_with("/LOCKED")) return EACCES;
    if (operation == "mkdir") return EROFS;
    return 0;
  });
  FindRecord record;
  // The injected EACCES reaches the caller as 70.
  EXPECT_EQ(FindFirst("C:\\LOCKED\\*.*", 0x37, record).number, 70);
  // The drive is named from the path, as "C:".
  EXPECT_EQ(MakeDirectory("C:\\NEW"), (DosError{57, kWriteProtect, "C:"}));
  int handle = -1;
  // This replaces the earlier hook, so only writes fail from here on.
  SetDiskFault([](std::string_view operation, const std::string&) {
    return operation == "write" ? ENOSPC : 0;
  });
  ASSERT_FALSE(CreateFile("C:\\F", handle));
  // ENOSPC becomes 61. The close that follows still succeeds, since only writes fail.
  EXPECT_EQ(WriteFile(handle, "x", 1).number, 61);
  EXPECT_FALSE(CloseFile(handle));
}

}  // namespace
}  // namespace platform
