// The change of screen lines: the question, the new window table and the
// panes read and drawn for the new height.
#include "testkit/videolines.h"

#include <string>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "testbox/diskinfo.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"
#include "testkit/layout.h"
#include "testkit/panes.h"

namespace testkit {

namespace {

using testbox::settings;

constexpr int kNoChangePauseMs = 3000;
constexpr int kReadingPauseMs = 2000;

// EGA displays (codes 4 and 5) offer 25 and 43 lines, VGA ones 50 as well.
bool IsEga(int displayCode) {
  return displayCode == testbox::kEgaDisplay || displayCode == testbox::kEgaMonoMonitorDisplay;
}

bool Allowed(int lines, int displayCode) {
  return lines == 25 || lines == 43 || (lines == 50 && !IsEga(displayCode));
}

// Asks until the answer is an allowed number; 0 when the user ends with Esc.
int AskForLines(int displayCode) {
  const std::string prompt = IsEga(displayCode) ? "No. of video lines 25/43, or <esc> to quit: "
                                                : "No. of video lines 25/43/50, or <esc> to quit: ";
  std::string answer;
  for (;;) {
    testbox::PromptForText(prompt, 2, 0, answer);
    if (testbox::input.KeyChar == platform::kEscKey) return 0;
    for (const int lines : {25, 43, 50}) {
      if (answer == std::to_string(lines) && Allowed(lines, displayCode)) return lines;
    }
  }
}

// The chosen directory's files; with none chosen, those of the current
// directory, which is where the file commands take the marked names from.
std::string FileMask() {
  const std::string chosen = testbox::TrimField(drives.SelectedPath);
  if (chosen != kNotSelected) return chosen + "*.*";
  const std::string directory = testbox::GetCurrentDirectory();
  std::string mask =
      testbox::GetCurrentDrive() + (directory == "\\" ? "\\" : directory + "\\") + "*.*";
  SetFileTitle(mask);
  return mask;
}

void ReadLists(const std::string& fileMask, PaneList& driveList, PaneList& treeList,
               PaneList& fileList) {
  testbox::ShowMessage("Reading Current Drive and Building Directory Tree", testbox::kMessageStays);
  for (PaneList* list : {&driveList, &treeList, &fileList}) {
    ResizePaneList(*list, settings.PaneArraySize);
  }
  Unselect();
  const std::string treeMask = testbox::GetCurrentDrive() + "\\*.*";
  ReadMainLists(treeMask, fileMask, driveList, treeList, fileList);
  platform::WaitForInputFor(kReadingPauseMs);
  testbox::SaveScreen(testbox::kRestoreScreen);
}

void Rebuild(int lines, PaneList& driveList, PaneList& treeList, PaneList& fileList) {
  for (int n = 1; n <= kFixedWindowCount; ++n) testbox::CloseWindow(n);
  // A terminal that cannot show the new count may go back to the old one.
  testbox::UseScreenLines(lines, settings.ScreenLines);
  const std::string fileMask = FileMask();  // may change the file window's title
  OpenWindowTable({kDriveWindow, kTreeWindow, kFileWindow});
  ReadLists(fileMask, driveList, treeList, fileList);
  panes.StartIndex = {};
  panes.PaneCurrent = {};
  DrawMainPanes();
  testbox::ShowDiskSpace();
  testbox::input.KeyChar = platform::kEscKey;
}

}  // namespace

bool ChangeVideoLines(PaneList& driveList, PaneList& treeList, PaneList& fileList,
                      int requestedLines) {
  const int displayCode = testbox::screen.DisplayCode;
  const int lines =
      Allowed(requestedLines, displayCode) ? requestedLines : AskForLines(displayCode);
  if (lines == 0) {
    testbox::ShowMessage("No changes made", testbox::kMessageStays);
    platform::WaitForInputFor(kNoChangePauseMs);
    testbox::SaveScreen(testbox::kRestoreScreen);
    testbox::input.KeyChar = platform::kEscKey;
    return false;
  }
  Rebuild(lines, driveList, treeList, fileList);
  return true;
}

}  // namespace testkit
