// The error trap: messages on the bottom rows, the Abort/Retry/Ignore answer,
// the insert-disk prompt and the new-name repair for a directory name clash.
#include "testit/errortrap.h"

#include <cctype>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testkit/newdirectory.h"

namespace testit {

namespace {

const char* const kCriticalErrorTexts[16] = {
    "Write-protect error",  "Unkown Unit",        "Drive not ready",
    "Unknown command",      "Date error (CRC)",   "Bad request structure length",
    "Seek error",           "Unknown media type", "Sector not found",
    "Printer out of paper", "Write fault",        "Read fault",
    "General failure",      "Reserved",           "Reserved",
    "Invalid disk change"};

bool IsFatal(int number) {
  return number == 6 || number == 7 || number == 11 || number == 21 || number == 51;
}

// Blanks a row in the current colours and leaves the hidden cursor at its start.
void ClearRow(int row) {
  testbox::Locate(row, 1);
  platform::SetCursorVisible(false);
  testbox::Print(std::string(80, ' '));
  testbox::Locate(row, 1);
}

void ClearLastRow() { ClearRow(testbox::settings.ScreenLines); }

// The screen settings made usable even before the configuration is loaded.
void ReplaceUnsetSettings() {
  testbox::Settings& s = testbox::settings;
  if (s.ScreenLines != 25 && s.ScreenLines != 43 && s.ScreenLines != 50) s.ScreenLines = 25;
  if (s.TextColor == 0) s.TextColor = testbox::kDefaultTextColor;
  if (s.BackgroundColor == 0) s.BackgroundColor = testbox::kDefaultBackgroundColor;
  if (s.WindowColor == 0) s.WindowColor = testbox::kDefaultWindowColor;
  if (s.CursorColor == 0) s.CursorColor = testbox::kDefaultCursorColor;
}

// Waits for the next key, a character or an extended key, and leaves the
// program's input variables alone; mouse reports are taken and play no part.
platform::Key WaitForKey() {
  platform::Key key;
  platform::WaitUntil("error prompt", platform::WaitFor::KeysAndMouse, [&] {
    if (platform::ReadKey(key)) return true;
    platform::MouseRead();
    return false;
  });
  return key;
}

// Reads keys without echo until A, R or I (either case), prints it in upper
// case and gives the ErrorAction.
ErrorAction ReadAbortRetryIgnore() {
  for (;;) {
    const char answer = static_cast<char>(std::toupper(WaitForKey().ch));
    if (answer != 'A' && answer != 'R' && answer != 'I') continue;
    testbox::Print(std::string(1, answer));
    return answer == 'A'   ? ErrorAction::EndProgram
           : answer == 'R' ? ErrorAction::RetryStep
                           : ErrorAction::NextStep;
  }
}

ErrorAction AskAbortRetryIgnore(const std::string& question) {
  ClearLastRow();
  testbox::Print(question);
  return ReadAbortRetryIgnore();
}

ErrorAction AskForDisk() {
  testbox::Print("Please insert a disk and press a key, or press esc to abort: ");
  if (WaitForKey().ch == 27) {
    testbox::Print("<ESC>");
    return ErrorAction::EndProgram;
  }
  return ErrorAction::RetryStep;
}

// The make-directory step found its name taken: ask for another one.  Esc
// gives up the step, so the command ends without making a directory.
ErrorAction AskForNewDirectoryName() {
  testkit::NewDirectoryState& names = testkit::newDirectory;
  names.NewDirectoryName.clear();
  testbox::ShowMessage("Duplicate directory or filename| Please enter new name",
                       testbox::kMessageWaits);
  testbox::SaveScreen(testbox::kRestoreScreen);
  do {
    testbox::PromptForText("Enter the directory name", 8, 0, names.NewDirectoryName);
    if (testbox::input.KeyChar == platform::kEscKey) return ErrorAction::NextStep;
  } while (names.NewDirectoryName.empty());
  names.NewDirectoryPath = names.NewDirectoryParent + names.NewDirectoryName;
  return ErrorAction::RetryStep;
}

// A fatal message on the row above the last one (the cursor already stands there).
ErrorAction EndWith(const std::string& message) {
  testbox::Print(message);
  return ErrorAction::EndProgram;
}

ErrorAction ReportUnknownError(int number) {
  const testbox::Settings& s = testbox::settings;
  testbox::SetColor(s.WindowColor, s.CursorColor);
  ClearRow(s.ScreenLines - 1);
  std::string field = std::to_string(number);
  if (field.size() < 2) field.insert(0, 2 - field.size(), ' ');
  testbox::Print("Error Number " + field + " has occurred. Program Ends.");
  testbox::Locate(s.ScreenLines, 1);
  testbox::SetColor(s.TextColor, s.WindowColor);
  ClearLastRow();
  return ErrorAction::EndProgram;
}

ErrorAction ActByNumber(const platform::DosError& error, testbox::StepKind kind) {
  switch (error.number) {
    case 6:
      return EndWith("Overflow. Program ends");
    case 7:
      return EndWith("Out of memory. Remove TSR's, drivers, or change DOS buffer's");
    case 11:
      return EndWith("Division by zero. Program ends");
    case 21:
      return EndWith("Unknown error. Program ends");
    case 51:
      return EndWith("Internal error. Program ends");
    case 24:
      return AskAbortRetryIgnore("Device timeout. Abort, Retry, or Ignore? ");
    case 53:
      return AskAbortRetryIgnore("File not found. Abort, Retry, or Ignore? ");
    case 25:
    case 57:
      return ReportDeviceError(error);
    case 61:
      return AskAbortRetryIgnore("Disk full. Abort, Retry, or Ignore? ");
    case 70:
      return AskAbortRetryIgnore("Permission denied. Abort, Retry, or Ignore? ");
    case 71:
      return AskForDisk();
    case 72:
      return AskAbortRetryIgnore(
          "Disk media error. Disk has bad sector(s). Abort, Retry, or Ignore? ");
    case 75:
      if (kind == testbox::StepKind::MakeDirectory) return AskForNewDirectoryName();
      return AskAbortRetryIgnore("Path/File access error. Abort, Retry, or Ignore? ");
    case 76:
      return AskAbortRetryIgnore("Path not found. Abort, Retry, or Ignore? ");
    default:
      return ReportUnknownError(error.number);
  }
}

}  // namespace

ErrorAction HandleError(const platform::DosError& error, testbox::StepKind kind) {
  ReplaceUnsetSettings();
  const testbox::Settings& s = testbox::settings;
  ClearLastRow();
  const bool fatal = IsFatal(error.number);
  if (fatal) {
    testbox::SetColor(s.WindowColor, s.CursorColor);
    ClearRow(s.ScreenLines - 1);
  }
  const ErrorAction action = ActByNumber(error, kind);
  if (fatal) {
    testbox::SetColor(s.TextColor, s.WindowColor);
    ClearLastRow();
  }
  return action;
}

ErrorAction ReportDeviceError(const platform::DosError& error) {
  // Codes outside the table cannot come from DOS; they get the catch-all text.
  const int code = error.deviceWord & 0xFF;
  const char* text = code < 16 ? kCriticalErrorTexts[code] : "General failure";
  ClearLastRow();
  testbox::Print(error.deviceName + " " + text + ". " + "Abort, Retry, or Ignore? ");
  return ReadAbortRetryIgnore();
}

bool ErrorTrap(const testbox::Step& step, testbox::StepKind kind) {
  for (;;) {
    const platform::DosError error = step();
    if (!error) return true;
    const ErrorAction action = HandleError(error, kind);
    if (action == ErrorAction::EndProgram) platform::EndProgram(1);
    testbox::ShowDiskSpace();  // repaints the bottom line that the prompt used
    if (action == ErrorAction::NextStep) return false;
  }
}

void InstallErrorTrap() { testbox::InstallErrorTrap(ErrorTrap); }

}  // namespace testit
