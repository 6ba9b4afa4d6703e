#pragma once
// The keyboard as the BIOS gives it: a key buffer of keys that are one
// character or 0 and a scan code, and the shift flags.
//
// Input arrives as one queue of keys, modifier changes and mouse reports in
// the order the user made them.  Every read advances that queue by at most
// one event, so a program that polls sees Alt go down before the key typed
// with it, and a mouse press before its release.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/keys.h"

namespace platform {

struct Key {
  std::uint8_t ch = 0;    // the character, or 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key
  bool operator==(const Key&) const = default;
};

// Takes the next key from the buffer without waiting; false when there is none.
bool ReadKey(Key& key);
// The shift flags (kRightShift | kLeftShift | kCtrl | kAlt).
int ShiftFlags();

// Takes the pasted text at the head of the keyboard queue, if any: printable
// code-page-437 characters only (a paste's control characters are dropped and
// a newline ends it).  A paste is never given out by ReadKey: whoever reads
// keys but not pastes drops it, with a beep.
bool ReadPaste(std::string& text);

// True when an input event is queued and not yet taken by a read.
bool InputPending();

// What a wait waits for.  A wait sleeps until that can have changed; input of
// another kind never wakes it:
// - Keys: keys (and pastes); mouse reports that come meanwhile are consumed
//   (the driver's position and buttons follow them).
// - KeysAndMouse: keys and mouse reports; a mouse report that woke one wait and
//   was not read before the next wait is consumed by it.
// - Shift: a change of the shift flags (any keyboard event may be one); mouse
//   reports are set aside, queued for a later read.
// - KeysMouseAndDisk: as KeysAndMouse, and also the changes of followed
//   directories once they are due (watch.h); the main screen's wait.
// Every wait reads the changes of followed directories as they come, so the
// kernel's queue of them never fills while a dialog waits.
enum class WaitFor { Keys, KeysAndMouse, Shift, KeysMouseAndDisk };

// Blocks until input of the kind is queued (or followed directories' changes
// are due), the next second of the clock begins, or timeoutMs (when not
// negative) passed.  The name says which wait of the program this is (the
// test backend reports it when its script has run out).
void WaitForInput(const char* waitName, WaitFor what = WaitFor::KeysAndMouse, int timeoutMs = -1);
// The one waiting loop: asks done() and, until it answers true, waits for
// input of the kind (WaitForInput) and asks again, so a loop that waits cannot
// spin.  When nextTimeoutMs is given, each wait also ends after *nextTimeoutMs
// milliseconds when that is not negative; done() may change it between waits.
void WaitUntil(const char* waitName, WaitFor what, const std::function<bool()>& done,
               const int* nextTimeoutMs = nullptr);
// Blocks until a key is queued or the given number of milliseconds passed;
// true when a key is queued.  Used for the pauses that a key ends early; mouse
// reports meanwhile are consumed.
bool WaitForInputFor(int milliseconds);
// How many times a wait of the program blocked (for tests that check that a
// waiting loop sleeps instead of spinning).
long WaitCount();
// Drops every queued key and mouse report (used after a child process).
void FlushInput();

}  // namespace platform
