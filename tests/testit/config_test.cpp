// The configuration record byte for byte, the settings taken from it, and the
// file: loading, the length check, writing it whole.
#include "testit/config.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/disk.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testit/errortrap.h"
#include "testkit/archivers.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using testit::ConfigRecord;

// A record as an installed program would hold it: unzip and zip found, arc and scan absent, and no
// numeric field set, so each keeps the value of a fresh ConfigRecord. The settings test reads
// those values back as version 2, 25 lines and colours 7, 1, 1 and 4.
ConfigRecord InstalledRecord() {
  ConfigRecord r;
  r.UnzipPath = "C:\\UTIL\\PKUNZIP.EXE";
  r.ZipPath = "C:\\PKZIP.EXE";
  r.ArcPath = testit::NotPresent;
  r.ScanPath = testit::NotPresent;
  r.ProgramPath = "C:\\TARNVEX\\TARNVEX.EXE";
  r.SavedDate = "12-13-2026";
  return r;
}

// Pads text on the right with spaces to width, the way the record stores a path field; text must
// be no longer than width.
std::string Field(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Every test runs on the headless screen of ScreenTest, so prompts are answered by a fed script
// and rows can be read back.
class Config : public testsupport::ScreenTest {};

TEST_F(Config, RecordIsLaidOutByteForByte) {
  const std::string bytes = testit::EncodeConfigRecord(InstalledRecord());
  // 347 bytes: five 65-byte path fields end at 325, the 10-byte date ends at 335, and six two-byte
  // integers fill the last 12.
  ASSERT_EQ(bytes.size(), 347u);
  // The paths sit at offsets 0, 65, 130, 195 and 260, in the order unzip, zip, arc, scan, program,
  // each padded with spaces to 65.
  EXPECT_EQ(bytes.substr(0, 65), Field("C:\\UTIL\\PKUNZIP.EXE", 65));
  EXPECT_EQ(bytes.substr(65, 65), Field("C:\\PKZIP.EXE", 65));
  EXPECT_EQ(bytes.substr(130, 65), Field("Not Present", 65));
  EXPECT_EQ(bytes.substr(195, 65), Field("Not Present", 65));
  EXPECT_EQ(bytes.substr(260, 65), Field("C:\\TARNVEX\\TARNVEX.EXE", 65));
  // The date is stored as its 10 characters, with no padding.
  EXPECT_EQ(bytes.substr(325, 10), "12-13-2026");
  // The last 12 bytes are the six integers of the default numeric fields; the length argument
  // keeps the embedded zero bytes in the string.
  EXPECT_EQ(bytes.substr(335), std::string("\x02\x00\x19\x00\x07\x00\x01\x00\x01\x00\x04\x00", 12));
}

TEST_F(Config, IntegersAreSignedLittleEndian) {
  ConfigRecord r;
  r.ArchiverVersion = 0x1234;
  r.VideoLines = -1;
  r.TextColor = -32768;
  const std::string bytes = testit::EncodeConfigRecord(r);
  // Each integer is two bytes, low byte first, in two's complement: 0x1234 gives 34 12, -1 gives
  // FF FF and -32768 gives 00 80. This puts version, video lines and text colour at offsets 335,
  // 337 and 339.
  EXPECT_EQ(bytes.substr(335, 6), std::string("\x34\x12\xFF\xFF\x00\x80", 6));
  // Decoding restores the signs, so no value comes back as 65535 or 32768.
  const ConfigRecord back = testit::DecodeConfigRecord(bytes);
  EXPECT_EQ(back.ArchiverVersion, 0x1234);
  EXPECT_EQ(back.VideoLines, -1);
  EXPECT_EQ(back.TextColor, -32768);
}

TEST_F(Config, LongPathIsCutTo65Characters) {
  ConfigRecord r;
  // 3 + 60 + 10 = 73 characters, eight more than the field holds.
  r.ZipPath = "C:\\" + std::string(60, 'D') + "\\PKZIP.EXE";  // 73 characters
  const std::string bytes = testit::EncodeConfigRecord(r);
  // The long path is cut rather than allowed to grow the record, so the record stays at 347 bytes.
  ASSERT_EQ(bytes.size(), 347u);
  // The first 65 characters are kept and the last eight are dropped.
  EXPECT_EQ(bytes.substr(65, 65), r.ZipPath.substr(0, 65));
  EXPECT_EQ(bytes.substr(130, 65), Field(r.ArcPath, 65));  // the next field is untouched
}

TEST_F(Config, RecordReadsBackField) {
  const std::string bytes = testit::EncodeConfigRecord(InstalledRecord());
  const ConfigRecord r = testit::DecodeConfigRecord(bytes);
  // Decoding keeps each path field as its full 65 bytes, trailing spaces included; trimming
  // happens only when the settings are applied.
  EXPECT_EQ(r.UnzipPath, Field("C:\\UTIL\\PKUNZIP.EXE", 65));
  EXPECT_EQ(r.SavedDate, "12-13-2026");
  EXPECT_EQ(r.CursorColor, 4);
  // Encoding the decoded record gives the same bytes, so a read followed by a write leaves the
  // file unchanged.
  EXPECT_EQ(testit::EncodeConfigRecord(r), bytes);
}

TEST_F(Config, SettingsAreTakenFromTheRecord) {
  // Going through encode and decode gives padded fields, as a record read from disk has.
  testit::config.Record = testit::DecodeConfigRecord(testit::EncodeConfigRecord(InstalledRecord()));
  // ApplyConfigRecord takes testit::config.Record and fills testbox::settings from it.
  testit::ApplyConfigRecord();
  const testbox::Settings& s = testbox::settings;
  EXPECT_EQ(s.UnzipPath, "C:\\UTIL\\PKUNZIP.EXE");
  EXPECT_EQ(s.ZipPath, "C:\\PKZIP.EXE");
  EXPECT_EQ(s.ArcPath, "Not Present");  // the padding is dropped
  EXPECT_EQ(s.ScanPath, "Not Present");
  EXPECT_EQ(s.ArchiverVersion, 2);
  EXPECT_EQ(s.ScreenLines, 25);
  EXPECT_EQ(s.TextColor, 7);
  EXPECT_EQ(s.BackgroundColor, 1);
  EXPECT_EQ(s.WindowColor, 1);
  EXPECT_EQ(s.CursorColor, 4);
  EXPECT_EQ(s.ArcViewSwitch, " v ");
  EXPECT_EQ(s.ArcExtractSwitch, " x ");
}

TEST_F(Config, PathFieldIsCutAtANulByte) {
  std::string bytes = testit::EncodeConfigRecord(InstalledRecord());
  // The first 12 bytes become the nine characters C:\PK.EXE, a zero byte, then XY; the rest of the
  // field keeps the old path's text.
  bytes.replace(0, 12, std::string("C:\\PK.EXE\0XY", 12));
  testit::config.Record = testit::DecodeConfigRecord(bytes);
  testit::ApplyConfigRecord();
  // The path stops at the zero byte, so neither XY nor the rest of the old path reaches the
  // setting.
  EXPECT_EQ(testbox::settings.UnzipPath, "C:\\PK.EXE");
}

TEST_F(Config, StoredVersionSelectsTheZipSwitches) {
  const struct {
    int version;
    const char* view;
    const char* extract;
  } cases[] = {
      {0, " -v ", " -x "},  {1, " -v ", " -x "},   {2, " -vm ", " -e "},
      {3, " -vm ", " -e "}, {-1, " -vm ", " -e "}, {5, " -vm ", " -e "},  // others count as 2
  };
  // Versions 0 and 1 give -v and -x; 2 and every other value listed give -vm and -e.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Marker values go in first, so each case proves ApplyConfigRecord wrote the switches rather
    // than keeping an earlier case's values.
    testbox::settings.ZipViewSwitch = "old";
    testbox::settings.ZipExtractSwitch = "old";
    ConfigRecord r = InstalledRecord();
    r.ArchiverVersion = c.version;
    testit::config.Record = r;
    testit::ApplyConfigRecord();
    EXPECT_EQ(testbox::settings.ZipViewSwitch, c.view);
    EXPECT_EQ(testbox::settings.ZipExtractSwitch, c.extract);
  }
}

