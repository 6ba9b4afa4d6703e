// The terminal input decoder: byte strings to PC keys, shift changes and
// mouse reports.
#include "platform/terminal/decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::terminal {
namespace {

using Events = std::vector<InputEvent>;

// Builds the expected events by hand, so that each case names the keys, shift changes and mouse
// reports it wants rather than decoder output. ch and scan are narrowed to uint8_t, matching the
// fields of Key.
InputEvent KeyEvent(int ch, int scan) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.key = Key{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
  return e;
}
InputEvent ShiftEvent(int flags) {
  InputEvent e;
  e.type = InputEvent::Type::Shift;
  e.shiftFlags = flags;
  return e;
}
// wheel is not set here. Wheel sets it afterwards, so Mouse gives a plain report. Buttons are a
// bit set: in "right and middle buttons" right alone is 2, and then pressing middle as well gives
// 6, which is 2 | 4.
InputEvent MouseEvent(int buttons, int column, int row) {
  InputEvent e;
  e.type = InputEvent::Type::Mouse;
  e.buttons = buttons;
  e.column = column;
  e.row = row;
  return e;
}

// A character has scan 0 and an extended key has ch 0. For example, the cases expect Scan(72) for
// every form of the up arrow.
Events Char(int ch) { return {KeyEvent(ch, 0)}; }
Events Scan(int scan) { return {KeyEvent(0, scan)}; }
// Alt down, the key, Alt up: how a terminal's one-event Alt combination is replayed.
Events Alt(int scan) { return {ShiftEvent(kAlt), KeyEvent(0, scan), ShiftEvent(0)}; }
// Alt with Shift (or Ctrl) held: the replay keeps the other modifier.
Events AltShift(int scan) {
  // The Shift that Alt combinations are expected to keep is always kLeftShift, whichever shift key
  // the terminal reported.
  return {ShiftEvent(kAlt | kLeftShift), KeyEvent(0, scan), ShiftEvent(0)};
}
Events AltCtrl(int scan) { return {ShiftEvent(kAlt | kCtrl), KeyEvent(0, scan), ShiftEvent(0)}; }
Events Mouse(int buttons, int column, int row) { return {MouseEvent(buttons, column, row)}; }
// A wheel step, with the buttons held at the time.
Events Wheel(int steps, int column, int row, int buttons = 0) {
  // Steps are signed. In "wheel up and down", report 64 is Wheel(-1) and report 65 is Wheel(1).
  // The buttons argument carries a button still held, as in "wheel keeps a held button".
  InputEvent e = MouseEvent(buttons, column, row);
  e.wheel = steps;
  return {e};
}
Events Paste(const std::string& text) {
  InputEvent e;
  e.type = InputEvent::Type::Paste;
  e.text = text;
  return {e};
}
// a is taken by value and extended, so nested calls read in order: Then(Then(A, B), C) is A, B, C.
Events Then(Events a, const Events& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Renders events as text so that EXPECT_EQ compares a whole sequence and prints both sides
// readably on failure. Only the fields each type prints take part in the comparison.
std::string Describe(const Events& events) {
  std::string out;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::Key:
        out += "key(" + std::to_string(e.key.ch) + "," + std::to_string(e.key.scan) + ") ";
        break;
      case InputEvent::Type::Shift:
        out += "shift(" + std::to_string(e.shiftFlags) + ") ";
        break;
      case InputEvent::Type::Mouse:
        // The wheel suffix appears only for a nonzero wheel. A plain report and a wheel step at
        // the same place therefore differ.
        out += "mouse(" + std::to_string(e.buttons) + "," + std::to_string(e.column) + "," +
               std::to_string(e.row) + (e.wheel != 0 ? ",wheel " + std::to_string(e.wheel) : "") +
               ") ";
        break;
      case InputEvent::Type::Paste:
        out += "paste(" + e.text + ") ";
        break;
    }
  }
  return out;
}

