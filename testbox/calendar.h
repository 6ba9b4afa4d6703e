#pragma once
// The six-month calendar: the month before the current one to four months
// after it, today and the weekends marked.
namespace testbox {

// Day number of the 1st of month (1-12) of year, counted so that the number
// modulo 7 is the 1st's weekday (0 Monday ... 6 Sunday).  Valid from
// 1 March 1900 to 28 February 2100.
int MonthDayNumber(int month, int year);

// Draws the six sheets over the screen, waits for one key or click and puts
// the screen back; KeyChar is empty afterwards.
void ShowCalendar();

}  // namespace testbox
