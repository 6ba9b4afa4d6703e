// The one-line text input field: overwrite and insert, cursor movement,
// deleting, mouse placement, and the keys that end the editing.
#include "testbox/editfield.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/screen.h"

namespace testbox {
namespace {

constexpr int kHandledClick = -1;  // ScanCode after a click inside the field

// Scan lines of the text cursor: an underline while overwriting, a block
// while inserting, and the normal underline once the field is left.
void SetFieldCursor(bool insert) { platform::SetCursorShape(insert ? 1 : 5, 7); }

struct Field {
  std::string& text;
  int width;
  int column, row;
  int& p;
  std::string entryText;  // what Ctrl+U brings back
  bool insert = false;
};

void DrawField(const Field& f) {
  platform::SetCursorVisible(false);
  SetFieldCursor(f.insert);
  Locate(f.row, f.column);
  Print((f.text + std::string(f.width, '_')).substr(0, f.width));
  Locate(f.row, f.column + f.p);
  platform::SetCursorVisible(true);
}

// A left click: inside the field it moves the cursor (and counts as handled),
// anywhere else it ends the editing.  Returns true when the editing goes on.
bool PlaceCursorByClick(Field& f) {
  const bool inside = input.MouseRow == f.row && input.MouseColumn >= f.column &&
                      input.MouseColumn < f.column + f.width;
  if (!inside) return false;
  f.p = std::min(input.MouseColumn - f.column, static_cast<int>(f.text.size()));
  input.ScanCode = kHandledClick;
  event.Window = 0;
  return true;
}

// An extended key (or a handled click).  Returns true when the editing goes on.
bool HandleScanCode(Field& f) {
  const int end = static_cast<int>(f.text.size());
  switch (input.ScanCode) {
    case kHandledClick:
      return true;
    case platform::kScanLeft:
      if (f.p > 0) --f.p;
      return true;
    case platform::kScanRight:
      if (f.p < end) ++f.p;
      return true;
    case platform::kScanIns:
      f.insert = !f.insert;
      return true;
    case platform::kScanDel:
      if (f.p < end) f.text.erase(f.p, 1);
      return true;
    case platform::kScanHome:
    case platform::kScanCtrlLeft:
      f.p = 0;
      return true;
    case platform::kScanEnd:
    case platform::kScanCtrlRight:
      f.p = end;
      return true;
    default:  // Shift+Tab, Up, Down, PgUp, PgDn, function keys, Alt combinations
      return false;
  }
}

void TypeCharacter(Field& f, char ch) {
  const bool full = static_cast<int>(f.text.size()) >= f.width;
  if (f.insert) {
    if (full) return;
    f.text.insert(f.text.begin() + f.p, ch);
  } else if (f.p < static_cast<int>(f.text.size())) {
    f.text[f.p] = ch;
  } else {
    f.text += ch;
  }
  ++f.p;
}

// A character key.  Returns true when the editing goes on.
bool HandleCharacter(Field& f) {
  // An empty KeyChar (a wait that ended for another reason) ends like NUL.
  const int code = input.KeyChar.empty() ? 0 : static_cast<unsigned char>(input.KeyChar[0]);
  switch (code) {
    case 8:  // Backspace
      if (f.p > 0) {
        f.text.erase(f.p - 1, 1);
        --f.p;
      }
      return true;
    case 21:  // Ctrl+U: back to the text the field started with
      f.text = f.entryText;
      f.p = 0;
      return true;
    case 25:  // Ctrl+Y: empty the field
      f.text.clear();
      f.p = 0;
      return true;
    case 11:  // Ctrl+K
    case 12:  // Ctrl+L
      return true;
    case 0:
    case 3:   // Ctrl+C
    case 9:   // Tab
    case 10:  // Ctrl+J
    case 13:  // Enter
    case 16:  // Ctrl+P
    case 27:  // Esc
      return false;
    default:
      TypeCharacter(f, input.KeyChar[0]);
      return true;
  }
}

// Pasted text is data: it goes in whole at the cursor when the field has room
// for all of it, else nothing goes in and the field beeps, so no cut-off text
// can be confirmed.  It never ends the editing.
void TakePaste(Field& f) {
  const int room = f.width - static_cast<int>(f.text.size());
  if (static_cast<int>(input.Paste.size()) > room) {
    platform::Beep();
    return;
  }
  f.text.insert(static_cast<std::size_t>(f.p), input.Paste);
  f.p += static_cast<int>(input.Paste.size());
}

// One event of the field's loop.  Returns true when the editing goes on.
bool HandleEvent(Field& f, int foreground, int background) {
  if (!EventCommand().empty() || event.Source > 1) return false;  // a command is pending
  if (!input.Paste.empty()) {
    TakePaste(f);
    return true;
  }
  if (input.MouseButtons > 1) input.KeyChar = platform::kEscKey;
  if (input.MouseButtons == kLeftButton && !PlaceCursorByClick(f)) return false;
  SetColor(foreground, background);
  return input.ScanCode != 0 ? HandleScanCode(f) : HandleCharacter(f);
}

}  // namespace

void EditField(std::string& text, int& length, int& column, int& row, int& fieldMode, int& position,
               int& foreground, int& background, int& waitMode) {
  (void)fieldMode;  // every caller uses mode 0, the one behaviour there is
  if (column == 0) column = platform::CursorColumn() + 1;
  if (row == 0) row = platform::CursorRow() + 1;
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  Field f{text, std::max(length, 1), column, row, position, text};
  SetColor(foreground, background);
  event.Source = 0;

  const int tookPaste = input.TakesPaste;
  input.TakesPaste = 1;
  for (;;) {
    ShowMouse(0);
    if (f.p >= f.width) f.p = f.width - 1;
    DrawField(f);
    ShowMouse(1);
    WaitForEvent(waitMode);
    if (!HandleEvent(f, foreground, background)) break;
    if (f.p < 0) f.p = 0;
  }
  input.TakesPaste = tookPaste;
  input.Paste.clear();

  text = TrimField(text);  // trailing blanks removed
  platform::SetCursorVisible(false);
  platform::SetCursorShape(6, 7);
}

}  // namespace testbox
