// The configuration editor on a temporary drive, after a real start-up: the
// item list, each item's messages and effects on the record, the file, the
// menus and the settings in memory, damaged settings, and the way back to
// the caller's panes.
#include "testit/configeditor.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/config.h"
#include "testit/dispatcher.h"
#include "testit/startup.h"
#include "testkit/directory.h"
#include "testkit/panes.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_drive.h"

namespace {

using headless::RowText;
using headless::Script;
using testbox::settings;
using testbox::TrimField;
using testsupport::TempDrive;

// Scan codes fed to the list: Down moves the highlight, and Shift+Tab leaves the list.
constexpr int kDown = platform::kScanDown;
constexpr int kShiftTab = platform::kScanShiftTab;

// The tool menu item names in menu order. DisabledToolItems reports disabled items in this order,
// so expected lists are built in it too.
const std::vector<std::string> kToolItems = {"pkunZip",         "View zip",       "pKzip",
                                             "eXtract archive", "vieW archive",   "cReate archive",
                                             "scan Drive",      "scan direcTory", "scan File"};

std::string ScreenText() {
  std::string text;
  // One line per screen row, for as many rows as the current text mode has, so a 43-line screen
  // gives 43 lines.
  for (int row = 1; row <= platform::TextRows(); ++row) text += RowText(row) + "\n";
  return text;
}

// The record of the fixture: every tool absent, the program in C:\HOME.
testit::ConfigRecord BaseRecord() {
  testit::ConfigRecord r;
  r.UnzipPath = r.ZipPath = r.ArcPath = r.ScanPath = testit::NotPresent;
  r.ProgramPath = "C:\\HOME\\TARNVEX.EXE";
  r.SavedDate = "12-13-2026";
  return r;
}

// Keys that choose item k of the list.
Script Item(int k) {
  Script script;
  // k Down keys, then Enter; the tests number the items from 1 for UnZip pathname to 9 for Show
  // Settings.
  for (int i = 0; i < k; ++i) script.Scan(kDown);
  return script.Enter();
}

// Keys choosing item k, then time for the search pause and up to two menu
// notices, so that no key ends a pause early.
Script SearchItem(int k) { return Item(k).Wait(2000).Wait(3000).Wait(3000); }

// The menu items whose text is shown in angle brackets.
std::vector<std::string> DisabledToolItems() {
  std::vector<std::string> disabled;
  for (const std::string& name : kToolItems) {
    // A disabled item is found by its name in angle brackets; an Entry of 0 means the menu has no
    // such item.
    if (testbox::FindMenuItem("<" + name + ">").Entry != 0) disabled.push_back(name);
  }
  return disabled;
}

// Each test starts a real program on a fresh temporary drive and runs the configuration editor
// from a fed script, recording every screen shown and every file written.
class ConfigEditor : public testsupport::ScreenTest {
 protected:
  void TearDown() override {
    // The dispatcher, error trap and disk fault hook are cleared so that none outlives the test.
    testbox::InstallDispatcher(nullptr, nullptr);
    testbox::InstallErrorTrap(nullptr);
    platform::SetDiskFault(nullptr);
  }

