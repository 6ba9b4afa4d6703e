#include "platform/terminal/decoder.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal/cp437.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = 0x1B;
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Modifier bits of the xterm parameter (value - 1) and of CSI u.
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;

// An extended key: its PC scan code alone and with Shift, Ctrl or Alt.
struct ExtendedKey {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr ExtendedKey kF1{59, 84, 94, 104}, kF2{60, 85, 95, 105}, kF3{61, 86, 96, 106},
    kF4{62, 87, 97, 107}, kF5{63, 88, 98, 108}, kF6{64, 89, 99, 109}, kF7{65, 90, 100, 110},
    kF8{66, 91, 101, 111}, kF9{67, 92, 102, 112}, kF10{68, 93, 103, 113}, kF11{133, 135, 137, 139},
    kF12{134, 136, 138, 140};
constexpr ExtendedKey kHome{71, 71, 119, 151}, kUp{72, 72, 141, 152}, kPgUp{73, 73, 132, 153},
    kLeft{75, 75, 115, 155}, kRight{77, 77, 116, 157}, kEnd{79, 79, 117, 159},
    kDown{80, 80, 145, 160}, kPgDn{81, 81, 118, 161}, kIns{82, 82, 146, 162},
    kDel{83, 83, 147, 163}, kShiftTab{15, 15, 15, 15};

// The one table of terminal sequences (as sent without modifiers) for the
// extended keys: xterm, VT220, rxvt, tmux/screen and the Linux console.
// Modified forms (CSI 1;5D, CSI 15;2~) are looked up by this form.
struct Sequence {
  std::string_view bytes;
  ExtendedKey key;
  int modifiers;  // implied by the sequence itself (rxvt's shifted and ctrl keys)
};

// clang-format off
constexpr Sequence kSequences[] = {
    {"\x1b[A", kUp, 0},      {"\x1bOA", kUp, 0},      {"\x1b[B", kDown, 0},
    {"\x1bOB", kDown, 0},    {"\x1b[C", kRight, 0},   {"\x1bOC", kRight, 0},
    {"\x1b[D", kLeft, 0},    {"\x1bOD", kLeft, 0},    {"\x1b[H", kHome, 0},
    {"\x1bOH", kHome, 0},    {"\x1b[1~", kHome, 0},   {"\x1b[7~", kHome, 0},
    {"\x1b[F", kEnd, 0},     {"\x1bOF", kEnd, 0},     {"\x1b[4~", kEnd, 0},
    {"\x1b[8~", kEnd, 0},    {"\x1b[2~", kIns, 0},    {"\x1b[3~", kDel, 0},
    {"\x1b[5~", kPgUp, 0},   {"\x1b[6~", kPgDn, 0},   {"\x1bOP", kF1, 0},
    {"\x1b[P", kF1, 0},      {"\x1b[11~", kF1, 0},    {"\x1b[[A", kF1, 0},
    {"\x1bOQ", kF2, 0},      {"\x1b[Q", kF2, 0},      {"\x1b[12~", kF2, 0},
    {"\x1b[[B", kF2, 0},     {"\x1bOR", kF3, 0},      {"\x1b[R", kF3, 0},
    {"\x1b[13~", kF3, 0},    {"\x1b[[C", kF3, 0},     {"\x1bOS", kF4, 0},
    {"\x1b[S", kF4, 0},      {"\x1b[14~", kF4, 0},    {"\x1b[[D", kF4, 0},
    {"\x1b[15~", kF5, 0},    {"\x1b[[E", kF5, 0},     {"\x1b[17~", kF6, 0},
    {"\x1b[18~", kF7, 0},    {"\x1b[19~", kF8, 0},    {"\x1b[20~", kF9, 0},
    {"\x1b[21~", kF10, 0},   {"\x1b[23~", kF11, 0},   {"\x1b[24~", kF12, 0},
    // The Linux console sends Shift+F3..F10 as F13..F20.
    {"\x1b[25~", kF3, kModShift}, {"\x1b[26~", kF4, kModShift}, {"\x1b[28~", kF5, kModShift},
    {"\x1b[29~", kF6, kModShift}, {"\x1b[31~", kF7, kModShift}, {"\x1b[32~", kF8, kModShift},
    {"\x1b[33~", kF9, kModShift}, {"\x1b[34~", kF10, kModShift},
    {"\x1b[Z", kShiftTab, 0},
    // rxvt: Shift+arrows and Ctrl+arrows.
    {"\x1b[a", kUp, kModShift},  {"\x1b[b", kDown, kModShift}, {"\x1b[c", kRight, kModShift},
    {"\x1b[d", kLeft, kModShift}, {"\x1bOa", kUp, kModCtrl},   {"\x1bOb", kDown, kModCtrl},
    {"\x1bOc", kRight, kModCtrl}, {"\x1bOd", kLeft, kModCtrl},
};
// clang-format on

// The scan code of an extended key with the modifier bits.
std::uint8_t ScanFor(const ExtendedKey& key, int bits) {
  return (bits & kModAlt)     ? key.alt
         : (bits & kModCtrl)  ? key.ctrl
         : (bits & kModShift) ? key.shift
                              : key.plain;
}

const Sequence* FindSequence(std::string_view bytes) {
  for (const Sequence& s : kSequences) {
    if (s.bytes == bytes) return &s;
  }
  return nullptr;
}

// The keyboard protocol's keypad keys that are extended keys.
struct KeypadKey {
  char32_t code;
  ExtendedKey key;
};
constexpr KeypadKey kKeypadKeys[] = {
    {57417, kLeft}, {57418, kRight}, {57419, kUp},  {57420, kDown}, {57421, kPgUp},
    {57422, kPgDn}, {57423, kHome},  {57424, kEnd}, {57425, kIns},  {57426, kDel},
};
constexpr char32_t kKeypadEnter = 57414;
constexpr char32_t kFirstPrivateKey = 57344, kLastPrivateKey = 63743;
constexpr char32_t kLeftShiftKey = 57441, kLeftCtrlKey = 57442, kLeftAltKey = 57443,
                   kRightShiftKey = 57447, kRightCtrlKey = 57448, kRightAltKey = 57449;

// Held modifier keys as the keyboard protocol reports them, one bit each.
constexpr int kHeldLeftShift = 1, kHeldRightShift = 2, kHeldLeftCtrl = 4, kHeldRightCtrl = 8,
              kHeldLeftAlt = 16, kHeldRightAlt = 32;

// The keys by position: what each key types on a US keyboard, and its PC
// scan code, which is what an Alt combination reports.  The German letters
// that MapAltKey gives (Ü, Ö, Ä, #) lead to the keys it gives them for.
struct KeyPosition {
  std::u32string_view characters;
  std::uint8_t scan;
};
// clang-format off
constexpr KeyPosition kKeyPositions[] = {
    {U"1!", 120}, {U"2@", 121}, {U"3", 122}, {U"4$", 123}, {U"5%", 124}, {U"6^", 125},
    {U"7&", 126}, {U"8*", 127}, {U"9(", 128}, {U"0)", 129}, {U"-_\u00DF", 130}, {U"=+", 131},
    {U"qQ", 16}, {U"wW", 17}, {U"eE", 18}, {U"rR", 19}, {U"tT", 20}, {U"yY", 21},
    {U"uU", 22}, {U"iI", 23}, {U"oO", 24}, {U"pP", 25}, {U"[{\u00FC\u00DC", 26}, {U"]}", 27},
    {U"aA", 30}, {U"sS", 31}, {U"dD", 32}, {U"fF", 33}, {U"gG", 34}, {U"hH", 35},
    {U"jJ", 36}, {U"kK", 37}, {U"lL", 38}, {U";:\u00F6\u00D6", 39}, {U"'\"\u00E4\u00C4", 40},
    {U"`~", 41}, {U"\\|#", 43},
    {U"zZ", 44}, {U"xX", 45}, {U"cC", 46}, {U"vV", 47}, {U"bB", 48}, {U"nN", 49},
    {U"mM", 50}, {U",<", 51}, {U".>", 52}, {U"/?", 53}, {U" ", 57},
};
// clang-format on

// The scan code of the key that types cp; 0 when there is none.
std::uint8_t AltScanFor(char32_t cp) {
  for (const KeyPosition& key : kKeyPositions) {
    if (key.characters.find(cp) != std::u32string_view::npos) return key.scan;
  }
  return 0;
}

// The control character Ctrl+cp types, or -1.
int ControlCharFor(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return static_cast<int>(cp - 'a' + 1);
  if (cp >= 'A' && cp <= 'Z') return static_cast<int>(cp - 'A' + 1);
  constexpr std::u32string_view kSymbols = U"[\\]^_";  // 27 to 31
  if (const auto at = kSymbols.find(cp); at != std::u32string_view::npos) {
    return static_cast<int>(27 + at);
  }
  if (cp == '6') return 30;
  if (cp == '-') return 31;
  return -1;
}

}  // namespace

