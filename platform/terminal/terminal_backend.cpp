#include "platform/terminal/terminal_backend.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/tty.h"

namespace platform::terminal {
namespace {

// Mouse reporting with motion in SGR form, bracketed paste, and Alt as an Esc
// prefix in xterm (which otherwise sends it as an eighth bit).
constexpr std::string_view kModesOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[?2004h\x1b[?1036h";
constexpr std::string_view kModesOff = "\x1b[?1036l\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1000l";
// The probes: the keyboard protocol's query; an SGR with a 24-bit colour
// asked back with DECRQSS (a terminal with direct colour keeps the colour);
// then DA1, which every terminal answers, after the others.
constexpr std::string_view kKeyboardProbe = "\x1b[?u\x1b[0;48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m\x1b[c";
// Flags 1 disambiguate, 2 press and release events (lone Alt), 4 the key's
// position on a US keyboard (Alt combinations by key position), 8 every key
// as a sequence (modifier keys too), 16 the text a key types.
constexpr std::string_view kKeyboardPush = "\x1b[>31u";
constexpr std::string_view kKeyboardPop = "\x1b[<u";
// How often the Linux console's shift state is read while waiting.
constexpr int kShiftPollMs = 30;

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

bool IsLinuxConsole(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

// The last row (0-based) that holds a character other than a blank; -1 when none.
int LastRowWithText(const PresentedScreen& screen) {
  for (int row = screen.rows - 1; row >= 0; --row) {
    for (int column = 0; column < kColumns; ++column) {
      const int ch = (*screen.page)[row * kColumns + column].ch;
      if (ch != ' ' && ch != 0) return row;
    }
  }
  return -1;
}

bool ScreenIsBlank(const PresentedScreen& screen) { return LastRowWithText(screen) < 0; }

// Clears a screen of the given rows from the cursor's line up into the
// scrollback: what stands below the cursor (the program's own lines) is
// erased first; line feeds then take the cursor to the last row and scroll
// every line up to the one it stood on off the top; the cursor ends at the
// top left.  (Erasing from the top left instead would put the whole screen
// into tmux's history, blank lines and all.)
std::string ScrollAway(int rows) {
  return "\x1b[J" + std::string(static_cast<std::size_t>(rows), '\n') + "\x1b[H";
}

// The characters of a row without the blanks after them, code page 437.
std::string RowCharacters(const PresentedScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < kColumns; ++column) {
    const int ch = (*screen.page)[row * kColumns + column].ch;
    text += static_cast<char>(ch == 0 ? ' ' : ch);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The characters of a row without the blanks around them, code page 437.
std::string RowText(const PresentedScreen& screen, int row) {
  std::string text = RowCharacters(screen, row);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The text of the picture's rows up to the last one, each character at its
// column, as lines for the shell's screen.
std::string PictureText(const PresentedScreen& screen, int lastRow, const Charset& charset) {
  std::string text;
  for (int row = 0; row <= lastRow; ++row) {
    text += charset.Text(RowCharacters(screen, row)) + "\r\n";
  }
  return text;
}

}  // namespace

bool TerminalHasColour(std::string_view term, std::string_view colorTerm) {
  if (!colorTerm.empty()) return true;
  if (term.empty() || term == "dumb") return false;
  if (term.ends_with("-mono") || term.ends_with("-m")) return false;
  if (term.starts_with("vt") && term.find("color") == std::string_view::npos) return false;
  return true;
}

bool TerminalHasTrueColour(std::string_view colorTerm) {
  return colorTerm == "truecolor" || colorTerm == "24bit";
}

ColourForm ChooseColourForm(std::string_view term, std::string_view colorTerm,
                            const TerminfoColours& terminfo, ColourAnswer answer) {
  if (TerminalHasTrueColour(colorTerm) || terminfo.direct || answer == ColourAnswer::Direct) {
    return ColourForm::Direct;
  }
  if (term.ends_with("256color") || terminfo.colours >= 256 || answer == ColourAnswer::Indexed) {
    return ColourForm::Cube256;
  }
  return ColourForm::Ansi16;
}

namespace {

int Short(std::string_view entry, std::size_t at) {
  if (at + 2 > entry.size()) return -1;
  const int value =
      static_cast<unsigned char>(entry[at]) | static_cast<unsigned char>(entry[at + 1]) << 8;
  return value >= 0x8000 ? value - 0x10000 : value;
}

int Number(std::string_view entry, std::size_t at, int width) {
  if (width == 2) return Short(entry, at);
  if (at + 4 > entry.size()) return -1;
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(entry[at + k]);
  return static_cast<std::int32_t>(value);
}

// Where item index of an array of width-byte items starting at start lies.
std::size_t ItemAt(std::size_t start, int index, int width) {
  return start + static_cast<std::size_t>(index) * static_cast<std::size_t>(width);
}

}  // namespace

// The compiled format (term(5)): a header of six shorts, the names, the
// booleans, the numbers (max_colors is number 13), the string offsets and
// table; then the extended part: five shorts, its booleans, numbers, string
// offsets, the offsets of the names, and a table of the string values
// followed by the names.
TerminfoColours ParseTerminfo(std::string_view entry) {
  TerminfoColours out;
  const int magic = Short(entry, 0);
  if (magic != 0432 && magic != 01036) return out;
  const int width = magic == 0432 ? 2 : 4;
  const int namesSize = Short(entry, 2), bools = Short(entry, 4), numbers = Short(entry, 6),
            strings = Short(entry, 8), tableSize = Short(entry, 10);
  if (namesSize < 0 || bools < 0 || numbers < 0 || strings < 0 || tableSize < 0) return out;
  std::size_t at = 12 + static_cast<std::size_t>(namesSize) + static_cast<std::size_t>(bools);
  at += at % 2;
  if (numbers > 13) out.colours = std::max(Number(entry, ItemAt(at, 13, width), width), 0);
  at += static_cast<std::size_t>(numbers) * width + static_cast<std::size_t>(strings) * 2 +
        static_cast<std::size_t>(tableSize);
  at += at % 2;
  const int extBools = Short(entry, at), extNumbers = Short(entry, at + 2),
            extStrings = Short(entry, at + 4);
  if (extBools < 0 || extNumbers < 0 || extStrings < 0) return out;
  at += 10;
  const std::size_t boolsAt = at;
  at += static_cast<std::size_t>(extBools);
  at += at % 2;
  const std::size_t numbersAt = at;
  at += static_cast<std::size_t>(extNumbers) * width;
  const std::size_t stringOffsetsAt = at;
  const std::size_t nameOffsetsAt = at + static_cast<std::size_t>(extStrings) * 2;
  std::size_t table =
      nameOffsetsAt + static_cast<std::size_t>(extBools + extNumbers + extStrings) * 2;
  // The names follow the string values that are present.
  std::size_t names = table;
  for (int k = 0; k < extStrings; ++k) {
    if (Short(entry, ItemAt(stringOffsetsAt, k, 2)) < 0) continue;
    const std::size_t end = entry.find('\0', names);
    if (end == std::string_view::npos) return out;
    names = end + 1;
  }
  auto name = [&](int index) -> std::string_view {
    const int offset = Short(entry, ItemAt(nameOffsetsAt, index, 2));
    if (offset < 0 || names + offset >= entry.size()) return {};
    const std::string_view rest = entry.substr(names + offset);
    return rest.substr(0, rest.find('\0'));
  };
  for (int k = 0; k < extBools; ++k) {
    const std::string_view n = name(k);
    if ((n == "RGB" || n == "Tc") && boolsAt + k < entry.size() && entry[boolsAt + k] == 1) {
      out.direct = true;
    }
  }
  for (int k = 0; k < extNumbers; ++k) {
    if (name(extBools + k) == "RGB" && Number(entry, ItemAt(numbersAt, k, width), width) > 0) {
      out.direct = true;
    }
  }
  for (int k = 0; k < extStrings; ++k) {
    if (name(extBools + extNumbers + k) == "RGB" &&
        Short(entry, ItemAt(stringOffsetsAt, k, 2)) >= 0) {
      out.direct = true;
    }
  }
  return out;
}

std::string ReadTerminfoEntry(std::string_view term) {
  if (term.empty() || term.find('/') != std::string_view::npos) return {};
  std::vector<std::string> places;
  if (const std::string_view own = Environment("TERMINFO"); !own.empty()) places.emplace_back(own);
  if (const std::string_view home = Environment("HOME"); !home.empty()) {
    places.push_back(std::string(home) + "/.terminfo");
  }
  for (const char* place : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    places.emplace_back(place);
  }
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& place : places) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      std::string path = place;
      path.append("/").append(sub).append("/").append(term);
      std::ifstream file(path, std::ios::binary);
      if (!file) continue;
      // Entries are a few kilobytes; a larger file is no terminfo entry.
      constexpr std::size_t kLargest = 65536;
      std::string entry(kLargest + 1, '\0');
      file.read(entry.data(), static_cast<std::streamsize>(entry.size()));
      if (static_cast<std::size_t>(file.gcount()) > kLargest) return {};
      entry.resize(static_cast<std::size_t>(file.gcount()));
      return entry;
    }
  }
  return {};
}

TerminfoColours ReadTerminfoColours(std::string_view term) {
  return ParseTerminfo(ReadTerminfoEntry(term));
}

std::string WindowSizeRequest::For(int screenRows, int termRows, int termColumns) {
  const auto request = [](int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
  };
  if (MinimumRows(screenRows) > termRows || termColumns < kColumns) {
    if (screenRows == pendingRows_) return "";  // asked already: the notice stands meanwhile
    if (!resized_) {
      oldRows_ = termRows;
      oldColumns_ = termColumns;
      resized_ = true;
    }
    pendingRows_ = screenRows;
    askedRows_ = std::max(screenRows, termRows);
    askedColumns_ = std::max(termColumns, kColumns);
    return request(askedRows_, askedColumns_);
  }
  pendingRows_ = 0;
  if (!resized_) return "";
  // The screen fits.  A terminal that no longer has the size asked for was
  // sized by the user since: it is left alone.  Otherwise it goes back
  // towards its old size, as far as the screen allows.
  if (termRows != askedRows_ || termColumns != askedColumns_) {
    resized_ = false;
    return "";
  }
  const int rows = std::max(screenRows, oldRows_);
  const int columns = std::max(oldColumns_, kColumns);
  if (rows == askedRows_ && columns == askedColumns_) return "";
  askedRows_ = rows;
  askedColumns_ = columns;
  resized_ = rows != oldRows_ || columns != oldColumns_;
  return request(rows, columns);
}

TerminalBackend::TerminalBackend()
    : colour_(TerminalHasColour(Environment("TERM"), Environment("COLORTERM"))),
      linuxConsole_(IsLinuxConsole(Environment("TERM"))),
      alternate_(!linuxConsole_),
      renderer_(RenderStyle{false, linuxConsole_, false}),
      colourForm_(ChooseColourForm(Environment("TERM"), Environment("COLORTERM"),
                                   ReadTerminfoColours(Environment("TERM")), ColourAnswer::None)) {
  UseColourForm(colourForm_);
  renderer_.SetCharset(
      Charset(LocaleCodeset(), ParseLineDrawing(ReadTerminfoEntry(Environment("TERM")))));
  SetModes();
  if (alternate_) tty::UseAlternateScreen();
  tty::InstallSignalHandlers();
  tty::Take();
  tty::WriteAll(kKeyboardProbe);
  decoder_.StartKittyProbe();
  ReadSize();
  tty::SetExitPosition(termRows_ - 1, 0, true);
  shiftStatePolling_ = tty::LinuxShiftState() >= 0;
}

void TerminalBackend::UseColourForm(ColourForm form) {
  colourForm_ = form;
  renderer_.SetStyle(
      RenderStyle{form == ColourForm::Direct, linuxConsole_, form == ColourForm::Cube256});
}

void TerminalBackend::SetModes() {
  std::string on(kModesOn), off;
  on += renderer_.CurrentCharset().EnableLineDrawing();
  if (keyboardProtocol_) {
    on += kKeyboardPush;
    off += kKeyboardPop;
  }
  off += kModesOff;
  off += renderer_.ResetSequence();
  off += "\x1b[?25h";
  tty::SetModeBytes(on, off);
}

// Moves the input that is there into the queue; waits (in poll, never
// spinning) until some arrives, a followed directory changes, or the time is
// up.  A pending Esc or the Linux console's shift state shorten the wait.
void TerminalBackend::Pump(int timeoutMs, const char* /*waitName*/) {
  const std::int64_t deadline = Milliseconds() + std::max(timeoutMs, 0);
  for (;;) {
    const bool noticeBefore = renderer_.NoticeShown();
    HandleSignals();
    const bool gotBytes = ReadInput();
    decoder_.Expire(Milliseconds());
    PollShiftState();
    if (DeliverEvents()) return;
    if (noticeBefore && !renderer_.NoticeShown()) return;  // the terminal is large enough now
    const std::int64_t now = Milliseconds();
    if (gotBytes) continue;  // an incomplete sequence: look again at once
    std::int64_t wait = deadline - now;
    if (wait <= 0) return;
    const int expiry = decoder_.MillisecondsUntilExpiry(now);
    if (expiry >= 0) wait = std::min<std::int64_t>(wait, expiry);
    if (shiftStatePolling_) wait = std::min<std::int64_t>(wait, kShiftPollMs);
    // A change in a followed directory ends the wait, so that the caller
    // can take it in once it has settled.
    if (tty::WaitForInput(static_cast<int>(wait), DiskChangeDescriptor()) && CollectDiskChanges()) {
      return;
    }
  }
}

void TerminalBackend::ReadSize() {
  tty::Size(termRows_, termColumns_);
  renderer_.Resize(termRows_, termColumns_);
}

void TerminalBackend::HandleSignals() {
  if (tty::TakeResized()) {
    ReadSize();
    Present();
  }
  if (tty::TakeContinued()) {
    renderer_.Repaint();
    Present();
  }
}

// Reads what standard input holds into the decoder; true when bytes came.
bool TerminalBackend::ReadInput() {
  char buffer[4096];
  const int n = tty::ReadAvailable(buffer, sizeof buffer);
  if (n < 0) End(1, EndScreen::Usual);  // the terminal is gone (hang-up)
  if (n == 0) return false;
  decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), Milliseconds());
  if (const auto supported = decoder_.TakeKittyProbeResult(); supported && *supported) {
    keyboardProtocol_ = true;
    tty::WriteAll(kKeyboardPush);
    SetModes();
  }
  if (const auto answer = decoder_.TakeColourProbeResult(); answer) {
    const ColourForm better = ChooseColourForm(Environment("TERM"), Environment("COLORTERM"),
                                               ReadTerminfoColours(Environment("TERM")), *answer);
    if (better > colourForm_) {
      UseColourForm(better);
      SetModes();
      Present();
    }
  }
  return true;
}

void TerminalBackend::PollShiftState() {
  if (!shiftStatePolling_) return;
  const int state = tty::LinuxShiftState();
  if (state < 0) return;
  int flags = 0;
  if (state & 1) flags |= kLeftShift;
  if (state & 4) flags |= kCtrl;
  if (state & 8) flags |= kAlt;
  decoder_.SetShiftFlags(flags);
}

bool TerminalBackend::DeliverEvents() {
  const std::vector<InputEvent> events = decoder_.TakeEvents();
  if (renderer_.NoticeShown()) return waitingForFit_ && NoticeKeys(events);
  for (InputEvent event : events) {
    // The mouse is reported where the terminal shows the screen's rows.
    if (event.type == InputEvent::Type::Mouse) event.row = renderer_.ScreenRowOf(event.row - 1) + 1;
    QueueInput(event);
  }
  return !events.empty();
}

// While the too-small notice stands, the user cannot see what a key or a
// click would do: input is dropped, except the keys the notice names.  Esc
// takes the smaller height it offers; without one, Esc, F2, q and Ctrl+C end
// the program.  True when Esc took the fallback.
bool TerminalBackend::NoticeKeys(const std::vector<InputEvent>& events) {
  constexpr std::uint8_t kCtrlC = 0x03;
  for (const InputEvent& event : events) {
    if (event.type != InputEvent::Type::Key) continue;
    const Key key = event.key;
    const bool esc = key.ch == kEscChar;
    if (esc && renderer_.FallbackOffered()) {
      fallbackChosen_ = true;
      return true;
    }
    if (esc || key.ch == 'q' || key.ch == 'Q' || key.ch == kCtrlC ||
        (key.ch == 0 && key.scan == kScanF2)) {
      refusedRows_ = MinimumRows(CurrentScreen().rows);
      End(1, EndScreen::Usual);
    }
  }
  return false;
}

// Shows the screen once the terminal is large enough for it; the notice
// stands meanwhile.  False when Esc chose the fallback the notice offered.
bool TerminalBackend::WaitForFit(int fallbackRows) {
  renderer_.SetFallbackRows(fallbackRows < CurrentScreen().rows ? fallbackRows : 0);
  fallbackChosen_ = false;
  waitingForFit_ = true;
  Present();
  constexpr int kNoticeWaitMs = 60000;
  while (renderer_.NoticeShown() && !fallbackChosen_) Pump(kNoticeWaitMs, "size notice");
  renderer_.SetFallbackRows(0);
  waitingForFit_ = false;
  return !fallbackChosen_;
}

void TerminalBackend::Present() {
  if (!tty::Taken()) return;  // a child has the terminal
  const PresentedScreen screen = CurrentScreen();
  if (alternate_ && !tty::OnAlternateScreen() &&
      (!childOutputShown_ || renderer_.RepaintsAll(screen))) {
    if (childOutputShown_ && childEndRow_ >= 0) {
      // The shell's screen goes on below the last output, on a line of its
      // own: that is the cursor the alternate screen saves.  What the
      // program drew below the output (a pause line) is erased, so that it
      // does not stand in the shell's screen; not from the top left, where
      // erasing would put the whole screen into tmux's history.
      std::string end = Renderer::MoveTo(childEndRow_, childEndColumn_);
      if (childEndColumn_ > 0) end += "\r\n";
      if (childEndRow_ > 0 || childEndColumn_ > 0) end += "\x1b[J";
      tty::WriteAll(end);
    }
    childOutputShown_ = false;
    tty::EnterAlternateScreen();
    renderer_.Repaint();
  }
  const std::string request = sizeRequest_.For(screen.rows, termRows_, termColumns_);
  if (!request.empty()) tty::WriteAll(request);
  const std::string bytes = renderer_.Frame(screen);
  if (!bytes.empty()) tty::WriteAll(bytes);
  // Where the cursor is left if the program ends now: at the text cursor
  // when it shows; at the top left of a cleared screen (the quit path), where
  // the shell's prompt belongs; else on a fresh line below the screen.
  if (screen.cursorVisible && screen.cursorRow < screen.rows) {
    tty::SetExitPosition(renderer_.TerminalRowOf(screen.cursorRow), screen.cursorColumn, false);
  } else if (ScreenIsBlank(screen)) {
    tty::SetExitPosition(0, 0, false);
  } else {
    tty::SetExitPosition(std::min(screen.rows, termRows_) - 1, 0, true);
  }
}

void TerminalBackend::Beep() { tty::WriteAll("\a"); }

DateTime TerminalBackend::Now() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t TerminalBackend::Milliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The child writes where the last child's output ended, or from the
// program's text cursor when the program moved it since; in white on black.
// The program's pointer is not drawn while the child's output stands: it is
// drawn from the program's picture, which does not hold that output.
void TerminalBackend::HandOverTerminal(ChildScreen start) {
  Present();
  renderer_.HidePointer();
  const PresentedScreen screen = CurrentScreen();
  if (alternate_) {
    // The child writes on the main screen, where the last one stopped; the
    // program's picture stands behind its output there.  A picture the
    // program cleared since the last child took the alternate screen back:
    // for a command, the shell or a tool the main screen is cleared as well.
    const bool clean =
        start == ChildScreen::Cleared && tty::OnAlternateScreen() && ScreenIsBlank(screen);
    renderer_.ForeignOutputOver(screen);
    childOutputShown_ = true;
    tty::Leave();
    if (clean) tty::WriteAll(ScrollAway(termRows_));
    tty::WriteAll(renderer_.ChildColours());
    return;
  }
  Present();  // the pointer goes before the child's output comes round it
  const bool followed = screen.cursorRow == followedRow_ && screen.cursorColumn == followedColumn_;
  if (followed && childEndRow_ >= 0) {
    tty::SetExitPosition(childEndRow_, childEndColumn_, false);
  } else {
    tty::SetExitPosition(renderer_.TerminalRowOf(screen.cursorRow), screen.cursorColumn, false);
  }
  tty::Leave();
  tty::WriteAll(renderer_.ChildColours());
}

// Raw again, input drained; the program's cursor follows the terminal's
// (CSI 6n), so what the child printed stays above the next output.
void TerminalBackend::TakeBackTerminal() {
  tty::Take();
  decoder_.Reset();
  int row = 0, column = 0;
  childEndRow_ = childEndColumn_ = followedRow_ = followedColumn_ = -1;
  if (tty::DrainInput(row, column)) {
    childEndRow_ = row - 1;
    childEndColumn_ = column - 1;
    followedRow_ = std::clamp(renderer_.ScreenRowOf(childEndRow_), 0, TextRows() - 1);
    followedColumn_ = std::clamp(childEndColumn_, 0, kColumns - 1);
    SetCursorPosition(followedRow_, followedColumn_);
  } else {
    // A late answer must not turn into a key (CSI 24;1R is also F3).
    decoder_.ExpectCursorReport();
  }
  ReadSize();
  // A stop and continue while the child ran (Ctrl+Z, then fg) left the
  // child's output on the screen: it stays, as any child's output does.
  tty::TakeContinued();
  renderer_.ForeignOutput();
}

// The shell gets its own screen back.  Without an alternate screen the
// program's stays as the program left it; the shell's prompt comes at the
// top left of a cleared screen, else on a line of its own below the last text.
void TerminalBackend::End(int status, EndScreen endScreen) {
  Present();
  const PresentedScreen screen = CurrentScreen();
  const int lastText = LastRowWithText(screen);
  if (renderer_.NoticeShown()) {
    // The notice is no part of the screen: nothing of it stays after the end.
    tty::WriteAll("\x1b[0m\x1b[2J");
    tty::SetExitPosition(0, 0, false);
  } else if (lastText < 0) {
    tty::SetExitPosition(0, 0, false);
  } else {
    tty::SetExitPosition(std::min(renderer_.TerminalRowOf(lastText), termRows_ - 1), 0, true);
  }
  tty::Leave();
  if (refusedRows_ > 0) {
    std::fprintf(stderr, "tarnvex: needs a terminal of 80 x %d cells; this one has %d x %d\n",
                 refusedRows_, termColumns_, termRows_);
  } else if (alternate_ && endScreen == EndScreen::Kept && lastText >= 0 &&
             !renderer_.NoticeShown()) {
    tty::WriteAll("\x1b[0m" + ScrollAway(termRows_) +
                  PictureText(screen, lastText, renderer_.CurrentCharset()));
  } else if (alternate_ && status != 0 && lastText >= 0 && !renderer_.NoticeShown()) {
    // The program's screen went with the alternate screen: the line that
    // ended it (an error, a refusal) is written again where it stays.
    const std::string line = renderer_.CurrentCharset().Text(RowText(screen, lastText));
    std::fprintf(stderr, "tarnvex: %s\n", line.c_str());
  }
  if (!colour_) {
    // The monochrome message came from TERM: say which value was refused.
    std::string term(Environment("TERM"));
    for (char& c : term) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    std::fprintf(stderr, "tarnvex: TERM=%s names a terminal without colours\n", term.c_str());
  }
  std::exit(status);
}

}  // namespace platform::terminal

namespace platform {

void UseTerminal() {
  if (!terminal::tty::Open()) {
    std::fputs("tarnvex: standard input and output must be a terminal\n", stderr);
    std::exit(1);
  }
  static terminal::TerminalBackend backend;
  SetBackend(&backend);
}

}  // namespace platform