  // Starts the program in C:\HOME of a fresh drive holding the record and
  // the files named (relative paths), and passes the banner.
  void Start(const testit::ConfigRecord& record, const std::vector<std::string>& files = {}) {
    // The old drive is released before a new one is made.
    drive_.reset();
    drive_ = std::make_unique<TempDrive>();
    drive_->MakeDir("HOME");
    drive_->MakeDir("DOCS");
    drive_->MakeFile("HOME/ALPHA.TXT", "alpha");
    drive_->MakeFile("DOCS/NOTE.TXT", "note");
    for (const std::string& file : files) Put(file);
    // A valid record in the start directory lets start-up load it without running the installer.
    drive_->MakeFile("HOME/TARNVEX.CFG", testit::EncodeConfigRecord(record));
    // An empty string means the start location was set.
    ASSERT_EQ(platform::SetStartLocation(drive_->Host("HOME")), "");
    // Enter passes the banner that start-up shows.
    Feed(Script().Enter());
    testit::StartUp();
    // The records are cleared and the hooks set only after start-up, so seen_ and replaced_ hold
    // only the editor's screens and writes.
    seen_.clear();
    replaced_.clear();
    Backend().onPresent = [this] { seen_ += ScreenText(); };
    // Each whole-file write ends with a rename, so counting renames counts writes; returning 0
    // lets every disk call succeed.
    platform::SetDiskFault([this](std::string_view operation, const std::string& host) {
      if (operation == "rename") replaced_.push_back(host);
      return 0;
    });
  }
  // A fresh program for the next case of a table.
  void Restart(const testit::ConfigRecord& record, const std::vector<std::string>& files = {}) {
    // Clears the previous case's program state before a new drive and a new start-up.
    testsupport::ResetAllState();
    Start(record, files);
  }

  void Put(const std::string& relative) const {
    // A file in the root, such as SCAN.EXE, has an empty parent path.
    drive_->MakeDir(std::filesystem::path(relative).parent_path().string());
    drive_->MakeFile(relative, "tool");
  }

  // Runs the editor through the whole script.
  void Edit(const Script& script) {
    Feed(script);
    testit::EditConfiguration();
    // The editor returned only after using every key, so no answer was left unread.
    EXPECT_TRUE(Backend().ScriptDone());
  }
  // Runs the editor until the script runs out, leaving its screen up.
  void EditUntilWaiting(const Script& script) {
    Feed(script);
    // The editor throws ScriptExhausted when it waits for a key the script no longer has, which
    // leaves its screen as drawn.
    EXPECT_THROW(testit::EditConfiguration(), headless::ScriptExhausted);
  }

  testit::ConfigRecord Stored(const std::string& relative = "HOME/TARNVEX.CFG") const {
    const std::string bytes = drive_->ReadFile(relative);
    // Every write must leave a full record.
    EXPECT_EQ(bytes.size(), 347u) << relative;
    return testit::DecodeConfigRecord(bytes);
  }
  // Matches any screen shown since Start, not only the last one.
  bool Seen(const std::string& text) const { return seen_.find(text) != std::string::npos; }
  int Writes() const { return static_cast<int>(replaced_.size()); }

