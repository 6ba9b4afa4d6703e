// What the environment says about the terminal's colours: a terminal without
// colour is reported, so the program can refuse it as a monochrome display.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// Only the two COLORTERM values "truecolor" and "24bit" turn true colour on; an empty value or
// another word such as "yes" leaves it off.
TEST(TerminalColour, TrueColourOnlyWhenColorTermSaysSo) {
  EXPECT_TRUE(TerminalHasTrueColour("truecolor"));
  EXPECT_TRUE(TerminalHasTrueColour("24bit"));
  EXPECT_FALSE(TerminalHasTrueColour(""));
  EXPECT_FALSE(TerminalHasTrueColour("yes"));
}

}  // namespace
}  // namespace platform::terminal

namespace platform::terminal {
namespace {

// Each case is TERM, COLORTERM, the terminfo colour data and the terminal's own answer to a colour
// query, with the colour form that should win.
TEST(TerminalColour, TheBestColourFormPerTermColorTermTerminfoAndAnswer) {
  struct Case {
    const char* term;
    const char* colorTerm;
    TerminfoColours terminfo;
    ColourAnswer answer;
    ColourForm form;
  };
  // An answer of Direct or Indexed settles the form even for plain xterm, terminfo's direct flag
  // gives Direct even with 256 colours (the tmux case), and a "256color" name gives Cube256 with
  // no terminfo at all.
  const Case cases[] = {
      // xterm drops COLORTERM: its answer or terminfo must tell.
      {"xterm", "", {}, ColourAnswer::None, ColourForm::Ansi16},
      {"xterm", "", {false, 8}, ColourAnswer::None, ColourForm::Ansi16},
      {"xterm", "", {}, ColourAnswer::Direct, ColourForm::Direct},
      {"xterm", "", {}, ColourAnswer::Indexed, ColourForm::Cube256},
      {"xterm-256color", "", {false, 256}, ColourAnswer::None, ColourForm::Cube256},
      {"xterm-256color", "", {}, ColourAnswer::None, ColourForm::Cube256},
      {"xterm-256color", "", {false, 256}, ColourAnswer::Direct, ColourForm::Direct},
      {"xterm-direct", "", {true, 16777216}, ColourAnswer::None, ColourForm::Direct},
      {"tmux-256color", "", {true, 256}, ColourAnswer::None, ColourForm::Direct},  // Tc
      {"xterm-kitty", "truecolor", {}, ColourAnswer::None, ColourForm::Direct},
      {"screen", "24bit", {}, ColourAnswer::None, ColourForm::Direct},
      {"screen", "", {false, 8}, ColourAnswer::None, ColourForm::Ansi16},
      {"linux", "", {false, 8}, ColourAnswer::None, ColourForm::Ansi16},
      {"vt220-color", "", {}, ColourAnswer::None, ColourForm::Ansi16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourForm(c.term, c.colorTerm, c.terminfo, c.answer), c.form)
        << c.term << " / " << c.colorTerm << " / answer " << static_cast<int>(c.answer);
  }
}

// A compiled terminfo entry (16-bit numbers) with the given max_colors and
// extended booleans.
std::string Entry(int colours, const std::vector<std::pair<std::string, bool>>& extended) {
  std::string e;
  // Writes v as two bytes, low byte first, so -1 becomes FF FF.
  auto put16 = [&](int v) {
    e += static_cast<char>(v & 0xFF);
    e += static_cast<char>((v >> 8) & 0xFF);
  };
  const std::string names = "test|a test entry";
  // The header is six 16-bit values: the magic 0432 (octal), the size of the names including their
  // NUL, then the counts of booleans, numbers and strings and the string table's size.
  put16(0432);
  put16(static_cast<int>(names.size() + 1));
  put16(1);   // booleans
  put16(14);  // numbers: max_colors is number 13
  put16(0);   // strings
  put16(0);   // string table
  e += names;
  e += '\0';
  e += '\1';  // one boolean
  // The numbers must start at an even offset: the names take 18 bytes and the one boolean a 19th,
  // so one pad byte is added here.
  if (e.size() % 2) e += '\0';
  // Fourteen numbers, all -1 (absent) except index 13, which holds the colour count.
  for (int k = 0; k < 14; ++k) put16(k == 13 ? colours : -1);
  if (e.size() % 2) e += '\0';
  // Extended part: booleans only, their names in the table.
  std::string table;
  std::vector<int> offsets;
  for (const auto& [name, value] : extended) {
    offsets.push_back(static_cast<int>(table.size()));
    table += name;
    table += '\0';
  }
  // The extended header: the extended boolean count, no extended numbers or strings, one offset
  // per name, and the size of the name table.
  put16(static_cast<int>(extended.size()));
  put16(0);
  put16(0);
  put16(static_cast<int>(extended.size()));
  put16(static_cast<int>(table.size()));
  for (const auto& [name, value] : extended) e += static_cast<char>(value ? 1 : 0);
  if (e.size() % 2) e += '\0';
  // With no extended strings, the only offsets are those of each name in the table, in the same
  // order as the boolean values.
  for (int offset : offsets) put16(offset);
  e += table;
  return e;
}

TEST(TerminalColour, TerminfoGivesColoursAndDirectColour) {
  EXPECT_EQ(ParseTerminfo(Entry(256, {})).colours, 256);
  EXPECT_FALSE(ParseTerminfo(Entry(256, {})).direct);
  // Direct colour is reported when the Tc or RGB extended boolean is set. In the next check RGB is
  // false, and XT being set does not count.
  EXPECT_TRUE(ParseTerminfo(Entry(256, {{"AX", true}, {"Tc", true}})).direct);
  EXPECT_TRUE(ParseTerminfo(Entry(8, {{"RGB", true}})).direct);
  EXPECT_FALSE(ParseTerminfo(Entry(8, {{"RGB", false}, {"XT", true}})).direct);
  EXPECT_EQ(ParseTerminfo(Entry(8, {{"XT", true}})).colours, 8);
  // Empty or malformed input gives no direct colour instead of failing.
  EXPECT_FALSE(ParseTerminfo("").direct);
  EXPECT_FALSE(ParseTerminfo(std::string(5, '\x1a')).direct);
  // The machine's own entries, where they are installed.
  const TerminfoColours xterm256 = ReadTerminfoColours("xterm-256color");
  // A count of zero means the entry was not found, so this machine-dependent check runs only where
  // xterm-256color is installed.
  if (xterm256.colours != 0) {
    EXPECT_EQ(xterm256.colours, 256);
  }
  EXPECT_EQ(ReadTerminfoColours("no-such-terminal-here").colours, 0);
  // A name that climbs out of the terminfo directories finds nothing, just like an unknown name.
  EXPECT_EQ(ReadTerminfoColours("../../etc/passwd").colours, 0);
}

}  // namespace
}  // namespace platform::terminal