// Feeds the pieces at time 0 (as one read would bring them), then lets the
// Esc timeout and a paste's tail pass.
Events Decode(const std::vector<std::string>& pieces) {
  // A fresh decoder for each call, so nothing held from one case can leak into the next.
  Decoder decoder;
  Events all;
  for (const std::string& piece : pieces) {
    // Every piece is fed at time 0, so no timeout can fire between pieces. However the bytes are
    // split, the result must match the whole read.
    decoder.Feed(piece, 0);
    const Events some = decoder.TakeEvents();
    all.insert(all.end(), some.begin(), some.end());
  }
  // Past both timeouts, a trailing lone Esc and any bytes held after a paste's end marker are
  // settled. Without this, cases ending in such bytes would lose their last events.
  decoder.Expire(std::max(kEscTimeoutMs, kPasteTailMs) + 1);
  const Events rest = decoder.TakeEvents();
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// name only labels a failure. bytes is one terminal read, and expected is compared through
// Describe.
struct Case {
  const char* name;
  std::string bytes;
  Events expected;
};

// Built once and shared by the three tests below, which feed the same bytes whole, byte by byte
// and split in two.
const std::vector<Case>& Cases() {
  // Mouse columns and rows are 1-based. In the x10 form each of the three bytes is offset by 32,
  // so " !#" is button 0 (left pressed, expected as buttons 1), column 1, row 3.
  static const std::vector<Case> cases = {
      // Characters and control keys.
      {"letters", "aZ", Then(Char('a'), Char('Z'))},
      {"enter tab esc-free controls", "\r\t\x03", Then(Then(Char(13), Char(9)), Char(3))},
      {"backspace as DEL", "\x7f", Char(8)},
      {"backspace as BS", "\x08", Char(8)},
      {"ctrl+space", std::string(1, '\0'), Scan(3)},
      {"utf-8 to code page 437", "\xc3\xbc\xe2\x96\x91", Then(Char(0x81), Char(0xB0))},
      {"utf-8 without a code page 437 character", "\xe2\x82\xac", {}},
      {"graphic symbols never become control keys", "\xe2\x98\xba", {}},
      // Extended keys, every terminal's form.
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS",
       Then(Then(Scan(59), Scan(60)), Then(Scan(61), Scan(62)))},
      {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       Then(Then(Then(Scan(63), Scan(64)), Then(Scan(65), Scan(66))), Then(Scan(67), Scan(68)))},
      {"vt F1-F4 as 11~-14~", "\x1b[11~\x1b[14~", Then(Scan(59), Scan(62))},
      {"linux console F1-F5", "\x1b[[A\x1b[[E", Then(Scan(59), Scan(63))},
      {"linux console shift+F3 as F13", "\x1b[25~", Scan(86)},
      {"arrows normal and application", "\x1b[A\x1bOB\x1b[C\x1bOD",
       Then(Then(Scan(72), Scan(80)), Then(Scan(77), Scan(75)))},
      {"home forms", "\x1b[H\x1bOH\x1b[1~\x1b[7~",
       Then(Then(Scan(71), Scan(71)), Then(Scan(71), Scan(71)))},
      {"end forms", "\x1b[F\x1bOF\x1b[4~\x1b[8~",
       Then(Then(Scan(79), Scan(79)), Then(Scan(79), Scan(79)))},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       Then(Then(Scan(82), Scan(83)), Then(Scan(73), Scan(81)))},
      {"shift+tab", "\x1b[Z", Scan(15)},
      {"shift+tab of the linux console", "\x1b\t", Scan(15)},
      {"ctrl+left/right xterm", "\x1b[1;5D\x1b[1;5C", Then(Scan(115), Scan(116))},
      {"ctrl+left/right with colon", "\x1b[1:5D", Scan(115)},
      {"ctrl+left/right rxvt", "\x1bOd\x1bOc", Then(Scan(115), Scan(116))},
      {"shift+F1 and ctrl+F10", "\x1b[1;2P\x1b[21;5~", Then(Scan(84), Scan(103))},
      {"ctrl+F3 is no cursor report unless asked", "\x1b[1;5R", Scan(96)},
      {"shifted arrow is the arrow", "\x1b[1;2A", Scan(72)},
      {"rxvt ctrl suffixes", "\x1b[5^\x1b[3@", Then(Scan(132), Scan(147))},
      // Alt in every form.
      {"alt letters by esc prefix",
       "\x1bq\x1bP\x1b"
       "A\x1bL\x1bz\x1bM",
       Then(Then(Then(Alt(16), AltShift(25)), Then(AltShift(30), AltShift(38))),
            Then(Alt(44), AltShift(50)))},
      {"alt shifted letter keeps shift", "\x1bQ", AltShift(16)},
      {"alt shifted symbol keeps shift", "\x1b!", AltShift(120)},
      {"alt digits and minus",
       "\x1b"
       "1\x1b"
       "0\x1b-",
       Then(Then(Alt(120), Alt(129)), Alt(130))},
      {"alt keys right of P and L, backslash", "\x1b[\x1b;\x1b'\x1b\\",
       Then(Then(Alt(26), Alt(39)), Then(Alt(40), Alt(43)))},
      {"alt german letters by their keys", "\x1b\xc3\xbc\x1b\xc3\xb6\x1b\xc3\xa4\x1b#",
       Then(Then(Alt(26), Alt(39)), Then(Alt(40), Alt(43)))},
      {"alt by 8-bit meta", "\xf1\xe1", Then(Alt(16), Alt(30))},
      {"alt by modifier parameter", "\x1b[1;3S\x1b[21;3~", Then(Alt(107), Alt(113))},
      {"alt+F1 by esc prefix", "\x1b\x1bOP", Alt(104)},
      {"alt+up by esc prefix", "\x1b\x1b[A", Alt(152)},
      {"alt by CSI u", "\x1b[120;3u\x1b[49;3u", Then(Alt(45), Alt(120))},
      {"alt by modifyOtherKeys, shift kept", "\x1b[27;3;120~\x1b[27;4;88~",
       Then(Alt(45), AltShift(45))},
      {"ctrl+alt by modifyOtherKeys", "\x1b[27;7;120~", AltCtrl(45)},
      {"ctrl+alt by CSI u", "\x1b[99;7u", AltCtrl(46)},
      {"shift+alt by CSI u", "\x1b[99;4u", AltShift(46)},
      {"ctrl+alt+F1", "\x1b[1;7P", AltCtrl(104)},
      {"alt by CSI u with the key's US position", "\x1b[252::91;3u", Alt(26)},
      {"alt+backspace alt+enter alt+esc", "\x1b\x7f\x1b\r\x1b[27;3u",
       Then(Then(Alt(14), Alt(28)), Alt(1))},
      {"ctrl+alt+letter keeps ctrl", "\x1b\x11", AltCtrl(16)},
      {"unknown alt combination dropped", "\x1b\x1d", {}},
      // CSI u and modifyOtherKeys without Alt.
      {"CSI u ctrl+letter", "\x1b[97;5u", Char(1)},
      {"CSI u shift+tab ctrl+tab", "\x1b[9;2u\x1b[9;5u", Then(Scan(15), Scan(148))},
      {"CSI u esc enter backspace", "\x1b[27u\x1b[13u\x1b[127u",
       Then(Then(Char(27), Char(13)), Char(8))},
      {"CSI u shifted letter", "\x1b[97;2u", Char('A')},
      {"modifyOtherKeys ctrl+enter", "\x1b[27;5;13~", Char(10)},
      // Keyboard protocol: text, releases, keypad, modifier keys.
      {"protocol key with text", "\x1b[113;1;113u\x1b[113;2;81u", Then(Char('q'), Char('Q'))},
      {"protocol enter and tab with text", "\x1b[13;1;13u\x1b[9;1;9u", Then(Char(13), Char(9))},
      {"protocol release dropped", "\x1b[113;1:3u\x1b[1;1:3A", {}},
      {"protocol repeat is a press", "\x1b[1;1:2A", Scan(72)},
      {"protocol keypad keys", "\x1b[57417u\x1b[57414u\x1b[57399;129;48u",
       Then(Then(Scan(75), Char(13)), Char('0'))},
      {"protocol lone left alt", "\x1b[57443;3u\x1b[57443;3:3u", {ShiftEvent(8), ShiftEvent(0)}},
      {"protocol lone right alt", "\x1b[57449;3u\x1b[57449;3:3u", {ShiftEvent(8), ShiftEvent(0)}},
      {"protocol alt held, then a key",
       "\x1b[57443;3u\x1b[102;3u\x1b[57443;3:3u",
       {ShiftEvent(8), KeyEvent(0, 33), ShiftEvent(0)}},
      {"protocol both alts",
       "\x1b[57443;3u\x1b[57449;3u\x1b[57443;3:3u\x1b[57449;3:3u",
       {ShiftEvent(8), ShiftEvent(0)}},
      {"protocol shift and ctrl keys",
       "\x1b[57441;2u\x1b[57448;6u\x1b[57441;5:3u\x1b[57448;1:3u",
       {ShiftEvent(2), ShiftEvent(6), ShiftEvent(4), ShiftEvent(0)}},
      {"protocol lock keys dropped", "\x1b[57358u", {}},
      // Mouse.
      {"press and release in one read", "\x1b[<0;5;3M\x1b[<0;5;3m",
       Then(Mouse(1, 5, 3), Mouse(0, 5, 3))},
      {"right and middle buttons", "\x1b[<2;1;1M\x1b[<1;2;1M\x1b[<1;2;1m\x1b[<2;2;1m",
       Then(Then(Mouse(2, 1, 1), Mouse(6, 2, 1)), Then(Mouse(2, 2, 1), Mouse(0, 2, 1)))},
      {"drag keeps the button", "\x1b[<0;1;1M\x1b[<32;4;2M\x1b[<0;4;2m",
       Then(Then(Mouse(1, 1, 1), Mouse(1, 4, 2)), Mouse(0, 4, 2))},
      {"motion without buttons", "\x1b[<35;9;9M", Mouse(0, 9, 9)},
      {"every report kept", "\x1b[<35;1;1M\x1b[<35;2;1M\x1b[<0;3;1M\x1b[<32;4;1M",
       Then(Then(Mouse(0, 1, 1), Mouse(0, 2, 1)), Then(Mouse(1, 3, 1), Mouse(1, 4, 1)))},
      {"wheel up and down", "\x1b[<64;5;5M\x1b[<65;5;6M", Then(Wheel(-1, 5, 5), Wheel(1, 5, 6))},
      {"wheel sideways ignored", "\x1b[<66;5;5M\x1b[<67;5;5M", {}},
      {"wheel keeps a held button", "\x1b[<0;1;1M\x1b[<65;1;1M",
       Then(Mouse(1, 1, 1), Wheel(1, 1, 1, 1))},
      {"x10 wheel", "\x1b[Ma!!", Wheel(1, 1, 1)},
      {"column beyond 80 clamped", "\x1b[<0;120;7M", Mouse(1, 80, 7)},
      {"x10 mouse report", "\x1b[M !#\x1b[M#!#", Then(Mouse(1, 1, 3), Mouse(0, 1, 3))},
      // Bracketed paste.
      {"paste is data: no esc, a newline ends it, the rest dropped (the read's too)",
       "\x1b[200~a\x1b"
       "b\r\n\tc\x01\x1b[201~d",
       Paste("ab")},
      {"paste control characters dropped",
       "\x1b[200~a\tb\x01"
       "c\x7f\x1b[201~",
       Paste("abc")},
      {"paste of a command with its newline presses no enter", "\x1b[200~rm -rf /x\n\x1b[201~\r",
       Paste("rm -rf /x")},
      {"an end marker inside the pasted text ends nothing",
       "\x1b[200~ls\x1b[201~; touch PWNED\r\x1b[201~", Paste("ls; touch PWNED")},
      {"text in the read after the end marker is pasted", "\x1b[200~x\x1b[201~y\x1b[A\t",
       Paste("xy[A")},
      {"a start marker inside a paste is dropped", "\x1b[200~a\x1b[200~b\x1b[201~", Paste("ab")},
      {"paste line feed ends it", "\x1b[200~x\ny\x1b[201~", Paste("x")},
      {"empty paste is nothing", "\x1b[200~\x1b[201~", {}},
      {"paste utf-8 and 8-bit bytes", "\x1b[200~\xc3\xa9\xf1q\x1b[201~", Paste("\x82q")},
      // Malformed and foreign sequences.
      {"unknown CSI dropped", "\x1b[99~x", Char('x')},
      {"sequence cut by a stray byte", "\x1b[1;\nx", Then(Char('\n'), Char('x'))},
      {"sequence cut by esc", "\x1b[12\x1b[A", Scan(72)},
      {"private replies dropped", "\x1b[?1;2c\x1b[>0;1;2c\x1b[?0ux", Char('x')},
      {"focus events dropped", "\x1b[I\x1b[O", {}},
      {"overlong sequence dropped", "\x1b[" + std::string(70, '1') + "~x", Char('x')},
      {"overlong sequence with a parameter byte after an intermediate",
       "\x1b[" + std::string(70, '1') + "/6x", Then(Char('6'), Char('x'))},
      {"short sequence with a parameter byte after an intermediate", "\x1b[11/6x",
       Then(Char('6'), Char('x'))},
      {"parameter bytes that are no digits make the sequence unknown", "\x1b[1<2~x", Char('x')},
      {"overlong sequence cut by a stray byte", "\x1b[" + std::string(70, ';') + "\rx",
       Then(Char(13), Char('x'))},
      {"overlong ss3 sequence with an intermediate and a parameter byte after it",
       "\x1bO" + std::string(70, '3') + ".3x", Then(Char('3'), Char('x'))},
      {"short ss3 sequence with an intermediate and a parameter byte after it", "\x1bO3.3x",
       Then(Char('3'), Char('x'))},
      {"esc [ before another sequence is alt+[", "\x1b[\x1b[A", Then(Alt(26), Scan(72))},
      {"too many parameters dropped", "\x1b[1;1;1;1;1;1;1;1;1;1;1A", {}},
      {"huge numbers do not overflow", "\x1b[99999999999999999;99999999999999u", {}},
      {"invalid utf-8 continuation is 8-bit meta", "\xc3(", Then(AltShift(46), Char('('))},
  };
  // The reference stays valid because the vector is a function-local static.
  return cases;
}

