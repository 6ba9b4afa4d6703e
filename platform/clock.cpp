// Time and date texts from the backend's clock.
#include "platform/clock.h"

#include <cstdio>

#include "platform/backend.h"

namespace platform {

// Every time and date here comes from the current backend, so a backend with a virtual clock
// decides them all.
DateTime Now() { return CurrentBackend().Now(); }

std::string TimeText() {
  const DateTime t = Now();
  char text[16];
  // Each field is padded to two digits with zeros: hour 9, minute 5, second 7 gives "09:05:07".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

std::string DateText() {
  const DateTime t = Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month, t.day, t.year);
  return text;
}

std::int64_t Milliseconds() { return CurrentBackend().Milliseconds(); }

}  // namespace platform
