// What the environment says about the terminal's colours: a terminal without
// colour is reported, so the program can refuse it as a monochrome display.
#include <gtest/gtest.h>

#include "platform/terminal/terminal_backend.h"

namespace platform::terminal {
namespace {

TEST(TerminalColour, FromTermAndColorTerm) {
  struct Case {
    const char* term;
    const char* colorTerm;
    bool colour;
  };
  const Case cases[] = {
      {"xterm-256color", "", true},
      {"xterm", "", true},
      {"screen", "", true},
      {"tmux-256color", "", true},
      {"linux", "", true},
      {"vt220-color", "", true},
      {"", "", false},
      {"dumb", "", false},
      {"vt100", "", false},
      {"vt220", "", false},
      {"xterm-mono", "", false},
      {"hp2621-m", "", false},
      {"vt100", "truecolor", true},
      {"", "24bit", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalHasColour(c.term, c.colorTerm), c.colour)
        << "TERM=" << c.term << " COLORTERM=" << c.colorTerm;
  }
}

TEST(TerminalColour, TrueColourOnlyWhenColorTermSaysSo) {
  EXPECT_TRUE(TerminalHasTrueColour("truecolor"));
  EXPECT_TRUE(TerminalHasTrueColour("24bit"));
  EXPECT_FALSE(TerminalHasTrueColour(""));
  EXPECT_FALSE(TerminalHasTrueColour("yes"));
}

}  // namespace
}  // namespace platform::terminal