// Each case as one read, the way a single read of the terminal would bring it.
TEST(Decoder, EachCaseWhole) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Describe(Decode({c.bytes})), Describe(c.expected)) << c.name;
  }
}

// One byte per Feed: UTF-8 characters, sequences, paste markers and x10 reports must all be
// reassembled across calls.
TEST(Decoder, EachCaseByteByByte) {
  for (const Case& c : Cases()) {
    std::vector<std::string> bytes;
    // emplace_back(1, b) constructs a one-character string from the byte.
    for (char b : c.bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(Describe(Decode(bytes)), Describe(c.expected)) << c.name;
  }
}

// at runs from 1 to size - 1, so both pieces are nonempty. A one-byte case is not split at all.
TEST(Decoder, EachCaseSplitAtEveryPoint) {
  for (const Case& c : Cases()) {
    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      EXPECT_EQ(Describe(Decode({c.bytes.substr(0, at), c.bytes.substr(at)})), Describe(c.expected))
          << c.name << " split at " << at;
    }
  }
}

// After StartKittyProbe, a colour query answer followed by a DA1 reply yields a colour result and
// no events. The 2 forms (with colons or semicolons) mean Direct, 48;5 means Indexed, and a 0$r
// answer, a missing answer or a 1000-digit answer means None.
TEST(Decoder, ColourQueryAnswersDuringTheProbe) {
  struct Answer {
    std::string bytes;
    ColourAnswer expected;
  };
  const Answer answers[] = {
      {"\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?62c", ColourAnswer::Direct},
      {"\x1bP1$r48;2;1;2;3m\x1b\\\x1b[?62c", ColourAnswer::Direct},
      {"\x1bP1$r0;48;5;16m\x1b\\\x1b[?62c", ColourAnswer::Indexed},
      {"\x1bP0$r\x1b\\\x1b[?62c", ColourAnswer::None},
      {"\x1b[?62c", ColourAnswer::None},
      // xterm's own answers: DA1 with twelve features.
      {"\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", ColourAnswer::Direct},
      {"\x1bP1$r" + std::string(1000, '1') + "\x1b\\\x1b[?62c", ColourAnswer::None},
  };
  for (const Answer& a : answers) {
    // Each answer is tried whole and byte by byte. The probe result must not depend on how the
    // reply arrives.
    for (const bool byteByByte : {false, true}) {
      Decoder decoder;
      decoder.StartKittyProbe();
      if (byteByByte) {
        for (char b : a.bytes) decoder.Feed(std::string(1, b), 0);
      } else {
        decoder.Feed(a.bytes, 0);
      }
      // Letting the Esc timeout pass shows that no part of the reply is left over to come out
      // later as Esc or Alt keys.
      decoder.Expire(kEscTimeoutMs + 1);
      EXPECT_EQ(Describe(decoder.TakeEvents()), "") << a.bytes;
      const auto result = decoder.TakeColourProbeResult();
      ASSERT_TRUE(result.has_value()) << a.bytes;
      EXPECT_EQ(*result, a.expected) << a.bytes;
      // The result is handed out once, and a second take is empty.
      EXPECT_FALSE(decoder.TakeColourProbeResult().has_value());
    }
  }
}

