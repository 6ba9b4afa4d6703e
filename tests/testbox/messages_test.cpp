// Message boxes, the button dialog with Yes/No, the text prompt, the pause
// line and the quit confirmation.
#include "testbox/messages.h"

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "tests/support/fixture.h"

namespace {

using headless::Script;
using testbox::input;

constexpr int kBoxAttr = 0x71;     // blue on white: the normal colours swapped
constexpr int kBrightAttr = 0x79;  // the highlight: bright blue on white

class Messages : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testbox::InitMouse();
    FillScreen();
  }
  // Something to cover, so that restoring can be told from clearing.
  static void FillScreen() {
    // ScreenLines rows and kColumns columns, both 0-based for PutCell, unlike the 1-based headless
    // readers used in the checks.
    for (int row = 0; row < testbox::settings.ScreenLines; ++row) {
      for (int col = 0; col < platform::kColumns; ++col) {
        // Letters run diagonally, so neighbouring cells differ and a restore that is shifted by
        // one cell also fails the page comparison.
        platform::PutCell(row, col, {static_cast<std::uint8_t>('a' + (row + col) % 26), 0x1E});
      }
    }
  }
  // Page 0 is the visible page that every before and after comparison uses.
  static platform::Page Screen() { return platform::VideoPage(0); }
  // Checks the four corners of a single-line frame (1-based, frame included).
  static void ExpectFrame(int row, int column, int width, int height, const std::string& what) {
    // The four corner characters are checked, and the box colour on the top-left corner only.
    EXPECT_EQ(headless::CellAt(row, column).ch, 0xDA) << what;
    EXPECT_EQ(headless::CellAt(row, column + width - 1).ch, 0xBF) << what;
    EXPECT_EQ(headless::CellAt(row + height - 1, column).ch, 0xC0) << what;
    EXPECT_EQ(headless::CellAt(row + height - 1, column + width - 1).ch, 0xD9) << what;
    EXPECT_EQ(headless::AttrAt(row, column), kBoxAttr) << what;
  }
  // Runs a dialog until the script runs out, leaving it on the screen.
  template <class Dialog>
  static void ShowUntilScriptEnds(Dialog dialog) {
    // The dialog has to reach a wait on the empty script, which throws, so it stays drawn for the
    // caller's checks.
    EXPECT_THROW(dialog(), headless::ScriptExhausted);
  }
};

// --- ShowMessage ---

