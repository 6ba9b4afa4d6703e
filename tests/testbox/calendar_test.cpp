// The six-month calendar: which months, where each 1st stands, how many days,
// today's mark, the weekend colour and the screen put back.
#include "testbox/calendar.h"

#include <cstdio>

#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/input.h"
#include "testbox/settings.h"
#include "tests/support/fixture.h"

namespace {

using headless::Script;
using testbox::input;

constexpr int kPlainAttr = 0x17;    // white on blue
constexpr int kWeekendAttr = 0x1F;  // bright white on blue
constexpr int kTodayAttr = 0x9F;    // bright white on bright blue (bit 7)

// What one month's sheet must show: its title as written on screen, the weekday column of its 1st,
// and its day count.
struct Sheet {
  std::string title;
  int firstWeekday;  // 0 Monday ... 6 Sunday
  int days;
};

struct Case {
  const char* name;
  platform::DateTime today;
  Sheet sheets[6];
};

// Each case lists six sheets starting with the month before today's, so today's month is sheet 1.
const Case kCases[] = {
    {"15 January 2000",
     {2000, 1, 15, 9, 0, 0},
     {{"December   1999", 2, 31},
      {"January    2000", 5, 31},
      {"February   2000", 1, 29},
      {"March      2000", 2, 31},
      {"April      2000", 5, 30},
      {"May        2000", 0, 31}}},
    {"December: the year changes with January",
     {2023, 12, 10, 9, 0, 0},
     {{"November   2023", 2, 30},
      {"December   2023", 4, 31},
      {"January    2024", 0, 31},
      {"February   2024", 3, 29},
      {"March      2024", 4, 31},
      {"April      2024", 0, 30}}},
    {"March of a leap year",
     {2024, 3, 5, 9, 0, 0},
     {{"February   2024", 3, 29},
      {"March      2024", 4, 31},
      {"April      2024", 0, 30},
      {"May        2024", 2, 31},
      {"June       2024", 5, 30},
      {"July       2024", 0, 31}}},
    {"March of a common year",
     {2023, 3, 31, 9, 0, 0},
     {{"February   2023", 2, 28},
      {"March      2023", 2, 31},
      {"April      2023", 5, 30},
      {"May        2023", 0, 31},
      {"June       2023", 3, 30},
      {"July       2023", 5, 31}}},
    {"August 1999 fills six weeks",
     {1999, 7, 20, 9, 0, 0},
     {{"June       1999", 1, 30},
      {"July       1999", 3, 31},
      {"August     1999", 6, 31},
      {"September  1999", 2, 30},
      {"October    1999", 4, 31},
      {"November   1999", 0, 30}}},
};

// Upper sheets start at row 2 and lower ones at row 13, eleven rows lower; columns go 5, 29, 53.
int SheetRow(int k) { return k < 3 ? 2 : 13; }
int SheetColumn(int k) { return 5 + 24 * (k % 3); }

// Each day takes a three-cell field: a blank, then the day right-aligned in two cells.
std::string DayText(int day) {
  char text[16];
  std::snprintf(text, sizeof text, " %2d", day);
  return text;
}

// Where day d of a sheet stands: row and column of its three cells.
struct Place {
  int row, column;
};
// Days run left to right in weeks of seven, starting five rows under the sheet's top and one cell
// in from its left border. For January 2000 on sheet 1 (the 1st falls on weekday 5), day 31 has
// index 35 and lands on row 12, column 30.
Place DayPlace(int k, int firstWeekday, int day) {
  const int index = firstWeekday + day - 1;
  return {SheetRow(k) + 5 + index / 7, SheetColumn(k) + 1 + 3 * (index % 7)};
}

class Calendar : public testsupport::ScreenTest {
 protected:
  // Shows the calendar on the given day and leaves it standing (the script
  // runs out while it waits).
  static void ShowOn(const platform::DateTime& today) {
    headless::Options options;
    options.start = today;
    testsupport::ResetAllState();
    headless::UseHeadless(options);
    // Blinking is switched off again because the backend was replaced after ResetAllState had set
    // it.
    platform::SetBlinking(false);
    // No input is fed, so the calendar's wait for a key runs out of script and throws, which
    // leaves the sheets drawn for the checks.
    EXPECT_THROW(testbox::ShowCalendar(), headless::ScriptExhausted);
  }
};

TEST_F(Calendar, SheetsTitlesAndDays) {
  for (const Case& c : kCases) {
    ShowOn(c.today);
    for (int k = 0; k < 6; ++k) {
      const Sheet& s = c.sheets[k];
      const int r = SheetRow(k), col = SheetColumn(k);
      const std::string what = std::string(c.name) + ", sheet " + std::to_string(k);
      EXPECT_EQ(headless::TextAt(r + 1, col + 5, 15), s.title) << what;
      EXPECT_EQ(headless::TextAt(r + 3, col + 2, 20), "Mo Tu We Th Fr Sa Su") << what;
      const Place first = DayPlace(k, s.firstWeekday, 1);
      EXPECT_EQ(first.row, r + 5) << what;
      // The line holds leading blanks for the weekdays before the 1st, then its field; with
      // weekday 2 that is six blanks and "  1".
      EXPECT_EQ(headless::TextAt(first.row, col + 1, 3 * s.firstWeekday + 3),
                std::string(static_cast<std::size_t>(s.firstWeekday) * 3, ' ') + "  1")
          << what;
      const Place last = DayPlace(k, s.firstWeekday, s.days);
      EXPECT_EQ(headless::TextAt(last.row, last.column, 3), DayText(s.days)) << what;
      // Nothing after the last day up to the sheet's bottom border.
      const Place next = DayPlace(k, s.firstWeekday, s.days + 1);
      // A month that fills all six weeks can put the next day past row r + 10, where the sheet's
      // bottom border already stands.
      if (next.row <= r + 10) {
        EXPECT_EQ(headless::TextAt(next.row, next.column, 3), "   ") << what;
      }
      // Rows below the last day's row, down to r + 10, must be blank across the sheet's 22 inner
      // cells.
      for (int row = last.row + 1; row <= r + 10; ++row) {
        EXPECT_EQ(headless::TextAt(row, col + 1, 22), std::string(22, ' '))
            << what << " row " << row;
      }
    }
  }
}

TEST_F(Calendar, SheetFrames) {
  ShowOn({2000, 1, 15, 9, 0, 0});
  for (int k = 0; k < 6; ++k) {
    const int r = SheetRow(k), c = SheetColumn(k);
    // The lower sheets' top border lies on the upper sheets' bottom row.
    EXPECT_EQ(headless::CellAt(r, c).ch, 0xC9) << k;
    EXPECT_EQ(headless::CellAt(r, c + 23).ch, 0xBB) << k;
    EXPECT_EQ(headless::TextAt(r + 2, c, 24), "\xCC" + std::string(22, '\xCD') + "\xB9") << k;
    EXPECT_EQ(headless::TextAt(r + 4, c, 24), "\xC7" + std::string(22, '\xC4') + "\xB6") << k;
    EXPECT_EQ(headless::AttrAt(r, c), kPlainAttr) << k;
    EXPECT_EQ(headless::AttrAt(r + 1, c + 5), kWeekendAttr) << k << ": the title is bright";
  }
  // These are the bottom corners of the lower-left and lower-right sheets, on row 13 plus 11.
  EXPECT_EQ(headless::CellAt(24, 5).ch, 0xC8);
  EXPECT_EQ(headless::CellAt(24, 76).ch, 0xBC);
  // Row 5 is sheet 1's weekday header, whose "Mo" starts at column 31; "Sa" starts at 46, and "Su"
  // is checked at 50, on its second letter.
  EXPECT_EQ(headless::AttrAt(5, 31), kPlainAttr);    // "Mo"
  EXPECT_EQ(headless::AttrAt(5, 46), kWeekendAttr);  // "Sa"
  EXPECT_EQ(headless::AttrAt(5, 50), kWeekendAttr);  // "Su"
}

TEST_F(Calendar, TodayOnlyOnTheSecondSheetAndWeekendsBright) {
  for (const Case& c : kCases) {
    ShowOn(c.today);
    for (int k = 0; k < 6; ++k) {
      const Sheet& s = c.sheets[k];
      for (int d = 1; d <= s.days; ++d) {
        const Place p = DayPlace(k, s.firstWeekday, d);
        const int weekday = (s.firstWeekday + d - 1) % 7;
        // Weekdays 5 and 6 are Saturday and Sunday. Today's mark replaces the weekend colour only
        // on sheet 1, so the same day number on other sheets keeps its plain or weekend attribute.
        int expected = weekday >= 5 ? kWeekendAttr : kPlainAttr;
        if (k == 1 && d == c.today.day) expected = kTodayAttr;
        // p.column + 2 is the day's last digit, which is filled for both one-digit and two-digit
        // days.
        EXPECT_EQ(headless::AttrAt(p.row, p.column + 2), expected)
            << c.name << ", sheet " << k << ", day " << d;
      }
    }
  }
}

TEST_F(Calendar, ClosingKeyIsNotPassedOnAndTheScreenComesBack) {
  struct Close {
    const char* name;
    Script script;
  } closes[] = {
      {"a letter", Script().Char('q')},
      {"F1", Script().Scan(platform::kScanF1)},
      {"a click", Script().Click(40, 10)},
  };
  for (Close& close : closes) {
    testsupport::ResetAllState();
    // The mouse is set up so that the scripted click reaches the calendar.
    testbox::InitMouse();
    // A marked cell the calendar covers must come back unchanged once the calendar closes.
    platform::PutCell(9, 39, {'Z', 0x4E});
    const platform::Page before = platform::VideoPage(0);
    Feed(close.script);
    testbox::ShowCalendar();
    // The closing key or click must be consumed, leaving no key or button for the caller.
    EXPECT_EQ(input.KeyChar, "") << close.name;
    EXPECT_EQ(input.MouseButtons, 0) << close.name;
    EXPECT_EQ(platform::VideoPage(0), before) << close.name;
  }
}

}  // namespace
