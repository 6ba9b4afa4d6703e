#pragma once
// The keyboard as the BIOS gives it: a key buffer of keys that are one
// character or 0 and a scan code, and the shift flags.
//
// Input arrives as one queue of keys, modifier changes and mouse reports in
// the order the user made them.  Every read advances that queue by at most
// one event, so a program that polls sees Alt go down before the key typed
// with it, and a mouse press before its release.
#include <cstdint>

namespace platform {

// Shift-flag bits as BIOS int 16h function 02h reports them.
constexpr int kRightShift = 1;
constexpr int kLeftShift = 2;
constexpr int kCtrl = 4;
constexpr int kAlt = 8;

struct Key {
  std::uint8_t ch = 0;    // the character, or 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key
};

// Takes the next key from the buffer without waiting; false when there is none.
bool ReadKey(Key& key);
// The shift flags (kRightShift | kLeftShift | kCtrl | kAlt).
int ShiftFlags();

// True when an input event is queued and not yet taken by a read.
bool InputPending();
// Blocks until input is queued or the next second of the clock begins.  The
// name says which wait of the program this is (the test backend reports it
// when its script has run out).
void WaitForInput(const char* waitName);
// Blocks until input is queued or the given number of milliseconds passed;
// true when input is queued.  Used for the pauses that a key ends early.
bool WaitForInputFor(int milliseconds);
// Drops every queued key and mouse report (used after a child process).
void FlushInput();

}  // namespace platform