  std::unique_ptr<TempDrive> drive_;
  std::string seen_;                   // every screen shown at a wait or pause
  std::vector<std::string> replaced_;  // files written whole (through a temporary file)
};

TEST_F(ConfigEditor, ShowsTheNineItemsInDataFieldsWithThePanesHidden) {
  Start(BaseRecord());
  // An empty script stops the editor at its first wait, with the list drawn.
  EditUntilWaiting(Script());
  const char* const items[] = {"UnZip pathname", "Zip pathname",     "Arc pathname",
                               "Scan pathname",  "Tarnvex pathname", "UnZip/Zip version",
                               "Video lines",    "Color Scheme",     "Show Settings"};
  EXPECT_NE(RowText(3).find("< Data Fields >"), std::string::npos);
  // The items fill rows 4 to 12 at column 29, each 18 columns wide.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(TrimField(headless::TextAt(4 + i, 29, 18)), items[i]);
  // The three panes are hidden, and window 5, which holds the list, is active.
  for (int n : {1, 2, 3}) EXPECT_LT(testbox::windows.WindowSlot[n].State, 0) << n;
  EXPECT_EQ(testbox::windows.ActiveWindow, 5);
  // The start directory's file list is not on the screen.
  EXPECT_EQ(ScreenText().find("ALPHA"), std::string::npos);
}

// Items 1 to 4: each search's messages, the path stored in the file and in
// memory, and the menu items afterwards.
TEST_F(ConfigEditor, ToolItemsSearchAgainAndSetTheirMenus) {
  const std::string unzip = "C:\\UTIL\\PKUNZIP.EXE", zip = "C:\\UTIL\\PKZIP.EXE",
                    arc = "C:\\ARC\\ARC.EXE", scan = "C:\\SCAN.EXE";
  struct Case {
    const char* name;
    int item;
    std::vector<std::string> files;     // on the drive
    std::vector<std::string> paths;     // in the record: unzip, zip, arc, scan
    std::vector<std::string> messages;  // shown, in order
    std::string stored;                 // the item's path afterwards
    bool written;
    std::vector<std::string> disabled;  // tool items disabled afterwards
  };
  const std::string np = testit::NotPresent;
  const std::vector<std::string> arcItems = {"eXtract archive", "vieW archive", "cReate archive"};
  const std::vector<std::string> scanItems = {"scan Drive", "scan direcTory", "scan File"};
  // clang-format off
  const Case cases[] = {
      {"unzip found", 1, {"UTIL/PKUNZIP.EXE"}, {np, np, np, np},
       {"Looking for PKUNZIP.EXE", "PKUNZIP present. Enabling PKUNZIP menus"}, unzip, true,
       {"pKzip", "eXtract archive", "vieW archive", "cReate archive", "scan Drive",
        "scan direcTory", "scan File"}},
      {"unzip unchanged", 1, {"UTIL/PKUNZIP.EXE"}, {unzip, np, np, np},
       {"PKUNZIP path unchanged. Hit key or button to continue."}, unzip, false,
       {"pKzip", "eXtract archive", "vieW archive", "cReate archive", "scan Drive",
        "scan direcTory", "scan File"}},
      {"unzip gone, zip still there", 1, {"UTIL/PKZIP.EXE"}, {unzip, zip, arc, scan},
       {"PKUNZIP not present. Disabling PKUNZIP menus"}, np, true, {"pkunZip", "View zip"}},
      {"unzip gone and zip absent", 1, {}, {unzip, np, arc, scan},
       {"PKUNZIP not present. Disabling PKUNZIP menus",
        "PKZUNZIP and PKZIP not present. Disabling ALL ZIP/UNZIP menus"},
       np, true, {"pkunZip", "View zip", "pKzip"}},
      {"zip found after unzip was missed", 2, {"UTIL/PKZIP.EXE"}, {np, np, arc, scan},
       {"Looking for PKZIP.EXE", "PKZIP present. Enabling PKZIP menus"}, zip, true,
       {"pkunZip", "View zip"}},
      {"zip unchanged", 2, {"UTIL/PKZIP.EXE"}, {np, zip, arc, scan},
       {"PKZIP path unchanged. Hit any key or button to continue."}, zip, false,
       {"pkunZip", "View zip"}},
      {"zip gone and unzip absent", 2, {}, {np, zip, arc, scan},
       {"PKZIP not present. Disabling PKZIP menus",
        "PKZUNZIP and PKZIP not present. Disabling all ZIP/UNZIP menus"},
       np, true, {"pkunZip", "View zip", "pKzip"}},
      {"arc found", 3, {"ARC/ARC.EXE"}, {unzip, zip, np, scan},
       {"Looking for ARC.EXE", "ARC present. Enabling ARC menus"}, arc, true, {}},
      {"arc unchanged", 3, {"ARC/ARC.EXE"}, {unzip, zip, arc, scan},
       {"ARC path unchanged. Hit any key or button to continue"}, arc, false, {}},
      {"arc gone", 3, {}, {unzip, zip, arc, scan}, {"ARC not present. Disabling ARC menus"}, np,
       true, arcItems},
      {"scan found in the root", 4, {"SCAN.EXE"}, {unzip, zip, arc, np},
       {"Looking for SCAN.EXE", "SCAN present. Enabling SCAN menus"}, scan, true, {}},
      {"scan unchanged", 4, {"SCAN.EXE"}, {unzip, zip, arc, scan},
       {"SCAN path unchanged. Hit any key or button to continue."}, scan, false, {}},
      {"scan gone", 4, {}, {unzip, zip, arc, scan}, {"SCAN not present. Disabling SCAN menus"}, np,
       true, scanItems},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testit::ConfigRecord record = BaseRecord();
    record.UnzipPath = c.paths[0];
    record.ZipPath = c.paths[1];
    record.ArcPath = c.paths[2];
    record.ScanPath = c.paths[3];
    Restart(record, c.files);
    Edit(SearchItem(c.item).Char(' ').Char('y'));  // a key for a waiting message, then Yes
    std::size_t at = 0;
    for (const std::string& message : c.messages) {
      // Each message is searched for from where the previous one was found, so the messages must
      // appear in the order given.
      at = seen_.find(message, at);
      EXPECT_NE(at, std::string::npos) << message;
    }
    const testit::ConfigRecord stored = Stored();
    const std::string* fields[] = {&stored.UnzipPath, &stored.ZipPath, &stored.ArcPath,
                                   &stored.ScanPath};
    // A written case stores the new path, read here with its padding trimmed; an unchanged case
    // keeps the path it started with.
    EXPECT_EQ(TrimField(*fields[c.item - 1]), c.written ? c.stored : c.paths[c.item - 1]);
    EXPECT_EQ(Writes(), c.written ? 1 : 0);
    const std::string* inMemory[] = {&settings.UnzipPath, &settings.ZipPath, &settings.ArcPath,
                                     &settings.ScanPath};
    // Memory holds the item's result after the search in every case, NotPresent when the tool is
    // gone.
    EXPECT_EQ(*inMemory[c.item - 1], c.stored);  // the commands use it at once
    // Built in kToolItems order, so the order of c.disabled does not matter.
    std::vector<std::string> expected;
    for (const std::string& name : kToolItems) {
      for (const std::string& d : c.disabled) {
        if (d == name) expected.push_back(name);
      }
    }
    EXPECT_EQ(DisabledToolItems(), expected);
  }
}

TEST_F(ConfigEditor, TheSameToolMissedOnTheSecondSearch) {
  Start(BaseRecord(), {"UTIL/PKUNZIP.EXE"});
  bool removed = false;
  // Replaces the fixture's screen hook so that PKUNZIP.EXE is deleted the first time the exit
  // question shows; the flag stops it acting again when the question comes back.
  Backend().onPresent = [&] {
    seen_ += ScreenText();
    if (!removed && ScreenText().find("Exit Configuration?") != std::string::npos) {
      std::filesystem::remove(drive_->Host("UTIL/PKUNZIP.EXE"));
      removed = true;
    }
  };
  // After the first search, n returns to the list, Down and Enter choose the unzip item again, and
  // the waits cover its search before y leaves.
  Edit(SearchItem(1).Char('n').Scan(kDown).Enter().Wait(2000).Wait(3000).Wait(3000).Char('y'));
  EXPECT_EQ(TrimField(Stored().UnzipPath), testit::NotPresent);
  EXPECT_TRUE(Seen("PKUNZIP present. Enabling PKUNZIP menus"));
  EXPECT_TRUE(Seen("PKUNZIP not present. Disabling PKUNZIP menus"));
  // Both searches changed the stored path, so both were written.
  EXPECT_EQ(Writes(), 2);
}

TEST_F(ConfigEditor, ProgramPathIsWrittenBesideTheProgram) {
  Start(BaseRecord(), {"TOOLS/TARNVEX.EXE"});
  // Only TOOLS holds the program, so the search finds it there.
  Edit(Item(5).Char('y'));
  // The record is written beside the program that was found, in TOOLS.
  EXPECT_EQ(TrimField(Stored("TOOLS/TARNVEX.CFG").ProgramPath), "C:\\TOOLS\\TARNVEX.EXE");
  EXPECT_EQ(TrimField(Stored().ProgramPath), "C:\\HOME\\TARNVEX.EXE");  // start-up copy untouched
  EXPECT_EQ(Writes(), 1);
  EXPECT_TRUE(Seen("Looking for TARNVEX.EXE"));
  // The setting takes the new path at once.
  EXPECT_EQ(settings.ProgramPath, "C:\\TOOLS\\TARNVEX.EXE");
}

TEST_F(ConfigEditor, ProgramPathUnchanged) {
  Start(BaseRecord(), {"HOME/TARNVEX.EXE"});
  // The program is where the record already says, so the path is unchanged.
  Edit(SearchItem(5).Char(' ').Char('y'));
  EXPECT_TRUE(Seen("TARNVEX path unchanged. Hit any key or button to continue"));
  EXPECT_EQ(Writes(), 0);
}

TEST_F(ConfigEditor, NoProgramOnTheDriveEndsTheEditorAtOnce) {
  Start(BaseRecord());
  Edit(SearchItem(5).Char(' '));  // no "Exit Configuration?" follows
  EXPECT_TRUE(Seen("Unable to locate Tarnvex.exe, unable to save cfg file."));
  EXPECT_TRUE(Seen("Please copy Tarnvex.exe onto drive. Hit any key or button to continue."));
  EXPECT_FALSE(Seen("Exit Configuration?"));
  EXPECT_EQ(Writes(), 0);
  // The panes are shown again on the way out.
  for (int n : {1, 2, 3}) EXPECT_GT(testbox::windows.WindowSlot[n].State, 0) << n;
}

TEST_F(ConfigEditor, VersionItem) {
  // clang-format off
  struct Case {
    const char* typed;
    int stored;
    const char* view;
    const char* extract;
    bool written;
  } cases[] = {
      {"1", 1, " -v ", " -x ", true},
      {"0", 0, " -v ", " -x ", true},
      {"5", 5, " -vm ", " -e ", true},   // stored; the switches stay
      {"2", 2, " -vm ", " -e ", false},  // the version in use
      {"a", 0, " -v ", " -x ", true},    // no number: 0
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each answer is compared with the version 2 that BaseRecord leaves in place: typing 2 writes
    // nothing, and every other answer is stored.
    SCOPED_TRACE(c.typed);
    Restart(BaseRecord());
    // Enter on an empty field and Esc are not answers.
    // The message stands until a key comes: the script lets it be shown first.
    Edit(Item(6).Enter().Esc().Text(c.typed).Enter().Wait(10).Char(' ').Char('y'));
    EXPECT_TRUE(Seen("Enter PKZip/PKUnzip version number (0/1/2):_"));
    EXPECT_EQ(Stored().ArchiverVersion, c.stored);
    // 5 gives the same switches as 2, since only 0 and 1 select the older ones.
    EXPECT_EQ(settings.ZipViewSwitch, c.view);
    EXPECT_EQ(settings.ZipExtractSwitch, c.extract);
    EXPECT_EQ(Writes(), c.written ? 1 : 0);
    // The unchanged message appears exactly when nothing is written.
    EXPECT_EQ(Seen("ZIP/UNZIP VERSION unchanged. Hit any key or button to continue."), !c.written);
  }
}

TEST_F(ConfigEditor, VersionBoxAndField) {
  Start(BaseRecord());
  EditUntilWaiting(Item(6));
  // The prompt is 44 characters long, columns 19 to 62, so the frame's bottom-right corner at
  // column 63 closes right after it.
  EXPECT_EQ(headless::TextAt(18, 19, 44), "Enter PKZip/PKUnzip version number (0/1/2):_");
  // The frame starts one row above and one column left of the prompt.
  EXPECT_EQ(headless::CellAt(17, 18).ch, 0xDA);
  EXPECT_EQ(headless::CellAt(19, 63).ch, 0xD9);
  // The frame and the prompt line use different attributes.
  EXPECT_EQ(headless::AttrAt(17, 18), 0x71);
  EXPECT_EQ(headless::AttrAt(18, 19), 0x17);
}

TEST_F(ConfigEditor, VideoLinesItem) {
  struct Case {
    const char* name;
    int displayCode;
    int recordLines;
    Script answer;
    const char* message;
    int stored;
    int screenLines;
  } cases[] = {
      {"CGA", 2, 25, Script().Char(' '), "CGA video display. 25 lines only.", 25, 25},
      {"no EGA or VGA", 0, 25, Script().Char(' '),
       "Video Lines unchanged. Hit any key or button to continue.", 25, 25},
      {"VGA, 43", 8, 25, Script().Text("43").Enter(), "Reading Current Drive", 43, 43},
      {"EGA, 25 again", 4, 25, Script().Text("25").Enter().Wait(2000).Char(' '),
       "Video Lines unchanged. Hit any key or button to continue.", 25, 25},
      {"Esc", 8, 25, Script().Esc().Char(' '), "No changes made", 25, 25},
      {"damaged count corrected", 8, 7, Script().Text("25").Enter(), "Reading Current Drive", 25,
       25},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    testit::ConfigRecord record = BaseRecord();
    record.VideoLines = c.recordLines;
    Restart(record);
    // Set after Restart, so the item sees this display code and not the one left by start-up.
    testbox::screen.DisplayCode = c.displayCode;
    Script script = Item(7);
    // The case's answer keys are appended after the keys that choose item 7.
    for (const auto& step : c.answer.steps) script.steps.push_back(step);
    Edit(script.Char('y'));
    EXPECT_TRUE(Seen(c.message)) << c.message;
    EXPECT_EQ(Stored().VideoLines, c.stored);
    EXPECT_EQ(settings.ScreenLines, c.screenLines);
    // The text mode follows the new line count.
    EXPECT_EQ(platform::TextRows(), c.screenLines);
    // A write happens only when the stored count differs from the one in the file, as when the
    // damaged 7 is corrected to 25.
    EXPECT_EQ(Writes(), c.stored != c.recordLines ? 1 : 0);
  }
}

TEST_F(ConfigEditor, FortyThreeLinesGiveThePanesBackAtTheNewHeight) {
  Start(BaseRecord());
  Edit(Item(7).Text("43").Enter().Char('y'));
  EXPECT_EQ(settings.ListHeight, 36);
  EXPECT_EQ(testbox::windows.WindowSlot[3].Height, 38);
  for (int n : {1, 2, 3}) EXPECT_GT(testbox::windows.WindowSlot[n].State, 0) << n;
  EXPECT_LT(testbox::windows.WindowSlot[5].State, 0);
  EXPECT_EQ(testbox::windows.WindowSlot[5].Width, 24);
  // The function key line moves to row 42 of the taller screen.
  EXPECT_EQ(RowText(42).substr(0, 16), "F1 Help  F2 Quit");
  // The panes are drawn again, showing the start directory's files.
  EXPECT_NE(ScreenText().find("ALPHA"), std::string::npos);
  // The waiting pane starts again at the new height.
  EXPECT_EQ(testbox::input.KeyChar, platform::kEscKey);
}

TEST_F(ConfigEditor, ColourSchemeItem) {
  Start(BaseRecord());
  Edit(Item(8).Scan(kDown).Enter().Char('y'));  // white text becomes black
  testit::ConfigRecord stored = Stored();
  // Only the text colour changed; the other three keep 1, 1 and 4.
  EXPECT_EQ(stored.TextColor, 0);
  EXPECT_EQ(stored.BackgroundColor, 1);
  EXPECT_EQ(stored.WindowColor, 1);
  EXPECT_EQ(stored.CursorColor, 4);
  EXPECT_EQ(settings.TextColor, 0);
  EXPECT_EQ(headless::AttrAt(1, 1), 0x10);  // the menu bar in the new colours at once
  EXPECT_EQ(Writes(), 1);

  Restart(BaseRecord());
  // Esc after moving the choice keeps the colours; the space answers the unchanged message.
  Edit(Item(8).Scan(kDown).Esc().Char(' ').Char('y'));
  EXPECT_TRUE(Seen("Color Scheme unchanged. Hit any key or button to continue."));
  // Neither the file nor memory took the moved colour.
  EXPECT_EQ(Stored().TextColor, 7);
  EXPECT_EQ(settings.TextColor, 7);
  EXPECT_EQ(Writes(), 0);
}

TEST_F(ConfigEditor, ADamagedColourIsCorrectedByTheColourEditor) {
  testit::ConfigRecord record = BaseRecord();
  record.TextColor = 255;
  Start(record);
  // Entering the colour editor on the damaged 255 and accepting brings the text colour back to 7,
  // in the file and in memory.
  Edit(Item(8).Enter().Char('y'));
  EXPECT_EQ(Stored().TextColor, 7);
  EXPECT_EQ(settings.TextColor, 7);
}

TEST_F(ConfigEditor, ShowSettingsItem) {
  testit::ConfigRecord record = BaseRecord();
  record.UnzipPath = "C:\\UTIL\\PKUNZIP.EXE";
  record.CursorColor = 5;
  Start(record);
  EditUntilWaiting(Item(9));
  const char* const paths[] = {"PKUnzip Path = C:\\UTIL\\PKUNZIP.EXE", "PKZip Path   = Not Present",
                               "Arc Path     = Not Present", "Scan Path    = Not Present",
                               "Tarnvex Path = C:\\HOME\\TARNVEX.EXE"};
  EXPECT_EQ(headless::TextAt(4, 7, 13), "Program Paths");
  // With CursorColor 5 from the record and text colour 7, the attribute is 0x75.
  EXPECT_EQ(headless::AttrAt(4, 7), 0x75);  // the cursor colour on the text colour
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TrimField(headless::TextAt(5 + i, 7, 70)), paths[i]);
  const char* const values[] = {"PKZip/PKUnzip Version =  2",    "Video Display Lines   =  25",
                                "Text Color            = White", "Background Color      = Blue",
                                "Window Color          = Blue",  "Cursor Color          = Magenta"};
  EXPECT_EQ(headless::TextAt(14, 7, 14), "Default Values");
  EXPECT_EQ(headless::CellAt(14, 4).ch, 0xDA);
  EXPECT_EQ(headless::CellAt(21, 41).ch, 0xD9);
  // The values take rows 15 to 20, that is ScreenLines - 10 onward on a 25-line screen, which the
  // damaged-record test relies on.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TrimField(headless::TextAt(15 + i, 7, 34)), values[i]);
  EXPECT_NE(ScreenText().find("Hit any key or button to continue"), std::string::npos);
  // Window 6 holds the settings while they wait for a key.
  EXPECT_EQ(testbox::windows.ActiveWindow, 6);
}

