// The list control, the file marks and the rebuild of the main panes.
#include "testkit/panes.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>

#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"
#include "testkit/layout.h"

namespace testkit {

PanesState panes;
MarksState marks;

namespace {

using testbox::input;
using testbox::kCloseBoxCode, testbox::kLeftButton, testbox::kRightButton;
using testbox::settings;

constexpr int kBytesColumn = 53;          // the byte total on the last row starts here
constexpr std::size_t kBytesWidth = 28;   // columns 53 to 80
constexpr std::size_t kNumberWidth = 11;  // the picture ###,###,###
constexpr int kWheelLines = 3;            // lines one wheel step moves

// One run of the list control: its arguments and the scroll fraction.
struct PaneRun : PaneListCall {
  double fraction = 0.0;
};

// The marks arrays hold entries 0 to lines, all unmarked.  MarkSizes keeps
// the sizes it has (they are read from the lines when the file pane starts).
void ClearMarks(int lines) {
  const std::size_t size = static_cast<std::size_t>(std::max(lines, 0)) + 1;
  marks.MarkedNames.assign(size, std::string());
  marks.MarkFlags.assign(size, 0);
  marks.MarkSizes.resize(size, 0);
  marks.MarkedCount = 0;
  marks.MarkedBytes = 0;
}

// Makes the marks arrays hold at least entries 0 to lines, keeping the marks.
void ReserveMarks(int lines) {
  const std::size_t size = static_cast<std::size_t>(std::max(lines, 0)) + 1;
  if (marks.MarkFlags.size() >= size) return;
  marks.MarkedNames.resize(size);
  marks.MarkFlags.resize(size, 0);
  marks.MarkSizes.resize(size, 0);
}

bool IsMarked(int k) {
  return k >= 1 && static_cast<std::size_t>(k) < marks.MarkFlags.size() && marks.MarkFlags[k] == 1;
}

// Toggles the mark of line k; with no current line (0) nothing is marked.
void ToggleMark(const PaneRun& run, int k) {
  if (k < 1 || k > run.count) return;
  ReserveMarks(k);
  if (marks.MarkFlags[k] == 1) {
    marks.MarkFlags[k] = 0;
    marks.MarkedNames[k].clear();
    marks.MarkedCount -= 1;
    marks.MarkedBytes -= static_cast<ByteTotal>(marks.MarkSizes[k]);
  } else {
    marks.MarkFlags[k] = 1;
    marks.MarkedNames[k] = LineText(run.list, k);
    marks.MarkedCount += 1;
    marks.MarkedBytes += static_cast<ByteTotal>(marks.MarkSizes[k]);
  }
}

// The number with a comma between groups of three digits.
std::string WithCommas(ByteTotal value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return digits;
}

// " ###,###,### bytes selected" on the last row from column 53, blank to the
// end of the row.  A total too wide for the 11-character field is shown in
// the first of KB, MB, GB ... (1,024 of the one before, to the nearest) that
// fits, so the picture never reaches the disk line left of column 53 and the
// next picture or Unselect covers all of it.
std::string BytesSelectedText(ByteTotal total) {
  static const char* const kUnits[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  ByteTotal unit = 1;
  std::size_t u = 0;
  std::string number = WithCommas(total);
  while (number.size() > kNumberWidth && u + 1 < std::size(kUnits)) {
    unit *= 1024;
    ++u;
    number = WithCommas(total / unit + (total % unit >= unit / 2 ? 1 : 0));
  }
  number.insert(0, kNumberWidth - std::min(number.size(), kNumberWidth), ' ');
  std::string text = " " + number + " " + kUnits[u] + " selected";
  text.resize(kBytesWidth, ' ');
  return text;
}

void PrintBytesSelected() {
  const int cursorRow = platform::CursorRow(), cursorColumn = platform::CursorColumn();
  testbox::Locate(settings.ScreenLines, kBytesColumn);
  testbox::SetColor(settings.TextColor, settings.BackgroundColor);
  testbox::Print(BytesSelectedText(marks.MarkedBytes));
  platform::SetCursorPosition(cursorRow, cursorColumn);
}

void SetLineColour(const PaneRun& run, int k, int shownCurrent) {
  if (run.marking == kMarking && IsMarked(k)) {
    testbox::SetColor(settings.WindowColor, settings.CursorColor);
  } else if (k == shownCurrent) {
    testbox::SetColor(settings.WindowColor, settings.TextColor);
  } else {
    testbox::SetColor(settings.TextColor, settings.WindowColor);
  }
}

// Draws the scroll bar and the visible lines; shownCurrent is the line drawn
// highlighted (0: none).
void Draw(PaneRun& run, int shownCurrent) {
  testbox::ShowMouse(0);
  platform::SetCursorVisible(false);
  testbox::SetColor(settings.WindowColor, settings.TextColor);
  testbox::DrawScrollBar(run.window, run.column + run.width - 1, run.row, run.visible,
                         run.fraction);
  const std::size_t textWidth = static_cast<std::size_t>(std::max(run.width - 4, 0));
  for (int i = 1; i <= run.visible; ++i) {
    const int k = run.start + i;
    const std::string text = k <= run.count ? LineText(run.list, k) : std::string();
    testbox::WindowLocate(run.window, run.column, run.row + i - 1);
    SetLineColour(run, k, shownCurrent);
    testbox::Print(" " + testbox::PadField(text, textWidth) + " ");
  }
  if (run.marking == kMarking) PrintBytesSelected();
  testbox::ShowMouse(1);
}

void KeepInView(PaneRun& run) {
  if (run.current < 0) run.current = 0;
  if (run.current > run.count) run.current = run.count;
  if (run.current - run.start > run.visible) run.start = run.current - run.visible;
  if (run.start > 0 && run.current <= run.start) run.start = run.current - 1;
}

// The left button on the scroll bar: dragging the thumb along the track, or
// one line up or down on the arrows.
void ScrollBarClick(PaneRun& run, int top, int bottom) {
  if (input.MouseRow > top && input.MouseRow < bottom) {
    testbox::SetColor(settings.WindowColor, settings.TextColor);
    platform::SetCursorVisible(false);
    while (input.MouseButtons == kLeftButton) {
      testbox::WaitForMouseChange();
      run.fraction =
          run.visible > 3 ? static_cast<double>(input.MouseRow - top - 1) / (run.visible - 3) : 0.0;
      run.current = std::max(1, testbox::RoundHalfEven(run.count * run.fraction));
      KeepInView(run);
      Draw(run, run.current);
    }
  } else if (input.MouseRow == top) {
    run.current -= 1;
  } else {
    run.current += 1;
  }
}

// A left click on a list line makes it current; a second click on the
// current line is Enter (single choice) or toggles its mark.  True when the
// list ends.
bool LineClick(PaneRun& run, int top) {
  const int old = run.current;
  run.current = input.MouseRow - top + run.start + 1;
  testbox::WaitForMouseRelease();
  if (run.current != old) return false;
  testbox::ClearEvent();
  run.current = std::max(run.current, 1);
  if (run.marking == kSingleChoice) {
    input.KeyChar = platform::kEnterKey;
    return true;
  }
  ToggleMark(run, run.current);
  return false;
}

// The mouse after an event; true when the list ends.
bool HandleMouse(PaneRun& run, int windowColumn, int windowRow) {
  if (input.MouseButtons == kRightButton) return true;
  if (input.MouseButtons != kLeftButton || run.count <= 0) return false;
  const int top = windowRow + run.row;
  const int bottom = top + run.visible - 1;
  if (input.MouseRow < top || input.MouseRow > bottom) return true;
  const int first = windowColumn + run.column;
  if (input.MouseColumn == first + run.width - 1) {
    ScrollBarClick(run, top, bottom);
    return false;
  }
  if (input.MouseColumn < first || input.MouseColumn > first + run.width - 3) return true;
  return LineClick(run, top);
}

// The keys after an event (and after any mouse handling); true when the list
// ends.
bool HandleKeys(PaneRun& run) {
  if (input.ScanCode == platform::kScanDown) {
    run.current += 1;
  } else if (input.ScanCode == platform::kScanUp && run.current > 1) {
    run.current -= 1;
  } else if (input.ScanCode == platform::kScanPgDn) {
    run.current += std::max(run.visible, 1);
  } else if (input.ScanCode == platform::kScanPgUp && run.current > 1) {
    run.current = std::max(1, run.current - std::max(run.visible, 1));
  } else if (input.ScanCode == platform::kScanHome) {
    run.current = std::min(1, run.count);
  } else if (input.ScanCode == platform::kScanEnd) {
    run.current = run.count;
  } else if (input.MouseWheel != 0 && run.count > 0) {
    // A wheel step moves three lines as the arrows would; it chooses nothing.
    run.current = std::max(1, run.current + kWheelLines * input.MouseWheel);
  }
  KeepInView(run);
  if (run.count > 0) run.fraction = static_cast<double>(run.current) / run.count;
  if (input.KeyChar != platform::kEnterKey) return false;
  if (run.marking == kSingleChoice) return true;
  ToggleMark(run, run.current);
  return false;
}

bool EndsList() {
  return testbox::TestShiftKeys(platform::kAlt) != 0 || input.KeyChar == platform::kTabKey ||
         input.KeyChar == platform::kEscKey || input.ScanCode == platform::kScanShiftTab ||
         testbox::event.Code == kCloseBoxCode;
}

// Esc and the right button clear the marks in every pane; the list is left
// drawn without a highlight.
void EndRun(PaneRun& run) {
  if (input.KeyChar == platform::kEscKey || input.MouseButtons == kRightButton) {
    ClearMarks(std::max(run.visible, directory.FileCount));
  }
  platform::SetCursorVisible(false);
  Draw(run, 0);
}

// While the list of a main pane waits for the user, RunningPane names it
// (the panes that follow the disk leave its drawing to it).
class RunningPaneMark {
 public:
  explicit RunningPaneMark(int window) : outer_(panes.RunningPane) {
    if (window >= kDriveWindow && window <= kFileWindow) panes.RunningPane = window;
  }
  ~RunningPaneMark() { panes.RunningPane = outer_; }
  RunningPaneMark(const RunningPaneMark&) = delete;
  RunningPaneMark& operator=(const RunningPaneMark&) = delete;

 private:
  int outer_;
};

// The marks of a file pane being entered: none marked, the sizes read from
// the lines.
void StartMarks(const PaneRun& run) {
  ClearMarks(std::max(run.count, run.visible));
  for (int k = 1; k <= run.count; ++k) marks.MarkSizes[k] = LineSize(LineText(run.list, k));
}

}  // namespace

std::int64_t LineSize(const std::string& line) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  std::size_t i = line.find(' ');
  if (i == std::string::npos) return 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::int64_t size = 0;
  for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) != 0; ++i) {
    const int digit = line[i] - '0';
    if (size > (kLargest - digit) / 10) return kLargest;
    size = size * 10 + digit;
  }
  return size;
}

