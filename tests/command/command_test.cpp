// COMMAND.EXE's internal commands on a temporary drive: DIR's listing as a
// golden table, COPY, DEL, REN, MD and RD against the disk they leave, DOS's
// error texts, the Linux line's names, the line editor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <regex>

#include "platform/disk.h"
#include "tests/support/temp_drive.h"
#include "tools/command/hostline.h"
#include "tools/command/interpreter.h"
#include "tools/command/lineedit.h"

namespace fs = std::filesystem;

namespace command {
namespace {

// A console that records what is written and answers questions from a script.
class ScriptConsole : public Console {
 public:
  void Write(std::string_view text) override { written += text; }
  int ReadKey() override {
    if (keys.empty()) return -1;
    const int key = keys.front();
    keys.pop_front();
    return key;
  }
  int Rows() override { return rows; }

  std::string written;
  std::deque<int> keys;
  int rows = 25;
};

// The drive's files and directories, "DIR/" for a directory and "FILE=text"
// for a file, in path order.
std::string DiskState(const testsupport::TempDrive& drive) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(drive.Root())) {
    const std::string relative = fs::relative(entry.path(), drive.Root()).string();
    entries[relative] =
        entry.is_directory() ? relative + "/" : relative + "=" + drive.ReadFile(relative);
  }
  std::string state;
  for (const auto& [path, text] : entries) state += (state.empty() ? "" : " ") + text;
  return state;
}

// The DOS name a search of the mask gives the host name.
std::string AliasOf(const std::string& mask, const std::string& hostName) {
  platform::FindRecord record;
  const int all = platform::kDirectory | platform::kHidden | platform::kSystem;
  for (bool found = !platform::FindFirst(mask, all, record); found;
       found = !platform::FindNext(record)) {
    if (record.hostName.Bytes() == hostName) return record.Name();
  }
  return "";
}

class CommandTest : public ::testing::Test {
 protected:
  // Runs lines and returns what they wrote.
  std::string Run(std::initializer_list<std::string> lines, const std::string& answers = "") {
    console_.written.clear();
    console_.keys.assign(answers.begin(), answers.end());
    for (const std::string& line : lines) interpreter_.RunLine(line);
    return console_.written;
  }
  // Sets the modification time of a drive's entry, in local time.
  void Stamp(const std::string& relative, int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, drive_.Host(relative).c_str(), times, 0), 0);
  }

  testsupport::TempDrive drive_;
  ScriptConsole console_;
  Interpreter interpreter_{console_};
};

// The tree DIR is shown: C:\DOCS with two files, an alias and a directory.
class DirTest : public CommandTest {
 protected:
  void SetUp() override {
    drive_.MakeDir("DOCS/LETTERS");
    drive_.MakeFile("DOCS/NOTE.TXT", std::string(5, 'n'));
    drive_.MakeFile("DOCS/BUDGET.XLS", std::string(1234567, 'b'));
    drive_.MakeFile("DOCS/Quarterly report 2026.txt", std::string(42, 'q'));
    drive_.MakeFile("DOCS/README", "r");
    drive_.MakeFile("DOCS/.hidden", "h");
    Stamp("DOCS/NOTE.TXT", 1994, 11, 11, 8, 57);
    Stamp("DOCS/BUDGET.XLS", 2003, 1, 2, 0, 5);
    Stamp("DOCS/Quarterly report 2026.txt", 2026, 3, 31, 12, 0);
    Stamp("DOCS/README", 1999, 12, 31, 23, 59);
    Stamp("DOCS/LETTERS", 2020, 6, 15, 13, 30);
    Stamp("DOCS", 2020, 6, 15, 13, 30);
  }

  // The listing without its last line, which holds the free space of the
  // disk the test runs on; that line's form is checked instead.
  std::string Listing(const std::string& line) {
    std::string text = Run({line});
    const std::size_t lastLine = text.rfind('\n', text.size() - 2);
    const std::string free = text.substr(lastLine + 1);
    EXPECT_TRUE(std::regex_match(free, std::regex(" {1,31}[0-9,]+ bytes free\n"))) << free;
    EXPECT_EQ(free.size(), 44u) << free;
    return text.substr(0, lastLine + 1);
  }
};