TEST_F(ConfigEditor, ShowSettingsOfADamagedRecord) {
  testit::ConfigRecord record = BaseRecord();
  record.TextColor = 255;
  record.VideoLines = 7;
  record.ArchiverVersion = -1;
  Start(record);
  EditUntilWaiting(Item(9));
  // The stored 7 does not become the screen height, and the values start 10 rows above
  // ScreenLines: row 15 on 25 lines.
  const int first = settings.ScreenLines - 10;  // the screen has lines the program can show
  // Damaged values are shown as their stored numbers, without names or corrections.
  EXPECT_EQ(TrimField(headless::TextAt(first, 7, 34)), "PKZip/PKUnzip Version = -1");
  EXPECT_EQ(TrimField(headless::TextAt(first + 1, 7, 34)), "Video Display Lines   =  7");
  EXPECT_EQ(TrimField(headless::TextAt(first + 2, 7, 34)), "Text Color            = 255");
}

TEST_F(ConfigEditor, ShowSettingsWritesNothingAndReturnsToTheList) {
  Start(BaseRecord());
  Edit(Item(9).Char(' ').Char('y'));
  EXPECT_EQ(Writes(), 0);
  // Window 6 is closed again before the list returns.
  EXPECT_LT(testbox::windows.WindowSlot[6].State, 0);
}