// Parameters of a control sequence: up to kMax parameters of up to kMaxSub
// ':'-separated parts; -1 stands for an empty part.
struct Decoder::Params {
  static constexpr int kMax = 8, kMaxSub = 4;
  char prefix = 0;
  int count = 0;
  std::array<std::array<int, kMaxSub>, kMax> values{};
  bool overflow = false;

  int Get(int i, int fallback) const { return Sub(i, 0, fallback); }
  int Sub(int i, int j, int fallback) const {
    if (i >= count || values[i][j] < 0) return fallback;
    return values[i][j];
  }
};

// A control sequence as ReadCsi found it: no sequence at all (ESC [ before
// something else), the start of one, one to drop, or a complete one with its
// final byte and parameters.
struct Decoder::CsiRead {
  enum Form { kNoSequence, kIncomplete, kDropped, kComplete };
  Form form = kNoSequence;
  std::size_t size = 0;          // the bytes it used (kDropped, kComplete)
  bool sawIntermediate = false;  // an intermediate byte came after the parameters
  char finalByte = 0;
  bool readable = false;  // the parameters were read whole (kComplete)
  Params params;
};

namespace {

constexpr std::size_t kMaxSequence = 64;

// Reads parameter bytes (digits, ';' between parameters, ':' between parts)
// from in at i into p; the index after them.  For example, given "\x1b[1;5:3D"
// and i = 2: values {1}, {5, 3}, count 2, so Get(0, 1) = 1, Get(1, 1) = 5
// (Ctrl) and Sub(1, 1, 1) = 3 (a release); the index returned is 7, the 'D'.
// Given "\x1b[97::65u": Sub(0, 1, 0) = 0 (the empty part), Sub(0, 2, 0) = 65.
std::size_t ParseParams(std::string_view in, std::size_t i, Decoder::Params& p) {
  for (auto& parts : p.values) parts.fill(-1);
  const std::size_t start = i;
  int index = 0, part = 0;
  for (; i < in.size(); ++i) {
    const char c = in[i];
    if (c == ';') {
      ++index;
      part = 0;
    } else if (c == ':') {
      ++part;
    } else if (c < '0' || c > '9') {
      break;
    } else if (index < Decoder::Params::kMax && part < Decoder::Params::kMaxSub) {
      int& value = p.values[index][part];
      value = std::min(std::max(value, 0) * 10 + (c - '0'), 9999999);
    }
    if (index >= Decoder::Params::kMax || part >= Decoder::Params::kMaxSub) p.overflow = true;
  }
  if (i > start) p.count = std::min(index + 1, Decoder::Params::kMax);
  return i;
}

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }

}  // namespace

