// The configuration editor: the list of nine items in window 5, the action of
// each item, the saving of a change, and the way back to the caller's panes.
#include "testit/configeditor.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "testbox/coloreditor.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/editfield.h"
#include "testbox/input.h"
#include "testbox/menus.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testit/config.h"
#include "testit/installer.h"
#include "testit/startup.h"
#include "testkit/directory.h"
#include "testkit/layout.h"
#include "testkit/panes.h"
#include "testkit/videolines.h"

namespace testit {

namespace {

using testbox::input;
using testbox::kCloseBoxCode, testbox::kRightButton;
using testbox::settings;

constexpr int kSearchPauseMs = 2000;
constexpr int kMenuNoticePauseMs = 3000;

// The item list of window 5.
const testkit::PaneList kItems = {"",
                                  "UnZip pathname",
                                  "Zip pathname",
                                  "Arc pathname",
                                  "Scan pathname",
                                  "Tarnvex pathname",
                                  "UnZip/Zip version",
                                  "Video lines",
                                  "Color Scheme",
                                  "Show Settings"};
const int kItemCount = 9;
constexpr int kVersionItem = 6, kVideoItem = 7, kColourItem = 8, kShowItem = 9;

// What a search for one external tool says and which menu items it affects.
// The two zip tools also name the other zip tool: when both are missing, the
// rest of the zip items go too.
struct ToolItem {
  const char* file;
  std::string ConfigRecord::*field;
  std::string testbox::Settings::*setting;
  const char* absent;
  std::vector<const char*> disabled;
  const char* found;
  std::vector<const char*> enabled;
  const char* unchanged;
  std::string ConfigRecord::*otherZipField;  // nullptr for ARC and SCAN
  const char* bothAbsent;
  std::vector<const char*> bothDisabled;
};

// Laid out by hand: one tool per paragraph, its texts in pairs.
// clang-format off
const ToolItem kTools[4] = {
    {"PKUNZIP.EXE", &ConfigRecord::UnzipPath, &testbox::Settings::UnzipPath,
     "PKUNZIP not present. Disabling PKUNZIP menus", {"pkunZip", "View zip"},
     "PKUNZIP present. Enabling PKUNZIP menus", {"pkunZip", "View zip"},
     "PKUNZIP path unchanged. Hit key or button to continue.", &ConfigRecord::ZipPath,
     "PKZUNZIP and PKZIP not present. Disabling ALL ZIP/UNZIP menus", {"pKzip", "View zip"}},
    {"PKZIP.EXE", &ConfigRecord::ZipPath, &testbox::Settings::ZipPath,
     "PKZIP not present. Disabling PKZIP menus", {"pKzip"},
     "PKZIP present. Enabling PKZIP menus", {"pKzip"},
     "PKZIP path unchanged. Hit any key or button to continue.", &ConfigRecord::UnzipPath,
     "PKZUNZIP and PKZIP not present. Disabling all ZIP/UNZIP menus", {"pkunZip", "View zip"}},
    {"ARC.EXE", &ConfigRecord::ArcPath, &testbox::Settings::ArcPath,
     "ARC not present. Disabling ARC menus", {"eXtract archive", "vieW archive", "cReate archive"},
     "ARC present. Enabling ARC menus", {"eXtract archive", "vieW archive", "cReate archive"},
     "ARC path unchanged. Hit any key or button to continue", nullptr, nullptr, {}},
    {"SCAN.EXE", &ConfigRecord::ScanPath, &testbox::Settings::ScanPath,
     "SCAN not present. Disabling SCAN menus", {"scan Drive", "scan direcTory", "scan File"},
     "SCAN present. Enabling SCAN menus", {"scan Drive", "scan direcTory", "scan File"},
     "SCAN path unchanged. Hit any key or button to continue.", nullptr, nullptr, {}},
};
// clang-format on

// The change flag of one pass.
enum class Change { None, ToSave, Reported };

struct Location {
  std::string drive;      // "C:"
  std::string directory;  // "\" or "\UTIL"
};

struct EditorRun {
  Location caller;
  Change change = Change::None;
  bool panesRebuilt = false;  // the screen lines were changed at least once
};

Location CurrentLocation() { return {testbox::GetCurrentDrive(), testbox::GetCurrentDirectory()}; }

Location HomeLocation() { return {start.HomeDrive, start.HomeDirectory}; }

void GoTo(const Location& place) { ReturnTo(place.drive, place.directory); }

// A number as the old BASIC STR$ wrote it: a blank before a non-negative one.
std::string NumberText(int value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

bool Confirmed(const std::string& question) {
  int defaultButton = 1;
  return testbox::AskYesNo(question, defaultButton) == testbox::kAnswerYes;
}

// The item list in window 5, drawn once (kDisplayOnly) or run (kInteractive).
void RunItemList(int mode, int& current, int& first) {
  testkit::RunPaneList({.mode = mode,
                        .window = testkit::kDataFieldsWindow,
                        .width = testkit::ListWidth(testkit::kDataFieldsWindow),
                        .visible = kItemCount,
                        .list = kItems,
                        .count = kItemCount,
                        .current = current,
                        .start = first});
}

void DrawItemList() {
  int current = 0, first = 0;
  RunItemList(testkit::kDisplayOnly, current, first);
}

void ShowItemList() {
  testbox::ActivateWindow(testkit::kDataFieldsWindow);
  DrawItemList();
}

struct Choice {
  int item = 0;             // 1 to 9; 0 when none was chosen
  bool askToLeave = false;  // left by an extended key, the right button or the close box
};

// Runs the item list until an item is chosen with Enter (or a second click)
// or the list is left with Esc, an extended key, the right button or the
// close box.
Choice ChooseItem() {
  int current = 0, first = 0;
  for (;;) {
    testbox::ClearEvent();
    RunItemList(testkit::kInteractive, current, first);
    const bool askToLeave = input.ScanCode != 0 || input.MouseButtons == kRightButton ||
                            testbox::event.Code == kCloseBoxCode;
    const bool chosen = input.KeyChar == platform::kEnterKey && current != 0;
    const bool left = askToLeave || input.KeyChar == platform::kEscKey;
    testbox::WaitForMouseRelease();
    if (chosen) return {current, false};
    if (left) return {0, askToLeave};
  }
}

// A message that stays while the home and the drive are searched, then for
// two seconds.
std::string SearchWithMessage(const std::string& spec, const std::string& file) {
  testbox::ShowMessage("Looking for " + file, testbox::kMessageStays);
  std::string found;
  SearchDriveForFile(start.StartPath, spec, file, found);
  platform::WaitForInputFor(kSearchPauseMs);
  testbox::SaveScreen(testbox::kRestoreScreen);
  return found;
}

// A menu notice: three seconds, or until a key.
void MenuNotice(const std::string& text) {
  testbox::ShowMessage(text, testbox::kMessageStays);
  platform::WaitForInputFor(kMenuNoticePauseMs);
  testbox::SaveScreen(testbox::kRestoreScreen);
}

void SearchAgainForTool(const ToolItem& tool, const std::string& spec, EditorRun& run) {
  std::string& field = config.Record.*tool.field;
  const std::string old = testbox::TrimField(field);
  const std::string found = SearchWithMessage(spec, tool.file);
  const std::string path = found.empty() ? NotPresent : found + tool.file;
  field = path;
  settings.*tool.setting = path;
  run.change = Change::ToSave;
  if (path == old) {
    testbox::ShowMessage(tool.unchanged, testbox::kMessageWaits);
    run.change = Change::Reported;
  } else if (path == NotPresent) {
    MenuNotice(tool.absent);
    for (const char* item : tool.disabled) testbox::DisableMenuItem(item);
    if (tool.otherZipField != nullptr &&
        testbox::TrimField(config.Record.*tool.otherZipField) == NotPresent) {
      MenuNotice(tool.bothAbsent);
      for (const char* item : tool.bothDisabled) testbox::DisableMenuItem(item);
    }
  } else {
    MenuNotice(tool.found);
    for (const char* item : tool.enabled) testbox::EnableMenuItem(item);
  }
}

// The program itself: a new place gets its own copy of the record, beside
// the program file.  False when the program is nowhere on the drive, which
// ends the editor.
bool SearchAgainForProgram(const std::string& spec, EditorRun& run) {
  const std::string old = testbox::TrimField(config.Record.ProgramPath);
  const std::string found = SearchWithMessage(spec, "TARNVEX.EXE");
  if (found.empty()) {
    testbox::ShowMessage(
        "Unable to locate Tarnvex.exe, unable to save cfg file.|"
        "Please copy Tarnvex.exe onto drive. Hit any key or button to continue.",
        testbox::kMessageWaits);
    return false;
  }
  const std::string path = found + "TARNVEX.EXE";
  if (path == old) {
    testbox::ShowMessage("TARNVEX path unchanged. Hit any key or button to continue",
                         testbox::kMessageWaits);
    run.change = Change::Reported;
    return true;
  }
  config.Record.ProgramPath = path;
  settings.ProgramPath = path;
  WriteConfigRecord(path.substr(0, path.size() - 3) + "CFG");
  return true;
}

// The value of a typed number, as VAL reads it, rounded to a whole number.
int VersionValue(const std::string& text) {
  return testbox::RoundHalfEven(std::strtod(text.c_str(), nullptr));
}

void EnterVersion(EditorRun& run) {
  const int old = config.Record.ArchiverVersion;
  testbox::SaveScreen(testbox::kSaveScreen);
  testbox::DrawBox(17, 16, 44, 1, testbox::Attribute(settings.BackgroundColor, settings.TextColor),
                   0, " ");
  testbox::Locate(18, 19);
  testbox::SetColor(settings.TextColor, settings.BackgroundColor);
  testbox::Print("Enter PKZip/PKUnzip version number (0/1/2):");
  std::string text;
  do {
    int length = 1, column = 62, row = 18, mode = 0, position = 0;
    int fg = settings.TextColor, bg = settings.BackgroundColor, wait = 2;
    testbox::EditField(text, length, column, row, mode, position, fg, bg, wait);
  } while (text.empty() || input.KeyChar != platform::kEnterKey);
  testbox::SaveScreen(testbox::kRestoreScreen);
  const int version = VersionValue(text);
  if (version == old) {
    testbox::ShowMessage("ZIP/UNZIP VERSION unchanged. Hit any key or button to continue.",
                         testbox::kMessageWaits);
    run.change = Change::Reported;
    return;
  }
  config.Record.ArchiverVersion = version;
  settings.ArchiverVersion = version;
  run.change = Change::ToSave;
  SetZipSwitches(version);
}

void ReportVideoLinesUnchanged(EditorRun& run) {
  testbox::ShowMessage("Video Lines unchanged. Hit any key or button to continue.",
                       testbox::kMessageWaits);
  run.change = Change::Reported;
}

// The screen lines, on displays that have more than 25.  A record whose line
// count differs from the screen (a damaged one) is corrected even when the
// user keeps the number in use.
void ChangeScreenLines(EditorRun& run) {
  const int code = testbox::screen.DisplayCode;
  if (code == testbox::kCgaDisplay) {
    testbox::ShowMessage("CGA video display. 25 lines only.| Hit any key or button to continue",
                         testbox::kMessageWaits);
    run.change = Change::Reported;
    return;
  }
  if (!testbox::IsEgaOrVga(code)) {
    ReportVideoLinesUnchanged(run);
    return;
  }
  const int old = settings.ScreenLines;
  GoTo(run.caller);
  testkit::DirectoryLists& lists = testkit::directory;
  if (testkit::ChangeVideoLines(lists.DriveList, lists.TreeList, lists.FileList, 0)) {
    run.panesRebuilt = true;
  }
  for (int n : {1, 2, 3}) testbox::HideWindow(n);
  ShowItemList();
  GoTo(HomeLocation());
  if (settings.ScreenLines == old && config.Record.VideoLines == old) {
    ReportVideoLinesUnchanged(run);
    return;
  }
  config.Record.VideoLines = settings.ScreenLines;
  run.change = Change::ToSave;
}

void EditColours(EditorRun& run) {
  testbox::HideWindow(testkit::kDataFieldsWindow);
  testbox::EditColorScheme();
  testbox::DrawMainScreen();
  ShowItemList();
  if (input.KeyChar == platform::kEscKey) {
    testbox::ShowMessage("Color Scheme unchanged. Hit any key or button to continue.",
                         testbox::kMessageWaits);
    run.change = Change::Reported;
    return;
  }
  ConfigRecord& r = config.Record;
  r.TextColor = settings.TextColor;
  r.BackgroundColor = settings.BackgroundColor;
  r.WindowColor = settings.WindowColor;
  r.CursorColor = settings.CursorColor;
  run.change = Change::ToSave;
}

// Every setting of the record as it is, in window 6; nothing is written.
void ShowSettings() {
  const ConfigRecord& r = config.Record;
  const std::string paths[5] = {r.UnzipPath, r.ZipPath, r.ArcPath, r.ScanPath, r.ProgramPath};
  const std::string values[6] = {"PKZip/PKUnzip Version = " + NumberText(r.ArchiverVersion),
                                 "Video Display Lines   = " + NumberText(r.VideoLines),
                                 "Text Color            = " + testbox::ColorName(r.TextColor),
                                 "Background Color      = " + testbox::ColorName(r.BackgroundColor),
                                 "Window Color          = " + testbox::ColorName(r.WindowColor),
                                 "Cursor Color          = " + testbox::ColorName(r.CursorColor)};
  testbox::HideWindow(testkit::kDataFieldsWindow);
  testbox::ActivateWindow(testkit::kSettingsWindow);
  DrawSummaryBox(4, 4, 77, 10);
  PrintBoxLine(7, 4, settings.CursorColor, "Program Paths");
  for (int i = 0; i < 5; ++i) {
    PrintBoxLine(7, 5 + i, settings.BackgroundColor, kPathLabels[i] + testbox::TrimField(paths[i]));
  }
  const int lines = settings.ScreenLines;
  DrawSummaryBox(4, lines - 11, 41, lines - 4);
  PrintBoxLine(7, lines - 11, settings.CursorColor, "Default Values");
  for (int i = 0; i < 6; ++i) PrintBoxLine(7, lines - 10 + i, settings.BackgroundColor, values[i]);
  testbox::ShowMessage("Hit any key or button to continue", testbox::kMessageWaits);
  testbox::HideWindow(testkit::kSettingsWindow);
  ShowItemList();
}

// Carries out one item; false when the editor ends at once.
bool CarryOut(int item, EditorRun& run) {
  std::string spec;
  if (item >= 1 && item <= 5) {
    const std::string drive = testbox::GetCurrentDrive();
    testbox::RunStep([&drive] { return platform::ChangeDirectory(drive + "\\"); });
    spec = drive + "\\*.*";
  }
  if (item >= 1 && item <= 4) SearchAgainForTool(kTools[item - 1], spec, run);
  if (item == 5) return SearchAgainForProgram(spec, run);
  if (item == kVersionItem) EnterVersion(run);
  if (item == kVideoItem) ChangeScreenLines(run);
  if (item == kColourItem) EditColours(run);
  if (item == kShowItem) ShowSettings();
  return true;
}

// Back to the caller's drive and directory with the three panes shown again.
void GiveBackPanes(const EditorRun& run) {
  GoTo(run.caller);
  testbox::HideWindow(testkit::kDataFieldsWindow);
  for (int n : {1, 2, 3}) testbox::ActivateWindow(n);
  const testkit::DirectoryLists& lists = testkit::directory;
  int first = 0;
  testkit::DrawPaneList(testkit::kDriveWindow, testkit::ListWidth(testkit::kDriveWindow),
                        lists.DriveList, lists.DriveCount, first);
  testkit::DrawPaneList(testkit::kFileWindow, testkit::ListWidth(testkit::kFileWindow),
                        lists.FileList, lists.FileCount, first);
  testkit::DrawPaneList(testkit::kTreeWindow, testkit::ListWidth(testkit::kTreeWindow),
                        lists.TreeList, lists.TreeCount, first);
  testbox::ShowDiskSpace();
  if (run.panesRebuilt) input.KeyChar = platform::kEscKey;
}

}  // namespace

void EditConfiguration() {
  EditorRun run;
  run.caller = CurrentLocation();
  GoTo(HomeLocation());
  ReadConfigRecord(ConfigFilePath(start.HomePath));
  for (int n : {1, 2, 3}) testbox::HideWindow(n);
  for (;;) {
    testbox::ActivateWindow(testkit::kDataFieldsWindow);
    const Choice choice = ChooseItem();
    if (choice.askToLeave && Confirmed("Exit Configuration?")) break;
    if (!CarryOut(choice.item, run)) break;
    // The program item writes its own copy and the settings display nothing,
    // so only the other items leave a change to save here.
    if (run.change == Change::ToSave) WriteConfigRecord(ConfigFilePath(start.HomePath));
    run.change = Change::None;
    if (Confirmed("Exit Configuration?")) break;
  }
  GiveBackPanes(run);
}

}  // namespace testit