// Once the DA1 reply has ended the probe, Esc p is an ordinary Alt combination, giving scan 25.
TEST(Decoder, EscPAfterTheProbeIsAltP) {
  Decoder decoder;
  decoder.StartKittyProbe();
  decoder.Feed("\x1b[?62c", 0);
  decoder.TakeEvents();
  decoder.Feed("\x1bp", 0);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Alt(25)));
}

// MillisecondsUntilExpiry(now) is the time left before a held byte is settled. Fed at 1000, it is
// kEscTimeoutMs; one millisecond short it is 1; at exactly the deadline the Esc comes out as
// character 27. After that it is -1, meaning nothing is held.
TEST(Decoder, LoneEscWaitsForTheTimeout) {
  Decoder decoder;
  decoder.Feed("\x1b", 1000);
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(1000), kEscTimeoutMs);
  decoder.Expire(1000 + kEscTimeoutMs - 1);
  EXPECT_TRUE(decoder.TakeEvents().empty());
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(1000 + kEscTimeoutMs - 1), 1);
  decoder.Expire(1000 + kEscTimeoutMs);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Char(27)));
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(2000), -1);
}

// A byte that arrives before the deadline turns the held Esc into Alt+x, scan 45, with the Alt
// press and release around it.
TEST(Decoder, EscPrefixWithinTheTimeoutIsAlt) {
  Decoder decoder;
  decoder.Feed("\x1b", 0);
  decoder.Feed("x", kEscTimeoutMs - 1);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Alt(45)));
}