void RunPaneList(const PaneListCall& call) {
  PaneRun run{call};
  if (run.start > 0) {
    run.current = run.start;
    run.start = 0;
    KeepInView(run);
  }
  if (run.marking == kMarking) StartMarks(run);
  if (run.mode == kDisplayOnly) {
    Draw(run, run.current);
    return;
  }
  int windowColumn = 0, windowRow = 0, windowWidth = 0, windowHeight = 0, flags = 0;
  testbox::GetWindowGeometry(run.window, windowColumn, windowRow, windowWidth, windowHeight, flags);
  const RunningPaneMark running(run.window);
  for (;;) {
    Draw(run, run.current);
    testbox::WaitForEvent(run.waitMode);
    if (HandleMouse(run, windowColumn, windowRow)) break;
    if (HandleKeys(run)) break;
    if (EndsList()) break;
  }
  EndRun(run);
}

void MoveMarks(const std::vector<int>& newLineOf, const PaneList& fileList, int count) {
  std::vector<int> marked(static_cast<std::size_t>(std::max(count, 0)) + 1, 0);
  for (std::size_t k = 1; k < newLineOf.size(); ++k) {
    if (IsMarked(static_cast<int>(k)) && newLineOf[k] >= 1 && newLineOf[k] <= count) {
      marked[newLineOf[k]] = 1;
    }
  }
  ClearMarks(std::max(count, settings.ListHeight));
  for (int k = 1; k <= count; ++k) {
    marks.MarkSizes[k] = LineSize(LineText(fileList, k));
    if (marked[k] == 0) continue;
    marks.MarkFlags[k] = 1;
    marks.MarkedNames[k] = LineText(fileList, k);
    marks.MarkedCount += 1;
    marks.MarkedBytes += static_cast<ByteTotal>(marks.MarkSizes[k]);
  }
}