TEST_F(Messages, MessageWidthAndPlace) {
  // The inner width is the longest line. Only the first '|' splits, so "a|b|c" becomes "a" and
  // "b|c", and the width is 3. Both cases of Hello and "" show the column rule worked out below.
  struct Case {
    std::string text;
    int width;  // inner width W
    std::string line1, line2;
  } cases[] = {
      {"Hello", 5, "Hello", ""},
      {"Copying|file.txt", 8, "Copying", "file.txt"},
      {"Deleting files|one", 15, "Deleting files", "one"},
      {"abc|abc", 4, "abc", "abc"},
      {"a|b|c", 3, "a", "b|c"},
      {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    testsupport::ResetAllState();
    FillScreen();
    const platform::Page before = Screen();
    testbox::ShowMessage(c.text, 0);
    const bool twoLines = c.text.find('|') != std::string::npos;
    const int height = twoLines ? 6 : 5;
    // Hello: 39 - 5 / 2 = 36.5, which rounds half to even to 36. Copying|file.txt gives 39 - 4 =
    // 35. The empty text gives 39.
    const int column = testbox::RoundHalfEven(39 - c.width / 2.0);
    const int row = 10;  // R(20 / 2) and R(19 / 2)
    ExpectFrame(row, column, c.width + 4, height, c.text);
    EXPECT_EQ(headless::TextAt(row + 1, column + 1, c.width + 2), std::string(c.width + 2, ' '));
    EXPECT_EQ(headless::TextAt(row + 2, column + 1, c.width + 2),
              " " + testbox::PadField(c.line1, c.width + 1))
        << c.text;
    EXPECT_EQ(headless::TextAt(row + 3, column + 1, c.width + 2),
              " " + testbox::PadField(c.line2, c.width + 1))
        << c.text;
    EXPECT_EQ(headless::TextAt(row + height - 2, column + 1, c.width + 2),
              std::string(c.width + 2, ' '));
    if (!c.line1.empty()) {
      EXPECT_EQ(headless::AttrAt(row + 2, column + 2), kBoxAttr) << c.text;
    }
    // Kind 0 leaves the box standing and the screen before it in the save.
    EXPECT_EQ(platform::VideoPage(1), before) << c.text;
  }
}

TEST_F(Messages, TooLongLineIsCutToFitTheScreen) {
  testbox::ShowMessage(std::string(100, 'x'), 0);
  ExpectFrame(10, 1, 80, 5, "one line");
  // The 100 x's are cut to 76, so border, blank, text, blank and border fill all 80 columns; a
  // long first line also cuts a two-line box to 80.
  EXPECT_EQ(headless::TextAt(12, 1, 80), "\xB3 " + std::string(76, 'x') + " \xB3");

  testbox::ShowMessage(std::string(90, 'y') + "|short", 0);
  ExpectFrame(10, 1, 80, 6, "two lines");
  EXPECT_EQ(headless::TextAt(12, 3, 77), std::string(76, 'y') + " ");
}

TEST_F(Messages, OneLineMessageOn43LinesStartsOnRow19) {
  // On 43 lines the box drops to row 19 but keeps the column, 36, of the 25-line case.
  testsupport::ResetAllState(43);
  testbox::ShowMessage("Hello", 0);
  ExpectFrame(19, 36, 9, 5, "43 lines");
}

TEST_F(Messages, WaitingKindsAndTheKeyLeftForTheCaller) {
  // "Hello" stands at row 12 from column 38.
  struct Case {
    const char* name;
    int kind;
    Script answer;
    std::string keyChar;
    int scanCode;
  } cases[] = {
      {"kind 1, a key", 1, Script().Char('q'), "q", 0},
      {"kind 1, left click on H", 1, Script().Click(38, 12), "H", 0},
      {"kind 1, left click on o", 1, Script().Click(42, 12), "o", 0},
      {"kind 1, left click on the frame", 1, Script().Click(36, 10), "\xDA", 0},
      {"kind 1, right click", 1, Script().Click(38, 12, 2), "\x1B", 0},
      {"kind 1, F1", 1, Script().Scan(platform::kScanF1), "", platform::kScanF1},
      {"kind 2, a key", 2, Script().Char('q'), "", 0},
      {"kind 2, left click", 2, Script().Click(38, 12), "", 0},
      {"kind 2, F1", 2, Script().Scan(platform::kScanF1), "", platform::kScanF1},
  };
  for (Case& c : cases) {
    testsupport::ResetAllState();
    testbox::InitMouse();
    FillScreen();
    const platform::Page before = Screen();
    Feed(c.answer);
    testbox::ShowMessage("Hello", c.kind);
    EXPECT_EQ(input.KeyChar, c.keyChar) << c.name;
    EXPECT_EQ(input.ScanCode, c.scanCode) << c.name;
    EXPECT_EQ(input.MouseButtons, 0) << c.name << ": the button was waited out";
    EXPECT_EQ(Screen(), before) << c.name << ": the box is removed";
  }
}

// --- RunButtonDialog and AskYesNo ---

TEST_F(Messages, YesNoLayout) {
  // n = buttonRow - row - 4 text lines: 1 for "Exit help ?" and 2 for the split question. The
  // frame is n + 6 rows tall and the divider is on row row + n + 3.
  struct Case {
    std::string question;
    int width, column, row, buttonRow;
  } cases[] = {
      // The buttons set the width: S = 19, so W = 20.
      {"Exit help ?", 20, 27, 10, 15},
      // The first line sets it.
      {"About to Delete File(s) | Please confirm ", 24, 25, 8, 14},
  };
  for (const Case& c : cases) {
    testsupport::ResetAllState();
    FillScreen();
    int current = 1;
    ShowUntilScriptEnds([&] { testbox::AskYesNo(c.question, current); });
    const int n = c.buttonRow - c.row - 4;
    ExpectFrame(c.row, c.column, c.width + 4, n + 6, c.question);
    EXPECT_EQ(headless::TextAt(c.row + n + 3, c.column, c.width + 4),
              "\xC3" + std::string(c.width + 2, '\xC4') + "\xB4")
        << c.question;
    // Yes 7 columns, 5 blanks, No 6 columns.
    EXPECT_EQ(headless::TextAt(c.buttonRow, 30, 18), "< Yes >     < No >") << c.question;
    EXPECT_EQ(headless::TextAt(c.buttonRow, c.column + 1, 29 - c.column),
              std::string(29 - c.column, ' '))
        << c.question;
    EXPECT_EQ(headless::TextAt(c.buttonRow, 48, c.column + c.width + 2 - 48),
              std::string(c.column + c.width + 2 - 48, ' '))
        << c.question;
  }
}

TEST_F(Messages, YesNoTextLinesAreCentred) {
  int current = 1;
  ShowUntilScriptEnds(
      [&] { testbox::AskYesNo("About to Delete File(s) | Please confirm ", current); });
  // The split keeps the blanks around '|', so the lines are 24 and 16 columns long, and each is
  // centred on its own.
  EXPECT_EQ(headless::TextAt(10, 27, 24), "About to Delete File(s) ");  // R(39 - 12) = 27
  EXPECT_EQ(headless::TextAt(11, 31, 16), " Please confirm ");          // R(39 - 8) = 31
}

TEST_F(Messages, TooLongQuestionIsCutToFitTheScreen) {
  // The widest dialog that lies on the screen has inner width 72: columns 1 to 76.
  int current = 1;
  ShowUntilScriptEnds([&] { testbox::AskYesNo(std::string(100, 'q'), current); });
  ExpectFrame(10, 1, 76, 7, "long question");
  // 72 q's between border and blank on each side give 76 columns; the box is still 7 rows tall.
  EXPECT_EQ(headless::TextAt(12, 1, 76), "\xB3 " + std::string(72, 'q') + " \xB3");
}

TEST_F(Messages, CurrentButtonAndHotLettersAreHighlighted) {
  int current = 1;
  ShowUntilScriptEnds([&] { testbox::AskYesNo("Exit help ?", current); });
  // The current button has both brackets and its hot letter bright. The other button has only its
  // hot letter bright.
  EXPECT_EQ(headless::AttrAt(15, 30), kBrightAttr);  // "<" of the current button
  EXPECT_EQ(headless::AttrAt(15, 32), kBrightAttr);  // Y
  EXPECT_EQ(headless::AttrAt(15, 33), kBoxAttr);     // e
  EXPECT_EQ(headless::AttrAt(15, 36), kBrightAttr);  // ">"
  EXPECT_EQ(headless::AttrAt(15, 42), kBoxAttr);     // "<" of No
  EXPECT_EQ(headless::AttrAt(15, 44), kBrightAttr);  // N

  // Tab moves the highlight to No.
  current = 1;
  ShowUntilScriptEnds([&] {
    Feed(Script().Tab());
    testbox::AskYesNo("Exit help ?", current);
  });
  // current is passed by reference: Tab makes it 2, and the highlight moves to No's brackets at 42
  // and 47.
  EXPECT_EQ(current, 2);
  EXPECT_EQ(headless::AttrAt(15, 30), kBoxAttr);
  EXPECT_EQ(headless::AttrAt(15, 42), kBrightAttr);
  EXPECT_EQ(headless::AttrAt(15, 47), kBrightAttr);
}

TEST_F(Messages, YesNoOn43LinesStartsOnRow18) {
  testsupport::ResetAllState(43);
  int current = 1;
  ShowUntilScriptEnds([&] { testbox::AskYesNo("Exit help ?", current); });
  // On 43 lines the dialog starts at row 18, in the same column 27 as on 25 lines.
  ExpectFrame(18, 27, 24, 7, "43 lines");
}

// Alt held while the letter arrives, released a moment later.
Script HeldAlt(int scanCode) {
  // Alt goes down before the key and comes up 100 ms later, so the dialog sees the key with Alt
  // still held.
  return Script().Shift(platform::kAlt).Scan(scanCode).Wait(100).Shift(0);
}

TEST_F(Messages, YesNoAnswers) {
  // The buttons stand on row 15: Yes from column 30 to 36, No from 42 to 47.
  struct Case {
    const char* name;
    Script keys;
    // result is 1 for Yes, 2 for No and 0 for Esc. Letters answer without moving current, so n
    // gives result 2 while current stays 1. Tab twice wraps back to Yes. A click anywhere on a
    // button, brackets included, chooses it. Clicks elsewhere, right clicks and unknown keys beep
    // once and need Esc to end.
    int result, current, beeps;
  } cases[] = {
      {"Enter", Script().Enter(), 1, 1, 0},
      {"Tab twice, Enter", Script().Tab().Tab().Enter(), 1, 1, 0},
      {"Tab, Enter", Script().Tab().Enter(), 2, 2, 0},
      {"y", Script().Char('y'), 1, 1, 0},
      {"Y", Script().Char('Y'), 1, 1, 0},
      {"n", Script().Char('n'), 2, 1, 0},
      {"N", Script().Char('N'), 2, 1, 0},
      {"Alt+N", HeldAlt(49), 2, 1, 0},
      {"Alt+Y", HeldAlt(21), 1, 1, 0},
      {"Esc", Script().Esc(), 0, 1, 0},
      {"Tab, Esc", Script().Tab().Esc(), 0, 2, 0},
      {"an arrow beeps", Script().Scan(platform::kScanDown).Esc(), 0, 1, 1},
      {"another letter beeps", Script().Char('x').Esc(), 0, 1, 1},
      {"Alt+X beeps", HeldAlt(45).Esc(), 0, 1, 1},
      {"click on No", Script().Click(44, 15), 2, 1, 0},
      {"click on the < of Yes", Script().Click(30, 15), 1, 1, 0},
      {"click on the > of Yes", Script().Click(36, 15), 1, 1, 0},
      {"click on the > of No", Script().Click(47, 15), 2, 1, 0},
      {"click between the buttons", Script().Click(38, 15).Esc(), 0, 1, 1},
      {"click beside No", Script().Click(48, 15).Esc(), 0, 1, 1},
      {"click on the text row", Script().Click(34, 12).Esc(), 0, 1, 1},
      {"right click on No", Script().Click(44, 15, 2).Esc(), 0, 1, 1},
  };
  for (Case& c : cases) {
    testsupport::ResetAllState();
    testbox::InitMouse();
    FillScreen();
    const platform::Page before = Screen();
    Feed(c.keys);
    int current = 1;
    EXPECT_EQ(testbox::AskYesNo("Exit help ?", current), c.result) << c.name;
    EXPECT_EQ(current, c.current) << c.name;
    EXPECT_EQ(Backend().beeps, c.beeps) << c.name;
    EXPECT_EQ(input.KeyChar, "") << c.name;
    EXPECT_EQ(input.MouseButtons, 0) << c.name << ": the button was waited out";
    EXPECT_EQ(Screen(), before) << c.name << ": the dialog's rectangle is restored";
  }
}

TEST_F(Messages, ButtonDialogWithThreeButtonsAndOneWithoutHotLetter) {
  struct Case {
    const char* name;
    std::string spec;
    int start;
    Script keys;
    int result, current, beeps;
  } cases[] = {
      {"hot letter of the third", "[Disk error][&Abort|&Retry|&Ignore]", 1, Script().Char('i'), 3,
       1, 0},
      {"Tab wraps after the last", "[Disk error][&Abort|&Retry|&Ignore]", 3, Script().Tab().Enter(),
       1, 1, 0},
      {"a start outside the buttons is the first", "[Disk error][&Abort|&Retry|&Ignore]", 7,
       Script().Enter(), 1, 1, 0},
      {"no hot letter: Enter", "[Hello][ OK ]", 1, Script().Enter(), 1, 1, 0},
      {"no hot letter: an unknown Alt key beeps", "[Hello][ OK ]", 1, HeldAlt(59).Esc(), 0, 1, 1},
      {"five lines", "[1|2|3|4|5][ &Yes | &No ]", 1, Script().Char('n'), 2, 1, 0},
  };
  for (Case& c : cases) {
    testsupport::ResetAllState();
    FillScreen();
    const platform::Page before = Screen();
    Feed(c.keys);
    int current = c.start, result = -1;
    testbox::RunButtonDialog(c.spec, current, result);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(current, c.current) << c.name;
    EXPECT_EQ(Backend().beeps, c.beeps) << c.name;
    EXPECT_EQ(Screen(), before) << c.name;
  }
}

TEST_F(Messages, MalformedButtonSpecOnlyBeeps) {
  // A missing opening bracket, a missing final bracket, no button part, a lone bracket and an
  // empty spec each give one beep, an untouched result of 7 and an untouched screen.
  for (const std::string spec : {"abc][ &Yes ]", "[abc][ &Yes ", "[abc]", "[", ""}) {
    testsupport::ResetAllState();
    FillScreen();
    const platform::Page before = Screen();
    int current = 1, result = 7;
    testbox::RunButtonDialog(spec, current, result);
    EXPECT_EQ(result, 7) << spec;
    EXPECT_EQ(Backend().beeps, 1) << spec;
    EXPECT_EQ(Screen(), before) << spec;
  }
}

TEST_F(Messages, DialogOverAMessageKeepsTheFullScreenSave) {
  const platform::Page before = Screen();
  testbox::ShowMessage("Copying ...", 0);
  Feed(Script().Char('y'));
  int current = 1;
  // The dialog restores only its own rectangle, so the message box shows again under it.
  EXPECT_EQ(testbox::AskYesNo("Overwrite ?", current), 1);
  EXPECT_EQ(headless::TextAt(12, 36, 11), "Copying ...");  // the message box stands again
  // The screen saved when the message went up is still there to restore, so the dialog did not
  // overwrite it.
  testbox::SaveScreen(0);
  EXPECT_EQ(Screen(), before);
}

// --- PromptForText ---

TEST_F(Messages, PromptShowsTheFieldRightAfterThePrompt) {
  // W = 27 + 8 + 2 = 37: the box starts at column R(20.5) = 20, the prompt at 22.
  std::string answer = "OLD";
  // The field starts right after the 27-column prompt, at 22 + 27 = 49. Its 8 columns end at 56
  // and show OLD padded with underscores in the normal colours.
  ShowUntilScriptEnds([&] { testbox::PromptForText("Enter the directory name = ", 8, 0, answer); });
  ExpectFrame(10, 20, 41, 5, "prompt");
  EXPECT_EQ(headless::TextAt(12, 22, 37), "Enter the directory name = OLD_____  ");
  EXPECT_EQ(headless::AttrAt(12, 22), kBoxAttr);
  EXPECT_EQ(headless::AttrAt(12, 49), 0x17);  // the field in the normal colours
  EXPECT_EQ(headless::AttrAt(12, 56), 0x17);
  EXPECT_EQ(headless::AttrAt(12, 57), kBoxAttr);
  // The cursor position is 0-based: (11, 48) is row 12, column 49, the field's first cell.
  EXPECT_EQ(platform::CursorRow(), 12 - 1);
  EXPECT_EQ(platform::CursorColumn(), 49 - 1);
}

TEST_F(Messages, PromptReturnsTheEditedTextAndTheEndingKey) {
  struct Case {
    const char* name;
    Script keys;
    std::string result;
    std::string keyChar;
  } cases[] = {
      {"Enter", Script().Char(25).Text("NEW").Enter(), "NEW", "\r"},
      {"Esc", Script().Char('X').Esc(), "XLD", "\x1B"},
      {"blanks dropped", Script().Scan(platform::kScanEnd).Text("  ").Enter(), "OLD", "\r"},
  };
  for (Case& c : cases) {
    testsupport::ResetAllState();
    FillScreen();
    const platform::Page before = Screen();
    // A command left over from before must not end the prompt.
    testbox::event.Source = 3;
    testbox::SetEventCommand("copy file");
    Feed(c.keys);
    std::string answer = "OLD";
    EXPECT_EQ(testbox::PromptForText("Enter the directory name = ", 8, 0, answer), c.result)
        << c.name;
    EXPECT_EQ(answer, c.result) << c.name;
    EXPECT_EQ(input.KeyChar, c.keyChar) << c.name;
    EXPECT_EQ(Screen(), before) << c.name;
  }
}

// --- WaitForKeyOrClick ---

TEST_F(Messages, PauseLineEndsOnKeysAndClicksButNotOnExtendedKeys) {
  struct Case {
    const char* name;
    Script end;
  } cases[] = {
      {"Enter", Script().Enter()},
      {"Esc", Script().Esc()},
      {"a letter", Script().Char('a')},
      {"left click", Script().Click(5, 5)},
      {"right click", Script().Click(5, 5, 2)},
  };
  for (Case& c : cases) {
    testsupport::ResetAllState();
    testbox::InitMouse();
    FillScreen();
    // Three extended keys do not end the pause. The first call uses them up, shows the notice on
    // row 25 from column 10, and throws on the empty script.
    Feed(Script().Scan(platform::kScanF1).Scan(platform::kScanUp).Scan(platform::kScanRight));
    EXPECT_THROW(testbox::WaitForKeyOrClick(), headless::ScriptExhausted) << c.name;
    EXPECT_EQ(headless::TextAt(25, 10, 46), " to continue press any key or mouse button... ");
    Feed(c.end);
    testbox::WaitForKeyOrClick();
    // After the ending input all 25 rows are blank, so the filled screen is not brought back.
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(headless::RowText(row), std::string(80, ' ')) << c.name << " row " << row;
    }
  }
}

