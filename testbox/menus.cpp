// The pull-down menu bar and the function-key bar.  While a menu runs, the
// screen as it was at entry is kept in the full-screen save; every change of
// menu restores it and draws the new pull-down over it.
#include "testbox/menus.h"

#include <algorithm>
#include <cctype>

#include "platform/keyboard.h"
#include "platform/video.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"

namespace testbox {

MenusState menus;

namespace {

constexpr int kPullDowns = 4;      // entries 1 to 4 are the pull-down menus
constexpr int kFirstKeyEntry = 5;  // entries 5 to 12 are the function-key bar
constexpr int kMaxEntries = 12;
constexpr int kMaxItems = 15;
using platform::kScanDown, platform::kScanLeft, platform::kScanRight, platform::kScanUp;

// Per entry: the title with its help text, each item followed by its help text
// (a separator "-" has none), then an empty text.
// clang-format off
const char* const kMenuDefinitions[] = {
    "&General", "General Options",
    "c&Alendar", "Display 6 Month Calendar",
    "h&Elp", "Display Help Index",
    "&Quit", "End Program",
    "",
    "&Program", "Tarnvex Interface",
    "pkun&Zip", "Uncompress Zipped File(s)",
    "&View zip", "View Zipped File(s)",
    "p&Kzip", "Compress File(s)",
    "-",
    "e&Xtract archive", "Extract Archived File(s)",
    "vie&W archive", "View Archived File(s)",
    "c&Reate archive", "Archive File(s)",
    "-",
    "scan &Drive", "Scan a Drive",
    "scan direc&Tory", "Scan a Directory",
    "scan &File", "Scan a File",
    "",
    "&Options", "Program Options",
    "edit config&Uration", "Edit Configuration File",
    "&Mouse speed", "Select Mouse Speed",
    "-",
    "u&Nselect", "UnSelect Chosen Files",
    "se&Lect all", "Select All Files In Directory",
    "",
    "&System", "DOS Functions",
    "dos-&Command line", "Execute DOS-Command",
    "dos-s&Hell", "Call COMMAND.COM",
    "-",
    "cop&Y file", "Copy A File",
    "delete f&Ile", "Delete A File",
    "-",
    "ena&Ble directory", "Create Directory",
    "re&Ject directory", "Remove Directory",
    "",
    "F1 Help", "Display Help Index", "",
    "F2 Quit", "End Program", "",
    "F3 UnSelect", "Unselect Files", "",
    "F4 Select", "Select All Files", "",
    "F5 Copy", "Copy File(s)", "",
    "F6 Delete", "Delete File(s)", "",
    "F7 Remove", "Remove Directory", "",
    "F8 Make", "Make Directory", "",
};
// clang-format on

MenuItem& Item(int entry, int item) { return menus.MenuTable[entry][item]; }

std::string LowerCase(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

char UpperCase(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

// The hot letter of an item in upper case, code 0 when it has none.
char HotLetter(int entry, int item) {
  const std::string& hot = Item(entry, item).HotKey;
  return hot.empty() ? '\0' : UpperCase(hot[0]);
}

// Stores a definition text: the "&" is dropped and the character after it
// becomes the hot letter.
void StoreMenuText(MenuItem& item, const std::string& text) {
  const std::size_t amp = text.find('&');
  if (amp == std::string::npos) {
    item.Text = text;
    return;
  }
  item.Text = text.substr(0, amp) + text.substr(amp + 1);
  item.HotKey = text.substr(amp + 1, 1);
}

// The screen column x(k) where entry k starts: the titles of a bar follow one
// another two columns apart, each bar starting at column 1.
int EntryColumn(int entry) {
  const int first = entry < kFirstKeyEntry ? 1 : kFirstKeyEntry;
  int column = 1;
  for (int k = first; k < entry; ++k) column += static_cast<int>(Item(k, 0).Text.size()) + 2;
  return column;
}

// The column just after entry k's click span (where the next entry starts).
int EntrySpanEnd(int entry) {
  return EntryColumn(entry) + static_cast<int>(Item(entry, 0).Text.size()) + 2;
}

// The number of the first empty item of an entry (1 to 15).
int ItemCount(int entry) {
  int count = 1;
  while (count < kMaxItems && !Item(entry, count).Text.empty()) ++count;
  return count;
}

int LongestItem(int entry) {
  std::size_t longest = 0;
  for (int i = 1; i < ItemCount(entry); ++i) {
    longest = std::max(longest, Item(entry, i).Text.size());
  }
  return static_cast<int>(longest);
}

bool IsSeparator(int entry, int item) { return Item(entry, item).Text == "-"; }

// Prints a text, then its hot letter again in hotFg at the letter's first
// occurrence in the text.
void PrintWithHotLetter(int row, int column, int fg, int bg, const std::string& text,
                        const std::string& hot, int hotFg) {
  PrintAt(column, row, fg, bg, text);
  if (hot.empty()) return;
  const std::size_t at = text.find(hot[0]);
  if (at != std::string::npos) PrintAt(column + static_cast<int>(at), row, hotFg, bg, hot);
}

// The entry of a bar whose click span holds the column; 0 when none.
int EntryAt(int row, int column) {
  const bool keyBar = row != 1;
  const int first = keyBar ? kFirstKeyEntry : 1;
  const int last = keyBar ? menus.MenuCount : std::min(kPullDowns, menus.MenuCount);
  for (int k = first; k <= last; ++k) {
    if (EntryColumn(k) <= column && column < EntrySpanEnd(k)) return k;
  }
  return 0;
}

// What the key under consideration asks of the menu bar: nothing yet (it is
// looked at further), choose the highlighted item (Enter, or a click on an
// item), or leave without a command (Esc, Alt, a click outside).
enum class MenuAction { None, Choose, Leave };

// One running menu bar.  The key under consideration is KeyChar and ScanCode
// as PollInput left them, and action, which a mouse step or a hot letter may
// set in its place.
struct MenuRun {
  int& pos;
  int& open;
  int item = 1;   // highlighted item; 0 is the title row
  int drag = 1;   // 0 while the left button is dragged from a title
  int shown = 0;  // the entry whose pull-down is on the screen
  int count = 1;  // first empty item of entry pos
  MenuAction action = MenuAction::None;
  // What the last redraw showed (-1: nothing yet).
  int drawnPos = -1, drawnItem = -1, drawnOpen = -1;
  // The mouse and menu state at the start of the last mouse step: the same
  // state again gives the same outcome, so a button held still is not looked
  // at twice.
  std::array<int, 8> lastMouseStep{};
};

std::array<int, 8> MouseStepState(const MenuRun& run) {
  return {input.MouseColumn, input.MouseRow, input.MouseButtons, run.pos,
          run.item,          run.shown,      run.drag,           run.open};
}

void MouseStep(MenuRun& run) {
  run.lastMouseStep = MouseStepState(run);
  if (input.MouseButtons == kRightButton) {
    run.action = MenuAction::Leave;
    return;
  }
  const int row = input.MouseRow, column = input.MouseColumn;
  const int keyBarRow = settings.ScreenLines - 1;
  if (row == 1 || row == keyBarRow) {
    const int k = EntryAt(row, column);
    if (k == 0) {
      if (row == keyBarRow) {
        run.action = MenuAction::Leave;
        ShowMouse(1);
        WaitForMouseChange();
      }
    } else if (k == run.shown) {
      WaitForMouseChange();
      if ((input.MouseButtons & kLeftButton) != 0) {
        run.drag = 0;
      } else {
        run.drag = 1;
        run.item = 1;
      }
    } else {
      run.pos = k;
      run.action = MenuAction::None;  // the key is forgotten
      input.KeyChar.clear();
      input.ScanCode = -1;
      run.item = 0;
      run.drag = 1;
    }
    return;
  }
  const int left = EntryColumn(run.pos);
  if (left < column && column < left + LongestItem(run.pos) + 2 && row < run.count + 2) {
    if (!IsSeparator(run.pos, row - 2)) {
      run.item = row - 2;
      if (run.drag == input.MouseButtons) run.action = MenuAction::Choose;
    }
  } else if (run.drag == 1) {
    run.action = MenuAction::Leave;
  }
}

void DrawPullDown(const MenuRun& run) {
  const int left = EntryColumn(run.pos);
  const int longest = LongestItem(run.pos);
  const int fg = settings.TextColor, bg = settings.BackgroundColor;
  if (run.shown != run.pos) {
    DrawBox(left - 1, 1, longest + 2, run.count - 1, Attribute(fg, bg), 0, " ");
    DrawShadow(left - 1, 1, longest + 2, run.count - 1);
  }
  for (int i = 1; i < run.count; ++i) {
    const MenuItem& it = Item(run.pos, i);
    if (IsSeparator(run.pos, i)) {
      PrintAt(left + 1, i + 2, fg, bg, std::string(longest + 2, '\xC4'));
      continue;
    }
    const bool highlighted = i == run.item;
    const int rowFg = highlighted ? bg : fg, rowBg = highlighted ? settings.CursorColor : bg;
    PrintAt(left + 1, i + 2, rowFg, rowBg, " ");
    PrintWithHotLetter(i + 2, left + 2, rowFg, rowBg, PadField(it.Text, longest + 1), it.HotKey,
                       Bright(fg));
  }
  PrintAt(1, settings.ScreenLines, fg, bg, PadField(Item(run.pos, run.item).Help, 68));
}

// Draws what changed since the last redraw: the highlighted title and its help
// text, and, when open, the pull-down with the highlighted item.
void Redraw(MenuRun& run) {
  if (run.pos == run.drawnPos && run.item == run.drawnItem && run.open == run.drawnOpen) return;
  ShowMouse(0);
  run.count = ItemCount(run.pos);
  if (IsSeparator(run.pos, run.item)) ++run.item;
  run.item = std::clamp(run.item, 0, run.count - 1);
  if (run.pos != run.drawnPos) {
    SaveScreen(kRestoreScreen);
    run.shown = 0;
    PrintAt(EntryColumn(run.pos), 1, settings.BackgroundColor, settings.TextColor,
            Item(run.pos, 0).Text + " ");
    PrintAt(1, settings.ScreenLines, settings.TextColor, settings.BackgroundColor,
            PadField(Item(run.pos, 0).Help, platform::kColumns));
  }
  if (run.open != 0) {
    DrawPullDown(run);
    run.shown = run.pos;
  }
  run.drawnPos = run.pos;
  run.drawnItem = run.item;
  run.drawnOpen = run.open;
  ShowMouse(1);
}

// Waits for something the menu bar acts on: a key, Alt, a button that was not
// looked at in this state yet, or the release that ends a drag (taken as Enter).
// Sets the run's action from the key; returns whether Alt is down.
bool PollMenuInput(MenuRun& run) {
  bool altDown = false;
  platform::WaitUntil("RunMenuBar", platform::WaitFor::KeysAndMouse, [&] {
    PollInput();
    run.action = input.KeyChar == platform::kEnterKey ? MenuAction::Choose
                 : input.KeyChar == platform::kEscKey ? MenuAction::Leave
                                                      : MenuAction::None;
    if (run.drag == 0 && input.MouseButtons == 0) run.action = MenuAction::Choose;
    altDown = TestShiftKeys(platform::kAlt) != 0;
    if (run.action != MenuAction::None || !input.KeyChar.empty() || input.ScanCode != 0 ||
        altDown) {
      return true;
    }
    return input.MouseButtons != 0 && MouseStepState(run) != run.lastMouseStep;
  });
  return altDown;
}

// A character key: an item's hot letter chooses it, a title's hot letter opens
// that menu; Enter or Down opens a closed menu.
void HandleMenuKey(MenuRun& run) {
  if (run.action == MenuAction::None && !input.KeyChar.empty()) {
    const char key = UpperCase(input.KeyChar[0]);
    if (run.open != 0) {
      for (int k = 1; k < run.count; ++k) {
        if (HotLetter(run.pos, k) != '\0' && HotLetter(run.pos, k) == key) {
          run.item = k;
          run.action = MenuAction::Choose;
          break;
        }
      }
    } else {
      for (int k = 1; k <= kPullDowns; ++k) {
        if (HotLetter(k, 0) != '\0' && HotLetter(k, 0) == key) {
          run.pos = k;
          run.open = 1;
          run.item = 1;
          break;
        }
      }
    }
  }
  if (run.open == 0 && (run.action == MenuAction::Choose || input.ScanCode == kScanDown)) {
    run.open = 1;
    run.item = 1;
    run.action = MenuAction::None;
    input.KeyChar.clear();
    input.ScanCode = 0;
  }
}

// Up and Down move the highlight with wrap-around, passing over separators;
// Left and Right change the menu with wrap-around.
void MoveHighlight(MenuRun& run) {
  const int last = run.count - 1;
  const int scan = input.ScanCode;
  if (scan == kScanUp || scan == kScanDown) {
    for (int tries = 0; tries < run.count; ++tries) {
      if (scan == kScanUp) {
        run.item = run.item <= 1 ? last : run.item - 1;
      } else {
        run.item = run.item >= last ? 1 : run.item + 1;
      }
      if (!IsSeparator(run.pos, run.item)) break;
    }
  } else if (scan == kScanLeft) {
    run.pos = run.pos <= 1 ? kPullDowns : run.pos - 1;
  } else if (scan == kScanRight) {
    run.pos = run.pos >= kPullDowns ? 1 : run.pos + 1;
  }
}

// Runs the menu bar until the user chooses an item or leaves it.
MenuAction RunMenuLoop(MenuRun& run) {
  for (;;) {
    Redraw(run);
    WaitForAltRelease();
    const bool altDown = PollMenuInput(run);
    // Alt, and F10 that stands for it, leave the menu bar.
    if (altDown || input.ScanCode == platform::kScanF10) run.action = MenuAction::Leave;
    if (input.MouseButtons != 0) MouseStep(run);
    if (run.action == MenuAction::Leave) return MenuAction::Leave;
    // A click on the function-key bar chooses that entry, open menu or not.
    if (run.pos > kPullDowns) {
      run.item = 0;
      return MenuAction::Choose;
    }
    HandleMenuKey(run);
    MoveHighlight(run);
    if (run.action == MenuAction::Choose) return MenuAction::Choose;
  }
}

// Leaves the menu bar: the screen as it was, the bar without bright letters.
void CloseMenuBar() {
  ShowMouse(0);
  SaveScreen(kRestoreScreen);
  DrawMenuBar(0);
  input.KeyChar.clear();
  WaitForMouseRelease();
  ShowMouse(1);
}

void ChooseCommand(const std::string& name) {
  SetEventCommand(name);
  event.Source = 3;
}

}  // namespace

void BuildMenus() {
  menus = MenusState{};
  const std::size_t total = std::size(kMenuDefinitions);
  std::size_t next = 0;
  const auto read = [&]() -> std::string {
    return next < total ? kMenuDefinitions[next++] : std::string();
  };
  menus.MenuCount = kMaxEntries;
  for (int e = 1; e <= kMaxEntries; ++e) {
    const std::string title = read();
    if (title.empty()) {
      menus.MenuCount = e - 1;
      return;
    }
    StoreMenuText(Item(e, 0), title);
    Item(e, 0).Help = read();
    for (int i = 1; i <= kMaxItems; ++i) {
      const std::string text = read();
      if (text.empty()) break;
      StoreMenuText(Item(e, i), text);
      if (text != "-") Item(e, i).Help = read();
    }
  }
}

void DrawMenuBar(int showHotKeys) {
  const int fg = settings.TextColor, bg = settings.BackgroundColor;
  const std::string blank(platform::kColumns, ' ');
  ShowMouse(0);
  PrintAt(1, 1, fg, bg, blank);
  for (int k = 1; k <= std::min(kPullDowns, menus.MenuCount) && !Item(k, 0).Text.empty(); ++k) {
    PrintWithHotLetter(1, EntryColumn(k), fg, bg, Item(k, 0).Text,
                       showHotKeys > 0 ? Item(k, 0).HotKey : "", Bright(fg));
  }
  const int keyBarRow = settings.ScreenLines - 1;
  PrintAt(1, keyBarRow, fg, bg, blank);
  for (int k = kFirstKeyEntry; k <= menus.MenuCount; ++k) {
    PrintWithHotLetter(keyBarRow, EntryColumn(k), fg, bg, Item(k, 0).Text,
                       showHotKeys > 0 ? Item(k, 0).HotKey : "", Bright(fg));
  }
  ShowMouse(1);
}

void RunMenuBar(int& pos, int& open) {
  DrawMenuBar(1);
  ShowMouse(0);
  SaveScreen(kSaveScreen);
  MenuRun run{pos, open};
  run.lastMouseStep.fill(-1);
  if (input.MouseButtons != 0) MouseStep(run);
  if (input.MouseRow == settings.ScreenLines - 1) {
    ChooseCommand(Item(pos, 0).Text);
    CloseMenuBar();
    return;
  }
  // A click on row 1 beside the titles opens no menu.
  if (pos < 1 || pos > kPullDowns) run.action = MenuAction::Leave;
  if (run.action != MenuAction::Leave) run.action = RunMenuLoop(run);
  SetColor(settings.TextColor, settings.BackgroundColor);
  if (run.action == MenuAction::Choose) ChooseCommand(Item(pos, run.item).Text);
  CloseMenuBar();
}

void HandleAltKey() {
  DrawMenuBar(1);
  bool gotKey = input.ScanCode != 0;
  platform::WaitUntil("HandleAltKey", platform::WaitFor::Shift, [&] {
    if (gotKey || TestShiftKeys(platform::kAlt) == 0) return true;
    WaitForEvent(kOnePass);
    gotKey = input.ScanCode != 0;
    return gotKey;
  });
  if (!gotKey) {
    int pos = 1, open = 0;
    RunMenuBar(pos, open);
    return;
  }
  MapAltKey();
  const char key = UpperCase(input.KeyChar[0]);
  int title = 0;
  for (int k = 1; k <= menus.MenuCount && title == 0; ++k) {
    if (HotLetter(k, 0) != '\0' && HotLetter(k, 0) == key) title = k;
  }
  if (title != 0) {
    event.HotKey = ' ';
    int open = 1;
    RunMenuBar(title, open);
  } else {
    const int hot = static_cast<unsigned char>(event.HotKey);
    if (hot >= 1 && hot <= 10) {
      const int active = windows.ActiveWindow;
      if (hot == 4 && active != 0 && (windows.WindowSlot[active].Flags & kCloseBox) != 0) {
        event.Code = 1;
        event.Window = static_cast<std::int16_t>(active);
        HandleWindowClick(active);
        event.HotKey = ' ';
        input.KeyChar.clear();
      } else {
        platform::Beep();
      }
    }
    event.Source = 2;
    if (event.HotKey == '?') input.KeyChar.clear();
  }
  DrawMenuBar(0);
}

MenuIndex FindMenuItem(const std::string& name) {
  const std::string wanted = LowerCase(name);
  for (int e = 10; e >= 1; --e) {
    for (int i = 1; i <= kMaxItems && !Item(e, i).Text.empty(); ++i) {
      if (LowerCase(Item(e, i).Text).find(wanted) != std::string::npos) return {e, i};
    }
  }
  return {};
}

int DisableMenuItem(const std::string& name) {
  const MenuIndex found = FindMenuItem(name);
  if (found.Entry != 0) Item(found.Entry, found.Item).Text = "<" + name + ">";
  return found.Entry;
}

int EnableMenuItem(const std::string& name) {
  const MenuIndex found = FindMenuItem("<" + name + ">");
  if (found.Entry != 0) Item(found.Entry, found.Item).Text = name;
  return found.Entry;
}

}  // namespace testbox