void Unselect() {
  ClearMarks(std::max(directory.FileCount, settings.ListHeight));
  input.KeyChar = platform::kEscKey;
  testbox::ShowMouse(0);
  testbox::Locate(settings.ScreenLines, kBytesColumn);
  testbox::SetColor(settings.TextColor, settings.BackgroundColor);
  testbox::Print(std::string(kBytesWidth, ' '));
  testbox::ShowMouse(1);
}

void SelectAll(const PaneList& fileList) {
  if (testbox::windows.ActiveWindow != 3) {
    testbox::ShowMessage("Select a directory", testbox::kMessageWaits);
    testbox::SaveScreen(testbox::kRestoreScreen);
    testbox::event.HotKey = '?';
    return;
  }
  if (testbox::TrimField(drives.SelectedPath) == kNotSelected) {
    SetSelectedPath(testbox::GetCurrentDrive() + testbox::GetCurrentDirectory());
  }
  const int count = directory.FileCount;
  ReserveMarks(count);
  marks.MarkedCount = count;
  marks.MarkedBytes = 0;
  for (int k = 1; k <= count; ++k) {
    marks.MarkedNames[k] = LineText(fileList, k);
    marks.MarkFlags[k] = 1;
    marks.MarkSizes[k] = LineSize(marks.MarkedNames[k]);
    marks.MarkedBytes += static_cast<ByteTotal>(marks.MarkSizes[k]);
  }
}

