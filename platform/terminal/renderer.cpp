#include "platform/terminal/renderer.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/terminal/cp437.h"

namespace platform::terminal {
namespace {

// DOS colour numbers 0-7 in ANSI order: DOS 1 blue is ANSI 4, DOS 4 red is ANSI 1.
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int r, g, b;
};
constexpr Rgb kVgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

constexpr std::uint16_t kBlackBlank = 0x0020;  // what a cleared cell shows
constexpr std::uint16_t kBlinkBit = 0x8000;    // attribute bit 7 in a cell word

std::uint16_t WordOf(Cell cell) { return static_cast<std::uint16_t>(cell.ch | cell.attr << 8); }

// A row carries text when a character other than a blank, a shade, a block
// or a line of a box stands in it.
bool RowCarriesText(const Page& page, int row) {
  constexpr std::uint8_t kFirstShade = 0xB0, kLastBoxLine = 0xDF;
  for (int column = 0; column < kColumns; ++column) {
    const std::uint8_t ch = page[row * kColumns + column].ch;
    const bool plain =
        ch == 0 || ch == ' ' || ch == 0xFF || (ch >= kFirstShade && ch <= kLastBoxLine);
    if (!plain) return true;
  }
  return false;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

Renderer::Renderer(RenderStyle style) : style_(style) {}

void Renderer::Resize(int rows, int columns) {
  if (rows == termRows_ && columns == termColumns_) return;
  termRows_ = rows;
  termColumns_ = columns;
  Repaint();
}

void Renderer::Repaint() {
  known_ = false;
  foreign_ = false;
  pointerHidden_ = false;
  noticeShown_ = false;
  pen_ = Pen{};
  cursorRow_ = cursorColumn_ = -1;
  cursorVisible_ = cursorBlock_ = -1;
}

void Renderer::ForeignOutput() {
  foreign_ = known_;
  pen_ = Pen{};
  cursorRow_ = cursorColumn_ = -1;
  cursorVisible_ = cursorBlock_ = -1;
}

void Renderer::ForeignOutputOver(const PresentedScreen& picture) {
  Desired(picture);
  shown_ = want_;
  shownRows_ = picture.rows;
  shownBlinking_ = picture.blinking;
  known_ = true;
  noticeShown_ = false;
  ForeignOutput();
}

bool Renderer::RepaintsAll(const PresentedScreen& screen) {
  if (!known_ || !foreign_ || noticeShown_ || screen.rows != shownRows_) return true;
  Desired(screen);
  bool uniformBlank = true;
  const int rows = PresentedRows(screen.rows);
  const int changed = ChangedCells(rows, screen.blinking, uniformBlank);
  // A picture unchanged since the child left it (the blank screen a command
  // ran from) keeps the child's output in view.
  if (changed == 0) return false;
  return uniformBlank || changed * 2 > rows * kColumns;
}

std::string Renderer::MoveTo(int row, int column) {
  std::string out = "\x1b[";
  AppendNumber(out, row + 1);
  out += ';';
  AppendNumber(out, column + 1);
  out += 'H';
  return out;
}

std::string Renderer::ResetSequence() const {
  return style_.linuxConsole ? "\x1b[0m\x1b[?0c" : "\x1b[0m\x1b[0 q";
}

std::string Renderer::Frame(const PresentedScreen& screen) {
  out_.clear();
  const int rows = screen.rows;
  if (!FitsTerminal(rows)) {
    const int offered = FallbackOffered() ? fallbackRows_ : 0;
    if (!noticeShown_ || offered != noticeFallback_) Notice(rows);
    return out_;
  }
  // Over a child's output a cleared or mostly redrawn screen is repainted
  // whole.
  if (noticeShown_ || rows != shownRows_ || (foreign_ && RepaintsAll(screen))) Repaint();
  Desired(screen);
  if (!known_) {
    ClearAll();
    PaintCells(PresentedRows(rows), screen.blinking, false);
  } else {
    PaintCells(PresentedRows(rows), screen.blinking, foreign_);
  }
  // Each frame ends in the terminal's normal character set.
  if (lineDrawing_) out_ += charset_.ExitLineDrawing();
  lineDrawing_ = false;
  shownRows_ = rows;
  shownBlinking_ = screen.blinking;
  PlaceCursor(screen);
  return out_;
}

void Renderer::Desired(const PresentedScreen& screen) {
  omittedRow_ = ChooseOmittedRow(screen);
  const Page& page = *screen.page;
  for (int row = 0; row < PresentedRows(screen.rows); ++row) {
    const int from = ScreenRowOf(row) * kColumns;
    for (int column = 0; column < kColumns; ++column) {
      want_[row * kColumns + column] = WordOf(page[from + column]);
    }
  }
  const int row = screen.mouseRow, column = screen.mouseColumn;
  if (screen.mouseCursorShown && !pointerHidden_ && row >= 0 && row < screen.rows &&
      row != omittedRow_ && column >= 0 && column < kColumns) {
    std::uint16_t& word = want_[TerminalRowOf(row) * kColumns + column];
    word = static_cast<std::uint16_t>((word & screen.mouseScreenMask) ^ screen.mouseCursorMask);
  }
}

// The row a terminal one row short leaves out: the shaded row above the
// function-key bar, unless the picture puts text there; then the nearest row
// without text (below first).  Where every row holds text, the shaded row's
// place all the same.
int Renderer::ChooseOmittedRow(const PresentedScreen& screen) const {
  if (termRows_ >= screen.rows) return -1;
  const int preferred = std::max(screen.rows - 3, 0);
  for (int distance = 0; distance < screen.rows; ++distance) {
    for (const int row : {preferred + distance, preferred - distance}) {
      if (row >= 0 && row < screen.rows && !RowCarriesText(*screen.page, row)) return row;
    }
  }
  return preferred;
}

int Renderer::PresentedRows(int rows) const { return std::min(rows, termRows_); }

int Renderer::ScreenRowOf(int terminalRow) const {
  return omittedRow_ >= 0 && terminalRow >= omittedRow_ ? terminalRow + 1 : terminalRow;
}

int Renderer::TerminalRowOf(int screenRow) const {
  return omittedRow_ >= 0 && screenRow > omittedRow_ ? screenRow - 1 : screenRow;
}

bool Renderer::FitsTerminal(int rows) const {
  return termColumns_ >= kColumns && termRows_ >= MinimumRows(rows);
}

std::string Renderer::SizeNeeded(int rows) const {
  return "Tarnvex needs a terminal of 80 x " + std::to_string(MinimumRows(rows)) +
         " cells; this one has " + std::to_string(termColumns_) + " x " +
         std::to_string(termRows_) + ".";
}

// The paragraphs of the notice, each word-wrapped to the terminal's width (a
// word wider than the terminal is cut), as many rows as the terminal has.
void Renderer::Notice(int rows) {
  noticeFallback_ = FallbackOffered() ? fallbackRows_ : 0;
  const std::string keys = noticeFallback_ > 0 ? "Esc: back to " + std::to_string(noticeFallback_) +
                                                     " lines for this run.  F2, q or Ctrl+C: quit."
                                               : "Esc, F2, q or Ctrl+C: quit.";
  const std::size_t width = static_cast<std::size_t>(std::max(termColumns_, 1));
  std::vector<std::string> lines;
  for (const std::string& paragraph : {SizeNeeded(rows), keys}) {
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word.substr(0, width);
    }
    lines.push_back(line);
  }
  out_ += "\x1b[0m\x1b[2J\x1b[?25l";
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < termRows_; ++i) {
    out_ += MoveTo(static_cast<int>(i), 0) + lines[i];
  }
  Repaint();
  noticeShown_ = true;
  cursorVisible_ = 0;
}

