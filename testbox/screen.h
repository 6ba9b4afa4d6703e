#pragma once
// Screen access and box drawing: the display check, boxes and shadows written
// straight into video memory, rectangle and full-screen saves, text printed
// with a highlighted hot letter, and fixed-length text fields.
#include <cstdint>
#include <string>
#include <vector>

namespace testbox {

struct ScreenState {
  int DisplayCode = 0;  // display combination code read at start-up (8 VGA)
  int CurrentFg = 7;    // the colour Print and ClearScreen write with (SetColor)
  int CurrentBg = 0;
};
extern ScreenState screen;

// Display combination codes: the colour displays the program runs on.
constexpr int kCgaDisplay = 2;
constexpr int kEgaDisplay = 4, kEgaMonoMonitorDisplay = 5;
constexpr int kVgaMonoMonitorDisplay = 7, kVgaDisplay = 8;
// True for the EGA and VGA codes, which offer more than 25 lines.
bool IsEgaOrVga(int displayCode);
// True for every code above, the displays whose blinking the program switches.
bool IsKnownDisplay(int displayCode);

using CellBuffer = std::vector<std::uint16_t>;  // character | attribute * 256

int GetVideoSegment();
void CheckVideoAdapter();
void DrawPatternBox(int col0, int row0, int innerWidth, int innerRows, int attribute,
                    const std::string& pattern);
void DrawBox(int col0, int row0, int innerWidth, int innerRows, int attribute, int style,
             const std::string& fill);
void DrawShadow(int col0, int row0, int innerWidth, int innerRows);
void SaveRect(int col0, int row0, int width, int height, CellBuffer& buffer);
void RestoreRect(int col0, int row0, int width, int height, const CellBuffer& buffer);
// SaveScreen's argument: put the one full-screen save back, or overwrite it.
constexpr int kRestoreScreen = 0;
constexpr int kSaveScreen = 1;
void SaveScreen(int save);
void PrintAt(int col, int row, int fg, int bg, const std::string& text);
std::string TrimField(const std::string& text);

// The attribute for a foreground and background number; a foreground of 16 to
// 31 sets bit 7 (the old COLOR rule), which with blinking off shows a bright
// background.
std::uint8_t Attribute(int fg, int bg);
// The current colour used by Print (the COLOR statement).
void SetColor(int fg, int bg);
// Prints at the text cursor in the current colour and moves the cursor on.
void Print(const std::string& text);
// Moves the text cursor to the 1-based row and column.
void Locate(int row, int col);
// A text blank-padded or cut to exactly width characters.
std::string PadField(const std::string& text, std::size_t width);
// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace testbox

namespace testbox {
// Clears the screen's rows in the current colour and puts the cursor home (CLS).
void ClearScreen();
// The bright version of a colour: 0-7 become 8-15; a colour that already is
// bright stays as it is.
int Bright(int colour);
}  // namespace testbox
