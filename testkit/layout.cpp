// The window table of the main screen.
#include "testkit/layout.h"

#include <string>

#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/drives.h"

namespace testkit {

namespace {

constexpr int kTopRow = 3;        // the first row inside the desktop frame
constexpr int kPlainFlags = 256;  // no close box (256 has no effect of its own)

// clang-format off
// The table for a given pane height; the panes and the settings display
// reach down to the key bar, the two dialogs' windows have fixed heights.
WindowPlace PlaceFor(int n, int paneHeight) {
  switch (n) {
    case kDriveWindow:       return {1, kTopRow, 15, paneHeight, kPlainFlags};
    case kTreeWindow:        return {16, kTopRow, 30, paneHeight, kPlainFlags};
    case kFileWindow:        return {46, kTopRow, 35, paneHeight, kPlainFlags};
    case kHelpIndexWindow:   return {27, kTopRow, 24, 7, testbox::kCloseBox};
    case kDataFieldsWindow:  return {27, kTopRow, 24, 11, testbox::kCloseBox};
    case kSettingsWindow:    return {1, kTopRow, 80, paneHeight, kPlainFlags};
    case kTargetDriveWindow: return {1, kTopRow, 15, paneHeight, kPlainFlags};
    case kTargetTreeWindow:  return {16, kTopRow, 30, paneHeight, kPlainFlags};
    default:                 return {};
  }
}
// clang-format on

std::string FixedWindowTitle(int n) {
  switch (n) {
    case kDriveWindow:
    case kTargetDriveWindow:
      return "Drv";
    case kTreeWindow:
    case kTargetTreeWindow:
      return testbox::TrimField(drives.TreeTitle);
    case kFileWindow:
      return testbox::TrimField(drives.FileTitle);
    case kHelpIndexWindow:
      return "Help Index";
    case kDataFieldsWindow:
      return "Data Fields";
    case kSettingsWindow:
      return "Edit Configuration";
    default:
      return "";
  }
}

}  // namespace

WindowPlace FixedWindowPlace(int n) { return PlaceFor(n, testbox::settings.WindowHeight); }

int ListWidth(int n) { return FixedWindowPlace(n).width - 2; }

int OpenFixedWindow(int n) {
  const WindowPlace p = FixedWindowPlace(n);
  return testbox::OpenWindow(n, FixedWindowTitle(n), p.column, p.row, p.width, p.height, p.flags);
}

void OpenPaneWindow(int n) { testbox::ActivateWindow(OpenFixedWindow(n)); }

void OpenWindowTable(std::initializer_list<int> paneOrder) {
  for (const int n : paneOrder) OpenPaneWindow(n);
  for (int n = kHelpIndexWindow; n <= kFixedWindowCount; ++n) OpenFixedWindow(n);
}

}  // namespace testkit