void Renderer::ClearAll() {
  out_ += "\x1b[0;";
  AppendColour(0, true);
  out_ += "m\x1b[2J";
  pen_ = Pen{};
  cursorRow_ = cursorColumn_ = -1;
  shown_.fill(kBlackBlank);
  known_ = true;
  foreign_ = false;
}

// Counts the cells that differ from what the terminal shows (a change of the
// blink switch changes every cell with attribute bit 7); uniformBlank tells
// whether they all want the same blank.
int Renderer::ChangedCells(int rows, bool blinking, bool& uniformBlank) const {
  const bool blinkChanged = blinking != shownBlinking_;
  int changed = 0;
  uniformBlank = true;
  for (int i = 0; i < rows * kColumns; ++i) {
    if (want_[i] != shown_[i] || (blinkChanged && (want_[i] & kBlinkBit) != 0)) ++changed;
    const int ch = want_[i] & 0xFF;
    uniformBlank = uniformBlank && want_[i] == want_[0] && (ch == ' ' || ch == 0);
  }
  return changed;
}

// Writes the cells that differ from what the terminal shows, each row from its
// first to its last changed cell.
void Renderer::PaintCells(int rows, bool blinking, bool foreign) {
  const bool blinkChanged = blinking != shownBlinking_;
  auto dirty = [&](int i) {
    return want_[i] != shown_[i] || (blinkChanged && (want_[i] & kBlinkBit) != 0);
  };
  for (int row = 0; row < rows; ++row) {
    int first = -1, last = -1;
    for (int column = 0; column < kColumns; ++column) {
      if (!dirty(row * kColumns + column)) continue;
      if (foreign) {
        if (first < 0) first = column;
        last = column;
      } else {
        PutCell(row, column, want_[row * kColumns + column], blinking);
      }
    }
    if (first >= 0) PaintRowSpan(row, first, last, blinking);
  }
}

void Renderer::PaintRowSpan(int row, int first, int last, bool blinking) {
  for (int column = first; column <= last; ++column) {
    PutCell(row, column, want_[row * kColumns + column], blinking);
  }
}