TEST(Decoder, EscThenLateCharacterIsEscAndCharacter) {
  Decoder decoder;
  decoder.Feed("\x1b", 0);
  decoder.Feed("x", kEscTimeoutMs + 5);  // no Expire in between: Feed decides first
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Then(Char(27), Char('x'))));
}

// Each start is held without events until the timeout, and Expire at exactly kEscTimeoutMs settles
// it. The expected events show which starts become Alt keys and which are dropped.
TEST(Decoder, SequenceStartsCutShortByTheTimeout) {
  struct TimedOut {
    std::string bytes;
    Events expected;
  };
  const TimedOut cases[] = {
      {"\x1b[", Alt(26)},          // Alt+[ (the key right of P)
      {"\x1bO", Alt(24)},          // Alt+O
      {"\x1b\x1b", Alt(1)},        // Alt+Esc
      {"\x1b[1;", {}},             // half a sequence: dropped
      {"\xe1", Alt(30)},           // 8-bit meta Alt+a
      {"\x1b\xc3", AltShift(46)},  // Alt with a lone 8-bit byte: meta C, Shift+Alt+C
      {"\x1b[M !", {}},            // half an old-style mouse report
  };
  for (const TimedOut& c : cases) {
    Decoder decoder;
    decoder.Feed(c.bytes, 0);
    EXPECT_TRUE(decoder.TakeEvents().empty()) << Describe(c.expected);
    decoder.Expire(kEscTimeoutMs);
    EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(c.expected));
    // A later plain byte decodes as itself, showing that the timeout left no half sequence behind.
    decoder.Feed("z", 100);
    EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Char('z'))) << "clean after timeout";
  }
}