// clang-format off
TEST_F(DirTest, FullListingIsTheGoldenTable) {
  EXPECT_EQ(Listing("DIR C:\\DOCS"),
            "\n"
            " Volume in drive C has no label\n"
            " Directory of C:\\DOCS\n"
            "\n"
            ".            <DIR>         06-15-20   1:30p\n"
            "..           <DIR>         06-15-20   1:30p\n"
            "BUDGET   XLS     1,234,567 01-02-03  12:05a\n"
            "LETTERS      <DIR>         06-15-20   1:30p\n"
            "NOTE     TXT             5 11-11-94   8:57a\n"
            "QU7A1C~1 TXT            42 03-31-26  12:00p Quarterly report 2026.txt\n"
            "README                   1 12-31-99  11:59p\n"
            "        4 file(s)      1,234,615 bytes\n");
}

TEST_F(DirTest, WideListingAndMasks) {
  ASSERT_FALSE(platform::ChangeDirectory("C:\\DOCS"));
  EXPECT_EQ(Listing("dir/w"),
            "\n"
            " Volume in drive C has no label\n"
            " Directory of C:\\DOCS\n"
            "\n"
            "[.]             [..]            BUDGET.XLS      [LETTERS]       NOTE.TXT\n"
            "QU7A1C~1.TXT    README\n"
            "        4 file(s)      1,234,615 bytes\n");
  EXPECT_EQ(Listing("dir *.txt"),
            "\n"
            " Volume in drive C has no label\n"
            " Directory of C:\\DOCS\n"
            "\n"
            "NOTE     TXT             5 11-11-94   8:57a\n"
            "QU7A1C~1 TXT            42 03-31-26  12:00p Quarterly report 2026.txt\n"
            "        2 file(s)             47 bytes\n");
}
// clang-format on