void Renderer::PutCell(int row, int column, std::uint16_t word, bool blinking) {
  if (cursorRow_ != row || cursorColumn_ != column) {
    if (cursorRow_ == row && cursorColumn_ >= 0 && column > cursorColumn_) {
      out_ += "\x1b[";
      if (column - cursorColumn_ > 1) AppendNumber(out_, column - cursorColumn_);
      out_ += 'C';
    } else {
      out_ += MoveTo(row, column);
    }
  }
  SetPen(PenFor(static_cast<std::uint8_t>(word >> 8), blinking));
  const TerminalGlyph& glyph = charset_.For(static_cast<std::uint8_t>(word & 0xFF));
  if (glyph.lineDrawing != lineDrawing_) {
    out_ += glyph.lineDrawing ? charset_.EnterLineDrawing() : charset_.ExitLineDrawing();
    lineDrawing_ = glyph.lineDrawing;
  }
  out_.append(glyph.bytes, glyph.size);
  shown_[row * kColumns + column] = word;
  cursorRow_ = row;
  // At the terminal's last column the cursor waits to wrap: its place is unknown.
  cursorColumn_ = column + 1 < termColumns_ ? column + 1 : -1;
}

Renderer::Pen Renderer::PenFor(std::uint8_t attr, bool blinking) const {
  Pen pen;
  pen.fg = attr & 0x0F;
  const int background = attr >> 4;
  if (blinking) {
    pen.bg = background & 0x07;
    pen.blink = (background & 0x08) != 0;
  } else {
    pen.bg = background;
    if (style_.linuxConsole && background >= 8) {
      // The Linux console shows a blinking cell with a bright background.
      pen.bg = background - 8;
      pen.blink = true;
    }
  }
  return pen;
}

void Renderer::SetPen(const Pen& pen) {
  if (pen == pen_) return;
  out_ += "\x1b[";
  if (pen_.fg < 0) {
    out_ += "0;";
    AppendColour(pen.fg, false);
    out_ += ';';
    AppendColour(pen.bg, true);
    if (pen.blink) out_ += ";5";
  } else {
    bool first = true;
    auto separate = [&] {
      if (!first) out_ += ';';
      first = false;
    };
    if (pen.fg != pen_.fg) {
      separate();
      AppendColour(pen.fg, false);
    }
    if (pen.bg != pen_.bg) {
      separate();
      AppendColour(pen.bg, true);
    }
    if (pen.blink != pen_.blink) {
      separate();
      out_ += pen.blink ? "5" : "25";
    }
  }
  out_ += 'm';
  pen_ = pen;
}

void Renderer::AppendColour(int colour, bool background) { out_ += ColourCode(colour, background); }

// The SGR parameters of a DOS colour: the VGA palette in 24-bit colour, its
// nearest in the 256-colour cube (levels 0/95/175/255 for the VGA's
// 0/85/170/255), or the ANSI colour of that number.
std::string Renderer::ColourCode(int colour, bool background) const {
  const Rgb& rgb = kVgaPalette[colour];
  if (style_.trueColour) {
    return std::string(background ? "48;2;" : "38;2;") + std::to_string(rgb.r) + ';' +
           std::to_string(rgb.g) + ';' + std::to_string(rgb.b);
  }
  if (style_.cube256) {
    auto level = [](int v) { return v == 0 ? 0 : v == 0x55 ? 1 : v == 0xAA ? 3 : 5; };
    const int index = 16 + 36 * level(rgb.r) + 6 * level(rgb.g) + level(rgb.b);
    return std::string(background ? "48;5;" : "38;5;") + std::to_string(index);
  }
  const int base = background ? (colour >= 8 ? 100 : 40) : (colour >= 8 ? 90 : 30);
  return std::to_string(base + kAnsiOrder[colour & 7]);
}

std::string Renderer::ChildColours() const {
  return "\x1b[0;" + ColourCode(7, false) + ';' + ColourCode(0, true) + 'm';
}

void Renderer::SetStyle(RenderStyle style) {
  if (style.trueColour == style_.trueColour && style.cube256 == style_.cube256 &&
      style.linuxConsole == style_.linuxConsole) {
    return;
  }
  style_ = style;
  Repaint();
}

void Renderer::SetCharset(const Charset& charset) {
  charset_ = charset;
  Repaint();
}

void Renderer::PlaceCursor(const PresentedScreen& screen) {
  const bool visible = screen.cursorVisible && screen.cursorRow >= 0 &&
                       screen.cursorRow < screen.rows && screen.cursorRow != omittedRow_ &&
                       screen.cursorColumn >= 0 && screen.cursorColumn < kColumns;
  if (!visible) {
    if (cursorVisible_ != 0) out_ += "\x1b[?25l";
    cursorVisible_ = 0;
    return;
  }
  const int block = screen.cursorBlock ? 1 : 0;
  if (cursorBlock_ != block) {
    if (style_.linuxConsole) {
      out_ += block ? "\x1b[?6c" : "\x1b[?2c";
    } else {
      out_ += block ? "\x1b[2 q" : "\x1b[4 q";
    }
    cursorBlock_ = block;
  }
  const int row = TerminalRowOf(screen.cursorRow);
  if (cursorRow_ != row || cursorColumn_ != screen.cursorColumn) {
    out_ += MoveTo(row, screen.cursorColumn);
    cursorRow_ = row;
    cursorColumn_ = screen.cursorColumn;
  }
  if (cursorVisible_ != 1) out_ += "\x1b[?25h";
  cursorVisible_ = 1;
}

}  // namespace platform::terminal