// A version outside 0 to 2 never leaves a switch empty (an empty switch once
// ran the tool line through a shell): it counts as 2.
TEST_F(Config, OtherVersionsCountAsTwo) {
  // Setting version 1 first means the version-2 switches seen afterwards must come from the call
  // with 3.
  testit::SetZipSwitches(1);
  testit::SetZipSwitches(3);
  EXPECT_EQ(testbox::settings.ZipViewSwitch, " -vm ");
  EXPECT_EQ(testbox::settings.ZipExtractSwitch, " -e ");
  // Going back to 1 shows the older switches can still be set after a call with an out-of-range
  // version.
  testit::SetZipSwitches(1);
  EXPECT_EQ(testbox::settings.ZipViewSwitch, " -v ");
  EXPECT_EQ(testbox::settings.ZipExtractSwitch, " -x ");
}

// The argument vector of the zip tools for each stored version: a name that
// a shell would read as a command is one argument like any other.
TEST_F(Config, EachStoredVersionGivesAnArgumentVector) {
  // The archive name holds a $( ) sequence that a shell would expand; the expected calls keep it
  // as one unchanged argument.
  const std::string archive = "C:\\DL\\$(ID).ZIP";
  const struct {
    int version;
    testkit::ToolCall extract, list;
  } cases[] = {
      {0, {"C:\\PK.EXE", "-x", archive, "C:\\WORK"}, {"C:\\PK.EXE", "-v", archive}},
      {1, {"C:\\PK.EXE", "-x", archive, "C:\\WORK"}, {"C:\\PK.EXE", "-v", archive}},
      {2, {"C:\\PK.EXE", "-e", archive, "C:\\WORK"}, {"C:\\PK.EXE", "-vm", archive}},
      {3, {"C:\\PK.EXE", "-e", archive, "C:\\WORK"}, {"C:\\PK.EXE", "-vm", archive}},
      {-1, {"C:\\PK.EXE", "-e", archive, "C:\\WORK"}, {"C:\\PK.EXE", "-vm", archive}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    ConfigRecord r = InstalledRecord();
    r.ArchiverVersion = c.version;
    testit::config.Record = r;
    testit::ApplyConfigRecord();
    const testbox::Settings& s = testbox::settings;
    EXPECT_EQ(testkit::ExtractCall("C:\\PK.EXE", s.ZipExtractSwitch, archive, "C:\\WORK\\"),
              c.extract);
    EXPECT_EQ(testkit::ArchiveListCall("C:\\PK.EXE", s.ZipViewSwitch, archive), c.list);
  }
}

TEST_F(Config, FileNameJoinsTheDirectoryWithOneBackslash) {
  // A bare drive gets one backslash before the file name, as does a directory without a trailing
  // one.
  EXPECT_EQ(testit::ConfigFilePath("C:"), "C:\\TARNVEX.CFG");
  EXPECT_EQ(testit::ConfigFilePath("C:\\TOOLS"), "C:\\TOOLS\\TARNVEX.CFG");
}

// ---- The file on a temporary drive --------------------------------------------

using headless::Script;

// Tests on real files of a temporary drive, reached through the program's C: paths, with the error
// trap installed so that disk failures come up as Abort, Retry or Ignore prompts.
class ConfigFile : public Config {
 protected:
  void SetUp() override {
    Config::SetUp();
    // The error trap turns a failed disk call into the prompt that the fed script answers.
    testit::InstallErrorTrap();
  }
  // Removes any disk fault hook a test set, so later tests' file calls succeed.
  void TearDown() override { platform::SetDiskFault(nullptr); }
  // Answers the installer: Yes, the five pauses run out, a key at the end.
  static Script Installation() {
    return Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000).Char(' ');
  }

  // A fresh drive is made for each test, so files made in one test never reach another.
  testsupport::TempDrive drive_;
};

