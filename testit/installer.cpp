// The installer and its tool search over the whole current drive.
#include "testit/installer.h"

#include <iterator>
#include <vector>

#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/config.h"
#include "testit/toolsearch.h"

namespace testit {

namespace {

using testbox::settings;

// Milliseconds each "Looking for" message stands through WaitForInputFor before the screen under
// it is restored.
constexpr int kPauseMs = 2000;
// PrintBoxLine keeps kLastBoxColumn - column + 1 characters; from column 7 that is 70, so the last
// one lands on column 76.
constexpr int kLastBoxColumn = 76;  // the last column inside the summary boxes

// The order of these names sets the index of each result, label and record field: 0 unzip, 1 zip,
// 2 arc, 3 scan, 4 the program itself.
const char* const kSearchedFiles[] = {"PKUNZIP.EXE", "PKZIP.EXE", "ARC.EXE", "SCAN.EXE",
                                      "TARNVEX.EXE"};
}  // namespace

// The labels are padded to one width so the paths line up, and they follow the order of
// kSearchedFiles.
const char* const kPathLabels[5] = {
    "PKUnzip Path = ", "PKZip Path   = ", "Arc Path     = ", "Scan Path    = ", "Tarnvex Path = "};

namespace {

// The fixed loop counts below depend on these sizes: 4 introduction lines, 6 default lines and 5
// hint lines.
const char* const kIntroduction[] = {
    "Tarnvex Install Auto Searching.", "Install will automatically save",
    "program paths and default values", "into the TARNVEX.CFG file."};
const char* const kDefaultLines[] = {
    "PKZip/PKUnzip Version = 2.xx ", "Video Display Lines   = 25   ",
    "Text Color            = White", "Background Color      = Blue ",
    "Window Color          = Blue ", "Cursor Color          = Red  "};
const char* const kHintLines[] = {"To change Path or Default Values,",
                                  "select edit Configuration from", "the Options main menu.",
                                  "Or use the shortcut combination", "<Alt>-<U>"};

// Clears the inside of a window in its interior colours.
void ClearWindow(int n) {
  int column = 0, row = 0, width = 0, height = 0, flags = 0;
  testbox::GetWindowGeometry(n, column, row, width, height, flags);
  testbox::DrawPatternBox(column, row, width - 4, height - 4,
                          testbox::Attribute(settings.TextColor, settings.WindowColor),
                          std::string(9, ' '));
}

}  // namespace

// The box is drawn one cell outside the given corners; for (4, 4, 77, 10) DrawBox gets 3, 3, 72,
// 5.
void DrawSummaryBox(int left, int top, int right, int bottom) {
  testbox::DrawBox(left - 1, top - 1, right - left - 1, bottom - top - 1,
                   testbox::Attribute(settings.BackgroundColor, settings.TextColor), 0, " ");
}

void PrintBoxLine(int column, int row, int fg, const std::string& text) {
  testbox::Locate(row, column);
  testbox::SetColor(fg, settings.TextColor);
  // substr takes whatever is left when the text is shorter than the room, so short lines print
  // whole.
  testbox::Print(text.substr(0, kLastBoxColumn - column + 1));
}

namespace {

// The three lines stay on the shell's screen after the end.
void Refuse() {
  testbox::CloseWindow(1);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  testbox::PrintAt(32, 10, 7, 0, "Leaving Install,");
  testbox::PrintAt(32, 11, 7, 0, "returning to DOS,");
  testbox::PrintAt(32, 12, 7, 0, "Tarnvex IS NOT INSTALLED!");
  // EndScreen::Kept leaves the three lines visible after the program ends.
  platform::EndProgram(1, platform::EndScreen::Kept);
}

// Asks whether to install; Yes shows the introduction, No ends the program,
// Esc goes on without the introduction.
void AskToInstall() {
  int defaultButton = 1;
  // Only No refuses; Esc or any other answer skips the introduction, but the search and the record
  // still follow.
  const int answer = testbox::AskYesNo("Install Tarnvex?", defaultButton);
  if (answer == testbox::kAnswerNo) Refuse();
  if (answer != testbox::kAnswerYes) return;
  for (int i = 0; i < 4; ++i) {
    testbox::PrintAt(26, 16 + i, settings.CursorColor, settings.BackgroundColor, kIntroduction[i]);
  }
}

// The five searches, in the home and then from the root of the current drive:
// a path per file, or "Not Present".
void SearchTools(const std::string& home, std::string (&results)[5]) {
  // The mouse is hidden while the search runs and while its messages change.
  testbox::ShowMouse(0);
  const std::string drive = testbox::GetCurrentDrive();
  // Through RunStep, a failed change of directory goes to the error trap before the walk begins.
  testbox::RunStep([&drive] { return platform::ChangeDirectory(drive + "\\"); });
  const std::string spec = drive + "\\*.*";
  // Five entries, one for each searched file; an entry left empty means that file was not found.
  std::vector<std::string> foundDirectories(5);
  for (int i = 0; i < 5; ++i) {
    testbox::ShowMessage(std::string("Looking for ") + kSearchedFiles[i], testbox::kMessageStays);
    // One walk, while the first message stands, finds all five files.
    if (i == 0)
      SearchDriveForFiles(home, spec, {std::begin(kSearchedFiles), std::end(kSearchedFiles)},
                          foundDirectories);
    const std::string& found = foundDirectories[static_cast<std::size_t>(i)];
    platform::WaitForInputFor(kPauseMs);
    testbox::SaveScreen(testbox::kRestoreScreen);
    // A found directory gets the file name appended, so each result is a full file path or
    // NotPresent.
    results[i] = found.empty() ? NotPresent : found + kSearchedFiles[i];
  }
}

void ShowSummary(const std::string (&results)[5]) {
  ClearWindow(1);
  // In the paths box, the heading sits on the top frame row 4 and the five paths fill rows 5 to 9.
  DrawSummaryBox(4, 4, 77, 10);
  PrintBoxLine(7, 4, settings.CursorColor, "Program Paths");
  for (int i = 0; i < 5; ++i) {
    PrintBoxLine(7, 5 + i, settings.BackgroundColor, kPathLabels[i] + results[i]);
  }
  // The default values and the hints share rows 15 to 22 in two boxes side by side, split at
  // columns 38 and 39.
  DrawSummaryBox(4, 15, 38, 22);
  PrintBoxLine(7, 15, settings.CursorColor, "Default Values");
  for (int i = 0; i < 6; ++i) PrintBoxLine(7, 16 + i, settings.BackgroundColor, kDefaultLines[i]);
  DrawSummaryBox(39, 15, 77, 22);
  for (int i = 0; i < 5; ++i) PrintBoxLine(42, 16 + i, settings.CursorColor, kHintLines[i]);
}

}  // namespace

void ReturnTo(const std::string& startDrive, const std::string& startDirectory) {
  if (testbox::GetCurrentDrive() != startDrive) {
    std::string drive = startDrive;
    // SelectDrive takes its argument by reference, so it is given a copy and never the caller's
    // string.
    testbox::SelectDrive(drive);
  }
  if (testbox::GetCurrentDirectory() != startDirectory) {
    // For "C:" and "\UTIL" this gives "C:\UTIL"; a failure goes to the error trap through RunStep.
    const std::string path = startDrive + startDirectory;
    testbox::RunStep([&path] { return platform::ChangeDirectory(path); });
  }
}

namespace {

bool WriteInstalledRecord(const std::string (&results)[5], const std::string& directory) {
  ConfigRecord& r = config.Record;
  // Resetting the record first keeps fields from an earlier load out of the new file.
  r = ConfigRecord{};
  r.UnzipPath = results[0];
  r.ZipPath = results[1];
  r.ArcPath = results[2];
  r.ScanPath = results[3];
  r.ProgramPath = results[4];
  r.SavedDate = platform::DateText();
  return WriteConfigRecord(ConfigFilePath(directory));
}

}  // namespace

void SearchDriveForFile(const std::string& home, const std::string& spec, const std::string& wanted,
                        std::string& found) {
  // The vector starts out holding the caller's value, so an entry that the search leaves alone is
  // copied back unchanged.
  std::vector<std::string> foundDirectory{found};
  SearchDriveForFiles(home, spec, {wanted}, foundDirectory);
  found = foundDirectory[0];
}

bool RunInstaller() {
  const std::string startDrive = testbox::GetCurrentDrive();
  const std::string startDirectory = testbox::GetCurrentDirectory();
  // The program's home: where the record goes, and where the tools are
  // looked for first.
  const std::string home = startDirectory == "\\" ? startDrive : startDrive + startDirectory;

  settings.TextColor = testbox::kDefaultTextColor;
  settings.BackgroundColor = testbox::kDefaultBackgroundColor;
  settings.WindowColor = testbox::kDefaultWindowColor;
  settings.CursorColor = testbox::kDefaultCursorColor;
  settings.ScreenLines = 25;
  testbox::ClearScreen();
  testbox::OpenWindow(1, "Tarnvex Installation", 1, 1, 80, 25, 256);
  testbox::ActivateWindow(1);

  AskToInstall();
  std::string results[5];
  SearchTools(home, results);
  ShowSummary(results);
  // The search left the drive's root current, so the start location is put back before the record
  // is written.
  ReturnTo(startDrive, startDirectory);
  const bool written = WriteInstalledRecord(results, home);

  testbox::ShowMessage("Hit any key or mouse button to Continue", testbox::kMessageWaits);
  testbox::SaveScreen(testbox::kRestoreScreen);
  testbox::CloseWindow(1);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  // The error trap's ReplaceUnsetSettings treats 0 as unset and puts in a usable line count and
  // default colours.
  settings.ScreenLines = 0;
  settings.TextColor = 0;
  settings.BackgroundColor = 0;
  settings.WindowColor = 0;
  settings.CursorColor = 0;
  return written;
}

}  // namespace testit