TEST_F(ConfigEditor, WaysOutOfTheList) {
  struct Case {
    const char* name;
    Script keys;
  } cases[] = {
      {"Esc, then Yes", Script().Esc().Char('y')},
      {"Shift+Tab, then Yes", Script().Scan(kShiftTab).Char('y')},
      {"right button, then Yes", Script().Click(40, 12, 2).Char('y')},
      {"close box, then Yes", Script().Click(27, 3).Char('y')},
      {"Tab does not choose", Script().Scan(kDown).Tab().Esc().Char('y')},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(BaseRecord());
    // Counts each time the exit question newly appears, so a question that stays up across several
    // screens counts once.
    int questions = 0;
    bool asking = false;
    Backend().onPresent = [&] {
      // Replaces the fixture's hook, so seen_ stays empty in these cases.
      const bool now = ScreenText().find("Exit Configuration?") != std::string::npos;
      if (now && !asking) ++questions;
      asking = now;
    };
    Edit(c.keys);
    // Every way out asks the question exactly once, and Yes leaves without writing.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(Writes(), 0);
    for (int n : {1, 2, 3}) EXPECT_GT(testbox::windows.WindowSlot[n].State, 0) << n;
  }
}

// Answering No to the question after leaving the list asks once more before
// the list comes back.
TEST_F(ConfigEditor, NoAfterLeavingTheListAsksAgain) {
  Start(BaseRecord());
  // The first No keeps the question on screen.
  EditUntilWaiting(Script().Scan(kShiftTab).Char('n'));
  EXPECT_NE(ScreenText().find("Exit Configuration?"), std::string::npos);
  testbox::SaveScreen(0);
  Restart(BaseRecord());
  // The second No takes the question away, and window 5, the list, is active again.
  EditUntilWaiting(Script().Scan(kShiftTab).Char('n').Char('n'));
  EXPECT_EQ(ScreenText().find("Exit Configuration?"), std::string::npos);
  EXPECT_EQ(testbox::windows.ActiveWindow, 5);
}