// --- ConfirmQuit ---

TEST_F(Messages, QuitNotConfirmedChangesNothing) {
  int restores = 0;
  testbox::SetQuitRestore([&] { ++restores; });
  // No, Esc, and Tab to No followed by Enter each leave the screen unchanged and never call the
  // restore callback.
  for (const Script& answer : {Script().Char('n'), Script().Esc(), Script().Tab().Enter()}) {
    const platform::Page before = Screen();
    Feed(answer);
    testbox::ConfirmQuit();
    EXPECT_EQ(Screen(), before);
  }
  EXPECT_EQ(restores, 0);
}

TEST_F(Messages, QuitConfirmedRestoresTheScreenAndEnds) {
  struct Case {
    int displayCode;
    bool blinking;
  } cases[] = {{2, true}, {4, true}, {5, true}, {7, true}, {8, true}, {0, false}};
  for (const Case& c : cases) {
    // Each case starts on 43 lines. Confirming calls the restore callback once and ends the
    // program with status 0. It leaves 25 blank rows with attribute 0x07 in column 80. Blinking is
    // on for display codes 2, 4, 5, 7 and 8 and off for 0.
    testsupport::ResetAllState(43);
    FillScreen();
    testbox::screen.DisplayCode = c.displayCode;
    int restores = 0;
    testbox::SetQuitRestore([&] { ++restores; });
    Feed(Script().Char('y'));
    try {
      testbox::ConfirmQuit();
      ADD_FAILURE() << "the program did not end";
    } catch (const headless::ProgramEnded& end) {
      EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(platform::Blinking(), c.blinking) << c.displayCode;
    EXPECT_EQ(platform::TextRows(), 25);
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(headless::RowText(row), std::string(80, ' ')) << row;
      EXPECT_EQ(headless::AttrAt(row, 80), 0x07) << row;
    }
  }
}

}  // namespace