void Decoder::Feed(std::string_view bytes, std::int64_t now) {
  Expire(now);
  pending_.append(bytes);
  lastByteAt_ = now;
  DecodeAll(false);
}

void Decoder::Expire(std::int64_t now) {
  if (pending_.empty() && !inPaste_) return;
  if (inPaste_) {
    if (now < PasteDue()) return;
    const bool keysHeld = pasteEndSeen_;
    LeavePaste();
    if (keysHeld) {
      DecodeAll(false);  // what came after the end marker was typed: keys
    } else {
      pending_.clear();  // the start of a marker, or text cut short: the paste's own
    }
    return;
  }
  if (now - lastByteAt_ < kEscTimeoutMs) return;
  DecodeAll(true);
}

int Decoder::MillisecondsUntilExpiry(std::int64_t now) const {
  if (pending_.empty() && !inPaste_) return -1;
  const std::int64_t due = inPaste_ ? PasteDue() : lastByteAt_ + kEscTimeoutMs;
  return static_cast<int>(std::max<std::int64_t>(due - now, 0));
}

std::int64_t Decoder::PasteDue() const {
  return pasteEndSeen_ ? pasteEndAt_ + kPasteTailMs : lastByteAt_ + kPasteTimeoutMs;
}

std::vector<InputEvent> Decoder::TakeEvents() { return std::exchange(events_, {}); }

void Decoder::SetShiftFlags(int flags) { EmitShift(flags); }

void Decoder::StartKittyProbe() {
  probing_ = true;
  kittyAnswered_ = false;
  colourAnswer_ = ColourAnswer::None;
}

std::optional<bool> Decoder::TakeKittyProbeResult() { return std::exchange(probeResult_, {}); }

std::optional<ColourAnswer> Decoder::TakeColourProbeResult() {
  return std::exchange(colourProbeResult_, {});
}

void Decoder::Reset() {
  pending_.clear();
  skippingSequence_ = false;
  inPaste_ = false;
  pasteEndSeen_ = false;
  pasteText_.clear();
  inDcs_ = false;
  mouseButtons_ = 0;
  reportsExpected_ = 0;
}

void Decoder::DecodeAll(bool final) {
  const std::string_view all = pending_;
  std::size_t pos = 0;
  while (pos < all.size()) {
    const Decoded step = DecodeOne(all.substr(pos), final);
    if (step.status == Decoded::kNeedMore) {
      if (!final) break;
      pos += 1;  // cannot happen: a final decision always uses bytes
      continue;
    }
    pos += step.size;
  }
  pending_.erase(0, pos);
}

Decoder::Decoded Decoder::DecodeOne(std::string_view in, bool final) {
  if (skippingSequence_ && SkipSequence(in[0])) return Decoded::Used(1);
  if (inDcs_) return DecodeDcs(in, final);
  if (inPaste_) return DecodePaste(in, final);
  if (probing_ && in[0] == kEsc && in.size() >= 2 && in[1] == 'P') {
    // A device control string: the answer to the colour query (DECRQSS).
    inDcs_ = true;
    dcs_.clear();
    return Decoded::Used(2);
  }
  if (in[0] == kEsc) return DecodeEscape(in, final);
  return DecodeText(in, final, false);
}

// A sequence that grew past kMaxSequence bytes is dropped up to its end.  The
// decision depends on each byte alone, so it is the same however the input
// is split.
Decoder::Decoded Decoder::Incomplete(std::size_t size, bool final, bool sawIntermediate) {
  if (size >= kMaxSequence) {
    skippingSequence_ = true;
    skippedIntermediate_ = sawIntermediate;
    return Decoded::Used(size);
  }
  return final ? Decoded::Used(size) : Decoded::NeedMore();
}