TEST_F(ConfigFile, LoadsTheRecordOfTheStartDirectory) {
  drive_.MakeDir("WORK");
  ConfigRecord r = InstalledRecord();
  r.ArchiverVersion = 1;
  r.VideoLines = 43;
  r.TextColor = 3;
  // The file goes in WORK, the start directory passed below, with version 1, 43 lines and colour
  // 3, so every loaded value differs from the defaults.
  drive_.MakeFile("WORK/TARNVEX.CFG", testit::EncodeConfigRecord(r));
  testit::LoadConfiguration("C:\\WORK");  // no installer: the script is empty
  const testbox::Settings& s = testbox::settings;
  EXPECT_EQ(s.UnzipPath, "C:\\UTIL\\PKUNZIP.EXE");
  EXPECT_EQ(s.ArcPath, "Not Present");
  EXPECT_EQ(s.ScreenLines, 43);
  EXPECT_EQ(s.TextColor, 3);
  // Version 1 selects the older zip switches.
  EXPECT_EQ(s.ZipViewSwitch, " -v ");
  EXPECT_EQ(s.ZipExtractSwitch, " -x ");
  EXPECT_EQ(s.ArcViewSwitch, " v ");
  // The record keeps the padded field; only the settings are trimmed.
  EXPECT_EQ(testbox::TrimField(testit::config.Record.ProgramPath), "C:\\TARNVEX\\TARNVEX.EXE");
}

