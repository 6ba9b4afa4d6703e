#pragma once
// The bytes that show each code-page-437 character in the terminal's
// character set: UTF-8 through the glyph table; in a locale with another
// (one-byte) character set, frames and shading through the terminal's
// line-drawing set (terminfo acsc, smacs, rmacs), the other characters in the
// locale's set where it has them, else as their nearest ASCII.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::terminal {

// The terminal's line-drawing set from its terminfo entry: acsc pairs each
// VT100 line-drawing character with the byte the terminal wants for it
// between smacs (enter) and rmacs (exit); enacs, where the entry has it,
// makes the set ready (screen, tmux and the Linux console shift to it).
struct LineDrawing {
  std::string pairs;   // acsc
  std::string enter;   // smacs
  std::string exit;    // rmacs
  std::string enable;  // enacs
};
// Reads acsc, smacs, rmacs and enacs from a compiled terminfo entry; empty
// where the entry lacks them.
LineDrawing ParseLineDrawing(std::string_view entry);

struct TerminalGlyph {
  char bytes[3];
  std::uint8_t size;
  bool lineDrawing;  // written between LineDrawing's enter and exit
};

class Charset {
 public:
  // UTF-8.
  Charset();
  // For a locale's character set (nl_langinfo's CODESET name) and the
  // terminal's line-drawing set; UTF-8 where the set is UTF-8.
  Charset(std::string_view codeset, const LineDrawing& lineDrawing);

  const TerminalGlyph& For(std::uint8_t ch) const { return glyphs_[ch]; }
  const std::string& EnterLineDrawing() const { return enter_; }
  const std::string& ExitLineDrawing() const { return exit_; }
  // Written when the program takes the terminal.
  const std::string& EnableLineDrawing() const { return enable_; }
  // Text written outside the screen (standard error): each character as the
  // screen shows it, line-drawing ones as their nearest ASCII.
  std::string Text(std::string_view cp437) const;

 private:
  std::array<TerminalGlyph, 256> glyphs_{};
  std::array<TerminalGlyph, 256> plain_{};  // without the line-drawing set
  std::string enter_, exit_, enable_;
};

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), read
// without changing the program's own locale.
std::string LocaleCodeset();

}  // namespace platform::terminal
