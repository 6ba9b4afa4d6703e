// The help viewer: the index window, the topic pages at 25, 43 and 50 lines
// with their status texts, every way out of the index, the refusals of
// missing and damaged files, the start-up drive, and the command that runs it.
#include "testkit/help.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/dispatcher.h"
#include "testit/startup.h"
#include "tests/support/fixture.h"
#include "tests/support/shown_screen.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using headless::Script;
using headless::TextAt;
using testbox::input;

// Scan codes handed to the Script builder. kAltX is used only with AltKey in the Alt-combination
// case.
constexpr int kDown = platform::kScanDown;
constexpr int kPgUp = platform::kScanPgUp;
constexpr int kPgDn = platform::kScanPgDn;
constexpr int kShiftTab = platform::kScanShiftTab;
constexpr int kAltX = 45;

// Reads the whole home file as bytes. A file that cannot be opened gives an empty string, because
// nothing is inserted into the stream.
std::string ReadHomeFile(const std::string& name) {
  std::ifstream in(fs::path(TARNVEX_HOME_DIR) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The text lines of topic k as the home's help files hold them.
std::vector<std::string> TopicLines(int k) {
  // Index records are 70 bytes each, so topic k starts at (k - 1) * 70; for topic 2 that is offset
  // 70.
  const std::string index = ReadHomeFile("TARNVEX.NDX");
  const testkit::HelpIndexRecord record =
      testkit::DecodeHelpRecord(index.substr(static_cast<std::size_t>(k - 1) * 70, 70));
  // TextPosition counts from 1, hence the - 1 when cutting the topic's block out of the help text.
  return testkit::SplitHelpBlock(
      ReadHomeFile("TARNVEX.HLP").substr(record.TextPosition - 1, record.TextLength));
}

// Help files of one topic made for a case: the index's first record points at
// a block of the given lines, the other four at a one-line block.
void WriteOwnHelpFiles(const testsupport::TempDrive& drive, const std::vector<std::string>& lines) {
  // A block is "@NN", then each line followed by CR LF, then a closing "@". For 22 lines of "line"
  // that is 3 + 22 * 6 + 1 = 136 bytes.
  std::string first = "@01";
  for (const std::string& line : lines) first += line + "\r\n";
  first += "@";
  const std::string other = "@02other\r\n@";
  std::string text = first + other;
  // The text is padded with spaces to kHelpTextSize, the size that the damaged-text case shows
  // help requires.
  text.resize(testkit::kHelpTextSize, ' ');
  // A record is the title padded to 50 characters, then position and length, each right-aligned in
  // 10 characters: 70 bytes in all. With 136 bytes in the first block, the other four records
  // point at position 137.
  const auto record = [](const std::string& title, std::size_t position, std::size_t length) {
    const auto number = [](std::size_t n) {
      const std::string digits = std::to_string(n);
      return std::string(10 - digits.size(), ' ') + digits;
    };
    return testbox::PadField(title, 50) + number(position) + number(length);
  };
  std::string index = record("Own topic", 1, first.size());
  for (int k = 2; k <= 5; ++k) index += record("Other", first.size() + 1, other.size());
  drive.MakeFile("TOOLS/TARNVEX.NDX", index);
  drive.MakeFile("TOOLS/TARNVEX.HLP", text);
}

class Help : public testsupport::ScreenTest {
 protected:
  void SetUp() override { Start(25); }
  void TearDown() override { testbox::InstallDispatcher(nullptr, nullptr); }

  // The main screen of the given height with the drive pane shown and window
  // 4 registered, drive C: current with the help files in C:\TOOLS.
  void Start(int lines, const std::string& indexName = "TARNVEX.NDX",
             const std::string& textName = "TARNVEX.HLP") {
    // Each call makes a new drive C and drops the old one. A case can call Start again to get
    // fresh help files and a fresh screen.
    testsupport::ResetAllState(lines);
    drive = std::make_unique<testsupport::TempDrive>('C');
    drive->MakeDir("TOOLS");
    // The home's files are copied under the names given, so a test can check that lookup ignores
    // case.
    drive->MakeFile("TOOLS/" + indexName, ReadHomeFile("TARNVEX.NDX"));
    drive->MakeFile("TOOLS/" + textName, ReadHomeFile("TARNVEX.HLP"));
    testbox::InitMouse();
    testbox::BuildMenus();
    testbox::DrawMainScreen();
    // Window 1 is opened and made active. Window 4 is only registered; help shows it later at row
    // 3, column 27.
    testbox::ActivateWindow(testbox::OpenWindow(1, "Drv", 1, 3, 15, lines - 4, 256));
    testbox::OpenWindow(4, "Help Index", 27, 3, 24, 7, 1);
  }

  static void Show() { testkit::ShowHelp("C:", "C:\\TOOLS"); }
  // Runs help on the script and expects it to be waiting when the script ends.
  static void ShowUntilWaiting(const Script& script) {
    // The script running out inside Show means help was still asking for input: it is waiting.
    Feed(script);
    EXPECT_THROW(Show(), headless::ScriptExhausted);
  }
  // Snapshots every cell of every text row, 80 columns wide. The row count follows the current
  // screen height.
  static std::vector<platform::Cell> Screen() {
    std::vector<platform::Cell> cells;
    for (int row = 1; row <= platform::TextRows(); ++row) {
      for (int col = 1; col <= 80; ++col) cells.push_back(headless::CellAt(row, col));
    }
    return cells;
  }
  static bool ScreenHolds(const std::string& text) {
    for (int row = 1; row <= platform::TextRows(); ++row) {
      if (headless::RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Topic 2 chosen from the index, then the keys.
  static Script MenusTopic() { return Script().Scan(kDown).Scan(kDown).Enter(); }

  std::unique_ptr<testsupport::TempDrive> drive;
};

// Only the character and the attribute of each cell are compared.
bool SameCells(const std::vector<platform::Cell>& a, const std::vector<platform::Cell>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
  }
  return true;
}

TEST_F(Help, IndexWindowListsTheFiveTitlesWithNothingHighlighted) {
  ShowUntilWaiting(Script());
  EXPECT_EQ(headless::CellAt(3, 27).ch, 0x04) << "close box";
  EXPECT_EQ(TextAt(3, 32, 14), "< Help Index >");
  const std::vector<std::string> titles = {"Keys and mouse", "Menus", "File commands",
                                           "Archives and scans", "Setup and drives"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(TextAt(4 + k, 29, static_cast<int>(titles[k].size())), titles[k]);
    EXPECT_EQ(headless::AttrAt(4 + k, 29), 0x17) << "plain line " << k + 1;
  }
  // 2 is drive C, as the start-up drive test below also reads it.
  EXPECT_EQ(platform::CurrentDrive(), 2);
}

TEST_F(Help, HelpFileNamesAreFoundWhateverTheirCase) {
  for (const std::string name : {"tarnvex", "Tarnvex"}) {
    Start(25, name + ".ndx", name + ".HLP");
    ShowUntilWaiting(Script());
    EXPECT_EQ(TextAt(4, 29, 14), "Keys and mouse") << name;
  }
}

// The Menus topic page by page: rows 1 to ScreenLines - 3 hold the page's
// lines, the rest of the page area is blank, and the status text stands at
// row ScreenLines - 1, column 5.
TEST_F(Help, PagesOfARealTopicAt25_43And50Lines) {
  const std::vector<std::string> lines = TopicLines(2);
  // Each page holds ScreenLines - 3 lines. So the 53 lines make pages of 22 + 22 + 9 at 25 lines,
  // 40 + 13 at 43 lines, and 47 + 6 at 50 lines. That gives the three, two and two status texts
  // listed below.
  ASSERT_EQ(lines.size(), 53u) << "the case counts pages of the Menus topic";
  struct Case {
    int screenLines;
    std::vector<std::string> statuses;  // page by page
  };
  const std::vector<Case> cases = {
      {25, {testkit::kFirstPageText, testkit::kMiddleText, testkit::kLastPageText}},
      {43, {testkit::kFirstPageText, testkit::kLastPageText}},
      {50, {testkit::kFirstPageText, testkit::kLastPageText}},
  };
  for (const Case& c : cases) {
    const int pageLines = c.screenLines - 3;
    for (std::size_t page = 0; page < c.statuses.size(); ++page) {
      SCOPED_TRACE(std::to_string(c.screenLines) + " lines, page " + std::to_string(page + 1));
      // Each page is reached from a fresh start by pressing PgDn page times.
      Start(c.screenLines);
      Script script = MenusTopic();
      for (std::size_t k = 0; k < page; ++k) script.Scan(kPgDn);
      ShowUntilWaiting(script);
      for (int row = 1; row <= pageLines; ++row) {
        // Row r of page p shows topic line p * pageLines + r - 1. Rows past the topic's end are
        // expected blank across all 80 columns.
        const std::size_t line = page * pageLines + row - 1;
        std::string expected = line < lines.size() ? lines[line] : "";
        expected.resize(80, ' ');
        EXPECT_EQ(headless::RowText(row), expected) << "row " << row;
      }
      EXPECT_EQ(TextAt(c.screenLines - 1, 5, 40), c.statuses[page]);
      EXPECT_EQ(headless::AttrAt(1, 1), 0x17) << "TextColor on BackgroundColor";
    }
  }
}

TEST_F(Help, PgDnOnTheLastPageAndPgUpOnTheFirstShowThemAgain) {
  const std::vector<std::string> lines = TopicLines(2);
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::size_t firstLine;  // 0-based line on row 1
    std::string status;
  };
  const std::vector<Case> cases = {
      {"PgDn on the last page", {kPgDn, kPgDn, kPgDn, kPgDn}, 44, testkit::kLastPageText},
      {"PgUp on the first page", {kPgUp, kPgUp}, 0, testkit::kFirstPageText},
      {"PgUp from the last page", {kPgDn, kPgDn, kPgUp}, 22, testkit::kMiddleText},
      {"PgUp from the second page", {kPgDn, kPgUp}, 0, testkit::kFirstPageText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(25);
    Script script = MenusTopic();
    for (int key : c.keys) script.Scan(key);
    ShowUntilWaiting(script);
    // Only as many columns as the expected line has are compared.
    EXPECT_EQ(TextAt(1, 1, static_cast<int>(lines[c.firstLine].size())), lines[c.firstLine]);
    EXPECT_EQ(TextAt(24, 5, 40), c.status);
  }
}

// The loading message is on the terminal while the topic's text is read.
TEST_F(Help, TheLoadingMessageIsShownWhileTheTopicIsRead) {
  testsupport::ShownScreen shown;
  std::vector<std::string> seen;
  // The fault hook runs on each disk operation. Returning 0 lets the operation go ahead, and the
  // screen is recorded at every read.
  platform::SetDiskFault([&](std::string_view operation, const std::string&) {
    if (operation == "read") seen.push_back(shown.Text());  // the index, then the topic
    return 0;
  });
  shown.Feed(MenusTopic());
  EXPECT_THROW(Show(), headless::ScriptExhausted);
  platform::SetDiskFault(nullptr);
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.back().find("Loading Menus help text. Please wait"), std::string::npos)
      << seen.back();
}

TEST_F(Help, ATopicOfExactlyOnePageShowsTheLastPageText) {
  WriteOwnHelpFiles(*drive, std::vector<std::string>(22, "line"));
  // One Down and Enter open topic 1, the case's own. Its 22 lines exactly fill rows 1 to 22 at 25
  // lines.
  ShowUntilWaiting(Script().Scan(kDown).Enter());
  EXPECT_EQ(TextAt(22, 1, 4), "line");
  EXPECT_EQ(TextAt(24, 5, 40), testkit::kLastPageText);
}

TEST_F(Help, EscWhileReadingAsksAndNoGoesBackToTheIndexWithNothingHighlighted) {
  ShowUntilWaiting(MenusTopic().Esc());
  EXPECT_TRUE(ScreenHolds("Exit help ?"));
  Start(25);
  ShowUntilWaiting(MenusTopic().Esc().Char('n'));
  EXPECT_EQ(TextAt(5, 29, 5), "Menus");
  // After No, none of the five titles is highlighted and the index window is active again.
  for (int row = 4; row <= 8; ++row) EXPECT_EQ(headless::AttrAt(row, 29), 0x17) << row;
  EXPECT_EQ(testbox::windows.ActiveWindow, 4);
}

TEST_F(Help, EveryWayOutOfTheIndexAsksExitHelp) {
  struct Case {
    const char* name;
    Script keys;
  };
  const std::vector<Case> cases = {
      {"Esc", Script().Esc()},
      {"Esc with an entry highlighted", Script().Scan(kDown).Esc()},
      {"Shift+Tab", Script().Scan(kDown).Scan(kShiftTab)},
      {"an Alt combination", Script().Scan(kDown).AltKey(kAltX)},
      {"the right button", Script().Scan(kDown).Click(30, 5, 2)},
      {"the close box", Script().Scan(kDown).Click(27, 3)},
      {"Enter with nothing highlighted", Script().Enter()},
      {"Tab with nothing highlighted", Script().Tab()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(25);
    ShowUntilWaiting(c.keys);
    EXPECT_TRUE(ScreenHolds("Exit help ?"));
  }
}

TEST_F(Help, TabWithAnEntryHighlightedOpensItLikeEnter) {
  ShowUntilWaiting(Script().Scan(kDown).Tab());
  EXPECT_EQ(TextAt(1, 1, 14), "KEYS AND MOUSE");
}

TEST_F(Help, AClosedBoxTakenBackWithNoDoesNotEndTheListAgain) {
  // After the close box is refused with No, the index still answers Down and Enter and opens topic
  // 1.
  ShowUntilWaiting(Script().Click(27, 3).Char('n').Scan(kDown).Enter());
  EXPECT_EQ(TextAt(1, 1, 14), "KEYS AND MOUSE");
}

TEST_F(Help, LeavingPutsTheScreenBackWithNoKeyAndTheDriveAsItWas) {
  const std::vector<platform::Cell> before = Screen();
  Feed(MenusTopic().Scan(kPgDn).Scan(kPgUp).Esc().Char('y'));
  // Show returns without the script running out, which means help ended on Yes.
  Show();
  EXPECT_TRUE(SameCells(Screen(), before));
  EXPECT_TRUE(input.KeyChar.empty());
  // The index window is hidden but keeps its slot, and window 1 is active again.
  EXPECT_EQ(testbox::windows.WindowSlot[4].State < 0, true) << "hidden, still registered";
  EXPECT_EQ(testbox::windows.ActiveWindow, 1);
  // Yes from the index ends the same way.
  Feed(Script().Esc().Char('y'));
  Show();
  EXPECT_TRUE(SameCells(Screen(), before));
  // Every scripted key was used, so no key was left behind for the main screen.
  EXPECT_TRUE(headless::Backend().ScriptDone());
}

TEST_F(Help, MissingOrDamagedFilesAreRefusedWithTheirMessages) {
  struct Case {
    const char* name;
    std::string file;  // replaced in C:\TOOLS; empty content with remove
    std::string content;
    bool remove;
    std::string message;
  };
  const std::string index = ReadHomeFile("TARNVEX.NDX");
  const std::string text = ReadHomeFile("TARNVEX.HLP");
  std::string outside = index;
  // Offset 120 is record 2's position field: 70 bytes for record 1 plus its 50-byte title. The new
  // value puts the end of topic 2's block past the end of the text.
  outside.replace(120, 10, "     13249");  // topic 2 would reach past the end
  const std::vector<Case> cases = {
      {"no index", "TARNVEX.NDX", "", true, "Help and/or Index file missing. Help unavailable"},
      {"no text", "TARNVEX.HLP", "", true, "Help and/or Index file missing. Help unavailable"},
      {"an index of six records", "TARNVEX.NDX", index + index.substr(0, 70), false,
       "Help index file damaged. Help Unavailable"},
      {"a record whose block lies outside the text", "TARNVEX.NDX", outside, false,
       "Help index file damaged. Help Unavailable"},
      {"a text one byte short", "TARNVEX.HLP", text.substr(0, 13248), false,
       "Help text file damaged. Help Unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Help is first run until it waits on the message. The second run from a fresh Start dismisses
    // the message with Enter, so the screen can be compared with its state before help.
    Start(25);
    if (c.remove) {
      fs::remove(drive->Host("TOOLS/" + c.file));
    } else {
      drive->MakeFile("TOOLS/" + c.file, c.content);
    }
    // Snapshot taken after Start and the file change. The second Start redraws the same screen, so
    // the comparison below still holds.
    const std::vector<platform::Cell> before = Screen();
    ShowUntilWaiting(Script());
    EXPECT_TRUE(ScreenHolds(c.message));
    Start(25);
    if (c.remove) {
      fs::remove(drive->Host("TOOLS/" + c.file));
    } else {
      drive->MakeFile("TOOLS/" + c.file, c.content);
    }
    Feed(Script().Enter());
    Show();
    EXPECT_TRUE(SameCells(Screen(), before));
    EXPECT_LT(testbox::windows.WindowSlot[4].State, 0) << "the index window never showed";
  }
}

// Started on C:\TOOLS and now on D:, help reads C:\TOOLS and makes D current
// again at the end, each drive at its root.
TEST_F(Help, ReadsTheStartUpDirectoryFromAnotherDriveAndReturns) {
  testsupport::TempDrive d('D');
  d.MakeDir("WORK");
  testsupport::MapDrives({drive.get(), &d});
  // ChangeDirectory returns false on success, which is why these calls are wrapped in
  // ASSERT_FALSE.
  ASSERT_FALSE(platform::ChangeDirectory("C:\\TOOLS"));
  // Disk 3 is D, as the checks after leaving help read it.
  platform::SelectDisk(3);
  ASSERT_FALSE(platform::ChangeDirectory("D:\\WORK"));
  ShowUntilWaiting(Script());
  EXPECT_EQ(platform::CurrentDrive(), 2) << "C: current while help runs";
  std::string cDirectory = "?";
  ASSERT_FALSE(platform::GetCurrentDirectory(2, cDirectory));
  // An empty string is the root of C:. Help reads its files from C:\TOOLS but leaves C:'s current
  // directory at the root.
  EXPECT_EQ(cDirectory, "") << "C:'s root";

  Start(25);
  testsupport::MapDrives({drive.get(), &d});
  platform::SelectDisk(3);
  ASSERT_FALSE(platform::ChangeDirectory("D:\\WORK"));
  Feed(Script().Esc().Char('y'));
  Show();
  EXPECT_EQ(platform::CurrentDrive(), 3);
  std::string dDirectory = "?";
  ASSERT_FALSE(platform::GetCurrentDirectory(3, dDirectory));
  EXPECT_EQ(dDirectory, "") << "D:'s root";
}

TEST_F(Help, F1AndTheHelpCommandRunIt) {
  // Both the F1 menu text and a help command in mixed case must reach help through RunCommand.
  for (const std::string command : {"F1 Help", "hElp"}) {
    SCOPED_TRACE(command);
    Start(25);
    testit::InstallDispatcher();
    // The home drive and path tell help to look for its files in C:\TOOLS, where Start put them.
    testit::start.HomeDrive = "C:";
    testit::start.HomePath = "C:\\TOOLS";
    Feed(Script());
    EXPECT_THROW(testit::RunCommand(command), headless::ScriptExhausted);
    EXPECT_EQ(TextAt(4, 29, 14), "Keys and mouse");
  }
}

}  // namespace