// True when the byte belonged to the dropped sequence: parameter bytes until
// the first intermediate byte, intermediate bytes, then the final byte.
bool Decoder::SkipSequence(char c) {
  if (IsParameterByte(c) && !skippedIntermediate_) return true;
  if (IsIntermediateByte(c)) {
    skippedIntermediate_ = true;
    return true;
  }
  skippingSequence_ = false;
  return IsFinalByte(c);
}

// ESC alone is the Esc key once nothing follows it in time; ESC before a
// character is Alt with that character; ESC before a sequence is Alt with
// that key (ESC ESC [A).
Decoder::Decoded Decoder::DecodeEscape(std::string_view in, bool final) {
  if (in.size() == 1) {
    if (!final) return Decoded::NeedMore();
    EmitKey(27, 0);
    return Decoded::Used(1);
  }
  const char next = in[1];
  if (next == '[') return DecodeCsi(in, final, false);
  if (next == 'O') return DecodeSs3(in, final, false);
  if (next == kEsc) {
    if (in.size() == 2) {
      if (!final) return Decoded::NeedMore();
      EmitAltScan(1);  // Alt+Esc
      return Decoded::Used(2);
    }
    if (in[2] == '[') return DecodeCsi(in.substr(1), final, true).After(1);
    if (in[2] == 'O') return DecodeSs3(in.substr(1), final, true).After(1);
    EmitKey(27, 0);  // Esc, then an Alt combination
    return Decoded::Used(1);
  }
  return DecodeText(in.substr(1), final, true).After(1);
}

// One character: ASCII, a control character, a UTF-8 sequence, or a byte with
// the eighth bit set that is no UTF-8 (Alt as 8-bit meta).
Decoder::Decoded Decoder::DecodeText(std::string_view in, bool final, bool alt) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const Utf8Char utf8 = DecodeUtf8Char(in);
  if (utf8.status == Utf8Char::kIncomplete && !final) return Decoded::NeedMore();
  if (utf8.status != Utf8Char::kComplete) {
    EmitAltAscii(lead & 0x7F);  // a byte with the eighth bit set that is no UTF-8: 8-bit meta
    return Decoded::Used(1);
  }
  if (alt) {
    if (utf8.cp < 0x80) {
      EmitAltAscii(static_cast<unsigned char>(utf8.cp));
    } else {
      EmitAltScan(AltScanFor(utf8.cp));
    }
  } else if (utf8.cp == 0) {
    EmitKey(0, 3);  // Ctrl+Space / Ctrl+@ as the PC gives Ctrl+2
  } else if (utf8.cp == 0x7F) {
    EmitKey(8, 0);
  } else if (utf8.cp < 0x80) {
    EmitKey(static_cast<std::uint8_t>(utf8.cp), 0);
  } else if (const int ch = Cp437FromUnicode(utf8.cp); ch >= 0) {
    EmitKey(static_cast<std::uint8_t>(ch), 0);
  }
  return Decoded::Used(utf8.size);
}

// Alt with an ASCII character, a control character included.
void Decoder::EmitAltAscii(unsigned char c) {
  if (c == '\t') {
    EmitKey(0, 15);  // ESC Tab: the Linux console's Shift+Tab
  } else if (c == '\r' || c == '\n') {
    EmitAltScan(28);
  } else if (c == 0x7F || c == 0x08) {
    EmitAltScan(14);
  } else if (c == kEsc) {
    EmitAltScan(1);
  } else if (c >= 1 && c <= 26) {
    EmitAltScan(AltScanFor(static_cast<char32_t>('a' + c - 1)), kModCtrl);  // Ctrl+Alt+letter
  } else {
    // A capital or a shifted symbol: Shift was held with Alt.
    constexpr std::string_view kShifted = "!@$%^&*()_+{}|:\"<>?~";  // # is a key of its own
    const bool shifted =
        (c >= 'A' && c <= 'Z') || kShifted.find(static_cast<char>(c)) != std::string_view::npos;
    EmitAltScan(AltScanFor(c), shifted ? kModShift : 0);
  }
}

