// Listing archives and scanning for viruses: the command lines handed to the
// interpreter, the refusals, the wrong-kind answers, one pause line per
// listing and one after all scans, and what the commands leave behind.
#include <filesystem>
#include <vector>

#include "platform/interpreter.h"
#include "platform/keys.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/archivers.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/shown_screen.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::Script;
using testbox::settings;
using testkit::directory;
using testkit::marks;
using testkit::panes;

// Down-arrow scan code used to move through the tree pane in ChooseSave.
constexpr int kDown = platform::kScanDown;

// The pause line under a tool's output ends with one key.
const char kPause = ' ';

class ArchiveTools : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    settings.UnzipPath = "C:\\PK\\PKUNZIP.EXE";
    settings.ArcPath = "C:\\PK\\ARC.EXE";
    settings.ScanPath = "C:\\HOME\\SCAN.EXE";
    settings.ZipViewSwitch = " -vm ";
    settings.ArcViewSwitch = " v ";
    // Scan tests set their own drive, so by default no drive is selected.
    testkit::SetSelectedDrive(testkit::kNotSelected);
    testkit::SetSelectedPath("C:\\DOCS\\");
    // Each command line is recorded instead of being run, and Ok is returned, so the tests compare
    // the text that would have run.
    platform::SetCommandRecorder([this](const std::string& line) {
      lines.push_back(line);
      return platform::Ok();
    });
  }
  void TearDown() override { platform::SetCommandRecorder(nullptr); }

  // The file list holds these names, all marked, in this order; the files
  // stand in C:\DOCS, which the list was read from.
  void Mark(const std::vector<std::string>& names) {
    // The host directory is removed and made again, so each call starts with exactly the listed
    // files.
    std::filesystem::remove_all(c.Host("DOCS"));
    c.MakeDir("DOCS");
    for (const std::string& name : names) {
      // "EMPTY" stands for the empty-directory line, not a file, so no file is created for it.
      if (name != "EMPTY") c.MakeFile("DOCS/" + name);
    }
    testkit::PaneList& list = testkit::directory.FileList;
    int count = 0;
    testkit::ReadDirectory("C:\\DOCS\\*.*", list, 39, count);
    // The list is then rebuilt by hand: slot 0 stays unused and the entries start at 1.
    list.assign(1, "");
    // Each mark array gets one slot more than the number of names; for two names that is size 3,
    // using slots 1 and 2.
    marks.MarkedNames.assign(names.size() + 1, "");
    marks.MarkFlags.assign(names.size() + 1, 0);
    marks.MarkSizes.assign(names.size() + 1, 0);
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::string line =
          names[k] == "EMPTY" ? testkit::kEmptyDirectoryLine : testkit::FileLine(names[k], 10);
      list.push_back(line);
      // Each marked name is the very line placed in the list, so the marks match the list entry
      // for entry.
      marks.MarkedNames[k + 1] = line;
      marks.MarkFlags[k + 1] = 1;
    }
    testkit::directory.FileCount = static_cast<int>(names.size());
    marks.MarkedCount = static_cast<int>(names.size());
  }

  // Checks every row from 1 to ScreenLines for the text anywhere in the row.
  static bool ScreenHolds(const std::string& text) {
    for (int row = 1; row <= settings.ScreenLines; ++row) {
      if (headless::RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> lines;

  // Temporary drive mapped as letter C.
  testsupport::TempDrive c{'C'};
};

// Each call is the tool and its arguments word for word; no word is ever
// empty, and nothing is joined into one shell line.
TEST_F(ArchiveTools, ToolCallsWordForWord) {
  using Call = testkit::ToolCall;
  // Switches lose their surrounding spaces (" -vm " becomes "-vm"), and an empty switch adds no
  // word. The add call inserts "-a" for PKZIP and "a" for ARC, and a scan given true adds "/m".
  struct Case {
    Call made, expected;
  } cases[] = {
      {testkit::ArchiveListCall("C:\\PK\\PKUNZIP.EXE", " -vm ", "C:\\DOCS\\A.ZIP"),
       {"C:\\PK\\PKUNZIP.EXE", "-vm", "C:\\DOCS\\A.ZIP"}},
      {testkit::ArchiveListCall("C:\\PK\\PKUNZIP.EXE", " -v ", "C:\\A.ZIP"),
       {"C:\\PK\\PKUNZIP.EXE", "-v", "C:\\A.ZIP"}},
      {testkit::ArchiveListCall("C:\\ARC.EXE", " v ", "C:\\A.ARC"),
       {"C:\\ARC.EXE", "v", "C:\\A.ARC"}},
      {testkit::ArchiveListCall("C:\\ARC.EXE", "", "C:\\A.ARC"), {"C:\\ARC.EXE", "C:\\A.ARC"}},
      {testkit::ArchiveAddCall("C:\\PK\\PKZIP.EXE", "C:\\SAVE\\R.ZIP", "C:\\DOCS\\R.TXT"),
       {"C:\\PK\\PKZIP.EXE", "-a", "C:\\SAVE\\R.ZIP", "C:\\DOCS\\R.TXT"}},
      {testkit::ArchiveAddCall("c:\\pk\\arc.exe", "C:\\SAVE\\R.ARC", "C:\\DOCS\\R.TXT"),
       {"c:\\pk\\arc.exe", "a", "C:\\SAVE\\R.ARC", "C:\\DOCS\\R.TXT"}},
      {testkit::ScanCall("C:\\SCAN.EXE", "C:", true), {"C:\\SCAN.EXE", "C:", "/a", "/m"}},
      {testkit::ScanCall("C:\\SCAN.EXE", "C:\\DOCS\\", true),
       {"C:\\SCAN.EXE", "C:\\DOCS\\", "/a", "/m"}},
      {testkit::ScanCall("C:\\SCAN.EXE", "C:\\DOCS\\B.TXT", false),
       {"C:\\SCAN.EXE", "C:\\DOCS\\B.TXT", "/a"}},
  };
  for (const Case& each : cases) EXPECT_EQ(each.made, each.expected);
}

TEST_F(ArchiveTools, TheToolKindComesFromTheLastFiveCharacters) {
  using testkit::ArchiveKind;
  struct Case {
    const char* path;
    ArchiveKind kind;
  } cases[] = {{"C:\\PK\\PKUNZIP.EXE", ArchiveKind::Zip},
               {"C:\\PKZIP.EXE", ArchiveKind::Zip},
               {"c:\\pk\\pkzip.exe", ArchiveKind::Zip},
               {"C:\\ARC.EXE", ArchiveKind::Arc},
               {"C:\\ARC.COM", ArchiveKind::None},
               {"Not Present", ArchiveKind::None},
               {"", ArchiveKind::None}};
  // PKUNZIP.EXE and PKZIP.EXE both end in "P.EXE" and ARC.EXE ends in "C.EXE". ARC.COM matches
  // neither ending and gives None. The lowercase path shows that case is ignored.
  for (const Case& each : cases)
    EXPECT_EQ(testkit::ArchiveKindOf(each.path), each.kind) << each.path;
}

TEST_F(ArchiveTools, RefusalsShowTheirMessageAndRunNothing) {
  struct Case {
    std::function<void()> command;
    std::vector<std::string> marked;
    std::string message;
    bool unselects;
  } cases[] = {
      {[] { testkit::ViewArchive(settings.UnzipPath, settings.ZipViewSwitch); },
       {},
       "Select a File or Files",
       false},
      {[] { testkit::ScanForViruses(3); }, {}, "Select a File or Files", false},
      {[] { testkit::ViewArchive(settings.ArcPath, settings.ArcViewSwitch); },
       {"EMPTY"},
       "Select a directory",
       true},
      {[] { testkit::ScanForViruses(3); }, {"EMPTY"}, "Select a directory", true},
      {[] { testkit::ScanForViruses(1); }, {"A.ZIP"}, "Select a Drive", false},
      {[] {
         // With no path selected, scan choice 2 is refused with "Select a Directory".
         testkit::SetSelectedPath(testkit::kNotSelected);
         testkit::ScanForViruses(2);
       },
       {"A.ZIP"},
       "Select a Directory",
       false},
  };
  // Each case runs twice. With no keys fed, the command blocks on its message until the script
  // runs out, and the screen is checked. With Enter fed, the command returns, and the event and
  // marks are checked.
  for (const Case& each : cases) {
    // The path is reset each time because the last case clears it.
    testkit::SetSelectedPath("C:\\DOCS\\");
    Mark(each.marked);
    EXPECT_THROW(each.command(), headless::ScriptExhausted)
        << each.message;  // waits on the message
    EXPECT_TRUE(ScreenHolds(each.message)) << each.message;

    testkit::SetSelectedPath("C:\\DOCS\\");
    Mark(each.marked);
    // The event is cleared, so the '?' hot key seen afterwards can only come from this command.
    testbox::ClearEvent();
    Feed(Script().Enter());
    each.command();
    EXPECT_EQ(testbox::event.HotKey, '?') << each.message;
    // Marks are dropped only where a case says it unselects; the other refusals leave every mark
    // in place.
    EXPECT_EQ(marks.MarkedCount, each.unselects ? 0 : static_cast<int>(each.marked.size()))
        << each.message;
  }
  // No refusal hands any command line to the interpreter.
  EXPECT_TRUE(lines.empty());
}

TEST_F(ArchiveTools, OneMarkedFileOfTheWrongKindIsRefusedAndUnmarked) {
  struct Case {
    bool zip;
    std::string name, message;
  } cases[] = {
      {true, "A.TXT", " File C:\\DOCS\\A.TXT not a .zip file. Please select again"},
      {false, "A.ZIP", " File C:\\DOCS\\A.ZIP not an .arc file. Please select again"},
  };
  for (const Case& each : cases) {
    Mark({each.name});
    // Picks the zip or the arc viewer, so one marked file of the other kind is refused.
    const auto view = [&each] {
      each.zip ? testkit::ViewArchive(settings.UnzipPath, settings.ZipViewSwitch)
               : testkit::ViewArchive(settings.ArcPath, settings.ArcViewSwitch);
    };
    EXPECT_THROW(view(), headless::ScriptExhausted);
    EXPECT_TRUE(ScreenHolds(each.message)) << each.message;
    // Marks are set again so the second run starts from the same state as the first.
    Mark({each.name});
    Feed(Script().Enter());
    view();
    EXPECT_EQ(marks.MarkedCount, 0);
    EXPECT_EQ(testbox::event.HotKey, '?');
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(ArchiveTools, OneZipIsListedWithItsOwnPauseLine) {
  Mark({"A.ZIP"});
  Feed(Script().Char(kPause));
  testkit::ViewArchive(settings.UnzipPath, settings.ZipViewSwitch);
  // The recorded line joins tool, trimmed switch and path with single spaces; listing then clears
  // the marks.
  EXPECT_EQ(lines, std::vector<std::string>{"C:\\PK\\PKUNZIP.EXE -vm C:\\DOCS\\A.ZIP"});
  EXPECT_EQ(marks.MarkedCount, 0);
}

TEST_F(ArchiveTools, TheNextFileAnswerDecidesWhetherAWrongKindIsListed) {
  struct Case {
    char answer;  // to " File ... not a .zip file | Next File? "
    std::vector<std::string> listed;
  } cases[] = {
      {'y', {"C:\\DOCS\\A.ZIP", "C:\\DOCS\\B.TXT", "C:\\DOCS\\AZIP"}},
      {'n', {"C:\\DOCS\\A.ZIP", "C:\\DOCS\\AZIP"}},
      {27, {"C:\\DOCS\\A.ZIP", "C:\\DOCS\\AZIP"}},
  };
  for (const Case& each : cases) {
    lines.clear();
    Mark({"A.ZIP", "B.TXT", "AZIP"});  // AZIP has no dot but ends in ZIP
    Script script;
    // The first pause follows the A.ZIP listing and the answer goes to the B.TXT prompt; each
    // further listed file needs one more pause. With 'y' that makes pause, y, pause, pause; with
    // 'n' or Esc it makes pause, n, pause.
    script.Char(kPause).Char(each.answer);
    for (std::size_t k = 1; k < each.listed.size(); ++k) script.Char(kPause);
    Feed(script);
    // With 'y', B.TXT is handed to the lister anyway. AZIP is always listed, as the kind check
    // looks only at how the name ends.
    testkit::ViewArchive(settings.UnzipPath, settings.ZipViewSwitch);
    std::vector<std::string> expected;
    for (const std::string& path : each.listed)
      expected.push_back("C:\\PK\\PKUNZIP.EXE -vm " + path);
    EXPECT_EQ(lines, expected) << each.answer;
    EXPECT_EQ(marks.MarkedCount, 0);
  }
}

TEST_F(ArchiveTools, AToolOfNoKnownKindListsNothing) {
  Mark({"A.ZIP", "B.ZIP"});
  // UNZIP.COM is of neither kind: no keys are fed, nothing is recorded, and the marks are still
  // cleared.
  testkit::ViewArchive("C:\\PK\\UNZIP.COM", " -v ");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(marks.MarkedCount, 0);
}

TEST_F(ArchiveTools, ScansRunTheirLinesAndPauseOnceThenForgetTheChoice) {
  struct Case {
    int what;
    std::vector<std::string> expected;
  } cases[] = {
      {1, {"C:\\HOME\\SCAN.EXE C: /a /m"}},
      {2, {"C:\\HOME\\SCAN.EXE C:\\DOCS\\ /a /m"}},
      {3,
       {"C:\\HOME\\SCAN.EXE C:\\DOCS\\A.ZIP /a /m", "C:\\HOME\\SCAN.EXE C:\\DOCS\\B.TXT /a",
        "C:\\HOME\\SCAN.EXE C:\\DOCS\\C.COM /a"}},
  };
  for (const Case& each : cases) {
    lines.clear();
    testkit::SetSelectedDrive("C");
    testkit::SetSelectedPath("C:\\DOCS\\");
    Mark({"A.ZIP", "B.TXT", "C.COM"});
    Feed(Script().Char(kPause));  // one pause line: a second would run out of keys
    // Choice 1 scans the drive, 2 the selected path and 3 each marked file. Only the .ZIP file and
    // the drive or directory scans get "/m".
    testkit::ScanForViruses(each.what);
    EXPECT_EQ(lines, each.expected) << each.what;
    // After any scan, both the drive and path choices read as not selected.
    EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedDrive), testkit::kNotSelected);
    EXPECT_EQ(testbox::TrimField(testkit::drives.SelectedPath), testkit::kNotSelected);
    EXPECT_EQ(marks.MarkedCount, 0);
  }
}

// Drive C with C:\DOCS (README, REPORT.TXT, TODO.TXT) and the empty C:\SAVE;
// the main panes show C:\DOCS.  Tree lines: 1 C:\, 2 DOCS, 3 SAVE.
// A stored tool that may not run: the cleared screen names it and says why,
// above the pause line, and nothing runs.
TEST_F(ArchiveTools, AToolThatMayNotRunIsNamedAndNothingRuns) {
  // Without the recorder, the command goes down the real run path.
  platform::SetCommandRecorder(nullptr);
  c.MakeDir("PK");
  c.MakeFile("PK/PKUNZIP.EXE", "#!/bin/sh\ntouch \"$0.ran\"\n");  // not executable
  Mark({"A.ZIP"});
  // Every presented frame is added to seen, so text shown before the pause line can still be
  // found.
  testsupport::ShownScreen shown;
  std::string seen;
  shown.onPresent = [&] { seen += shown.Text(); };
  shown.Feed(Script().Char(kPause));
  testkit::ViewArchive(settings.UnzipPath, settings.ZipViewSwitch);
  const std::string refusal = "Not run: C:\\PK\\PKUNZIP.EXE is not a program you may run";
  // The refusal fills an 80-column row: it is 55 characters, so 25 spaces of padding come before
  // the newline.
  EXPECT_NE(seen.find(refusal + std::string(80 - refusal.size(), ' ') + "\n"), std::string::npos);
  EXPECT_NE(seen.find("to continue press any key or mouse button"), std::string::npos);
  // The script would touch this marker if it had run.
  EXPECT_FALSE(c.Exists("PK/PKUNZIP.EXE.ran"));
  EXPECT_EQ(shown.handOvers, 0);
  // The single pause key must have been used up.
  EXPECT_TRUE(shown.ScriptDone());
}

class CreateArchive : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    c.MakeDir("DOCS");
    c.MakeDir("SAVE");
    c.MakeFile("DOCS/README", "r");
    c.MakeFile("DOCS/REPORT.TXT", "report");
    c.MakeFile("DOCS/TODO.TXT", "todo");
    testsupport::MapDrives({&c});
    testkit::BuildDriveList(directory.DriveList, directory.DriveCount);
    testkit::ReadDirectory("C:\\*.*", directory.TreeList, 16, directory.TreeCount);
    testkit::ReadDirectory("C:\\DOCS\\*.*", directory.FileList, 39, directory.FileCount);
    testkit::SetTreeTitle("Drive C: Tree");
    testkit::SetFileTitle("C:\\DOCS\\*.*");
    testkit::SetSelectedPath("C:\\DOCS\\");
    testkit::RedrawPanes({});
    settings.ZipPath = "C:\\PK\\PKZIP.EXE";
    settings.ArcPath = "C:\\PK\\ARC.EXE";
    // Records add commands without running them, so C:\SAVE stays empty.
    platform::SetCommandRecorder([this](const std::string& line) {
      lines.push_back(line);
      return platform::Ok();
    });
  }
  void TearDown() override { platform::SetCommandRecorder(nullptr); }

  // Shows C:\DOCS again and marks its file lines (1 README, 2 REPORT.TXT,
  // 3 TODO.TXT).
  static void MarkLines(const std::vector<int>& numbers) {
    ShowDirectory("C:\\DOCS\\");
    MarkShown(numbers);
  }
  static void ShowDirectory(const std::string& path) {
    testkit::ReadDirectory(path + "*.*", directory.FileList, 39, directory.FileCount);
    testkit::SetSelectedPath(path);
  }
  // The mark arrays are sized from FileCount+1 and indexed by shown line number (1-based); an
  // empty list of numbers leaves MarkedCount at zero.
  static void MarkShown(const std::vector<int>& numbers) {
    marks.MarkedNames.assign(directory.FileCount + 1, "");
    marks.MarkFlags.assign(directory.FileCount + 1, 0);
    marks.MarkSizes.assign(directory.FileCount + 1, 0);
    for (int n : numbers) {
      marks.MarkedNames[n] = directory.FileList[n];
      marks.MarkFlags[n] = 1;
    }
    marks.MarkedCount = static_cast<int>(numbers.size());
  }
  void Create(const std::string& tool, const Script& script) {
    Feed(script);
    // The script must be fed before the call, since CreateArchive reads its keys while it runs.
    testkit::CreateArchive(tool, directory.DriveList, directory.TreeList, directory.FileList);
  }
  // Tab into the tree of target selection and choose C:\SAVE; the next key
  // comes after the selection's own poll of the input.
  static Script ChooseSave() {
    return Script().Tab().Scan(kDown).Scan(kDown).Scan(kDown).Enter().Wait(1);
  }
  static bool ScreenHolds(const std::string& text) {
    for (int row = 1; row <= settings.ScreenLines; ++row) {
      if (headless::RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The main screen is back: windows 1 to 3 shown, 7 and 8 closed, no marks.
  static void ExpectMainScreen() {
    for (int n : {1, 2, 3}) EXPECT_GT(testbox::windows.WindowSlot[n].State, 0) << n;
    for (int n : {7, 8}) EXPECT_EQ(testbox::windows.WindowSlot[n].State, 0) << n;
    EXPECT_EQ(marks.MarkedCount, 0);
  }

  testsupport::TempDrive c{'C'};
  std::vector<std::string> lines;
};

TEST_F(CreateArchive, TheProposedNameAddsEachMarkedFileAndShowsTheTarget) {
  struct Case {
    std::string tool;
    char answer;  // to " Use ...| as filename?": Yes, or Esc, keep the proposal
    std::string archive;
  } cases[] = {
      {"C:\\PK\\PKZIP.EXE", 'y', "C:\\PK\\PKZIP.EXE -a C:\\SAVE\\REPORT.ZIP "},
      {"C:\\PK\\ARC.EXE", 27, "C:\\PK\\ARC.EXE a C:\\SAVE\\REPORT.ARC "},
  };
  for (const Case& k : cases) {
    lines.clear();
    MarkLines({2, 3});
    Create(k.tool, ChooseSave().Char(k.answer).Char(' '));  // one pause line after both
    // One add command per marked file, both into the same archive.
    EXPECT_EQ(lines, (std::vector<std::string>{k.archive + "C:\\DOCS\\REPORT.TXT",
                                               k.archive + "C:\\DOCS\\TODO.TXT"}));
    EXPECT_TRUE(Backend().ScriptDone());
    // Nothing ran, so C:\SAVE is still empty when the file pane rereads it after the command.
    EXPECT_EQ(directory.FileList[1], testkit::kEmptyDirectoryLine);  // C:\SAVE is read
    EXPECT_EQ(panes.PaneCount[3], directory.FileCount);
    ExpectMainScreen();
  }
}

TEST_F(CreateArchive, ANameWithoutDotProposesTheExtensionAlone) {
  MarkLines({1, 2});
  // README, the first marked file, has no dot, so the proposal is C:\SAVE\ZIP. No answer is fed,
  // so the prompt is left on screen when the script runs out.
  EXPECT_THROW(Create("C:\\PK\\PKZIP.EXE", ChooseSave()), headless::ScriptExhausted);
  EXPECT_TRUE(ScreenHolds(" Use C:\\SAVE\\ZIP"));
  EXPECT_TRUE(ScreenHolds(" as filename?"));
}

TEST_F(CreateArchive, NoAsksForANameUntilOneIsTypedOrEsc) {
  MarkLines({2});
  // After 'n', an Enter with nothing typed asks again; "NEW" is then taken and given the .ARC
  // extension.
  Create("C:\\PK\\ARC.EXE", ChooseSave().Char('n').Enter().Text("NEW").Enter().Char(' '));
  EXPECT_EQ(lines,
            std::vector<std::string>{"C:\\PK\\ARC.EXE a C:\\SAVE\\NEW.ARC C:\\DOCS\\REPORT.TXT"});
  EXPECT_TRUE(Backend().ScriptDone());
  ExpectMainScreen();

  lines.clear();
  MarkLines({2});
  // Esc at the name prompt gives up, and nothing runs.
  Create("C:\\PK\\PKZIP.EXE", ChooseSave().Char('n').Enter().Esc());
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(Backend().ScriptDone());
  ExpectMainScreen();
}

TEST_F(CreateArchive, GivingUpTheTargetRunsNothing) {
  MarkLines({2});
  // Enter as the first key gives up the target selection, and nothing runs.
  Create("C:\\PK\\PKZIP.EXE", Script().Enter());
  EXPECT_TRUE(lines.empty());
  ExpectMainScreen();
}

TEST_F(CreateArchive, Refusals) {
  struct Case {
    std::vector<int> marked;
    std::string message;
  } cases[] = {{{}, "Select a file"}};
  for (const Case& k : cases) {
    MarkLines(k.marked);
    // With no marks, the message waits for a key; with Enter fed, the command returns and sets the
    // '?' hot key.
    EXPECT_THROW(Create("C:\\PK\\PKZIP.EXE", Script()), headless::ScriptExhausted);
    EXPECT_TRUE(ScreenHolds(k.message));
    MarkLines(k.marked);
    testbox::ClearEvent();
    Create("C:\\PK\\PKZIP.EXE", Script().Enter());
    EXPECT_EQ(testbox::event.HotKey, '?');
  }
  // Only the empty-directory line marked: refused, and the mark goes.
  ShowDirectory("C:\\SAVE\\");
  MarkShown({1});
  Create("C:\\PK\\PKZIP.EXE", Script().Enter());
  EXPECT_EQ(testbox::event.HotKey, '?');
  EXPECT_EQ(marks.MarkedCount, 0);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
