// The six-month calendar drawn over the whole screen.
#include "testbox/calendar.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"

namespace testbox {
namespace {

// Twelve names of 9 characters each; month m starts at character 9 * m - 8.
const std::string kMonthNames =
    "January  February March    April    May      June     "
    "July     August   SeptemberOctober  November December ";

constexpr int kSheetInnerWidth = 22;
constexpr int kSheetInnerRows = 10;

std::string MonthName(int month) {
  return kMonthNames.substr(static_cast<std::size_t>(month - 1) * 9, 9);
}

// The weekday index (0 Monday ... 6 Sunday) from a running day index.
bool IsWeekend(int weekday) { return weekday % 7 >= 5; }

// Frame, separators, weekday header and title of one sheet at the 1-based
// corner (row, column).
void DrawSheetFrame(int row, int column, int month, int year) {
  const int text = settings.TextColor, back = settings.BackgroundColor;
  DrawBox(column - 1, row - 1, kSheetInnerWidth, kSheetInnerRows, Attribute(text, back), 1, " ");
  SetColor(text, back);
  Locate(row + 2, column);
  Print("\xCC" + std::string(kSheetInnerWidth, '\xCD') + "\xB9");
  Locate(row + 4, column);
  Print("\xC7" + std::string(kSheetInnerWidth, '\xC4') + "\xB6");
  Locate(row + 3, column + 2);
  Print("Mo Tu We Th Fr ");
  SetColor(Bright(text), back);
  Print("Sa Su");
  Locate(row + 1, column + 5);
  Print(MonthName(month) + "  " + std::to_string(year));
}

// The days of one month, a week per row from row + 5; today (0: none) is
// drawn bright on the bright background.
void DrawSheetDays(int row, int column, int firstWeekday, int days, int today) {
  const int text = settings.TextColor, back = settings.BackgroundColor;
  int weekday = firstWeekday;
  int line = row + 5;
  Locate(line, column + 1 + 3 * weekday);
  for (int d = 1; d <= days; ++d) {
    int fg = IsWeekend(weekday) ? Bright(text) : text;
    if (d == today) fg = Bright(text) + 16;  // bit 7: the bright background
    SetColor(fg, back);
    char cell[16];
    std::snprintf(cell, sizeof cell, " %2d", d);
    Print(cell);
    ++weekday;
    if (weekday % 7 == 0) Locate(++line, column + 1);
  }
}

}  // namespace

int MonthDayNumber(int month, int year) {
  if (month >= 3) {
    return static_cast<int>(std::floor(365.25 * (year - 1900))) + 306 * (month + 1) / 10;
  }
  return static_cast<int>(std::floor(365.25 * (year - 1901))) + 306 * (month + 13) / 10;
}

void ShowCalendar() {
  ShowMouse(0);
  SaveScreen(kSaveScreen);
  const std::string date = platform::DateText();  // MM-DD-YYYY
  const int today = std::stoi(date.substr(3, 2));
  int month = std::stoi(date.substr(0, 2)) - 1;
  int year = std::stoi(date.substr(6, 4));
  if (month == 0) {
    month = 12;
    --year;
  }

  for (int k = 0; k < 6; ++k) {
    const int column = 5 + 24 * (k % 3);
    const int row = k < 3 ? 2 : 13;
    DrawSheetFrame(row, column, month, year);
    const int dayNumber = MonthDayNumber(month, year);
    month = month % 12 + 1;
    if (month == 1) ++year;
    const int days = MonthDayNumber(month, year) - dayNumber;
    DrawSheetDays(row, column, dayNumber % 7, days, k == 1 ? today : 0);
  }

  WaitForEvent(kPlainWait);
  WaitForMouseRelease();
  SaveScreen(kRestoreScreen);
  input.KeyChar.clear();
}

}  // namespace testbox