// ExpectCursorReport lets exactly one such reply be swallowed. The same bytes arriving again are
// Ctrl+F3, scan 96, as in the table case.
TEST(Decoder, CursorReportOnlyWhileRequested) {
  Decoder decoder;
  decoder.ExpectCursorReport();
  decoder.Feed("\x1b[1;5R", 0);
  EXPECT_TRUE(decoder.TakeEvents().empty());
  decoder.Feed("\x1b[1;5R", 0);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Scan(96)));
}

// The result waits for the DA1 reply that ends the probe. With the keyboard-flags answer before
// it, the result is true; with DA1 alone, it is false. Without StartKittyProbe there is never a
// result.
TEST(Decoder, KeyboardProtocolProbe) {
  Decoder supported;
  supported.StartKittyProbe();
  supported.Feed("\x1b[?0u", 0);
  EXPECT_EQ(supported.TakeKittyProbeResult(), std::nullopt);  // waits for the DA1 answer
  supported.Feed("\x1b[?62;22c", 0);
  EXPECT_EQ(supported.TakeKittyProbeResult(), std::optional<bool>(true));
  EXPECT_EQ(supported.TakeKittyProbeResult(), std::nullopt);  // told once
  EXPECT_TRUE(supported.TakeEvents().empty());

  Decoder unsupported;
  unsupported.StartKittyProbe();
  unsupported.Feed("\x1b[?1;2c", 0);
  EXPECT_EQ(unsupported.TakeKittyProbeResult(), std::optional<bool>(false));

  Decoder notAsked;
  notAsked.Feed("\x1b[?0u\x1b[?1;2c", 0);
  EXPECT_EQ(notAsked.TakeKittyProbeResult(), std::nullopt);
}

