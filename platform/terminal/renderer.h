#pragma once
// Turns the program's text screen into the bytes that bring a terminal from
// the frame it shows to the new one.  Only cells that changed are written;
// the result of one call is meant for one write().
//
// The screen sits at the top left of the terminal; the rest of a larger
// terminal is kept blank (black).  A terminal one row short of the screen
// (24 rows for 25) shows it without one row: the shaded row above the
// function-key bar, which carries no text, or, when a picture puts text there
// (the calendar's six-week months), the nearest row that carries none.  Video
// memory keeps every row; only the terminal's picture leaves one out, and
// rows of the mouse and the cursor are translated across the gap.  While the
// terminal is smaller than that, a notice is shown instead: the size needed
// and the keys that lead out, word-wrapped to the terminal's width.
#include <array>
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/charset.h"

namespace platform::terminal {

struct RenderStyle {
  bool trueColour = false;    // VGA palette in 24-bit colour
  bool linuxConsole = false;  // bright backgrounds through SGR 5, its own cursor shapes
  bool cube256 = false;       // without trueColour: the 256-colour cube; else the 16 ANSI colours
};

// The fewest terminal rows that show a screen of these rows: one less.
constexpr int MinimumRows(int screenRows) { return screenRows - 1; }

class Renderer {
 public:
  explicit Renderer(RenderStyle style);

  // The terminal's size in cells; a change repaints the whole screen.
  void Resize(int rows, int columns);
  // Forgets what the terminal shows: the next frame clears and paints it all
  // (after SIGCONT, or at start).
  void Repaint();
  // Another program wrote on the screen (after a child process).  Its output
  // stays until the program writes over it: a small change rewrites the
  // changed stretch of each row, a cleared or mostly redrawn screen repaints
  // everything.
  void ForeignOutput();
  // Another program wrote over this picture (a child on the main screen,
  // while the program's own screen stood on the alternate one).
  void ForeignOutputOver(const PresentedScreen& picture);
  // The mouse pointer is not drawn until the next full repaint: a child's
  // output is coming, and the pointer, drawn from the program's picture,
  // would erase the characters of that output that it passes.
  void HidePointer() { pointerHidden_ = true; }
  // True when the next frame clears and paints the whole screen: nothing of
  // it is known, or over foreign output the screen is cleared or mostly
  // redrawn.
  bool RepaintsAll(const PresentedScreen& screen);

  // The bytes for the new frame; empty when nothing changed.
  std::string Frame(const PresentedScreen& screen);

  // Cursor movement to a 0-based cell.
  static std::string MoveTo(int row, int column);
  // The bytes that reset colours and the cursor shape to the terminal's own.
  std::string ResetSequence() const;
  // The bytes that set white on black (DOS 7 on 0), as external programs run.
  std::string ChildColours() const;
  // The colour form, once the terminal's answers are known; repaints.
  void SetStyle(RenderStyle style);
  RenderStyle Style() const { return style_; }
  // The terminal's character set (UTF-8 until set); repaints.
  void SetCharset(const Charset& charset);
  const Charset& CurrentCharset() const { return charset_; }
  // True while the too-small notice stands instead of the screen.
  bool NoticeShown() const { return noticeShown_; }
  // The smaller height the notice offers to go back to with Esc (0: none).
  // It is offered only when the terminal can show it.
  void SetFallbackRows(int rows) { fallbackRows_ = rows; }
  bool FallbackOffered() const { return fallbackRows_ > 0 && FitsTerminal(fallbackRows_); }
  // The notice's first sentence: the size needed and the size there is.
  std::string SizeNeeded(int rows) const;

  // The screen row (0-based) the last frame left out; -1 when none.
  int OmittedRow() const { return omittedRow_; }
  // Where a terminal row of the last frame stands on the screen, and where a
  // screen row stands in the terminal (the left-out row at the row that
  // shows the one below it); both 0-based.
  int ScreenRowOf(int terminalRow) const;
  int TerminalRowOf(int screenRow) const;

 private:
  using Words = std::array<std::uint16_t, std::size_t{kColumns} * kMaxRows>;  // char | attr << 8

  struct Pen {
    int fg = -1, bg = -1;  // DOS colour numbers; -1 unknown
    bool blink = false;
    bool operator==(const Pen&) const = default;
  };

  void Desired(const PresentedScreen& screen);
  int ChooseOmittedRow(const PresentedScreen& screen) const;
  // The terminal rows the screen takes: its rows, or one less.
  int PresentedRows(int rows) const;
  bool FitsTerminal(int rows) const;
  void Notice(int rows);
  void ClearAll();
  void PaintCells(int rows, bool blinking, bool foreign);
  // Over foreign output: the number of cells of the wanted frame that differ
  // from the shown one, and whether the wanted frame is one blank colour.
  int ChangedCells(int rows, bool blinking, bool& uniformBlank) const;
  void PaintRowSpan(int row, int first, int last, bool blinking);
  void PutCell(int row, int column, std::uint16_t word, bool blinking);
  void SetPen(const Pen& pen);
  void PlaceCursor(const PresentedScreen& screen);
  Pen PenFor(std::uint8_t attr, bool blinking) const;
  void AppendColour(int colour, bool background);
  std::string ColourCode(int colour, bool background) const;

  RenderStyle style_;
  Charset charset_;
  bool lineDrawing_ = false;  // between the line-drawing set's enter and exit
  int termRows_ = 25, termColumns_ = 80;

  Words want_{};   // the frame being made
  Words shown_{};  // what the terminal shows (when known_)
  int shownRows_ = 0;
  int omittedRow_ = -1;  // the screen row the frame leaves out
  bool shownBlinking_ = true;
  bool known_ = false;    // false: clear and repaint everything
  bool foreign_ = false;  // a child's output is on the screen
  bool pointerHidden_ = false;
  bool noticeShown_ = false;
  int fallbackRows_ = 0;
  int noticeFallback_ = 0;  // the fallback the standing notice offers

  // The terminal's state as the bytes sent so far left it; -1 unknown.
  Pen pen_;
  int cursorRow_ = -1, cursorColumn_ = -1;
  int cursorVisible_ = -1, cursorBlock_ = -1;

  std::string out_;
};

}  // namespace platform::terminal