void ListMarkedFiles(const PaneList& fileList, const std::vector<std::string>& markedNames,
                     MarkedFiles& marked) {
  if (testbox::TrimField(drives.SelectedPath) == kNotSelected) {
    SetSelectedPath(testbox::GetCurrentDrive() + testbox::GetCurrentDirectory());
  }
  std::string base = testbox::TrimField(drives.SelectedPath);
  if (base.empty() || base.back() != '\\') {
    base += '\\';
    SetSelectedPath(base);
  }
  marked.directory = fileList.source.directory;
  marked.base = base;
  marked.files.assign(1, MarkedFile{});
  const int last = std::min(directory.FileCount, static_cast<int>(markedNames.size()) - 1);
  for (int k = 1; k <= last; ++k) {
    const std::string& line = markedNames[k];
    if (line.empty()) continue;
    const std::string name = line.substr(0, line.find(' '));
    const auto host = fileList.source.hostNames.find(name);
    marked.files.push_back(MarkedFile{base + name, host == fileList.source.hostNames.end()
                                                       ? platform::HostName()
                                                       : host->second});
  }
}

void DrawPaneList(int window, int width, const PaneList& list, const int& count, int& start) {
  int current = 0;
  RunPaneList({.mode = kDisplayOnly,
               .window = window,
               .width = width,
               .visible = settings.ListHeight,
               .list = list,
               .count = count,
               .current = current,
               .start = start});
}

void DrawPane(int n) {
  const PaneList& lines = n == kDriveWindow  ? directory.DriveList
                          : n == kTreeWindow ? directory.TreeList
                                             : directory.FileList;
  DrawPaneList(n, ListWidth(n), lines, panes.PaneCount[n], panes.StartIndex[n]);
}

void DrawMainPanes() {
  for (const int n : {kDriveWindow, kTreeWindow, kFileWindow}) DrawPane(n);
}

void RedrawPanes(std::initializer_list<int> windowsToClose) {
  panes.StartIndex = {};
  for (int n : windowsToClose) testbox::CloseWindow(n);
  testbox::DrawMainScreen();
  for (const int n : {kDriveWindow, kTreeWindow, kFileWindow}) OpenPaneWindow(n);
  DrawMainPanes();
  testbox::ClearEvent();
  testbox::ShowDiskSpace();
}

}  // namespace testkit
