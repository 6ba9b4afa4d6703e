/*
 * Holds the shared Settings and derives the pane sizes from a line count, in two variants one row
 * apart.
 */
#include "testbox/settings.h"

namespace testbox {

Settings settings;

// For 50 lines this gives PaneArraySize 51, WindowHeight 46 and ListHeight 44.
void SetScreenLines(int lines) {
  settings.ScreenLines = lines;
  settings.PaneArraySize = lines + 1;
  settings.WindowHeight = lines - 4;
  settings.ListHeight = lines - 6;
}

}  // namespace testbox

namespace testbox {

void SetPaneSizes(int lines) {
  if (lines != 25 && lines != 43 && lines != 50) return;
  settings.WindowHeight = lines - 5;
  settings.ListHeight = lines - 7;
  settings.PaneArraySize = lines + 1;
}

}  // namespace testbox
