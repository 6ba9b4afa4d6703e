#pragma once
// The system clock: time and date as DOS gives them, and a millisecond count
// for pauses.  The test backend injects a virtual clock.
#include <cstdint>
#include <string>

namespace platform {

struct DateTime {
  int year = 0, month = 0, day = 0;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
};

DateTime Now();
std::string TimeText();  // "HH:MM:SS"
std::string DateText();  // "MM-DD-YYYY"
// Milliseconds on a clock that only moves forward (for pauses).
std::int64_t Milliseconds();

}  // namespace platform
