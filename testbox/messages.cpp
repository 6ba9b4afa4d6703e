// Message boxes and confirmations drawn in the swapped colours in the middle
// of the screen.
#include "testbox/messages.h"

#include <algorithm>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/editfield.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"

namespace testbox {
namespace {

// The widest inner width of a message box; a longer line is cut to it so that
// the box stays on the 80-column screen.
constexpr int kMaxMessageWidth = 76;
// The widest inner width of a button dialog that still lies on the screen:
// its box starts at column R(37 - W / 2), which must not fall below 1.
constexpr int kMaxDialogWidth = 72;
constexpr int kMaxDialogLines = 5;
constexpr int kMaxDialogButtons = 3;

std::function<void()> quitRestore;

// Message boxes: the normal colours swapped.
int BoxAttribute() { return Attribute(settings.BackgroundColor, settings.TextColor); }

// A single-line frame with a blank interior, top-left corner at the 1-based
// column and row, width and height counted with the frame.
void DrawMessageFrame(int column, int row, int width, int height) {
  DrawBox(column - 1, row - 1, width - 2, height - 2, BoxAttribute(), 0, " ");
}

void WriteBoxText(int column, int row, const std::string& text) {
  Locate(row, column);
  SetColor(settings.BackgroundColor, settings.TextColor);
  Print(text);
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find(separator, start);
    parts.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

// Waits in a plain wait until something other than a lone NUL key arrives.
void WaitForAnswer() {
  do {
    WaitForEvent(kPlainWait);
  } while (input.KeyChar == std::string(1, '\0'));
}

// The columns PrintAt fills for a text: each "&" is not shown.
int ShownLength(const std::string& text) {
  int shown = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 == text.size()) break;
      ++i;
    }
    ++shown;
  }
  return shown;
}

char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; }

struct ButtonDialog {
  std::vector<std::string> lines;
  std::vector<std::string> buttons;
  std::vector<char> hotKeys;       // upper-case hot letter of each button, NUL when none
  int width = 0;                   // inner width W
  int buttonSum = 0;               // S
  int column = 0, row = 0;         // top-left corner, 1-based
  std::vector<int> buttonColumns;  // where each button's "<" stands
};

// Splits "[lines][buttons]"; false when the text is not of that form.
bool ParseDialogSpec(const std::string& spec, ButtonDialog& d) {
  if (spec.size() < 2 || spec.front() != '[' || spec.back() != ']') return false;
  const std::size_t open = spec.find('[', 1);
  if (open == std::string::npos) return false;
  d.lines = SplitAt(spec.substr(1, open >= 2 ? open - 2 : 0), '|');
  d.buttons = SplitAt(spec.substr(open + 1, spec.size() - open - 2), '|');
  if (static_cast<int>(d.lines.size()) > kMaxDialogLines) d.lines.resize(kMaxDialogLines);
  if (static_cast<int>(d.buttons.size()) > kMaxDialogButtons) d.buttons.resize(kMaxDialogButtons);
  for (std::string& line : d.lines) line = line.substr(0, kMaxDialogWidth);
  return true;
}

void MeasureDialog(ButtonDialog& d) {
  for (const std::string& line : d.lines) {
    d.width = std::max(d.width, static_cast<int>(line.size()));
  }
  for (const std::string& button : d.buttons) {
    const std::size_t amp = button.find('&');
    d.buttonSum += static_cast<int>(button.size()) + 5 - (amp != std::string::npos ? 1 : 0);
    d.hotKeys.push_back(
        amp != std::string::npos && amp + 1 < button.size() ? UpperAscii(button[amp + 1]) : '\0');
  }
  if (d.buttonSum >= d.width) d.width = d.buttonSum + 1;
  const int n = static_cast<int>(d.lines.size());
  d.column = RoundHalfEven(37.0 - d.width / 2.0);
  d.row = RoundHalfEven(settings.ScreenLines / 2.0 - 2 - n);
}

int ButtonRow(const ButtonDialog& d) { return d.row + static_cast<int>(d.lines.size()) + 4; }