// A control sequence is read first (ReadCsi), then handled by its final
// byte (HandleCsi).  Two older forms come before that: the Linux console's
// F1-F5 (ESC [ [ A..E) and mouse reports without SGR mode (ESC [ M b x y).
Decoder::Decoded Decoder::DecodeCsi(std::string_view in, bool final, bool alt) {
  const std::size_t n = in.size();
  if (n == 2) {
    if (!final) return Decoded::NeedMore();
    EmitAltScan(AltScanFor('['));  // ESC [ alone: Alt+[
    return Decoded::Used(2);
  }
  if (in[2] == '[') {
    if (n == 3) return final ? Decoded::Used(3) : Decoded::NeedMore();
    if (!IsFinalByte(in[3])) return Decoded::Used(3);
    CsiKey(std::string(in.substr(0, 4)), 1, 1, alt);
    return Decoded::Used(4);
  }
  if (in[2] == 'M') {
    if (n < 6) return final ? Decoded::Used(n) : Decoded::NeedMore();
    X10Mouse(in.substr(3, 3));
    return Decoded::Used(6);
  }
  const CsiRead read = ReadCsi(in);
  switch (read.form) {
    case CsiRead::kNoSequence:
      EmitAltScan(AltScanFor('['));  // ESC [ before something that is no sequence: Alt+[
      return Decoded::Used(2);
    case CsiRead::kIncomplete:
      return Incomplete(n, final, read.sawIntermediate);
    case CsiRead::kDropped:
      return Decoded::Used(read.size);
    case CsiRead::kComplete:
      HandleCsi(read, alt);
      return Decoded::Used(read.size);
  }
  return Decoded::Used(read.size);
}

// The form (ECMA-48): parameter bytes, intermediate bytes, a final byte.  Any
// other byte, or a parameter byte after an intermediate, is a stray byte: the
// sequence is dropped up to it and it is read anew.  The same rule holds byte
// by byte once a sequence is too long (SkipSequence).  A sequence with
// intermediate bytes or longer than kMaxSequence is dropped whole.
Decoder::CsiRead Decoder::ReadCsi(std::string_view in) {
  const std::size_t n = in.size();
  CsiRead read;
  std::size_t i = 2;
  while (i < n && IsParameterByte(in[i])) ++i;
  const std::size_t intermediates = i;
  while (i < n && IsIntermediateByte(in[i])) ++i;
  read.sawIntermediate = i != intermediates;
  if (i == 2 && !IsFinalByte(in[i])) return read;  // kNoSequence
  if (i == n) {
    read.form = CsiRead::kIncomplete;
    return read;
  }
  read.form = CsiRead::kDropped;
  read.finalByte = in[i];
  if (!IsFinalByte(read.finalByte)) {
    read.size = i;  // dropped up to the stray byte
    return read;
  }
  read.size = i + 1;
  if (i >= kMaxSequence || read.sawIntermediate) return read;
  read.form = CsiRead::kComplete;
  std::size_t j = 2;
  if (in[j] == '<' || in[j] == '=' || in[j] == '>' || in[j] == '?') read.params.prefix = in[j++];
  read.readable = ParseParams(in, j, read.params) == intermediates && !read.params.overflow;
  return read;
}

// The meaning of a complete control sequence, by its prefix and final byte.
void Decoder::HandleCsi(const CsiRead& csi, bool alt) {
  const Params& p = csi.params;
  const char last = csi.finalByte;
  if (p.prefix == '?' && last == 'c' && probing_) {
    // DA1 ends the probe, however many features the terminal lists (xterm: 12).
    probing_ = false;
    probeResult_ = kittyAnswered_;
    colourProbeResult_ = colourAnswer_;
    return;
  }
  if (!csi.readable) return;
  switch (p.prefix) {
    case '<':
      if (last == 'M' || last == 'm') SgrMouse(p, last == 'm');
      return;
    case '?':
      if (probing_ && last == 'u') kittyAnswered_ = true;
      return;
    case 0:
      break;
    default:
      return;
  }
  const int first = p.Get(0, 1);
  switch (last) {
    case 'u':
      CsiU(p, alt);
      return;
    case '~':
      if (first == 200) {  // a paste begins
        inPaste_ = true;
        pasteEnded_ = false;
        pasteEndSeen_ = false;
        pasteText_.clear();
        return;
      }
      if (first == 27 && p.count >= 3) {  // modifyOtherKeys
        CodepointKey(static_cast<char32_t>(p.Get(2, 0)), p.Get(1, 1), 0, alt);
        return;
      }
      break;
    case 'R':
      if (p.count == 2 && reportsExpected_ > 0) {
        --reportsExpected_;  // the answer to our cursor-position request
        return;
      }
      break;
    default:
      break;
  }
  ModifiedKey(p, last, alt);
}

// An extended key as CSI [number] [; modifiers] final: the modifiers as the
// second parameter (1;5D) or after a colon (1:5D); rxvt marks Ctrl with ^ and
// Ctrl+Shift with @ in place of ~.
void Decoder::ModifiedKey(const Params& p, char last, bool alt) {
  int modifiers = p.count >= 2 ? p.Get(1, 1) : p.Sub(0, 1, 1);
  const int eventType = p.count >= 2 ? p.Sub(1, 1, 1) : 1;
  if (last == '^') modifiers = 1 + kModCtrl;
  if (last == '@') modifiers = 1 + kModCtrl + kModShift;
  const bool vt220 = last == '~' || last == '^' || last == '@';
  CsiKey(vt220 ? "\x1b[" + std::to_string(p.Get(0, 1)) + "~" : std::string("\x1b[") + last,
         modifiers, eventType, alt);
}

