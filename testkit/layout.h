#pragma once
// The main screen's window table: the eight fixed windows with their titles,
// places and sizes, all sized from the screen's line count in one place, so a
// change of lines and every rebuild of the panes register the same windows.
#include <initializer_list>

namespace testkit {

// The fixed windows by number.
constexpr int kDriveWindow = 1;        // the drive pane
constexpr int kTreeWindow = 2;         // the tree pane
constexpr int kFileWindow = 3;         // the file pane
constexpr int kHelpIndexWindow = 4;    // the help viewer's index
constexpr int kDataFieldsWindow = 5;   // the configuration editor's item list
constexpr int kSettingsWindow = 6;     // the configuration editor's settings display
constexpr int kTargetDriveWindow = 7;  // target selection: the drives
constexpr int kTargetTreeWindow = 8;   // target selection: the tree
constexpr int kFixedWindowCount = 8;

// A window's top-left frame corner, its size frame included, and its flags.
struct WindowPlace {
  int column = 0, row = 0, width = 0, height = 0, flags = 0;
};

// Place and size of fixed window n for the current WindowHeight.
WindowPlace FixedWindowPlace(int n);
// Columns of a list that fills fixed window n inside its frame, scroll bar
// included: 13, 28 and 33 for the three panes.
int ListWidth(int n);
// Registers fixed window n, hidden, with its title, place and size; returns
// OpenWindow's answer (0 when the window is still open).
int OpenFixedWindow(int n);
// Registers fixed window n and shows it as the active window.
void OpenPaneWindow(int n);
// Registers the whole table: the pane windows in the order given, each shown
// as it opens, then windows 4 to 8 hidden.
void OpenWindowTable(std::initializer_list<int> paneOrder);

}  // namespace testkit
