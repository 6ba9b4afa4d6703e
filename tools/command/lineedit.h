#pragma once
// The interactive shell's line editor, as DOS users had it with DOSKEY:
// Left, Right, Home and End move in the line, Backspace and Del delete,
// typing inserts, Up and Down recall earlier lines, Esc empties the line,
// Ctrl+C gives the line up.  On a terminal the keys are read one by one
// (raw mode, only while a line is edited); otherwise a line is read whole.
#include <string>
#include <vector>

namespace command {

class LineEditor {
 public:
  // Shows the prompt (UTF-8) and reads one line; false when input has ended
  // (Ctrl+D on an empty line, or the end of a file or pipe).
  bool ReadLine(const std::string& prompt, std::string& line);

 private:
  std::vector<std::string> history_;
};

// The editing of one line, without a terminal: each key changes the text and
// the cursor (a character index).  Kept apart so that it can be tested.
struct EditState {
  std::vector<std::string> characters;  // UTF-8 characters of the line
  std::size_t cursor = 0;
  std::string Text() const;
  void SetText(const std::string& text);
};

enum class EditKey { Left, Right, Home, End, Backspace, Delete, Up, Down, Escape };
void ApplyKey(EditState& state, EditKey key);
void InsertCharacter(EditState& state, const std::string& character);

}  // namespace command
