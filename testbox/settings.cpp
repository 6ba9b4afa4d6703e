#include "testbox/settings.h"

namespace testbox {

Settings settings;

void SetScreenLines(int lines) {
  settings.ScreenLines = lines;
  settings.PaneArraySize = lines + 1;
  settings.WindowHeight = lines - 4;
  settings.ListHeight = lines - 6;
}

}  // namespace testbox
