// The registry of named temporary files, read by signal handlers: fixed slots
// of plain data, each published through an atomic state.
#include "platform/temporaries.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kNameBytes = 32;

// kFilling holds a claimed slot while its fields are written; RemoveTemporaries acts only on
// kLive.
enum SlotState : int { kFree, kFilling, kLive };

struct Slot {
  std::atomic<int> state{kFree};
  int dirFd = -1;
  char name[kNameBytes] = {};
};

Slot slots[kTemporarySlots];
// Signal handlers may touch only lock-free atomics, so the state type must be one.
static_assert(std::atomic<int>::is_always_lock_free);

void RemoveAtExit() { RemoveTemporaries(); }

}  // namespace

int RegisterTemporary(int dirFd, const char* name) {
  // The exit handler is installed once, on the first registration, through a function-local
  // static.
  [[maybe_unused]] static const int atExit = std::atexit(RemoveAtExit);
  const std::size_t length = std::strlen(name);
  // A name of 32 bytes or more leaves no room for its terminator and is refused, as when every
  // slot is taken.
  if (length >= kNameBytes) return -1;
  for (int k = 0; k < kTemporarySlots; ++k) {
    int expected = kFree;
    if (!slots[k].state.compare_exchange_strong(expected, kFilling)) continue;
    slots[k].dirFd = dirFd;
    std::memcpy(slots[k].name, name, length + 1);
    // The release store makes dirFd and name visible to any reader whose acquire load sees kLive.
    slots[k].state.store(kLive, std::memory_order_release);
    return k;
  }
  return -1;
}

void ReleaseTemporary(int slot) {
  if (slot >= 0 && slot < kTemporarySlots)
    slots[slot].state.store(kFree, std::memory_order_release);
}

void RemoveTemporaries() {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) != kLive) continue;
    unlinkat(slot.dirFd, slot.name, 0);
    slot.state.store(kFree, std::memory_order_release);
  }
}

}  // namespace platform
