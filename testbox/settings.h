#pragma once
// The settings in memory: tool paths, archiver switches, screen lines and the
// four colours.  The configuration file (testit/config) reads and writes them;
// every module reads them, so they live here at the bottom of the program.
#include <string>

namespace testbox {

struct Settings {
  std::string UnzipPath, ZipPath, ArcPath, ScanPath;  // a full path or "Not Present"
  std::string ProgramPath;                            // the program's own path
  std::string ZipViewSwitch, ZipExtractSwitch;
  std::string ArcViewSwitch, ArcExtractSwitch;
  int ArchiverVersion = 0;
  int ScreenLines = 0;    // 25, 43 or 50
  int PaneArraySize = 0;  // ScreenLines + 1
  int WindowHeight = 0;   // ScreenLines - 4
  int ListHeight = 0;     // ScreenLines - 6
  int TextColor = 0, BackgroundColor = 0, WindowColor = 0, CursorColor = 0;
};
extern Settings settings;

// The installer's colour scheme: white on blue, blue windows, a red cursor.
constexpr int kDefaultTextColor = 7, kDefaultBackgroundColor = 1, kDefaultWindowColor = 1,
              kDefaultCursorColor = 4;

// Sets ScreenLines and the three sizes derived from it.
void SetScreenLines(int lines);

}  // namespace testbox

namespace testbox {
// Sets WindowHeight, ListHeight and PaneArraySize for the main screen's 25, 43
// or 50 lines (20/18/26, 38/36/44, 45/43/51); any other count changes nothing.
void SetPaneSizes(int lines);
}  // namespace testbox
