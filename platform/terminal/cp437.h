#pragma once
// Code page 437, the character set of the PC text screen and of DOS names,
// against Unicode: one table for the terminal's glyphs and typed text and for
// the DOS names of UTF-8 host names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::terminal {

// The UTF-8 bytes that show one code-page-437 character on a terminal.
struct Glyph {
  char bytes[3];
  std::uint8_t size;
};

// 0x00 shows as a blank; 0x01-0x1F and 0x7F are the PC's graphic symbols
// (smileys, arrows, the house), not control characters.
const Glyph& GlyphFor(std::uint8_t ch);
char32_t Cp437ToUnicode(std::uint8_t ch);

// The character for a typed or pasted code point: printable ASCII as is, the
// upper half (0x80-0xFF) through the table; -1 when code page 437 lacks it.
// Control characters and the graphic symbols of 0x01-0x1F never come from
// here, so text can not turn into control keys.
int Cp437FromUnicode(char32_t cp);

// Code-page-437 text as UTF-8, character by character through the table.
std::string Cp437ToUtf8(std::string_view text);

// The UTF-8 character at the start of a text (which must not be empty).
struct Utf8Char {
  enum Status { kComplete, kIncomplete, kInvalid } status;
  char32_t cp = 0;
  std::size_t size = 0;  // bytes of a complete character
};
Utf8Char DecodeUtf8Char(std::string_view in);

}  // namespace platform::terminal