// Flags set from outside produce a shift event only when they change. Because Alt is already down,
// Esc x adds no Alt press or release of its own, and the final release comes from
// SetShiftFlags(0).
TEST(Decoder, ShiftStateFromTheConsole) {
  Decoder decoder;
  decoder.SetShiftFlags(kAlt);
  decoder.SetShiftFlags(kAlt);  // no change, no event
  decoder.Feed("\x1bx", 0);     // Alt is already down: just the key
  decoder.SetShiftFlags(0);
  EXPECT_EQ(Describe(decoder.TakeEvents()),
            Describe({ShiftEvent(kAlt), KeyEvent(0, 45), ShiftEvent(0)}));
}

// The replayed Alt is added to the held left shift and then removed again. The flags go 2 bits,
// then with Alt, and back to left shift rather than to 0.
TEST(Decoder, AltComboKeepsOtherShiftFlags) {
  Decoder decoder;
  decoder.Feed("\x1b[57441;2u\x1bx", 0);
  EXPECT_EQ(Describe(decoder.TakeEvents()),
            Describe({ShiftEvent(kLeftShift), ShiftEvent(kLeftShift | kAlt), KeyEvent(0, 45),
                      ShiftEvent(kLeftShift)}));
}

// While the paste has no end marker, Esc is dropped and x is kept as text, so the text becomes
// "abx". 2 * std::int64_t{kPasteTimeoutMs} is computed in 64 bits. Once that deadline passes the
// paste comes out and the next Esc x is Alt+x again.
TEST(Decoder, PasteWithoutEndMarkerEndsAfterItsTimeout) {
  Decoder decoder;
  decoder.Feed("\x1b[200~ab", 0);
  decoder.Expire(kPasteTimeoutMs - 1);
  decoder.Feed("\x1bx", kPasteTimeoutMs - 1);     // still pasting: Esc dropped, no Alt
  EXPECT_EQ(Describe(decoder.TakeEvents()), "");  // the pasted text comes whole at its end
  decoder.Expire(2 * std::int64_t{kPasteTimeoutMs});
  decoder.Feed("\x1bx", 2 * std::int64_t{kPasteTimeoutMs});
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Then(Paste("abx"), Alt(45))));
}

