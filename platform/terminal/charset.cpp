#include "platform/terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "platform/terminal/cp437.h"

namespace platform::terminal {
namespace {

// The nearest ASCII of each character: accents dropped, lines as - | + =,
// shading and blocks as #, symbols as their look-alikes.
// clang-format off
constexpr std::string_view kAsciiLow =
    " oov****#oomfdd*"   // 0x00-0x0F
    "><|!PS_|^v><L-^v";  // 0x10-0x1F
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"   // 0x80-0x8F
    "EaAooouuyOUcLYPf"   // 0x90-0x9F
    "aiounNao?--%%!<>"   // 0xA0-0xAF
    "###|++++++|+++++"   // 0xB0-0xBF
    "++++-++++++++=++"   // 0xC0-0xCF
    "+++++++++++#####"   // 0xD0-0xDF
    "aBGpSsutFOOd8fen"   // 0xE0-0xEF
    "=+><()/~o..vn2# ";  // 0xF0-0xFF
static_assert(kAsciiLow.size() == 0x20 && kAsciiHigh.size() == 0x80);

// The VT100 line-drawing character for each frame and shading character.
struct LineGlyph {
  char32_t cp;
  char vt100;
};
constexpr LineGlyph kLineGlyphs[] = {
    {0x2500, 'q'}, {0x2550, 'q'},                                // horizontal
    {0x2502, 'x'}, {0x2551, 'x'},                                // vertical
    {0x250C, 'l'}, {0x2554, 'l'}, {0x2552, 'l'}, {0x2553, 'l'},  // top left
    {0x2510, 'k'}, {0x2557, 'k'}, {0x2555, 'k'}, {0x2556, 'k'},  // top right
    {0x2514, 'm'}, {0x255A, 'm'}, {0x2558, 'm'}, {0x2559, 'm'},  // bottom left
    {0x2518, 'j'}, {0x255D, 'j'}, {0x255B, 'j'}, {0x255C, 'j'},  // bottom right
    {0x251C, 't'}, {0x2560, 't'}, {0x255E, 't'}, {0x255F, 't'},  // tee pointing right
    {0x2524, 'u'}, {0x2563, 'u'}, {0x2561, 'u'}, {0x2562, 'u'},  // tee pointing left
    {0x252C, 'w'}, {0x2566, 'w'}, {0x2564, 'w'}, {0x2565, 'w'},  // tee pointing down
    {0x2534, 'v'}, {0x2569, 'v'}, {0x2567, 'v'}, {0x2568, 'v'},  // tee pointing up
    {0x253C, 'n'}, {0x256C, 'n'}, {0x256A, 'n'}, {0x256B, 'n'},  // cross
    {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'},                 // shading
    {0x2588, '0'},                                               // full block
};
// clang-format on

char NearestAscii(std::uint8_t ch) {
  if (ch < 0x20) return kAsciiLow[ch];
  if (ch == 0x7F) return '^';  // the house
  if (ch < 0x80) return static_cast<char>(ch);
  return kAsciiHigh[ch - 0x80];
}

TerminalGlyph OneByte(char byte, bool lineDrawing) { return {{byte, 0, 0}, 1, lineDrawing}; }

// The byte the terminal shows a VT100 line-drawing character with; 0 when
// it has none.
char TerminalLineByte(const LineDrawing& set, char vt100) {
  for (std::size_t i = 0; i + 1 < set.pairs.size(); i += 2) {
    if (set.pairs[i] == vt100) return set.pairs[i + 1];
  }
  return 0;
}

// A character in a one-byte locale set, or 0 when the set lacks it (or has it
// only as a control character).
char LocaleByte(iconv_t toLocale, std::uint8_t ch) {
  const Glyph& glyph = GlyphFor(ch);
  char in[3];
  for (int i = 0; i < glyph.size; ++i) in[i] = glyph.bytes[i];
  char out[8];
  char* inAt = in;
  char* outAt = out;
  std::size_t inLeft = glyph.size, outLeft = sizeof out;
  iconv(toLocale, nullptr, nullptr, nullptr, nullptr);
  if (iconv(toLocale, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) return 0;
  if (outAt - out != 1) return 0;
  const auto byte = static_cast<unsigned char>(out[0]);
  if (byte < 0x20 || byte == 0x7F) return 0;
  return out[0];
}

// iconv_open gives (iconv_t)-1 when it knows no such conversion.
bool Opened(iconv_t conversion) { return reinterpret_cast<std::intptr_t>(conversion) != -1; }

bool IsUtf8(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name == "utf8";
}

int Short(std::string_view entry, std::size_t at) {
  if (at + 2 > entry.size()) return -1;
  const int value =
      static_cast<unsigned char>(entry[at]) | static_cast<unsigned char>(entry[at + 1]) << 8;
  return value >= 0x8000 ? value - 0x10000 : value;
}

}  // namespace

// The compiled format (term(5)): a header of six shorts, the names, the
// booleans, the numbers, the string offsets and the string table.
// enter_alt_charset_mode is string 25, exit_alt_charset_mode 38, acs_chars
// 146 and ena_acs 155.
LineDrawing ParseLineDrawing(std::string_view entry) {
  const int magic = Short(entry, 0);
  if (magic != 0432 && magic != 01036) return {};
  const std::size_t width = magic == 0432 ? 2 : 4;
  const int namesSize = Short(entry, 2), bools = Short(entry, 4), numbers = Short(entry, 6),
            strings = Short(entry, 8);
  if (namesSize < 0 || bools < 0 || numbers < 0 || strings < 0) return {};
  std::size_t at = 12 + static_cast<std::size_t>(namesSize) + static_cast<std::size_t>(bools);
  at += at % 2;
  const std::size_t offsetsAt = at + static_cast<std::size_t>(numbers) * width;
  const std::size_t tableAt = offsetsAt + static_cast<std::size_t>(strings) * 2;
  auto string = [&](int index) -> std::string {
    if (index >= strings) return {};
    const int offset = Short(entry, offsetsAt + static_cast<std::size_t>(index) * 2);
    if (offset < 0 || tableAt + static_cast<std::size_t>(offset) >= entry.size()) return {};
    const std::string_view rest = entry.substr(tableAt + static_cast<std::size_t>(offset));
    return std::string(rest.substr(0, rest.find('\0')));
  };
  return LineDrawing{string(146), string(25), string(38), string(155)};
}

Charset::Charset() {
  for (int ch = 0; ch < 256; ++ch) {
    const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(ch));
    TerminalGlyph& out = glyphs_[ch];
    for (int i = 0; i < glyph.size; ++i) out.bytes[i] = glyph.bytes[i];
    out.size = glyph.size;
    out.lineDrawing = false;
  }
  plain_ = glyphs_;
}

Charset::Charset(std::string_view codeset, const LineDrawing& lineDrawing) : Charset() {
  if (IsUtf8(codeset)) return;
  const std::string name(codeset);
  const iconv_t toLocale = iconv_open(name.c_str(), "UTF-8");
  for (int ch = 0; ch < 256; ++ch) {
    const auto c = static_cast<std::uint8_t>(ch);
    char byte = 0;
    if (c >= 0x20 && c < 0x7F) byte = static_cast<char>(c);
    if (byte == 0 && Opened(toLocale)) byte = LocaleByte(toLocale, c);
    if (byte == 0) byte = NearestAscii(c);
    plain_[ch] = OneByte(byte, false);
    glyphs_[ch] = plain_[ch];
  }
  if (Opened(toLocale)) iconv_close(toLocale);
  if (lineDrawing.enter.empty() || lineDrawing.exit.empty()) return;
  enter_ = lineDrawing.enter;
  exit_ = lineDrawing.exit;
  enable_ = lineDrawing.enable;
  for (int ch = 0x80; ch < 256; ++ch) {
    const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(ch));
    for (const LineGlyph& line : kLineGlyphs) {
      if (line.cp != cp) continue;
      if (const char byte = TerminalLineByte(lineDrawing, line.vt100); byte != 0) {
        glyphs_[ch] = OneByte(byte, true);
      }
    }
  }
}

std::string Charset::Text(std::string_view cp437) const {
  std::string text;
  for (char c : cp437) {
    const TerminalGlyph& glyph = plain_[static_cast<unsigned char>(c)];
    text.append(glyph.bytes, glyph.size);
  }
  return text;
}

std::string LocaleCodeset() {
  const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  std::string codeset = nl_langinfo_l(CODESET, user);
  freelocale(user);
  return codeset;
}

}  // namespace platform::terminal