TEST_F(ConfigEditor, LeavingRestoresTheCallersDirectoryAndPanes) {
  Start(BaseRecord(), {"UTIL/PKUNZIP.EXE"});
  // ChangeDirectory returns false here, and the current directory moves from the start directory
  // to DOCS.
  ASSERT_FALSE(platform::ChangeDirectory("C:\\DOCS"));
  // Item 1 finds PKUNZIP.EXE and y leaves at once.
  Edit(Item(1).Char('y'));
  // The directory the editor was entered from is current again.
  EXPECT_EQ(testbox::GetCurrentDirectory(), "\\DOCS");
  EXPECT_EQ(TrimField(Stored().UnzipPath), "C:\\UTIL\\PKUNZIP.EXE");  // the start-up copy
  // No record is written to the directory that was current while the editor ran.
  EXPECT_FALSE(drive_->Exists("DOCS/TARNVEX.CFG"));
  // The window stack and the active window are back to those of the panes.
  EXPECT_EQ(testbox::windows.StackTop, 3);
  EXPECT_EQ(testbox::windows.ActiveWindow, 3);
  EXPECT_LT(testbox::windows.WindowSlot[5].State, 0);
  EXPECT_NE(ScreenText().find("ALPHA"), std::string::npos);
  // The panes' disk information is drawn again.
  EXPECT_NE(ScreenText().find("Disk size"), std::string::npos);
  EXPECT_NE(testbox::input.KeyChar, platform::kEscKey);  // the panes were not re-read
}

TEST_F(ConfigEditor, TheOptionsItemRunsTheEditor) {
  Start(BaseRecord());
  Feed(Script().Esc().Char('y'));
  // The command string ?u opens the editor through the dispatcher; the fed Esc and Yes then end
  // it.
  testit::RunCommand("?u");
  EXPECT_TRUE(Seen("Data Fields"));
  EXPECT_TRUE(Seen("Exit Configuration?"));
  // After the command the event no longer holds ? as its hot key.
  EXPECT_NE(testbox::event.HotKey, '?');
  EXPECT_TRUE(Backend().ScriptDone());
}

}  // namespace
