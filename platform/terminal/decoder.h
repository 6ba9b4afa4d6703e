#pragma once
// Turns the bytes a terminal sends into what a PC keyboard and mouse driver
// give: keys as one character or 0 and a scan code, shift-flag changes and
// mouse reports, in arrival order.
//
// The decoder keeps bytes that may begin a longer sequence until the rest
// arrives, so input split at any byte decodes the same.  Time is passed in:
// a lone Esc (or a sequence cut short) is decided once no byte followed it for
// kEscTimeoutMs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform::terminal {

constexpr int kEscTimeoutMs = 30;
// A paste whose end marker never comes is ended after this long without input.
constexpr int kPasteTimeoutMs = 1000;
// What arrives within this long after a paste's end marker (in the same read,
// or keys right after) still belongs to the paste: an end marker inside the
// pasted text, which some terminals and tmux pass through, cannot turn the
// rest of the text into keys.  The paste is delivered once this has passed.
constexpr int kPasteTailMs = 50;
// The longest pasted text kept (no input field is near as wide).
constexpr std::size_t kMaxPaste = 4096;
// The longest device control string kept (the rest of a longer one is dropped).
constexpr std::size_t kMaxDcs = 256;

// How the terminal answered the query for a 24-bit SGR (DECRQSS): no answer,
// the 24-bit colour kept, or a palette index instead.
enum class ColourAnswer { None, Direct, Indexed };

class Decoder {
 public:
  // Decodes the bytes that arrived at time now (milliseconds).
  void Feed(std::string_view bytes, std::int64_t now);
  // Decides what waits for more bytes once no byte came for the timeout.
  void Expire(std::int64_t now);
  // Milliseconds until Expire has something to decide; -1 when nothing waits.
  int MillisecondsUntilExpiry(std::int64_t now) const;

  // The events decoded so far, oldest first; the list is emptied.
  std::vector<InputEvent> TakeEvents();

  // The shift state as read from elsewhere (the Linux console): a change
  // becomes a Shift event.
  void SetShiftFlags(int flags);
  int ShiftFlags() const { return shiftFlags_; }

  // The program asked for the cursor position (CSI 6n): the next report is
  // taken as the answer instead of as a key (CSI 1;5R is also Ctrl+F3).
  void ExpectCursorReport() { ++reportsExpected_; }

  // The keyboard-protocol probe (CSI ? u, the colour query, then CSI c) was
  // sent.  Once the terminal has answered DA1, TakeKittyProbeResult says
  // whether it supports the protocol and TakeColourProbeResult how it
  // answered the colour query (each once; empty before and after).  While
  // the probe runs, ESC P starts a device control string (the answer).
  void StartKittyProbe();
  std::optional<bool> TakeKittyProbeResult();
  std::optional<ColourAnswer> TakeColourProbeResult();

  // Drops bytes waiting for more and the paste and mouse-button state
  // (after a child process had the terminal).
  void Reset();

  struct Params;  // the parameters of one control sequence

 private:
  // What one step of decoding found at the start of the bytes: an item that
  // used size bytes (decoded, or dropped as unreadable), or the start of an
  // item that more bytes may complete (nothing is used yet).
  struct Decoded {
    enum Status { kUsed, kNeedMore };
    Status status = kNeedMore;
    std::size_t size = 0;
    static Decoded Used(std::size_t bytes) { return {kUsed, bytes}; }
    static Decoded NeedMore() { return {kNeedMore, 0}; }
    // The same item behind a prefix of the given length (the Esc of Alt).
    Decoded After(std::size_t prefix) const {
      return status == kUsed ? Used(size + prefix) : *this;
    }
  };
  // A control sequence as read, before its meaning.
  struct CsiRead;

  // Decodes one item from the start of in.  final: no more bytes will come
  // for it, so it is never kNeedMore.
  Decoded DecodeOne(std::string_view in, bool final);
  Decoded DecodeEscape(std::string_view in, bool final);
  Decoded DecodeText(std::string_view in, bool final, bool alt);
  Decoded DecodeCsi(std::string_view in, bool final, bool alt);
  Decoded DecodeSs3(std::string_view in, bool final, bool alt);
  Decoded DecodePaste(std::string_view in, bool final);
  Decoded DecodeDcs(std::string_view in, bool final);
  void DcsDone();
  Decoded Incomplete(std::size_t size, bool final, bool sawIntermediate);
  bool SkipSequence(char c);
  void DecodeAll(bool final);

  static CsiRead ReadCsi(std::string_view in);
  void HandleCsi(const CsiRead& csi, bool alt);
  void ModifiedKey(const Params& params, char last, bool alt);
  void CsiKey(const std::string& canonical, int modifiers, int eventType, bool alt);
  void CsiU(const Params& params, bool alt);
  void CodepointKey(char32_t cp, int modifiers, char32_t baseKey, bool alt);
  void KittyModifierKey(char32_t code, int eventType);
  void SgrMouse(const Params& params, bool release);
  void X10Mouse(std::string_view bytes);
  void MouseAt(int x, int y, int wheel = 0);

  void EmitKey(std::uint8_t ch, std::uint8_t scan);
  void EmitScan(std::uint8_t scan, int bits);
  void EmitAltAscii(unsigned char c);
  void EmitAltScan(std::uint8_t scan, int bits = 0);
  void EmitShift(int flags);
  void EmitPasteChar(char32_t cp);
  void EndPaste();
  // The paste is over: its text is delivered, and what follows is keys.
  void LeavePaste();
  // When the paste ends unless more comes: its tail's end after an end
  // marker, else the paste timeout.
  std::int64_t PasteDue() const;

  std::string pending_;
  std::int64_t lastByteAt_ = 0;
  std::vector<InputEvent> events_;
  int shiftFlags_ = 0;
  int kittyModifiers_ = 0;  // modifier keys held as the keyboard protocol reported them
  int mouseButtons_ = 0;
  bool skippingSequence_ = false;
  bool skippedIntermediate_ = false;  // the dropped sequence is past its parameters
  bool inPaste_ = false;
  bool pasteEnded_ = false;    // a newline ended the pasted text: the rest is dropped
  bool pasteEndSeen_ = false;  // an end marker came at pasteEndAt_; the tail runs
  std::int64_t pasteEndAt_ = 0;
  std::string pasteText_;
  bool inDcs_ = false;
  std::string dcs_;
  ColourAnswer colourAnswer_ = ColourAnswer::None;
  std::optional<ColourAnswer> colourProbeResult_;
  int reportsExpected_ = 0;
  bool probing_ = false;
  bool kittyAnswered_ = false;
  std::optional<bool> probeResult_;
};

}  // namespace platform::terminal