TEST_F(ConfigFile, ARootStartReadsTheRootFile) {
  drive_.MakeFile("TARNVEX.CFG", testit::EncodeConfigRecord(InstalledRecord()));
  // A root start joins to C:\TARNVEX.CFG, as ConfigFilePath("C:") gives.
  testit::LoadConfiguration("C:");
  EXPECT_EQ(testbox::settings.ZipPath, "C:\\PKZIP.EXE");
}

TEST_F(ConfigFile, AMissingFileRunsTheInstaller) {
  // Only zip is on the drive, so the installer finds C:\PKZIP.EXE and reports unzip absent.
  drive_.MakeProgram("PKZIP.EXE");
  Feed(Installation());
  testit::LoadConfiguration("C:");
  // The installer writes a whole record to the root, and the settings are then taken from it.
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG").size(), 347u);
  const testbox::Settings& s = testbox::settings;
  EXPECT_EQ(s.ZipPath, "C:\\PKZIP.EXE");
  EXPECT_EQ(s.UnzipPath, "Not Present");
  EXPECT_EQ(s.ScreenLines, 25);
  EXPECT_EQ(s.TextColor, 7);
  EXPECT_EQ(s.CursorColor, 4);
  // The installer stores version 2, which selects the newer switches.
  EXPECT_EQ(s.ZipViewSwitch, " -vm ");
  // Every answer in the script was used, so the installer ran to its end.
  EXPECT_TRUE(Backend().ScriptDone());
}

TEST_F(ConfigFile, AFileOfAnotherLengthIsReplacedByTheInstaller) {
  ConfigRecord r = InstalledRecord();
  r.ArchiverVersion = 1;  // the installer writes 2
  const std::string valid = testit::EncodeConfigRecord(r);
  // Lengths 346, 348 and 0: one byte short, one byte long, and empty, so none of them is accepted
  // as a record.
  for (const std::string& content : {valid.substr(0, 346), valid + "X", std::string()}) {
    SCOPED_TRACE(content.size());
    SetUp();  // a fresh program, with the error trap, for each file
    drive_.MakeFile("TARNVEX.CFG", content);
    Feed(Installation());
    testit::LoadConfiguration("C:");
    EXPECT_TRUE(Backend().ScriptDone());  // the installer ran
    const std::string written = drive_.ReadFile("TARNVEX.CFG");
    ASSERT_EQ(written.size(), 347u);
    // Byte 335 is the low byte of the version; finding 2 instead of the 1 in r shows the installer
    // wrote a new file.
    EXPECT_EQ(written[335], 2);
    EXPECT_EQ(testbox::settings.ArchiverVersion, 2);
  }
}

// A start directory the user may not write: the installer's record cannot be
// stored; Ignore goes on with it in memory, and nothing more is asked.
TEST_F(ConfigFile, AnIgnoredWriteGoesOnWithTheInstallersRecord) {
  drive_.MakeProgram("PKZIP.EXE");
  for (const char* operation : {"create", "rename"}) {
    SCOPED_TRACE(operation);
    SetUp();  // a fresh program, with the error trap, for each failure
    // The hook fails only the named operation, with EACCES, and lets every other disk call
    // succeed.
    platform::SetDiskFault([op = std::string(operation)](std::string_view o, const std::string&) {
      return o == op ? EACCES : 0;
    });
    Script answers = Script().Enter().Wait(2000).Wait(2000).Wait(2000).Wait(2000).Wait(2000);
    // After the installer's answers, i answers Ignore to the write prompt and the space is the key
    // at the end.
    Feed(answers.Char('i').Char(' '));
    testit::LoadConfiguration("C:");
    EXPECT_TRUE(Backend().ScriptDone());
    // A failed create leaves no file, and a failed rename leaves nothing at the final name.
    EXPECT_FALSE(drive_.Exists("TARNVEX.CFG"));
    const testbox::Settings& s = testbox::settings;
    // The settings match a successful install, taken from the record kept in memory.
    EXPECT_EQ(s.ZipPath, "C:\\PKZIP.EXE");
    EXPECT_EQ(s.UnzipPath, "Not Present");
    EXPECT_EQ(s.ScreenLines, 25);
    EXPECT_EQ(s.TextColor, 7);
    EXPECT_EQ(s.BackgroundColor, 1);
    EXPECT_EQ(s.WindowColor, 1);
    EXPECT_EQ(s.CursorColor, 4);
    EXPECT_EQ(s.ZipViewSwitch, " -vm ");
  }
}

