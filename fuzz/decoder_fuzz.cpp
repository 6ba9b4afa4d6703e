// The terminal input decoder: any bytes decode without a fault, and the same
// whether they arrive in one read or one byte per read.  The first byte says
// whether a cursor report and a keyboard-protocol answer are expected; the
// rest is the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/decoder.h"

namespace {

using platform::InputEvent;
using platform::terminal::Decoder;

// Long after any byte: every wait for more bytes (a lone Esc, a paste without
// its end marker) has been decided.
constexpr std::int64_t kLater = 1'000'000;

struct Result {
  std::vector<InputEvent> events;
  std::optional<bool> probe;
};

Result Decode(std::string_view input, int flags, bool bytewise) {
  Decoder decoder;
  if ((flags & 1) != 0) decoder.ExpectCursorReport();
  if ((flags & 2) != 0) decoder.StartKittyProbe();
  if (bytewise) {
    for (std::size_t i = 0; i < input.size(); ++i) decoder.Feed(input.substr(i, 1), 0);
  } else {
    decoder.Feed(input, 0);
  }
  decoder.Expire(kLater);
  return Result{decoder.TakeEvents(), decoder.TakeKittyProbeResult()};
}

void Print(const char* title, const std::vector<InputEvent>& events) {
  std::fprintf(stderr, "%s (%zu):", title, events.size());
  for (const InputEvent& e : events) {
    std::fprintf(stderr,
                 " [type %d ch %d scan %d shift %d buttons %d at %d,%d wheel %d text \"%s\"]",
                 static_cast<int>(e.type), e.key.ch, e.key.scan, e.shiftFlags, e.buttons, e.column,
                 e.row, e.wheel, e.text.c_str());
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int flags = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Result whole = Decode(input, flags, false);
  const Result bytewise = Decode(input, flags, true);
  if (whole.events != bytewise.events || whole.probe != bytewise.probe) {
    Print("whole", whole.events);
    Print("byte by byte", bytewise.events);
    std::abort();
  }
  return 0;
}
