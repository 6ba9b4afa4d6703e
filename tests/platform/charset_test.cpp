// The terminal's character set: UTF-8, or a locale's one-byte set with the
// terminal's line-drawing set; checked as bytes and as libvterm (a terminal
// that follows a one-byte locale) shows them.
#include "platform/terminal/charset.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>

#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_backend.h"

namespace platform::terminal {
namespace {

// xterm's line-drawing set as its terminfo entry gives it.
const LineDrawing kXterm{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B",
                         ""};

std::string BytesOf(const TerminalGlyph& glyph) { return std::string(glyph.bytes, glyph.size); }

TEST(Charset, TheTerminfoEntryGivesTheLineDrawingSet) {
  const std::string entry = ReadTerminfoEntry("xterm");
  ASSERT_FALSE(entry.empty()) << "no terminfo entry for xterm";
  const LineDrawing xterm = ParseLineDrawing(entry);
  EXPECT_EQ(xterm.enter, "\x1b(0");
  EXPECT_EQ(xterm.exit, "\x1b(B");
  EXPECT_NE(xterm.pairs.find("qq"), std::string::npos) << xterm.pairs;
  EXPECT_EQ(xterm.enable, "");
  // screen's and tmux's set is shifted to, after enacs made it ready.
  const LineDrawing screen = ParseLineDrawing(ReadTerminfoEntry("screen"));
  EXPECT_EQ(screen.enter, "\x0e");
  EXPECT_EQ(screen.enable, "\x1b(B\x1b)0");
  EXPECT_EQ(ParseLineDrawing("not an entry").enter, "");
}

TEST(Charset, EachCharacterInEachSet) {
  struct Case {
    const char* codeset;
    bool lineDrawing;  // the terminal has a line-drawing set
    std::uint8_t ch;
    std::string bytes;
    bool drawn;  // written in the line-drawing set
  };
  // clang-format off
  const Case cases[] = {
      {"UTF-8",          true,  0xC4, "\xE2\x94\x80", false},  // ─ as UTF-8
      {"utf8",           true,  0x82, "\xC3\xA9",     false},  // é
      {"ISO-8859-1",     true,  0xC4, "q",            true},   // ─
      {"ISO-8859-1",     true,  0xCD, "q",            true},   // ═: one line
      {"ISO-8859-1",     true,  0xC9, "l",            true},   // ╔
      {"ISO-8859-1",     true,  0xB1, "a",            true},   // ▒ shading
      {"ISO-8859-1",     true,  0xDB, "#",            false},  // █: xterm lacks the block
      {"ISO-8859-1",     true,  0x82, "\xE9",         false},  // é in Latin-1
      {"ISO-8859-1",     true,  0x9C, "\xA3",         false},  // £
      {"ISO-8859-1",     true,  0x18, "^",            false},  // ↑
      {"ISO-8859-1",     false, 0xC4, "-",            false},  // no line-drawing set
      {"ISO-8859-1",     false, 0xBA, "|",            false},  // ║
      {"ANSI_X3.4-1968", true,  0x82, "e",            false},  // é in the C locale
      {"ANSI_X3.4-1968", true,  0xC4, "q",            true},
      {"ANSI_X3.4-1968", true,  0x41, "A",            false},
      {"KOI8-R",         false, 0xC4, "\x80",         false},  // ─ of KOI8-R itself
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + std::to_string(c.ch));
    const Charset charset(c.codeset, c.lineDrawing ? kXterm : LineDrawing{});
    EXPECT_EQ(BytesOf(charset.For(c.ch)), c.bytes);
    EXPECT_EQ(charset.For(c.ch).lineDrawing, c.drawn);
  }
}

TEST(Charset, TextOutsideTheScreenHasNoLineDrawing) {
  EXPECT_EQ(Charset("ANSI_X3.4-1968", kXterm).Text("caf\x82 \xC4\xC4"), "cafe --");
  EXPECT_EQ(Charset("ISO-8859-1", kXterm).Text("caf\x82"), "caf\xE9");
  EXPECT_EQ(Charset().Text("caf\x82"), "caf\xC3\xA9");
}

// A frame in a Latin-1 locale: frames in the line-drawing set, which each
// frame leaves again; names in Latin-1.  A terminal in 8-bit mode (libvterm
// reads the upper half as its own set, so only the line drawing is checked
// there) shows the frame as lines.
TEST(Charset, ALatin1TerminalShowsFramesAndNames) {
  Page page{};
  for (Cell& cell : page) cell = {' ', 0x07};
  const std::string row = "\xDA\xC4 caf\x82.txt \xC4\xBF";  // ┌─ café.txt ─┐
  for (std::size_t i = 0; i < row.size(); ++i) page[i].ch = static_cast<std::uint8_t>(row[i]);
  PresentedScreen screen{};
  screen.page = &page;
  screen.rows = 25;
  Renderer renderer(RenderStyle{});
  renderer.Resize(25, 80);
  renderer.SetCharset(Charset("ISO-8859-1", kXterm));
  const std::string bytes = renderer.Frame(screen);
  EXPECT_NE(bytes.find("\x1b(0lq\x1b(B caf\xE9.txt \x1b(0qk\x1b(B"), std::string::npos);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte < 0x80 || byte == 0xE9) << "byte " << int{byte};
  }

  std::unique_ptr<VTerm, void (*)(VTerm*)> vt(vterm_new(25, 80), vterm_free);
  vterm_set_utf8(vt.get(), 0);
  VTermScreen* vtScreen = vterm_obtain_screen(vt.get());
  vterm_screen_reset(vtScreen, 1);
  vterm_input_write(vt.get(), bytes.data(), bytes.size());
  const char32_t expected[] = {U'┌', U'─', U' ', U'c', U'a', U'f'};
  for (int column = 0; column < 6; ++column) {
    VTermScreenCell cell;
    vterm_screen_get_cell(vtScreen, VTermPos{0, column}, &cell);
    EXPECT_EQ(cell.chars[0], static_cast<std::uint32_t>(expected[column])) << column;
  }
}

}  // namespace
}  // namespace platform::terminal