// The host name after an alias is written as the host spells it, in UTF-8
// even without a code-page-437 form, and no control character reaches the
// terminal.
TEST_F(CommandTest, DirShowsTheHostNamesOfAliases) {
  drive_.MakeFile("\xE6\x97\xA5\xE6\x9C\xAC.txt", "j");
  drive_.MakeFile("clear\x1B[2J.txt", "c");
  const std::string text = Run({"dir"});
  EXPECT_NE(text.find(" \xE6\x97\xA5\xE6\x9C\xAC.txt\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" clear\\x1B[2J.txt\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
}

TEST_F(DirTest, PagesWaitForAKeyAfterEachScreen) {
  console_.rows = 6;  // five lines a page
  const std::string text = Run({"DIR C:\\DOCS /P"}, "xyz");
  std::size_t pauses = 0;
  for (std::size_t at = text.find("Press any key"); at != std::string::npos;
       at = text.find("Press any key", at + 1)) {
    ++pauses;
  }
  EXPECT_EQ(pauses, 2u);  // after lines 5 and 10 of 13
  EXPECT_EQ(console_.keys.size(), 1u);
}

// What the file commands leave on the disk and write, case by case.  New
// names keep the case they were typed in, as the host spells them.
struct FileCase {
  const char* name;
  std::vector<std::string> lines;
  std::string answers;
  std::string disk;    // the drive afterwards
  std::string output;  // what was written
};

class FileCommands : public CommandTest, public ::testing::WithParamInterface<FileCase> {
 protected:
  void SetUp() override {
    drive_.MakeDir("SAVE");
    drive_.MakeFile("A.TXT", "a");
    drive_.MakeFile("B.TXT", "b");
    drive_.MakeFile("C.DOC", "c");
  }
};

TEST_P(FileCommands, LeaveTheDiskAsDos) {
  const FileCase& c = GetParam();
  std::vector<std::string> lines = c.lines;
  console_.written.clear();
  console_.keys.assign(c.answers.begin(), c.answers.end());
  for (const std::string& line : lines) interpreter_.RunLine(line);
  EXPECT_EQ(DiskState(drive_), c.disk);
  EXPECT_EQ(console_.written, c.output);
}

const char kStart[] = "A.TXT=a B.TXT=b C.DOC=c SAVE/";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FileCommands, ::testing::Values(
    FileCase{"CopyOneFileIntoADirectory", {"copy a.txt save"}, "",
             "A.TXT=a B.TXT=b C.DOC=c SAVE/ SAVE/A.TXT=a", "        1 file(s) copied\n"},
    FileCase{"CopyWildcardsNameEachFile", {"COPY *.TXT C:\\SAVE"}, "",
             "A.TXT=a B.TXT=b C.DOC=c SAVE/ SAVE/A.TXT=a SAVE/B.TXT=b",
             "A.TXT\nB.TXT\n        2 file(s) copied\n"},
    FileCase{"CopyToANewName", {"copy c.doc d.doc"}, "",
             "A.TXT=a B.TXT=b C.DOC=c SAVE/ d.doc=c", "        1 file(s) copied\n"},
    FileCase{"CopyByPattern", {"copy *.txt *.bak"}, "",
             "A.TXT=a A.bak=a B.TXT=b B.bak=b C.DOC=c SAVE/",
             "A.TXT\nB.TXT\n        2 file(s) copied\n"},
    FileCase{"CopyAsksBeforeOverwritingNo", {"copy a.txt b.txt"}, "n",
             kStart, "Overwrite b.txt (Yes/No/All)?N\n        0 file(s) copied\n"},
    FileCase{"CopyAsksBeforeOverwritingYes", {"copy a.txt b.txt"}, "y",
             "A.TXT=a B.TXT=a C.DOC=c SAVE/",
             "Overwrite b.txt (Yes/No/All)?Y\n        1 file(s) copied\n"},
    FileCase{"CopyWithYSwitchDoesNotAsk", {"copy /y a.txt b.txt"}, "",
             "A.TXT=a B.TXT=a C.DOC=c SAVE/", "        1 file(s) copied\n"},
    FileCase{"CopyOntoItself", {"copy a.txt c:\\a.txt"}, "",
             kStart, "File cannot be copied onto itself\n        0 file(s) copied\n"},
    FileCase{"CopyMissingSource", {"copy x.txt save"}, "",
             kStart, "File not found - x.txt\n        0 file(s) copied\n"},
    FileCase{"CopySeveralIntoOneFileIsRefused", {"copy *.txt c.doc"}, "",
             kStart, "Invalid directory\n        0 file(s) copied\n"},
    FileCase{"DelOneFile", {"del a.txt"}, "", "B.TXT=b C.DOC=c SAVE/", ""},
    FileCase{"DelWildcards", {"ERASE *.TXT"}, "", "C.DOC=c SAVE/", ""},
    FileCase{"DelAllAsksNo", {"del *.*"}, "n", kStart,
             "All files in directory will be deleted!\nAre you sure (Y/N)?N\n"},
    FileCase{"DelAllAsksYes", {"del *.*"}, "y", "SAVE/",
             "All files in directory will be deleted!\nAre you sure (Y/N)?Y\n"},
    FileCase{"DelADirectoryMeansItsFiles", {"copy *.* save", "del save"}, "y",
             "A.TXT=a B.TXT=b C.DOC=c SAVE/",
             "A.TXT\nB.TXT\nC.DOC\n        3 file(s) copied\n"
             "All files in directory will be deleted!\nAre you sure (Y/N)?Y\n"},
    FileCase{"DelMissing", {"del x.txt"}, "", kStart, "File not found\n"},
    FileCase{"RenOneFile", {"ren a.txt first.txt"}, "",
             "B.TXT=b C.DOC=c SAVE/ first.txt=a", ""},
    FileCase{"RenByPattern", {"rename *.txt *.old"}, "",
             "A.old=a B.old=b C.DOC=c SAVE/", ""},
    FileCase{"RenOntoAnExistingName", {"ren a.txt b.txt"}, "",
             kStart, "Duplicate file name or file not found\n"},
    FileCase{"RenMissing", {"ren x.txt y.txt"}, "",
             kStart, "Duplicate file name or file not found\n"},
    FileCase{"RenIntoAnotherDirectory", {"ren a.txt save\\a.txt"}, "",
             kStart, "Invalid parameter\n"},
    FileCase{"MdAndRd", {"md new", "mkdir new\\deep", "rd new\\deep", "md save"}, "",
             "A.TXT=a B.TXT=b C.DOC=c SAVE/ new/", "Unable to create directory\n"},
    FileCase{"RdOfANonEmptyDirectory", {"copy a.txt save", "rmdir save"}, "",
             "A.TXT=a B.TXT=b C.DOC=c SAVE/ SAVE/A.TXT=a",
             "        1 file(s) copied\nInvalid path, not directory,\nor directory not empty\n"},
    FileCase{"RdOfTheCurrentDirectory", {"cd save", "rd \\save"}, "",
             kStart, "Attempt to remove current directory - \\save\n"},
    FileCase{"RedirectionWritesAndAppends", {"echo one> out.txt", "ECHO two >>out.txt"}, "",
             "A.TXT=a B.TXT=b C.DOC=c SAVE/ out.txt=one\ntwo \n", ""}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return test.param.name; });
// clang-format on

// Copies keep the host names of their sources; a target named by its alias
// is that file, replaced in place of a new one beside it.
TEST_F(CommandTest, CopiesKeepHostNames) {
  drive_.MakeDir("SAVE");
  drive_.MakeFile("annual report 2023.txt", "2023");
  drive_.MakeFile("SAVE/annual report 2020.txt", "2020");
  drive_.MakeFile("caf\xC3\xA9.txt", "cafe");
  const std::string alias2023 = AliasOf("*.*", "annual report 2023.txt");
  EXPECT_EQ(Run({"copy *.txt save"}), alias2023 + "\nCAF\xC3\x89.TXT\n        2 file(s) copied\n");
  EXPECT_EQ(DiskState(drive_),
            "SAVE/ SAVE/annual report 2020.txt=2020 SAVE/annual report 2023.txt=2023 "
            "SAVE/caf\xC3\xA9.txt=cafe annual report 2023.txt=2023 caf\xC3\xA9.txt=cafe");
  const std::string alias = AliasOf("SAVE\\*.*", "annual report 2020.txt");
  EXPECT_EQ(Run({"copy /y caf\xC3\xA9.txt save\\" + alias}), "        1 file(s) copied\n");
  EXPECT_EQ(drive_.ReadFile("SAVE/annual report 2020.txt"), "cafe");
}

// DOS's own words for what goes wrong, and the small built-in commands.
TEST_F(CommandTest, MessagesInDosWords) {
  drive_.MakeDir("DOCS");
  drive_.MakeFile("DOCS/A.TXT", "text of a\n");
  struct Case {
    const char* line;
    const char* output;
  };
  // clang-format off
  const Case cases[] = {
      {"type docs\\a.txt", "text of a\n"},
      {"TYPE nothing.txt", "File not found - nothing.txt\n"},
      {"type docs", "Access denied\n"},
      {"type", "Required parameter missing\n"},
      {"cd \\nowhere", "Invalid directory\n"},
      {"cd q:\\", "Invalid drive\n"},
      {"q:", "Invalid drive\n"},
      {"dir q:", "Invalid drive\n"},
      {"dir /x", "Invalid switch - /x\n"},
      {"dir \\nowhere\\*.*", "\n Volume in drive C has no label\n\nFile not found\n"},
      {"no-such-program-anywhere --now", "Bad command or file name\n"},
      {"C:\\DOCS\\NOPE.EXE", "Bad command or file name\n"},
      {"docs\\a.txt", "Bad command or file name\n"},  // no program
      {"echo", "ECHO is on\n"},
      {"echo.", "\n"},
      {"echo   spaced  out", "  spaced  out\n"},
      {"cd", "C:\\\n"},
      {"cd docs", ""},
      {"CD", "C:\\DOCS\n"},
      {"cd..", ""},
      {"chdir", "C:\\\n"},
      {"ver", "\nTarnvex-DOS Version 2.00\n"},
      {"set TARNVEX_TEST_VALUE=dos", ""},
      {"rem nothing at all", ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Run({c.line}), c.output) << c.line;
  EXPECT_STREQ(std::getenv("TARNVEX_TEST_VALUE"), "dos");
  Run({"set tarnvex_test_value="});
  EXPECT_EQ(std::getenv("TARNVEX_TEST_VALUE"), nullptr);
}

TEST_F(CommandTest, PromptExitAndDrives) {
  testsupport::TempDrive second('D');
  testsupport::MapDrives({&drive_, &second});
  second.MakeDir("WORK");
  EXPECT_EQ(interpreter_.Prompt(), "C:\\>");
  Run({"d:", "cd work"});
  EXPECT_EQ(interpreter_.Prompt(), "D:\\WORK>");
  EXPECT_EQ(Run({"cd c:"}), "C:\\\n");
  Run({"c:"});
  EXPECT_EQ(interpreter_.Prompt(), "C:\\>");
  EXPECT_EQ(Run({"cd d:"}), "D:\\WORK\n");
  Run({"echo off"});
  EXPECT_EQ(interpreter_.Prompt(), "");
  EXPECT_FALSE(interpreter_.Exited());
  Run({"EXIT"});
  EXPECT_TRUE(interpreter_.Exited());
}

// Linux lines: words that name files by DOS path or alias become quoted host
// paths; everything else stays as typed.
TEST_F(CommandTest, LinuxLinesGetHostPaths) {
  drive_.MakeDir("DOCS");
  drive_.MakeFile("DOCS/Quarterly report 2026.txt", "q");
  drive_.MakeFile("DOCS/it's.txt", "i");
  drive_.MakeFile("README.TXT", "r");
  drive_.MakeFile("todo.txt", "t");
  drive_.MakeFile("NOTES.TXT", "upper");  // notes.txt is reached by its alias
  drive_.MakeFile("notes.txt", "lower");
  drive_.MakeFile("ls", "not the program");
  const std::string docs = drive_.Host("DOCS");
  const std::string alias = AliasOf("DOCS\\*.*", "Quarterly report 2026.txt");
  const std::string lower = "qu7a1c~1.txt";
  ASSERT_EQ(alias, "QU7A1C~1.TXT");
  const std::string quoteAlias = AliasOf("DOCS\\*.*", "it's.txt");
  struct Case {
    std::string line, expected;
  };
  const Case cases[] = {
      {"cat C:\\DOCS\\" + alias, "cat '" + docs + "/Quarterly report 2026.txt'"},
      {"cat docs\\" + lower + "|wc -c", "cat '" + docs + "/Quarterly report 2026.txt'|wc -c"},
      {"wc readme.txt", "wc '" + drive_.Host("README.TXT") + "'"},
      {"wc README.TXT", "wc README.TXT"},                       // the host's own name stays
      {"wc TODO.TXT", "wc '" + drive_.Host("todo.txt") + "'"},  // its DOS name
      {"rm notes.txt", "rm notes.txt"},  // a host name stays, though its DOS name is an alias
      {"ls -l | less", "ls -l | less"},  // a command word is no file
      {"cp C:\\DOCS\\NEW.TXT /tmp", "cp '" + docs + "/NEW.TXT' /tmp"},
      {"cat 'docs\\" + lower + "' \"x\"", "cat 'docs\\" + lower + "' \"x\""},
      {"echo $HOME *.TXT ~/x", "echo $HOME *.TXT ~/x"},
      {"grep \\. /etc/passwd", "grep \\. /etc/passwd"},
      {"cat docs\\" + quoteAlias, "cat docs\\" + quoteAlias},  // a quote in the alias
      {"ls docs\\nowhere\\x", "ls docs\\nowhere\\x"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostCommandLine(c.line), c.expected) << c.line;
  EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
}

TEST_F(CommandTest, LinuxLinesRunInTheCurrentDirectory) {
  drive_.MakeDir("WORK");
  drive_.MakeFile("WORK/Long file name.txt", "long");
  Run({"cd work",
       "cat " + AliasOf("WORK\\*.*", "Long file name.txt") + " > copy.txt; pwd >> copy.txt"});
  EXPECT_EQ(drive_.ReadFile("WORK/copy.txt"), "long" + drive_.Host("WORK") + "\n");
}

TEST(LineEditor, KeysEditTheLine) {
  EditState state;
  for (const char* character : {"D", " ", "\\", "G"}) InsertCharacter(state, character);
  ApplyKey(state, EditKey::Home);
  InsertCharacter(state, "C");
  EXPECT_EQ(state.Text(), "CD \\G");
  ApplyKey(state, EditKey::End);
  ApplyKey(state, EditKey::Left);
  ApplyKey(state, EditKey::Backspace);
  EXPECT_EQ(state.Text(), "CD G");
  ApplyKey(state, EditKey::Delete);
  EXPECT_EQ(state.Text(), "CD ");
  ApplyKey(state, EditKey::Right);  // at the end already
  InsertCharacter(state, "\xC3\xA9");
  ApplyKey(state, EditKey::Left);
  ApplyKey(state, EditKey::Delete);  // one character, both bytes
  EXPECT_EQ(state.Text(), "CD ");
  ApplyKey(state, EditKey::Escape);
  EXPECT_EQ(state.Text(), "");
  EXPECT_EQ(state.cursor, 0u);
}

}  // namespace
}  // namespace command
