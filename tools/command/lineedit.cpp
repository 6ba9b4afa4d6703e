// The line editor: keys decoded from the terminal, the line redrawn after
// each change, a history of the lines given.
#include "tools/command/lineedit.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "tools/command/console.h"

namespace command {
namespace {

// A byte read ahead and given back (the one after a lone Esc).
int pushedBack = -1;

// One byte, or -1 at the end of input; with a wait in milliseconds, -1 also
// when none arrives in that time.
int ReadByte(int waitMs = -1) {
  if (pushedBack >= 0) {
    const int byte = pushedBack;
    pushedBack = -1;
    return byte;
  }
  if (waitMs >= 0) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, waitMs) <= 0) return -1;
  }
  return ReadTerminalByte();
}

int Columns() {
  winsize size{};
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// A UTF-8 character's length from its first byte.
int CharacterLength(int lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Redraws the prompt and line and puts the cursor in its place; shown is the
// cursor's cell counted from the prompt's start, before and after.
void Redraw(const std::string& prompt, const EditState& state, std::size_t promptCells,
            std::size_t& shown) {
  const std::size_t columns = static_cast<std::size_t>(Columns());
  std::string out;
  if (shown / columns > 0) out += "\x1b[" + std::to_string(shown / columns) + "A";
  out += "\r" + prompt + state.Text() + "\x1b[J";
  const std::size_t end = promptCells + state.characters.size();
  // At the very end of a row the terminal waits to wrap; make it wrap now.
  if (end % columns == 0 && end > 0) out += "\r\n";
  const std::size_t cursor = promptCells + state.cursor;
  const std::size_t up = end / columns - cursor / columns;
  if (up > 0) out += "\x1b[" + std::to_string(up) + "A";
  out += "\r";
  if (cursor % columns > 0) out += "\x1b[" + std::to_string(cursor % columns) + "C";
  WriteToTerminal(out);
  shown = cursor;
}

std::size_t Cells(const std::string& text) {
  std::size_t cells = 0;
  for (char ch : text) cells += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return cells;
}

// The key of an escape sequence (after Esc), Escape for a lone Esc, or false
// for a sequence this editor does not use.
bool DecodeSequence(EditKey& key) {
  const int second = ReadByte(30);
  if (second != '[' && second != 'O') {
    // A lone Esc; what came right after it (another key) is read next.
    pushedBack = second;
    key = EditKey::Escape;
    return true;
  }
  std::string parameters;
  int final = ReadByte(30);
  while (final >= '0' && final <= '9') {
    parameters += static_cast<char>(final);
    final = ReadByte(30);
  }
  switch (final) {
    case 'A':
      key = EditKey::Up;
      return true;
    case 'B':
      key = EditKey::Down;
      return true;
    case 'C':
      key = EditKey::Right;
      return true;
    case 'D':
      key = EditKey::Left;
      return true;
    case 'H':
      key = EditKey::Home;
      return true;
    case 'F':
      key = EditKey::End;
      return true;
    case '~':
      if (parameters == "1" || parameters == "7")
        key = EditKey::Home;
      else if (parameters == "4" || parameters == "8")
        key = EditKey::End;
      else if (parameters == "3")
        key = EditKey::Delete;
      else
        return false;
      return true;
    default:
      return false;
  }
}

class RawMode {
 public:
  RawMode() : active_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!active_) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  ~RawMode() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
  bool Active() const { return active_; }

 private:
  termios saved_{};
  bool active_;
};

bool ReadPlainLine(std::string& line) {
  line.clear();
  for (int byte = ReadByte(); byte >= 0; byte = ReadByte()) {
    if (byte == '\n') return true;
    if (byte != '\r') line += static_cast<char>(byte);
  }
  return !line.empty();
}

}  // namespace

std::string EditState::Text() const {
  std::string text;
  for (const std::string& character : characters) text += character;
  return text;
}

void EditState::SetText(const std::string& text) {
  characters.clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length =
        static_cast<std::size_t>(CharacterLength(static_cast<unsigned char>(text[i])));
    characters.push_back(text.substr(i, length));
    i += length;
  }
  cursor = characters.size();
}

void ApplyKey(EditState& state, EditKey key) {
  switch (key) {
    case EditKey::Left:
      if (state.cursor > 0) --state.cursor;
      break;
    case EditKey::Right:
      if (state.cursor < state.characters.size()) ++state.cursor;
      break;
    case EditKey::Home:
      state.cursor = 0;
      break;
    case EditKey::End:
      state.cursor = state.characters.size();
      break;
    case EditKey::Backspace:
      if (state.cursor > 0)
        state.characters.erase(state.characters.begin() + static_cast<long>(--state.cursor));
      break;
    case EditKey::Delete:
      if (state.cursor < state.characters.size())
        state.characters.erase(state.characters.begin() + static_cast<long>(state.cursor));
      break;
    case EditKey::Escape:
      state.SetText("");
      break;
    case EditKey::Up:
    case EditKey::Down:
      break;  // the history's business
  }
}

void InsertCharacter(EditState& state, const std::string& character) {
  state.characters.insert(state.characters.begin() + static_cast<long>(state.cursor), character);
  ++state.cursor;
}

bool LineEditor::ReadLine(const std::string& prompt, std::string& line) {
  // Raw before the prompt shows: what is typed once it stands is never
  // echoed by the terminal's own line discipline.
  const RawMode raw;
  WriteToTerminal(prompt);
  if (!raw.Active()) return ReadPlainLine(line);
  EditState state;
  std::size_t recalled = history_.size();
  const std::size_t promptCells = Cells(prompt);
  std::size_t shown = promptCells;
  for (;;) {
    const int byte = ReadByte();
    EditKey key{};
    if (byte < 0 || (byte == 4 && state.characters.empty())) {
      WriteToTerminal("\r\n");
      return false;
    }
    if (byte == '\r' || byte == '\n') break;
    if (byte == 3) {  // Ctrl+C
      WriteToTerminal("^C\r\n");
      line.clear();
      return true;
    }
    if (byte == 27) {
      if (!DecodeSequence(key)) continue;
    } else if (byte == 127 || byte == 8) {
      key = EditKey::Backspace;
    } else if (byte >= 0x20) {
      std::string character(1, static_cast<char>(byte));
      for (int more = CharacterLength(byte) - 1; more > 0; --more)
        character += static_cast<char>(ReadByte());
      InsertCharacter(state, character);
      Redraw(prompt, state, promptCells, shown);
      continue;
    } else {
      continue;
    }
    if (key == EditKey::Up || key == EditKey::Down) {
      if (key == EditKey::Up && recalled > 0) --recalled;
      if (key == EditKey::Down && recalled < history_.size()) ++recalled;
      state.SetText(recalled < history_.size() ? history_[recalled] : "");
    } else {
      ApplyKey(state, key);
    }
    Redraw(prompt, state, promptCells, shown);
  }
  state.cursor = state.characters.size();
  Redraw(prompt, state, promptCells, shown);
  WriteToTerminal("\r\n");
  line = state.Text();
  if (!line.empty() && (history_.empty() || history_.back() != line)) history_.push_back(line);
  return true;
}

}  // namespace command
