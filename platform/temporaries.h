#pragma once
// Named temporary files that must not outlive the program.  A copy writes
// into an unnamed file where the file system allows it; elsewhere, and for a
// moment while an unnamed file replaces an old target, its data sit under a
// ".tarnvex-" name.  Such names are registered here; the handlers of the
// signals that end the program, and its exit, remove those still registered.
namespace platform {

// How many names can be registered at once.
constexpr int kTemporarySlots = 1032;

// Registers the temporary file name in the open directory dirFd (the caller
// keeps dirFd open until it releases the name).  Returns the slot to release,
// or -1 when every slot is taken (the name is then not removed at the end).
int RegisterTemporary(int dirFd, const char* name);
// The name has gone (renamed or removed): nothing to remove for it any more.
void ReleaseTemporary(int slot);
// Removes every registered name.  Async-signal-safe.
void RemoveTemporaries();

}  // namespace platform
