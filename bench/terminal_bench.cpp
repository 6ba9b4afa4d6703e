// The terminal backend's cost: presenting frames (bytes written and CPU time)
// and decoding input (bytes per second).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "platform/terminal/decoder.h"
#include "platform/terminal/renderer.h"

namespace platform::terminal {
namespace {

// Holds a page and the presented state that points at it; since state.page is the address of this
// object's own page, a copied Screen's state would still point at the original's page, so each
// benchmark builds its Screen in place.
struct Screen {
  Page page{};
  PresentedScreen state{};
  Screen() {
    state.page = &page;
    state.rows = 25;
    state.cursorVisible = true;
    state.cursorRow = 24;
    state.cursorColumn = 10;
    state.mouseScreenMask = 0xFFFF;
    state.mouseCursorMask = 0xFF00;
  }
};

// Fills every cell with a character of (i*7+seed)&0xFF and an attribute of (i/4*17+seed)&0x7F, so
// runs of four cells share an attribute; for example, i=5 with seed 1 gives character 36 and
// attribute 18.
void Fill(Screen& s, int seed) {
  for (int i = 0; i < kColumns * kMaxRows; ++i) {
    s.page[i] = Cell{static_cast<std::uint8_t>((i * 7 + seed) & 0xFF),
                     static_cast<std::uint8_t>((i / 4 * 17 + seed) & 0x7F)};
  }
}

RenderStyle StyleOf(const benchmark::State& state) {
  // The benchmark's one argument switches the style's first field, the "truecolour" case.
  return RenderStyle{state.range(0) != 0, false};
}

// Every cell changes from one frame to the next.
void BM_PresentFullScreenChange(benchmark::State& state) {
  Screen s;
  Renderer renderer(StyleOf(state));
  std::size_t bytes = 0;
  int frame = 0;
  for (auto _ : state) {
    // The seed alternates 2, 1, 2, ..., and seeds one apart give every cell a different character
    // and attribute, so each frame changes the whole page.
    Fill(s, ++frame % 2 == 0 ? 1 : 2);
    const std::string out = renderer.Frame(s.state);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes/frame"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PresentFullScreenChange)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("truecolour")
    ->Apply(benchsupport::OnceWhenQuick);

// One cell changes (the clock's seconds digit, say).
void BM_PresentOneCellChange(benchmark::State& state) {
  Screen s;
  Fill(s, 1);
  Renderer renderer(StyleOf(state));
  // Presents the full page once before timing, so the loop measures only the one changed cell.
  renderer.Frame(s.state);
  std::size_t bytes = 0;
  int frame = 0;
  for (auto _ : state) {
    // The digit cycles through '1' to '9' and then '0', so each frame differs from the last in
    // that one cell.
    s.page[79] = Cell{static_cast<std::uint8_t>('0' + ++frame % 10), 0x1E};
    const std::string out = renderer.Frame(s.state);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes/frame"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PresentOneCellChange)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("truecolour")
    ->Apply(benchsupport::OnceWhenQuick);

// Nothing changed: what every read of input costs.
void BM_PresentNothingChanged(benchmark::State& state) {
  Screen s;
  Fill(s, 1);
  Renderer renderer(StyleOf(state));
  renderer.Frame(s.state);
  for (auto _ : state) {
    const std::string out = renderer.Frame(s.state);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PresentNothingChanged)
    ->Arg(1)
    ->ArgName("truecolour")
    ->Apply(benchsupport::OnceWhenQuick);

// A recorded-like session: typing, arrows and function keys, Alt combinations,
// mouse movement and clicks, a paste; repeated to about 1 MB.
std::string InputStream() {
  const std::string piece =
      "copy readme.txt a:\r"
      "\x1b[A\x1b[B\x1b[B\x1b[5~\x1b[6~\x1bOP\x1b[15~\x1b[1;5D\x1b[1;5C\x1b[Z\t"
      "\x1b"
      "f\x1bx\x1b[1;3S\x1b[57443;3u\x1b[57443;3:3u\x1b[113;1;113u"
      "\x1b[<35;10;5M\x1b[<35;11;5M\x1b[<35;12;6M\x1b[<0;12;6M\x1b[<0;12;6m"
      "\x1b[<32;13;6M\x1b[<2;40;20M\x1b[<2;40;20m"
      "\x1b[200~pasted text with \xc3\xbc and \xe2\x96\x91\r\n\x1b[201~"
      "\xc3\xa9t\xc3\xa9 \x7f\x7f\r";
  std::string stream;
  while (stream.size() < (1u << 20)) stream += piece;
  return stream;
}

void BM_DecodeInputStream(benchmark::State& state) {
  const std::string stream = InputStream();
  const auto chunk = static_cast<std::size_t>(state.range(0));
  std::size_t events = 0;
  for (auto _ : state) {
    // A fresh decoder each pass, so no sequence left unfinished at the end of one pass runs into
    // the next.
    Decoder decoder;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      // substr clamps at the end of the stream, so the last chunk may be shorter, and splits
      // across chunks test sequences that arrive in parts.
      decoder.Feed(std::string_view(stream).substr(at, chunk), 0);
      events += decoder.TakeEvents().size();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  // Events decoded per pass, averaged over the iterations.
  state.counters["events"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeInputStream)
    ->Arg(4096)
    ->Arg(64)
    ->ArgName("read")
    ->Apply(benchsupport::OnceWhenQuick);

}  // namespace
}  // namespace platform::terminal

BENCHMARK_MAIN();
