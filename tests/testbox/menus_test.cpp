// The menu table, the two bars, running the menu bar by keyboard and mouse,
// the Alt key, and disabling items by name.
#include "testbox/menus.h"

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "tests/testbox/main_screen_fixture.h"

namespace {

using headless::AttrAt;
using headless::CellAt;
using headless::Script;
using headless::TextAt;
using testbox::event;
using testbox::menus;

constexpr int kUp = platform::kScanUp;
constexpr int kLeft = platform::kScanLeft;
constexpr int kRight = platform::kScanRight;
constexpr int kDown = platform::kScanDown;
constexpr int kBar = 0x17;        // TextColor 7 on BackgroundColor 1
constexpr int kHotLetter = 0x1F;  // bright 7 on 1
constexpr int kTitleHighlight = 0x71;
constexpr int kItemHighlight = 0x41;  // BackgroundColor 1 on CursorColor 4
constexpr int kHotOnHighlight = 0x4F;
// A whole 80-column row of the desktop fill, as DrawMainScreen leaves rows below the menu bar when
// no menu is open.
const std::string kDesktopRow(80, '\xB1');

class Menus : public testsupport::MainScreenTest {
 protected:
  // Runs the menu bar from (pos, open) with the script; the command chosen.
  static std::string Run(int pos, int open, const Script& script) {
    // Feeds the script, runs the bar from the given title and open state, and returns
    // EventCommand, which is empty when nothing was chosen.
    Feed(script);
    testbox::RunMenuBar(pos, open);
    return testbox::EventCommand();
  }
  // Runs the menu bar after a mouse press that the event wait has read.
  static std::string RunFromClick(int open, const Script& script) {
    Feed(script);
    // This poll takes the first scripted mouse event, so RunMenuBar starts at position 0 with that
    // event already in input, as the event wait would leave it.
    testbox::PollInput();
    return Run(0, open, Script());
  }
  static std::vector<std::string> ItemTexts(int entry) {
    std::vector<std::string> texts;
    // Items sit at indexes 1 to 15 and index 0 is the entry's title; collection stops at the first
    // empty text.
    for (int i = 1; i <= 15 && !menus.MenuTable[entry][i].Text.empty(); ++i) {
      texts.push_back(menus.MenuTable[entry][i].Text);
    }
    return texts;
  }
  static std::string HotLetters(int entry) {
    std::string letters;
    for (int i = 1; i <= 15 && !menus.MenuTable[entry][i].Text.empty(); ++i) {
      const std::string& hot = menus.MenuTable[entry][i].HotKey;
      // One character per item, with '-' for an item without a hot key, so the string lines up
      // item by item with ItemTexts.
      letters += hot.empty() ? "-" : hot;
    }
    return letters;
  }
};

TEST_F(Menus, BuildMenusReadsTheDefinitions) {
  // Entries 1 to 4 are the pull-down menus and 5 to 12 the function-key bar entries, which have no
  // items; index 0 of each entry holds its title, hot key and help. titles[0] is never compared.
  EXPECT_EQ(menus.MenuCount, 12);
  const std::vector<std::string> titles = {"",          "General", "Program",   "Options",
                                           "System",    "F1 Help", "F2 Quit",   "F3 UnSelect",
                                           "F4 Select", "F5 Copy", "F6 Delete", "F7 Remove",
                                           "F8 Make"};
  for (int e = 1; e <= 12; ++e) EXPECT_EQ(menus.MenuTable[e][0].Text, titles[e]);
  EXPECT_EQ(ItemTexts(1), (std::vector<std::string>{"cAlendar", "hElp", "Quit"}));
  EXPECT_EQ(ItemTexts(2),
            (std::vector<std::string>{"pkunZip", "View zip", "pKzip", "-", "eXtract archive",
                                      "vieW archive", "cReate archive", "-", "scan Drive",
                                      "scan direcTory", "scan File"}));
  EXPECT_EQ(ItemTexts(3), (std::vector<std::string>{"edit configUration", "Mouse speed", "-",
                                                    "uNselect", "seLect all"}));
  EXPECT_EQ(ItemTexts(4),
            (std::vector<std::string>{"dos-Command line", "dos-sHell", "-", "copY file",
                                      "delete fIle", "-", "enaBle directory", "reJect directory"}));
  for (int e = 5; e <= 12; ++e) EXPECT_TRUE(ItemTexts(e).empty()) << e;
  EXPECT_EQ(HotLetters(1), "AEQ");
  EXPECT_EQ(HotLetters(2), "ZVK-XWR-DTF");
  EXPECT_EQ(HotLetters(3), "UM-NL");
  EXPECT_EQ(HotLetters(4), "CH-YI-BJ");
  std::string titleLetters;
  for (int e = 1; e <= 4; ++e) titleLetters += menus.MenuTable[e][0].HotKey;
  EXPECT_EQ(titleLetters, "GPOS");
  EXPECT_EQ(menus.MenuTable[5][0].HotKey, "");
  EXPECT_EQ(menus.MenuTable[1][0].Help, "General Options");
  EXPECT_EQ(menus.MenuTable[2][1].Help, "Uncompress Zipped File(s)");
  // Item 4 of Program is a separator and has no help.
  EXPECT_EQ(menus.MenuTable[2][4].Help, "");
  EXPECT_EQ(menus.MenuTable[2][5].Help, "Extract Archived File(s)");
  EXPECT_EQ(menus.MenuTable[3][5].Help, "Select All Files In Directory");
  EXPECT_EQ(menus.MenuTable[4][2].Help, "Call COMMAND.COM");
  EXPECT_EQ(menus.MenuTable[7][0].Help, "Unselect Files");
  EXPECT_EQ(menus.MenuTable[12][0].Help, "Make Directory");
}

TEST_F(Menus, BarsPlaceTheirEntriesTwoColumnsApart) {
  const struct {
    int row, column;
    const char* text;
  } entries[] = {
      {1, 1, "General"},   {1, 10, "Program"},    {1, 19, "Options"},      {1, 28, "System"},
      {24, 1, "F1 Help"},  {24, 10, "F2 Quit"},   {24, 19, "F3 UnSelect"}, {24, 32, "F4 Select"},
      {24, 43, "F5 Copy"}, {24, 52, "F6 Delete"}, {24, 63, "F7 Remove"},   {24, 74, "F8 Make"},
  };
  // The bar is drawn both without (0) and with (1) hot letters. Each entry starts two columns
  // after the end of the previous one: General at 1, 7 long, gives 1 + 7 + 2 = 10 for Program; F3
  // UnSelect at 19, 11 long, gives 32.
  for (int hot : {0, 1}) {
    testbox::DrawMenuBar(hot);
    for (const auto& e : entries) {
      const int length = static_cast<int>(std::string(e.text).size());
      EXPECT_EQ(TextAt(e.row, e.column, length), e.text);
      // Only the top bar's first letters turn bright, and only when hot is 1; the function-key bar
      // keeps the bar colour.
      const int expected = (hot == 1 && e.row == 1) ? kHotLetter : kBar;
      EXPECT_EQ(AttrAt(e.row, e.column), expected) << e.text << " hot " << hot;
      EXPECT_EQ(AttrAt(e.row, e.column + 1), kBar) << e.text;
    }
  }
}

// From Program, three Downs go pkunZip, View zip, pKzip, then past the separator at item 4 to
// eXtract archive. From Options, three Ups go seLect all, uNselect, then past item 3 to Mouse
// speed. Left from item 5 of Program lands on General, which has three items, so the position is
// clamped to Quit.
TEST_F(Menus, KeyboardChoosesItems) {
  const struct Case {
    int pos, open;
    Script keys;
    std::string command;
  } cases[] = {
      {1, 1, Script().Enter(), "cAlendar"},
      {2, 1, Script().Scan(kUp).Enter(), "scan File"},  // wraps upward
      {2, 1, Script().Scan(kDown).Scan(kDown).Scan(kDown).Enter(), "eXtract archive"},
      {2, 1, Script().Scan(kUp).Scan(kDown).Enter(), "pkunZip"},              // wraps downward
      {3, 1, Script().Scan(kUp).Scan(kUp).Scan(kUp).Enter(), "Mouse speed"},  // separator upward
      {1, 0, Script().Scan(kDown).Enter(), "cAlendar"},                       // Down opens
      {1, 0, Script().Enter().Enter(), "cAlendar"},                           // Enter opens
      {1, 0, Script().Scan(kLeft).Enter().Enter(), "dos-Command line"},       // Left from General
      {4, 1, Script().Scan(kRight).Enter(), "cAlendar"},                      // Right from System
      {1, 1, Script().Scan(kRight).Enter(), "pkunZip"},
      {2, 1, Script().Scan(kDown).Scan(kDown).Scan(kDown).Scan(kDown).Scan(kLeft).Enter(),
       "Quit"},  // item kept, clamped
      {2, 1, Script().Scan(kDown).Scan(kDown).Scan(kRight).Enter(), "uNselect"},  // off separator
      {2, 1, Script().Char('v'), "View zip"},                                     // item hot letter
      {2, 1, Script().Char('K'), "pKzip"},
      {1, 1, Script().Char('p').Enter(), "cAlendar"},            // a title letter with a menu open
      {1, 0, Script().Char('o').Enter(), "edit configUration"},  // title hot letter
      {1, 0, Script().Char('s').Scan(kDown).Enter(), "dos-sHell"},
      {1, 1, Script().Esc(), ""},
      {2, 1, Script().Scan(kDown).Wait(100).Shift(platform::kAlt), ""},  // Alt again leaves
  };
  for (const Case& c : cases) {
    // SetUp is called again for each case, so every case starts from a freshly drawn main screen
    // with a newly built menu table.
    SetUp();
    const platform::Page before = platform::VideoPage(0);
    const std::string command = Run(c.pos, c.open, c.keys);
    EXPECT_EQ(command, c.command) << "from " << c.pos << "/" << c.open;
    EXPECT_EQ(event.Source, c.command.empty() ? 0 : 3) << c.command;
    // Whatever was drawn, the visible page must equal the one taken before the run.
    EXPECT_TRUE(platform::VideoPage(0) == before) << "screen not restored after " << c.command;
    EXPECT_EQ(testbox::input.KeyChar, "");
  }
}

TEST_F(Menus, PullDownLayoutAndColours) {
  int pos = 2, open = 1;
  // With no input scripted, RunMenuBar draws the Program menu and throws at its first wait,
  // leaving the drawing for the checks.
  EXPECT_THROW(testbox::RunMenuBar(pos, open), headless::ScriptExhausted);
  // Box from the title's column, interior width 15 + 2, rows 2 to 14.
  EXPECT_EQ(CellAt(2, 10).ch, 0xDA);
  EXPECT_EQ(CellAt(2, 28).ch, 0xBF);
  EXPECT_EQ(CellAt(14, 10).ch, 0xC0);
  EXPECT_EQ(CellAt(14, 28).ch, 0xD9);
  EXPECT_EQ(TextAt(3, 11, 17), " pkunZip         ");
  EXPECT_EQ(TextAt(7, 11, 17), " eXtract archive ");
  EXPECT_EQ(TextAt(6, 11, 17), std::string(17, '\xC4'));
  EXPECT_EQ(TextAt(10, 11, 17), std::string(17, '\xC4'));
  EXPECT_EQ(AttrAt(3, 11), kItemHighlight);
  // Each line is a blank and then the text: the Z of pkunZip is at 11 + 1 + 4 = 16, and the F of
  // scan File at 12 + 5 = 17.
  EXPECT_EQ(AttrAt(3, 16), kHotOnHighlight);  // the Z of pkunZip
  EXPECT_EQ(AttrAt(3, 27), kItemHighlight);
  EXPECT_EQ(AttrAt(4, 12), kHotLetter);  // the V of View zip
  EXPECT_EQ(AttrAt(4, 13), kBar);
  EXPECT_EQ(AttrAt(13, 17), kHotLetter);  // the F of scan File
  EXPECT_EQ(AttrAt(6, 11), kBar);
  // Shadow right of and below the box.
  EXPECT_EQ(AttrAt(2, 29), kBar);
  // The shadow is offset by one: column 29 from row 3 to 15, and row 15 from column 11 to 29.
  // Cells (2, 29) and (15, 10) keep the bar colour.
  EXPECT_EQ(AttrAt(3, 29), 0x07);
  EXPECT_EQ(AttrAt(15, 29), 0x07);
  EXPECT_EQ(AttrAt(15, 11), 0x07);
  EXPECT_EQ(AttrAt(15, 10), kBar);
  // The title highlighted, the hot letters of the bar bright.
  EXPECT_EQ(TextAt(1, 10, 8), "Program ");
  EXPECT_EQ(AttrAt(1, 10), kTitleHighlight);
  EXPECT_EQ(AttrAt(1, 17), kTitleHighlight);
  EXPECT_EQ(AttrAt(1, 1), kHotLetter);
  // Help line: the item's help to column 68.
  EXPECT_EQ(headless::RowText(25), testbox::PadField("Uncompress Zipped File(s)", 80));
}

TEST_F(Menus, AltTapHighlightsGeneralWithoutOpeningIt) {
  Feed(Script().AltTap());
  // The tap only highlights General: row 2 remains desktop, so no menu is drawn. Program's first
  // letter stays bright and the help line shows General's help.
  EXPECT_THROW(testbox::WaitForEvent(1), headless::ScriptExhausted);
  EXPECT_EQ(TextAt(1, 1, 8), "General ");
  EXPECT_EQ(AttrAt(1, 1), kTitleHighlight);
  EXPECT_EQ(AttrAt(1, 10), kHotLetter);
  EXPECT_EQ(headless::RowText(2), kDesktopRow);
  EXPECT_EQ(headless::RowText(25), testbox::PadField("General Options", 80));
}

TEST_F(Menus, AltTapThenKeysChooseFromTheMenuBar) {
  const struct Case {
    Script keys;
    std::string command;
  } cases[] = {
      {Script().AltTap().Scan(kDown).Enter(), "cAlendar"},
      {Script().AltTap().Enter().Enter(), "cAlendar"},
      {Script().AltTap().Scan(kLeft).Enter().Enter(), "dos-Command line"},
      {Script().AltTap().Scan(kRight).Scan(kDown).Scan(kDown).Enter(), "View zip"},
      {Script().AltKey(34).Enter(), "cAlendar"},                 // Alt+G opens General
      {Script().AltKey(24).Scan(kDown).Enter(), "Mouse speed"},  // Alt+O opens Options
  };
  // WaitForEvent returns after the choice, and the recording dispatcher must have been given
  // exactly that one command. After a tap, Left from General wraps to System. After Right to
  // Program, the first Down opens the menu at pkunZip and the second reaches View zip.
  for (const Case& c : cases) {
    SetUp();
    RecordCommands();
    Feed(c.keys);
    testbox::WaitForEvent(1);
    EXPECT_EQ(commands, std::vector<std::string>{c.command});
    EXPECT_EQ(testbox::EventCommand(), c.command);
  }
}

TEST_F(Menus, AltTitleLetterOpensThatMenuWithItsFirstItem) {
  // Scan 34 opens General at once with its first item cAlendar highlighted; interior row 3 starts
  // at column 2 because the box starts at General's column 1.
  Feed(Script().AltKey(34));
  EXPECT_THROW(testbox::WaitForEvent(1), headless::ScriptExhausted);
  EXPECT_EQ(TextAt(3, 2, 10), " cAlendar ");
  EXPECT_EQ(AttrAt(3, 2), kItemHighlight);
  EXPECT_EQ(AttrAt(1, 1), kTitleHighlight);
}

TEST_F(Menus, AltItemLetterRunsTheCommandWithoutAMenu) {
  RecordCommands();
  const platform::Page before = platform::VideoPage(0);
  // The letter matches an item's hot key, so no menu is drawn and the screen stays unchanged. The
  // dispatcher is given '?' and the letter rather than the item text, with Source 2 and HotKey
  // 'A'.
  Feed(Script().AltKey(30));  // Alt+A: c&Alendar
  testbox::WaitForEvent(1);
  EXPECT_EQ(commands, std::vector<std::string>{"?A"});
  EXPECT_EQ(event.Source, 2);
  EXPECT_EQ(event.HotKey, 'A');
  EXPECT_TRUE(platform::VideoPage(0) == before);
}

TEST_F(Menus, AltLetterWithoutADispatcherEndsTheWaitUnknown) {
  // Without a recording dispatcher the wait still ends. HotKey becomes '?' while the command text
  // holds "?A".
  Feed(Script().AltKey(30));
  testbox::WaitForEvent(1);
  EXPECT_EQ(event.HotKey, '?');
  EXPECT_EQ(testbox::EventCommand(), "?A");
}

TEST_F(Menus, AltF4HidesTheActiveWindowWithACloseBox) {
  RecordCommands();
  // Window 4 at column 27, row 3 has flags 1; the next test shows that flags 256 give a window
  // without a close box.
  ASSERT_EQ(testbox::OpenWindow(4, "Help Index", 27, 3, 24, 7, 1), 4);
  testbox::ActivateWindow(4);
  Feed(Script().AltKey(107));
  testbox::WaitForEvent(1);  // ends on the Alt+F4 scan code
  // The window is hidden with state -2 and nothing is active. The desktop fill is back at its
  // corner. No command is dispatched and there is no beep; the event keeps scan 107 with a blank
  // Key.
  EXPECT_EQ(testbox::windows.WindowSlot[4].State, -2);
  EXPECT_EQ(testbox::windows.ActiveWindow, 0);
  EXPECT_EQ(CellAt(3, 27).ch, 0xB1);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(Backend().beeps, 0);
  EXPECT_EQ(event.Scan, 107);
  EXPECT_EQ(event.Key, ' ');
}

TEST_F(Menus, OtherAltFunctionKeysBeep) {
  const struct Case {
    int scan;
    int flags;  // of the active window; 0: none shown
    char hot;
  } cases[] = {
      {107, 256, 4},  // Alt+F4, but the window has no close box
      {107, 0, 4},    // Alt+F4 with no window
      {104, 1, 1},    // Alt+F1
      {113, 1, 10},   // Alt+F10
  };
  for (const Case& c : cases) {
    SetUp();
    RecordCommands();
    // A flags value of 0 means no window is opened, so Alt+F4 has nothing to close.
    if (c.flags != 0) {
      ASSERT_EQ(testbox::OpenWindow(1, "Drv", 1, 3, 15, 21, c.flags), 1);
      testbox::ActivateWindow(1);
    }
    Feed(Script().AltKey(c.scan));
    testbox::WaitForEvent(1);
    // Each of these keys beeps once and is dispatched as '?' followed by the control character
    // that MapAltKey gives its scan code; the window is not hidden and its state reads 2.
    EXPECT_EQ(Backend().beeps, 1) << c.scan;
    EXPECT_EQ(commands, std::vector<std::string>{std::string("?") + c.hot}) << c.scan;
    if (c.flags != 0) {
      EXPECT_EQ(testbox::windows.WindowSlot[1].State, 2);
    }
  }
}

// Every case starts with a press on the Program title at column 10, row 1, which RunFromClick's
// poll takes. A third MouseMove argument of 1 drags with the button held, and the last argument of
// Click chooses the button, 2 being the right one.
TEST_F(Menus, MouseChoosesItems) {
  const struct Case {
    Script mouse;
    std::string command;
    const char* what;
  } cases[] = {
      {Script().Press(10, 1).Wait(100).MouseMove(12, 3, 1).MouseMove(12, 4, 1).Wait(100).Release(12,
                                                                                                 4),
       "View zip", "drag from Program to View zip"},
      {Script()
           .Press(10, 1)
           .Wait(100)
           .MouseMove(20, 1, 1)
           .Wait(100)
           .MouseMove(21, 4, 1)
           .Wait(100)
           .Release(21, 4),
       "Mouse speed", "drag across to Options"},
      {Script().Press(10, 1).Wait(100).Release(10, 1).Click(12, 5), "pKzip",
       "click the title, then an item"},
      {Script().Press(10, 1).Wait(100).Release(10, 1).Click(12, 6).Enter(), "pkunZip",
       "a click on a separator does nothing"},
      {Script().Press(10, 1).Wait(100).Release(10, 1).Click(60, 15), "", "a click outside closes"},
      {Script().Press(10, 1).Wait(100).Release(10, 1).Click(12, 5, 2), "",
       "the right button closes"},
      {Script().Press(10, 1).Wait(100).Release(10, 1).Click(29, 1).Click(30, 4), "dos-sHell",
       "another title, then its item"},
      {Script().Press(10, 1).Wait(100).Release(10, 1).Click(45, 24), "F5 Copy",
       "the function-key bar while a menu is open"},
      {Script().Press(50, 1).Wait(100).Release(50, 1), "", "beside the titles"},
  };
  // A case that chooses nothing must leave Source at 0. MouseButtons back at 0 shows that each
  // release was consumed.
  for (const Case& c : cases) {
    SetUp();
    const platform::Page before = platform::VideoPage(0);
    EXPECT_EQ(RunFromClick(1, c.mouse), c.command) << c.what;
    EXPECT_EQ(event.Source, c.command.empty() ? 0 : 3) << c.what;
    EXPECT_TRUE(platform::VideoPage(0) == before) << c.what;
    EXPECT_EQ(testbox::input.MouseButtons, 0) << c.what;
  }
}

TEST_F(Menus, ClickOnATitleOpensItsMenuWithTheFirstItem) {
  Feed(Script().Press(19, 1).Wait(100).Release(19, 1));
  testbox::PollInput();
  // The position is passed by reference and comes back as 3, the Options title under column 19.
  // Its box starts at column 19, so the first item's line starts at column 20.
  int pos = 0, open = 1;
  EXPECT_THROW(testbox::RunMenuBar(pos, open), headless::ScriptExhausted);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(TextAt(3, 20, 20), " edit configUration ");
  EXPECT_EQ(AttrAt(3, 20), kItemHighlight);
  // Only the first 68 columns of the help line are compared: the item's help text, padded with
  // blanks.
  EXPECT_EQ(headless::RowText(25).substr(0, 68), testbox::PadField("Edit Configuration File", 68));
}

TEST_F(Menus, FunctionKeyBarClickChoosesItsEntry) {
  const struct {
    int column;
    std::string command;
  } cases[] = {{1, "F1 Help"},  {9, "F1 Help"},  {19, "F3 UnSelect"}, {31, "F3 UnSelect"},
               {43, "F5 Copy"}, {51, "F5 Copy"}, {74, "F8 Make"},     {80, "F8 Make"}};
  for (const auto& c : cases) {
    SetUp();
    const platform::Page before = platform::VideoPage(0);
    Feed(Script().Click(c.column, 24));
    testbox::PollInput();
    int pos = 0, open = 0;
    testbox::RunMenuBar(pos, open);
    EXPECT_EQ(testbox::EventCommand(), c.command) << c.column;
    EXPECT_EQ(event.Source, 3);
    EXPECT_TRUE(platform::VideoPage(0) == before) << c.column;
  }
}

TEST_F(Menus, KeyBarClickWhileTheBarIsActiveButClosedChoosesItsEntry) {
  const platform::Page before = platform::VideoPage(0);
  EXPECT_EQ(Run(1, 0, Script().Click(43, 24)), "F5 Copy");
  EXPECT_EQ(event.Source, 3);
  EXPECT_TRUE(platform::VideoPage(0) == before);
}

TEST_F(Menus, F10LeavesTheMenuBar) {
  // F10 leaves both a closed bar and an open menu without a command; SetUp between the two runs
  // gives the second a fresh screen.
  EXPECT_EQ(Run(1, 0, Script().Scan(platform::kScanF10)), "");
  SetUp();
  EXPECT_EQ(Run(2, 1, Script().Scan(kDown).Scan(platform::kScanF10)), "");
}

TEST_F(Menus, MouseRestingOnTheKeyBarEndsAtOnceWithTheStartingTitle) {
  // The pointer already rests on the key bar before the run. The bar ends without waiting, and the
  // command is the title at the starting position 3, not the key-bar entry under column 5.
  Feed(Script().MouseMove(5, 24));
  testbox::PollInput();
  EXPECT_EQ(Run(3, 0, Script()), "Options");
  EXPECT_EQ(event.Source, 3);
}

TEST_F(Menus, DisabledItemShowsInAngleBracketsAndKeepsItsHotLetter) {
  // View zip is entry 2, item 2. Disabling it wraps its text in angle brackets and keeps hot key
  // V.
  EXPECT_EQ(testbox::DisableMenuItem("View zip"), 2);
  EXPECT_EQ(menus.MenuTable[2][2].Text, "<View zip>");
  EXPECT_EQ(menus.MenuTable[2][2].HotKey, "V");
  int pos = 2, open = 1;
  EXPECT_THROW(testbox::RunMenuBar(pos, open), headless::ScriptExhausted);
  EXPECT_EQ(TextAt(4, 11, 17), " <View zip>      ");
  // The bracket pushes the V one column right, to 13, and the V stays bright.
  EXPECT_EQ(AttrAt(4, 12), kBar);
  EXPECT_EQ(AttrAt(4, 13), kHotLetter);

  SetUp();
  testbox::DisableMenuItem("View zip");
  // The hot letter still chooses a disabled item, and the command is the bracketed text.
  EXPECT_EQ(Run(2, 1, Script().Char('v')), "<View zip>");
  EXPECT_EQ(testbox::EnableMenuItem("View zip"), 2);
  EXPECT_EQ(menus.MenuTable[2][2].Text, "View zip");
  // A second enable finds nothing disabled under that name and returns 0.
  EXPECT_EQ(testbox::EnableMenuItem("View zip"), 0);
}

TEST_F(Menus, DisableAndEnableOfUnknownNamesChangeNothing) {
  // The whole table is copied first. An unknown name, or enabling an item that is not disabled,
  // returns 0 and leaves every text in all 13 × 16 slots as it was.
  const auto table = menus.MenuTable;
  EXPECT_EQ(testbox::DisableMenuItem("Make coffee"), 0);
  EXPECT_EQ(testbox::EnableMenuItem("Quit"), 0);
  for (int e = 0; e <= 12; ++e) {
    for (int i = 0; i <= 15; ++i) EXPECT_EQ(menus.MenuTable[e][i].Text, table[e][i].Text);
  }
}

// Matching ignores case and takes any substring of an item's text. Menus are searched from the
// last one back, and items first to last within a menu. So "file" finds copY file (4, 4) before
// scan File in Program, and "-" finds dos-Command line (4, 1). Titles and key-bar entries are
// never matched, as (0, 0) for F5 Copy and General shows.
TEST_F(Menus, FindMenuItemSearchesFromTheLastMenu) {
  const struct {
    const char* name;
    int entry, item;
  } cases[] = {
      {"View zip", 2, 2}, {"VIEW ZIP", 2, 2}, {"scan", 2, 9},    {"file", 4, 4},
      {"sel", 3, 4},      {"archive", 2, 5},  {"quit", 1, 3},    {"F5 Copy", 0, 0},
      {"General", 0, 0},  {"-", 4, 1},        {"nothing", 0, 0},
  };
  for (const auto& c : cases) {
    const testbox::MenuIndex found = testbox::FindMenuItem(c.name);
    EXPECT_EQ(found.Entry, c.entry) << c.name;
    EXPECT_EQ(found.Item, c.item) << c.name;
  }
}

}  // namespace