Decoder::Decoded Decoder::DecodeSs3(std::string_view in, bool final, bool alt) {
  const std::size_t n = in.size();
  if (n == 2) {
    if (!final) return Decoded::NeedMore();
    EmitAltScan(AltScanFor('o'));  // ESC O alone: Alt+O
    return Decoded::Used(2);
  }
  // The same form as a control sequence: parameter bytes, intermediate
  // bytes, a final byte, so that a sequence too long to keep ends where
  // SkipSequence ends it.
  std::size_t i = 2;
  while (i < n && IsParameterByte(in[i])) ++i;
  const std::size_t parameters = i;
  if (i == 2 && !IsFinalByte(in[i])) {
    EmitAltScan(AltScanFor('o'));  // ESC O before something that is no sequence: Alt+O
    return Decoded::Used(2);
  }
  while (i < n && IsIntermediateByte(in[i])) ++i;
  if (i == n) return Incomplete(n, final, i != parameters);
  if (!IsFinalByte(in[i])) return Decoded::Used(i);  // malformed: dropped up to the stray byte
  const std::size_t used = i + 1;
  if (i >= kMaxSequence || i != parameters) return Decoded::Used(used);
  Params p;
  if (ParseParams(in, 2, p) != parameters || p.overflow) return Decoded::Used(used);
  const int modifiers = p.count > 0 ? p.Get(p.count - 1, 1) : 1;
  CsiKey(std::string("\x1bO") + in[i], modifiers, 1, alt);
  return Decoded::Used(used);
}

// Pasted text is data: printable characters only, delivered as one Paste
// event, never as keys.  Control characters are dropped; a newline ends the
// pasted text (the rest of the paste is dropped).  An end marker starts the
// paste's tail (kPasteTailMs), which every further marker starts again; the
// paste ends when the tail has passed.  Start markers inside are dropped.
// What comes with the end marker belongs to the paste.  What comes later is
// held: a further end marker shows that the first was part of the pasted
// text, so it is pasted too; otherwise it was typed, and is keys once the
// tail has passed (or a new paste starts), so no key typed right after a
// paste is lost.
Decoder::Decoded Decoder::DecodePaste(std::string_view in, bool final) {
  if (pasteEndSeen_ && lastByteAt_ > pasteEndAt_) {
    const std::size_t end = in.find(kPasteEnd);
    const std::size_t start = in.find(kPasteStart);
    if (end == std::string_view::npos && start == std::string_view::npos && !final) {
      return Decoded::NeedMore();
    }
    if (end == std::string_view::npos || start < end) {
      LeavePaste();
      return DecodeOne(in, final);
    }
  }
  if (in[0] == kEsc) {
    if (in.starts_with(kPasteEnd)) {
      pasteEndSeen_ = true;
      pasteEndAt_ = lastByteAt_;
      return Decoded::Used(kPasteEnd.size());
    }
    if (in.starts_with(kPasteStart)) return Decoded::Used(kPasteStart.size());
    const bool markerStart = kPasteEnd.starts_with(in) || kPasteStart.starts_with(in);
    if (!final && in.size() < kPasteEnd.size() && markerStart) return Decoded::NeedMore();
    return Decoded::Used(1);  // a stray Esc in pasted text is dropped
  }
  const Utf8Char utf8 = DecodeUtf8Char(in);
  if (utf8.status == Utf8Char::kIncomplete && !final) return Decoded::NeedMore();
  if (utf8.status != Utf8Char::kComplete) return Decoded::Used(1);  // not text: dropped
  EmitPasteChar(utf8.cp);
  return Decoded::Used(utf8.size);
}

void Decoder::EmitPasteChar(char32_t cp) {
  if (pasteEnded_) return;
  if (cp == '\r' || cp == '\n') {
    EndPaste();
    pasteEnded_ = true;
    return;
  }
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return;  // control characters
  const int ch = Cp437FromUnicode(cp);
  if (ch < 0x20 || pasteText_.size() >= kMaxPaste) return;
  pasteText_ += static_cast<char>(ch);
}

void Decoder::LeavePaste() {
  inPaste_ = false;
  pasteEndSeen_ = false;
  EndPaste();
}

void Decoder::EndPaste() {
  if (pasteText_.empty()) return;
  InputEvent event;
  event.type = InputEvent::Type::Paste;
  event.text = std::exchange(pasteText_, {});
  events_.push_back(std::move(event));
}

// The body of a device control string up to ST (ESC \\, or BEL); only its
// first kMaxDcs bytes are kept, however long it is and however it is split.
Decoder::Decoded Decoder::DecodeDcs(std::string_view in, bool final) {
  if (in[0] == kEsc) {
    if (in.size() == 1 && !final) return Decoded::NeedMore();
    inDcs_ = false;
    DcsDone();
    return Decoded::Used(in.size() >= 2 && in[1] == '\\' ? 2 : 1);
  }
  if (in[0] == '\a') {
    inDcs_ = false;
    DcsDone();
    return Decoded::Used(1);
  }
  if (dcs_.size() < kMaxDcs) dcs_ += in[0];
  return Decoded::Used(1);
}