// A file that cannot be looked at: Ignore goes on with the defaults; the
// installer does not replace a file that was never read.
TEST_F(ConfigFile, AnIgnoredLookAtTheFileGoesOnWithTheDefaults) {
  drive_.MakeFile("TARNVEX.CFG", "unreadable");
  // Only opening fails, so the file exists but cannot be read.
  platform::SetDiskFault(
      [](std::string_view o, const std::string&) { return o == "open" ? EACCES : 0; });
  // The whole script is one Ignore, so neither the installer nor any other prompt can have asked
  // for more.
  Feed(Script().Char('i'));
  testit::LoadConfiguration("C:");
  EXPECT_TRUE(Backend().ScriptDone());
  // The file is left as it was, byte for byte.
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "unreadable");
  const testbox::Settings& s = testbox::settings;
  EXPECT_EQ(s.UnzipPath, "Not Present");
  EXPECT_EQ(s.ScanPath, "Not Present");
  EXPECT_EQ(s.ScreenLines, 25);
  EXPECT_EQ(s.TextColor, 7);
  EXPECT_EQ(s.CursorColor, 4);
}

TEST_F(ConfigFile, ALineCountOtherThan25_43_50CountsAs25) {
  // None of these is 25, 43 or 50; -25 checks that a negative value is not read as 25.
  for (const int lines : {0, 24, 30, 51, -25}) {
    SCOPED_TRACE(lines);
    ConfigRecord r = InstalledRecord();
    r.VideoLines = lines;
    // The same file is overwritten each round and loaded again, without a fresh program.
    drive_.MakeFile("TARNVEX.CFG", testit::EncodeConfigRecord(r));
    testit::LoadConfiguration("C:");
    EXPECT_EQ(testbox::settings.ScreenLines, 25);
    EXPECT_EQ(testit::config.Record.VideoLines, lines);  // the record stays as read
  }
}

TEST_F(ConfigFile, WritingReplacesALongerFileWhole) {
  // 500 bytes is longer than a record, so a write that only overwrote the start would leave 153
  // bytes behind.
  drive_.MakeFile("TARNVEX.CFG", std::string(500, 'x'));
  testit::config.Record = InstalledRecord();
  testit::WriteConfigRecord("C:\\TARNVEX.CFG");
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), testit::EncodeConfigRecord(InstalledRecord()));
}

TEST_F(ConfigFile, AFailedWriteKeepsTheOldFile) {
  const std::string old = testit::EncodeConfigRecord(InstalledRecord());
  drive_.MakeFile("TARNVEX.CFG", old);
  testit::config.Record = InstalledRecord();
  // The different cursor colour makes the new record differ from the file, so any write would
  // show.
  testit::config.Record.CursorColor = 2;
  for (const char* operation : {"write", "fsync", "rename"}) {
    SCOPED_TRACE(operation);
    // Each round fails one step of the write with EROFS: writing the data, flushing it, or moving
    // it into place.
    platform::SetDiskFault([op = std::string(operation)](std::string_view o, const std::string&) {
      return o == op ? EROFS : 0;
    });
    Feed(Script().Char('i'));  // the write-protect prompt: go on without the write
    testit::WriteConfigRecord("C:\\TARNVEX.CFG");
    EXPECT_TRUE(Backend().ScriptDone());
    // Whichever step failed, the old bytes are still under the file's name.
    EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), old);
  }
  platform::SetDiskFault(nullptr);
  // Read again with no fault hook, the file still holds the old record.
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), old);
}

TEST_F(ConfigFile, AFullDiskAsksAndAbortKeepsTheOldFile) {
  platform::SetDiskFault([](std::string_view operation, const std::string&) {
    // ENOSPC on the data write brings up the disk-full prompt.
    return operation == "write" ? ENOSPC : 0;
  });
  drive_.MakeFile("TARNVEX.CFG", "old");
  testit::config.Record = InstalledRecord();
  Feed(Script().Char('a'));
  // Abort ends the program by throwing ProgramEnded out of WriteConfigRecord.
  EXPECT_THROW(testit::WriteConfigRecord("C:\\TARNVEX.CFG"), headless::ProgramEnded);
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), "old");
  // The last row keeps the prompt, with the typed answer echoed after it.
  EXPECT_EQ(testbox::TrimField(headless::RowText(25)), "Disk full. Abort, Retry, or Ignore? A");
}

