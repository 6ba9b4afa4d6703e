// The current backend and the services that simply forward to it.
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

namespace platform {
namespace {
Backend* current = nullptr;
}

void SetBackend(Backend* backend) { current = backend; }

Backend& CurrentBackend() {
  if (current == nullptr) {
    std::fputs("tarnvex: no platform backend chosen\n", stderr);
    std::abort();
  }
  return *current;
}

void EndProgram(int status, EndScreen screen) {
  CurrentBackend().End(status, screen);
  std::abort();  // a backend's End exits or throws; it never comes back here
}
void HandOverTerminal(ChildScreen start) { CurrentBackend().HandOverTerminal(start); }
void TakeBackTerminal() { CurrentBackend().TakeBackTerminal(); }

}  // namespace platform