// DECRQSS answers "1$r" and the SGR the terminal keeps: the 24-bit colour
// asked for (48;2;1;2;3 or 48:2::1:2:3), or an index into its palette.
void Decoder::DcsDone() {
  if (!dcs_.starts_with("1$r")) return;
  const bool direct = dcs_.find("48;2;1;2;3") != std::string::npos ||
                      dcs_.find("48:2::1:2:3") != std::string::npos ||
                      dcs_.find("48:2:1:2:3") != std::string::npos;
  const bool indexed =
      dcs_.find("48;5;") != std::string::npos || dcs_.find("48:5:") != std::string::npos;
  colourAnswer_ = direct ? ColourAnswer::Direct : indexed ? ColourAnswer::Indexed : colourAnswer_;
}

void Decoder::CsiKey(const std::string& canonical, int modifiers, int eventType, bool alt) {
  if (eventType == 3) return;  // a key release (keyboard protocol)
  const Sequence* s = FindSequence(canonical);
  if (s == nullptr) return;
  const int bits = std::max(modifiers - 1, 0) | s->modifiers | (alt ? kModAlt : 0);
  EmitScan(ScanFor(s->key, bits), bits);
}

// CSI code[:shifted[:base]] ; modifiers[:event] ; text u -- the keyboard
// protocol's key events, also the fixterms form CSI code;modifiers u.
void Decoder::CsiU(const Params& p, bool alt) {
  const auto code = static_cast<char32_t>(p.Get(0, 0));
  const int modifiers = p.Get(1, 1);
  const int eventType = p.Sub(1, 1, 1);
  if (code >= kLeftShiftKey && code <= kRightAltKey) {
    KittyModifierKey(code, eventType);
    return;
  }
  if (eventType == 3) return;
  const int bits = std::max(modifiers - 1, 0) | (alt ? kModAlt : 0);
  if (code >= kFirstPrivateKey && code <= kLastPrivateKey) {
    for (const KeypadKey& k : kKeypadKeys) {
      if (k.code != code) continue;
      EmitScan(ScanFor(k.key, bits), bits);
      return;
    }
    if (code == kKeypadEnter) {
      CodepointKey('\r', modifiers, 0, alt);
      return;
    }
    if (p.count < 3 || (bits & (kModAlt | kModCtrl))) return;  // keypad without text
  }
  const bool controlKey = code == 27 || code == '\r' || code == '\t' || code == 127 || code == 8;
  if (p.count >= 3 && !controlKey && !(bits & (kModAlt | kModCtrl))) {
    // The text the key types (with the keyboard protocol's flag 16).
    for (int j = 0; j < Params::kMaxSub && p.values[2][j] >= 0; ++j) {
      if (const int ch = Cp437FromUnicode(static_cast<char32_t>(p.values[2][j])); ch >= 0) {
        EmitKey(static_cast<std::uint8_t>(ch), 0);
      }
    }
    return;
  }
  char32_t key = code;
  if ((bits & kModShift) && p.Sub(0, 1, -1) > 0) key = static_cast<char32_t>(p.Sub(0, 1, 0));
  CodepointKey(key, modifiers, static_cast<char32_t>(p.Sub(0, 2, 0)), alt);
}

// A key given as its code point and xterm modifiers; baseKey is the key at
// that position on a US keyboard when the terminal says so (0 when not).
void Decoder::CodepointKey(char32_t cp, int modifiers, char32_t baseKey, bool alt) {
  const int bits = std::max(modifiers - 1, 0) | (alt ? kModAlt : 0);
  const bool withAlt = bits & kModAlt, withCtrl = bits & kModCtrl, withShift = bits & kModShift;
  switch (cp) {
    case 27:
      withAlt ? EmitAltScan(1, bits) : EmitKey(27, 0);
      return;
    case '\r':
      withAlt ? EmitAltScan(28, bits) : EmitKey(withCtrl ? 10 : 13, 0);
      return;
    case '\t':
      if (withShift) {
        EmitKey(0, 15);
      } else if (withAlt) {
        EmitAltScan(165, bits);
      } else {
        EmitKey(withCtrl ? 0 : 9, withCtrl ? 148 : 0);
      }
      return;
    case 127:
    case 8:
      withAlt ? EmitAltScan(14, bits) : EmitKey(withCtrl ? 127 : 8, 0);
      return;
    default:
      break;
  }
  if (withAlt) {
    EmitAltScan(AltScanFor(baseKey != 0 ? baseKey : cp), bits);
    return;
  }
  if (withCtrl) {
    if (cp == ' ' || cp == '@' || cp == '2') {
      EmitKey(0, 3);
    } else if (const int ch = ControlCharFor(cp); ch >= 0) {
      EmitKey(static_cast<std::uint8_t>(ch), 0);
    }
    return;
  }
  if (withShift && cp >= 'a' && cp <= 'z') cp -= 32;
  if (const int ch = Cp437FromUnicode(cp); ch >= 0) EmitKey(static_cast<std::uint8_t>(ch), 0);
}