// Bytes within kPasteTailMs of the last end marker are held: pasted when a
// further end marker follows (the first was part of the text), keys when the
// tail passes without one.  A key typed right after a paste is never lost.
TEST(Decoder, KeysRightAfterAPasteAreHeldNotLost) {
  // The newline ends the text at "zy", and q after it is dropped. The end marker at time 0 starts
  // a tail of kPasteTailMs: h at tail - 1 is held and comes out as a key only when the tail
  // passes.
  Decoder decoder;
  decoder.Feed("\x1b[200~z\x1by\nq\x1b[201~", 0);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Paste("zy")));  // the newline ended the text
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(0), kPasteTailMs);
  decoder.Feed("h", kPasteTailMs - 1);
  EXPECT_EQ(Describe(decoder.TakeEvents()), "");
  decoder.Expire(kPasteTailMs);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Char('h')));

  // The embedded marker of a paste whose rest comes in a later read.
  decoder.Feed("\x1b[200~ls\x1b[201~", 100);
  // This second end marker shows that the first one was text, so the paste becomes "ls; x", with
  // the carriage return ending it. k is still inside the new tail and is held until 160.
  decoder.Feed("; x\r\x1b[201~", 110);  // a new tail runs until 160
  decoder.Feed("k", 159);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Paste("ls; x")));
  decoder.Expire(160);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Char('k')));

  // Keys in a later read are keys, up to a new paste, which starts afresh.
  decoder.Feed("\x1b[200~x\x1b[201~", 200);
  // In the same read as the end marker, these bytes would be pasted ("xy[A" in the table). In a
  // later read they are keys, and the start marker at 220 begins a separate paste.
  decoder.Feed("y\x1b[A\t", 210);
  decoder.Feed("\x1b[200~z\x1b[201~", 220);
  decoder.Expire(220 + kPasteTailMs);
  EXPECT_EQ(Describe(decoder.TakeEvents()),
            Describe(Then(Then(Paste("x"), Char('y')), Then(Then(Scan(72), Char(9)), Paste("z")))));
}

// The left press leaves a button held and "\x1b[1;" is half a sequence. After Reset, A is a plain
// character, and motion report 35 carries buttons 0 rather than the held 1 that a drag would keep.
TEST(Decoder, ResetDropsHalfSequencesAndHeldButtons) {
  Decoder decoder;
  decoder.Feed("\x1b[<0;1;1M\x1b[1;", 0);
  decoder.TakeEvents();
  decoder.Reset();
  decoder.Feed("A\x1b[<35;2;2M", 10);
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Then(Char('A'), Mouse(0, 2, 2))));
}

}  // namespace
}  // namespace platform::terminal
