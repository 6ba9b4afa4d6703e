#pragma once
// The result of a failing platform step, as MS-DOS and the run-time library
// report it: a run-time error number and, for device errors, the device error
// word and the device name.
#include <string>

namespace platform {

// [[nodiscard]]: a step's error is handled or passed on; where a caller
// deliberately goes on whatever happened, it says so with IgnoreError.
struct [[nodiscard]] DosError {
  int number = 0;          // run-time error number (53 file not found ...); 0 = success
  int deviceWord = 0;      // device errors (25, 57): low byte = critical-error code
  std::string deviceName;  // device errors: "C:" for a drive, else the device's name

  explicit operator bool() const { return number != 0; }
  bool operator==(const DosError&) const = default;
};

inline DosError Ok() { return {}; }

// Marks a step whose failure changes nothing for the caller (a best-effort
// clean-up, a state the next step checks anyway).
inline void IgnoreError(const DosError& /*error*/) {}

// A device error such as a write-protected drive: critical-error code and drive letter.
inline DosError DeviceError(int number, int criticalCode, char driveLetter) {
  return DosError{number, criticalCode, std::string(1, driveLetter) + ":"};
}

}  // namespace platform