// A record named by a link to a file elsewhere is not written through it:
// the write is refused with the record write's error prompt; Ignore goes on
// without it, Abort ends the program.
TEST_F(ConfigFile, AWriteThroughALinkIsRefusedWithThePrompt) {
  drive_.MakeDir("ELSEWHERE");
  drive_.MakeFile("ELSEWHERE/FILE", "kept");
  // TARNVEX.CFG is a symbolic link on the host, pointing to the file in ELSEWHERE.
  std::filesystem::create_symlink(drive_.Host("ELSEWHERE/FILE"), drive_.Host("TARNVEX.CFG"));
  testit::config.Record = InstalledRecord();
  Feed(Script().Char('i'));
  // Ignore makes the write return false.
  EXPECT_FALSE(testit::WriteConfigRecord("C:\\TARNVEX.CFG"));
  EXPECT_EQ(drive_.ReadFile("ELSEWHERE/FILE"), "kept");
  EXPECT_TRUE(Backend().ScriptDone());
  Feed(Script().Char('a'));
  EXPECT_THROW(testit::WriteConfigRecord("C:\\TARNVEX.CFG"), headless::ProgramEnded);
  EXPECT_EQ(testbox::TrimField(headless::RowText(25)),
            "Permission denied. Abort, Retry, or Ignore? A");
  EXPECT_EQ(drive_.ReadFile("ELSEWHERE/FILE"), "kept");
}

TEST_F(ConfigFile, RetryWritesTheFileOnceTheDiskAllows) {
  int renames = 0;
  platform::SetDiskFault([&renames](std::string_view operation, const std::string&) {
    // Only the first rename fails: the counter moves only for renames, so the second rename
    // passes.
    return operation == "rename" && ++renames == 1 ? EROFS : 0;
  });
  drive_.MakeFile("TARNVEX.CFG", "old");
  testit::config.Record = InstalledRecord();
  Feed(Script().Char('r'));
  testit::WriteConfigRecord("C:\\TARNVEX.CFG");
  // Two renames: the failed one and the retried one.
  EXPECT_EQ(renames, 2);
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), testit::EncodeConfigRecord(InstalledRecord()));
}

// A read-only TARNVEX.CFG once ended the program (error 75): now each change
// asks, Retry asks again while the file stays read-only, Ignore goes on with
// the old file; once it is writable the next change is written.
TEST_F(ConfigFile, AReadOnlyFileIsAskedAboutAndKept) {
  const std::string old = testit::EncodeConfigRecord(InstalledRecord());
  drive_.MakeFile("TARNVEX.CFG", old);
  drive_.SetReadOnly("TARNVEX.CFG", true);
  testit::config.Record = InstalledRecord();
  testit::config.Record.CursorColor = 2;
  // Retry meets the read-only file again and asks once more; Ignore then gives up the write.
  Feed(Script().Char('r').Char('i'));
  EXPECT_FALSE(testit::WriteConfigRecord("C:\\TARNVEX.CFG"));
  EXPECT_TRUE(Backend().ScriptDone());
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), old);
  drive_.SetReadOnly("TARNVEX.CFG", false);
  // With the file writable, the same call writes without a prompt and returns true.
  EXPECT_TRUE(testit::WriteConfigRecord("C:\\TARNVEX.CFG"));
  // The file now holds the record with the changed cursor colour.
  EXPECT_EQ(drive_.ReadFile("TARNVEX.CFG"), testit::EncodeConfigRecord(testit::config.Record));
}

TEST_F(ConfigFile, ReadingARecordTakesNoLengthTest) {
  // Eight bytes, covering only the start of the first path field.
  drive_.MakeFile("SHORT.CFG", std::string("C:\\A.EXE"));
  testit::ReadConfigRecord("C:\\SHORT.CFG");
  // ReadConfigRecord takes the bytes that are there and does not reject the short file as
  // LoadConfiguration does.
  EXPECT_EQ(testbox::TrimField(testit::config.Record.UnzipPath), "C:\\A.EXE");
  // The version lies beyond the file's end and reads as 0.
  EXPECT_EQ(testit::config.Record.ArchiverVersion, 0);
  drive_.MakeFile("LONG.CFG", testit::EncodeConfigRecord(InstalledRecord()) + "tail");
  testit::ReadConfigRecord("C:\\LONG.CFG");
  // A full record followed by four extra bytes is still read from its first 347 bytes.
  EXPECT_EQ(testit::config.Record.CursorColor, 4);
}

}  // namespace
