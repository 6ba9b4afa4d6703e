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

// What the terminfo entry of a TERM says about colours.
struct TerminfoColours {
  bool direct = false;  // the extended capability RGB or Tc
  int colours = 0;      // max_colors; 0 when unknown
};
// Reads the compiled terminfo entry of a TERM from the usual places
// ($TERMINFO, ~/.terminfo, /etc/terminfo, /lib/terminfo, /usr/share/terminfo);
// empty when there is none.
std::string ReadTerminfoEntry(std::string_view term);
// ParseTerminfo of that entry.
TerminfoColours ReadTerminfoColours(std::string_view term);
// Reads a compiled terminfo entry's bytes.
TerminfoColours ParseTerminfo(std::string_view entry);

enum class ColourForm { Ansi16, Cube256, Direct };
// The best colour form: 24-bit where COLORTERM says so, terminfo has RGB or
// Tc, or the terminal kept the 24-bit colour; else the 256-colour cube where
// the terminal has 256 colours (TERM ending in 256color, terminfo, or an
// indexed answer); else the 16 ANSI colours.
ColourForm ChooseColourForm(std::string_view term, std::string_view colorTerm,
                            const TerminfoColours& terminfo, ColourAnswer answer);

// Asks the terminal for room for all the screen's rows when it has fewer
// than the screen needs (MinimumRows; xterm's window operation CSI
// 8;rows;cols t, where the terminal allows it), once per height, and when
// the screen gets smaller again takes the terminal back towards the size it
// had, as far as the screen allows, unless the user has sized it since.
// Terminals that do not resize on request ignore it; the renderer's notice
// then stands until the user makes the terminal larger.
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
  void HandOverTerminal(ChildScreen start) override;
  void TakeBackTerminal() override;
  bool WaitForFit(int fallbackRows) override;
  [[noreturn]] void End(int status, EndScreen screen) override;

 private:
  void SetModes();
  void UseColourForm(ColourForm form);
  void ReadSize();
  void HandleSignals();
  bool ReadInput();
  void PollShiftState();
  bool DeliverEvents();
  bool NoticeKeys(const std::vector<InputEvent>& events);

  bool colour_;
  bool linuxConsole_;
  // The program draws on the alternate screen (the Linux console has none:
  // there it draws on the only one, which stays after the end).
  bool alternate_;
  // After a child: the main screen with its output stays in view, with what
  // the program writes over it, until the program draws a new screen.
  bool childOutputShown_ = false;
  Renderer renderer_;
  Decoder decoder_;
  bool shiftStatePolling_ = false;
  bool keyboardProtocol_ = false;
  int termRows_ = 25;
  ColourForm colourForm_;
  // Where the terminal's cursor was after the last child (0-based), and the
  // program's cursor that was set from it; -1 when unknown.
  int childEndRow_ = -1, childEndColumn_ = -1;
  int followedRow_ = -1, followedColumn_ = -1;
  int termColumns_ = 80;
  WindowSizeRequest sizeRequest_;
  bool waitingForFit_ = false;   // the keys of the notice work only where the program waits for it
  bool fallbackChosen_ = false;  // Esc at the notice took the fallback it offered
  int refusedRows_ = 0;          // the program ends at the notice: the rows it needed
};

}  // namespace platform::terminal
