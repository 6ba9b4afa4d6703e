#pragma once
// The backend of the real program: the terminal on standard input/output.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/terminal/decoder.h"
#include "platform/terminal/renderer.h"

namespace platform::terminal {

// What the environment says about the terminal.  Colour is assumed unless
// TERM names a terminal without it ("dumb", the monochrome VT models,
// "*-mono", "*-m") or is unset; COLORTERM, when set, always means colour.
bool TerminalHasColour(std::string_view term, std::string_view colorTerm);
// COLORTERM "truecolor" or "24bit": the VGA palette in 24-bit colour.
bool TerminalHasTrueColour(std::string_view colorTerm);

// Asks the terminal for room when the screen needs more than it has (xterm's
// window operation CSI 8;rows;cols t, where the terminal allows it), once per
// height, and when the screen gets smaller again takes the terminal back
// towards the size it had, as far as the screen allows, unless the user has
// sized it since.  Terminals that do not resize on request ignore it; the
// renderer's notice then stands until the user makes the terminal larger.
class WindowSizeRequest {
 public:
  // The bytes to send before a frame of screenRows rows; empty when there is
  // nothing to ask.
  std::string For(int screenRows, int termRows, int termColumns);

 private:
  int pendingRows_ = 0;                   // the screen height asked for and not yet there
  bool resized_ = false;                  // the old size is still to be given back
  int askedRows_ = 0, askedColumns_ = 0;  // the size last asked for
  int oldRows_ = 0, oldColumns_ = 0;      // the terminal's size before the first request
};

// UseTerminal() makes the one instance once standard input/output are known
// to be a terminal.
class TerminalBackend final : public Backend {
 public:
  TerminalBackend();

  void Pump(int timeoutMs, const char* waitName) override;
  void Present() override;
  bool HasColour() const override { return colour_; }
  bool HasMouse() const override { return true; }
  void Beep() override;
  DateTime Now() override;
  std::int64_t Milliseconds() override;
  void HandOverTerminal() override;
  void TakeBackTerminal() override;
  [[noreturn]] void End(int status) override;

 private:
  void SetModes();
  void ReadSize();
  void HandleSignals();
  bool ReadInput();
  void PollShiftState();
  bool DeliverEvents();

  bool colour_;
  bool linuxConsole_;
  Renderer renderer_;
  Decoder decoder_;
  bool shiftStatePolling_ = false;
  bool keyboardProtocol_ = false;
  int termRows_ = 25;
  int termColumns_ = 80;
  WindowSizeRequest sizeRequest_;
};

}  // namespace platform::terminal