// The keyboard protocol reports modifier keys themselves: the shift flags
// follow them, so a lone Alt press and release is seen.
void Decoder::KittyModifierKey(char32_t code, int eventType) {
  constexpr std::pair<char32_t, int> kModifierKeys[] = {
      {kLeftShiftKey, kHeldLeftShift}, {kRightShiftKey, kHeldRightShift},
      {kLeftCtrlKey, kHeldLeftCtrl},   {kRightCtrlKey, kHeldRightCtrl},
      {kLeftAltKey, kHeldLeftAlt},     {kRightAltKey, kHeldRightAlt},
  };
  int bit = 0;
  for (const auto& [key, held] : kModifierKeys) {
    if (key == code) bit = held;
  }
  if (bit == 0) return;  // Super, Hyper, Meta
  kittyModifiers_ = eventType == 3 ? kittyModifiers_ & ~bit : kittyModifiers_ | bit;
  int flags = 0;
  if (kittyModifiers_ & kHeldLeftShift) flags |= kLeftShift;
  if (kittyModifiers_ & kHeldRightShift) flags |= kRightShift;
  if (kittyModifiers_ & (kHeldLeftCtrl | kHeldRightCtrl)) flags |= kCtrl;
  if (kittyModifiers_ & (kHeldLeftAlt | kHeldRightAlt)) flags |= kAlt;
  EmitShift(flags);
}

// CSI < b ; x ; y M (press, motion) or m (release).  b: 0 left, 1 middle,
// 2 right, 3 none; +32 motion; +64 wheel (64 up, 65 down; sideways ignored),
// which later drivers report as a wheel count.
void Decoder::SgrMouse(const Params& p, bool release) {
  if (p.count != 3) return;
  const int b = p.Get(0, 0);
  if (b & 128) return;
  if (b & 64) {
    if (!release && (b & 3) < 2) MouseAt(p.Get(1, 1), p.Get(2, 1), (b & 3) == 0 ? -1 : 1);
    return;
  }
  const int low = b & 3;
  const int bit = low == 0 ? 1 : low == 1 ? 4 : low == 2 ? 2 : 0;
  if (release) {
    mouseButtons_ = bit == 0 ? 0 : mouseButtons_ & ~bit;
  } else if ((b & 32) && bit == 0) {
    mouseButtons_ = 0;  // motion with no button down
  } else {
    mouseButtons_ |= bit;
  }
  MouseAt(p.Get(1, 1), p.Get(2, 1));
}

void Decoder::X10Mouse(std::string_view bytes) {
  const int b = static_cast<unsigned char>(bytes[0]) - 32;
  if (b < 0 || (b & 128)) return;
  if (b & 64) {
    if ((b & 3) < 2) {
      MouseAt(static_cast<unsigned char>(bytes[1]) - 32, static_cast<unsigned char>(bytes[2]) - 32,
              (b & 3) == 0 ? -1 : 1);
    }
    return;
  }
  const int low = b & 3;
  const int bit = low == 0 ? 1 : low == 1 ? 4 : low == 2 ? 2 : 0;
  mouseButtons_ = bit == 0 ? 0 : mouseButtons_ | bit;
  MouseAt(static_cast<unsigned char>(bytes[1]) - 32, static_cast<unsigned char>(bytes[2]) - 32);
}

void Decoder::MouseAt(int x, int y, int wheel) {
  InputEvent event;
  event.type = InputEvent::Type::Mouse;
  event.buttons = mouseButtons_;
  event.wheel = wheel;
  event.column = std::clamp(x, 1, kColumns);
  event.row = std::clamp(y, 1, kMaxRows);
  events_.push_back(event);
}

void Decoder::EmitKey(std::uint8_t ch, std::uint8_t scan) {
  InputEvent event;
  event.type = InputEvent::Type::Key;
  event.key = Key{ch, scan};
  events_.push_back(event);
}

void Decoder::EmitScan(std::uint8_t scan, int bits) {
  if (bits & kModAlt) {
    EmitAltScan(scan, bits);
  } else if (scan != 0) {
    EmitKey(0, scan);
  }
}

// An Alt combination as a PC keyboard shows it: Alt goes down, the key comes
// while Alt is down, Alt goes up; when Alt is already known to be down (the
// keyboard protocol, the Linux console), just the key.
// Shift and Ctrl held with Alt stay in the replay (bits: the xterm modifier
// bits of the report), so Alt with Shift or Ctrl is never a plain Alt.
void Decoder::EmitAltScan(std::uint8_t scan, int bits) {
  if (scan == 0) return;
  if (shiftFlags_ & kAlt) {
    EmitKey(0, scan);
    return;
  }
  const int flags = shiftFlags_;
  const int held = ((bits & kModShift) ? kLeftShift : 0) | ((bits & kModCtrl) ? kCtrl : 0);
  EmitShift(flags | held | kAlt);
  EmitKey(0, scan);
  EmitShift(flags);
}

void Decoder::EmitShift(int flags) {
  if (flags == shiftFlags_) return;
  shiftFlags_ = flags;
  InputEvent event;
  event.type = InputEvent::Type::Shift;
  event.shiftFlags = flags;
  events_.push_back(event);
}

}  // namespace platform::terminal