void DrawButtons(ButtonDialog& d, int current) {
  const int m = static_cast<int>(d.buttons.size());
  int x = RoundHalfEven(d.column + (d.width - d.buttonSum - m) / 2.0 + 1);
  d.buttonColumns.clear();
  for (int i = 0; i < m; ++i) {
    const std::string& button = d.buttons[i];
    const std::string shown = i + 1 == current ? "&<" + button + "&>" : "<" + button + ">";
    d.buttonColumns.push_back(x + 2);
    PrintAt(x + 2, ButtonRow(d), settings.BackgroundColor, settings.TextColor, shown);
    x += static_cast<int>(button.size()) + 6;
  }
}

void DrawDialog(ButtonDialog& d, int current) {
  const int n = static_cast<int>(d.lines.size());
  DrawMessageFrame(d.column, d.row, d.width + 4, n + 6);
  for (int k = 1; k <= n; ++k) {
    const std::string& line = d.lines[k - 1];
    WriteBoxText(RoundHalfEven(39.0 - line.size() / 2.0), d.row + k + 1, line);
  }
  WriteBoxText(d.column, d.row + n + 3, "\xC3" + std::string(d.width + 2, '\xC4') + "\xB4");
  DrawButtons(d, current);
}

// The button under a left click on the button row, 0 when none.
int ButtonAtMouse(const ButtonDialog& d) {
  if (input.MouseButtons != kLeftButton || input.MouseRow != ButtonRow(d)) return 0;
  for (std::size_t i = 0; i < d.buttons.size(); ++i) {
    const int left = d.buttonColumns[i];
    const int right = left + ShownLength(d.buttons[i]) + 1;
    if (input.MouseColumn >= left && input.MouseColumn <= right) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The button whose hot letter is KeyChar, 0 when none.
int ButtonForKey(const ButtonDialog& d) {
  if (input.KeyChar.empty() || input.KeyChar[0] == '\0') return 0;
  const char key = UpperAscii(input.KeyChar[0]);
  for (std::size_t i = 0; i < d.hotKeys.size(); ++i) {
    if (d.hotKeys[i] == key) return static_cast<int>(i) + 1;
  }
  return 0;
}

constexpr int kNoAnswer = -1;

// What the event just read means: a chosen button's number, 0 for Esc, or
// kNoAnswer (Tab moved the highlight; anything else beeps).
int DialogAnswer(ButtonDialog& d, int& current) {
  const int byKey = ButtonForKey(d);
  if (byKey != 0) return byKey;
  if (input.KeyChar == platform::kTabKey) {
    current = current % static_cast<int>(d.buttons.size()) + 1;
    ShowMouse(0);
    DrawButtons(d, current);
    return kNoAnswer;
  }
  if (input.KeyChar == platform::kEnterKey) return current;
  if (input.KeyChar == platform::kEscKey) return 0;
  const int byClick = ButtonAtMouse(d);
  if (byClick != 0) return byClick;
  platform::Beep();
  return kNoAnswer;
}

// Waits until a button is chosen (its number) or Esc is pressed (0).
int RunDialogLoop(ButtonDialog& d, int& current) {
  for (;;) {
    ShowMouse(1);
    WaitForEvent(kPlainWait);
    if (TestShiftKeys(platform::kAlt) != 0) {
      MapAltKey();
      ClearEvent();
    }
    const int answer = DialogAnswer(d, current);
    WaitForMouseRelease();
    if (answer != kNoAnswer) return answer;
  }
}

}  // namespace

void ShowMessage(const std::string& text, int kind) {
  ShowMouse(0);
  SaveScreen(kSaveScreen);
  const std::size_t bar = text.find('|');
  const std::string line1 = text.substr(0, std::min(bar, std::size_t{kMaxMessageWidth}));
  const bool twoLines = bar != std::string::npos;
  const std::string line2 = twoLines ? text.substr(bar + 1, kMaxMessageWidth) : std::string();
  const int length1 = static_cast<int>(line1.size()), length2 = static_cast<int>(line2.size());
  int width = length1;
  if (twoLines) width = length1 >= length2 ? length1 + 1 : length2;
  width = std::min(width, kMaxMessageWidth);
  const int height = twoLines ? 6 : 5;

  const int column = RoundHalfEven(39.0 - width / 2.0);
  const int row = RoundHalfEven((settings.ScreenLines - height) / 2.0);
  DrawMessageFrame(column, row, width + 4, height);
  WriteBoxText(column + 2, row + 2, line1);
  if (twoLines) WriteBoxText(column + 2, row + 3, line2);

  if (kind != kMessageStays) {
    ShowMouse(1);
    WaitForAnswer();
    if (input.MouseButtons == kLeftButton) {
      const platform::Cell cell = platform::GetCell(input.MouseRow - 1, input.MouseColumn - 1);
      input.KeyChar = std::string(1, static_cast<char>(cell.ch));
    } else if (input.MouseButtons != 0) {
      input.KeyChar = platform::kEscKey;
    }
    if (kind == kMessageWaits) input.KeyChar.clear();
  }
  WaitForMouseRelease();
  SetColor(settings.TextColor, settings.BackgroundColor);
  ShowMouse(0);
  if (kind != kMessageStays) SaveScreen(kRestoreScreen);
  ShowMouse(1);
  // A standing box announces work that reads no input: it must be on the
  // terminal before that work starts.
  if (kind == kMessageStays) platform::Present();
}

void RunButtonDialog(const std::string& spec, int& current, int& result) {
  ButtonDialog d;
  if (!ParseDialogSpec(spec, d)) {
    platform::Beep();
    return;
  }
  ShowMouse(0);
  MeasureDialog(d);
  const int m = static_cast<int>(d.buttons.size());
  if (current < 1 || current > m) current = 1;
  const int width = d.width + 4, height = static_cast<int>(d.lines.size()) + 6;
  CellBuffer saved;
  SaveRect(d.column - 1, d.row - 1, width, height, saved);
  DrawDialog(d, current);

  result = RunDialogLoop(d, current);

  input.KeyChar.clear();
  ShowMouse(0);
  RestoreRect(d.column - 1, d.row - 1, width, height, saved);
  ShowMouse(1);
}

int AskYesNo(const std::string& question, int& defaultButton) {
  int result = kAnswerEsc;
  RunButtonDialog("[" + question + "][ &Yes | &No ]", defaultButton, result);
  return result;
}

std::string PromptForText(const std::string& prompt, int maxLength, int fieldMode,
                          std::string& answer) {
  event.Source = 0;
  SetEventCommand("");
  ShowMessage(prompt + std::string(maxLength + 2, ' '), kMessageStays);
  int column = platform::CursorColumn() + 1 - maxLength - 2;
  int row = platform::CursorRow() + 1;
  int position = 0;
  int foreground = settings.TextColor, background = settings.BackgroundColor;
  int waitMode = 2;
  EditField(answer, maxLength, column, row, fieldMode, position, foreground, background, waitMode);
  ShowMouse(0);
  SaveScreen(kRestoreScreen);
  ShowMouse(1);
  return answer;
}

void WaitForKeyOrClick() {
  ShowMouse(0);
  Locate(settings.ScreenLines, 10);
  Print(" to continue press any key or mouse button... ");
  ShowMouse(1);
  platform::WaitUntil("WaitForKeyOrClick", platform::WaitFor::KeysAndMouse, [] {
    PollInput();
    return !input.KeyChar.empty() || input.MouseButtons != 0;
  });
  ShowMouse(0);
  ClearScreen();
  ShowMouse(1);
}

void ConfirmQuit() {
  int defaultButton = 1;
  if (AskYesNo("Would you like to Quit ?", defaultButton) != kAnswerYes) return;
  if (IsKnownDisplay(screen.DisplayCode)) platform::SetBlinking(true);
  ShowMouse(0);
  platform::SetTextRows(25);
  SetColor(7, 0);
  ClearScreen();
  if (quitRestore) quitRestore();
  platform::EndProgram(0);
}

void SetQuitRestore(std::function<void()> restoreStartLocation) {
  quitRestore = std::move(restoreStartLocation);
}

}  // namespace testbox
