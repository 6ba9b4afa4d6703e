#pragma once
// The pull-down menu bar on row 1 and the function-key bar on row
// ScreenLines - 1, both built from one menu table; the help line under them;
// the Alt key; disabling and enabling items by name.
#include <array>
#include <string>

namespace testbox {

// One text of the menu table: the text shown (without "&"), its hot letter
// (the character that followed "&", empty when none) and its help text.
struct MenuItem {
  std::string Text;
  std::string HotKey;
  std::string Help;
};

// Entries 1 to 4 are the pull-down menus, 5 to 12 the function-key bar.  Item
// 0 of an entry is its title; an entry's items end at its first empty item.
struct MenusState {
  std::array<std::array<MenuItem, 16>, 13> MenuTable;
  int MenuCount = 0;
};
extern MenusState menus;

// Where an item lies in the menu table; Entry 0 means none.
struct MenuIndex {
  int Entry = 0;
  int Item = 0;
};

void BuildMenus();
void DrawMenuBar(int showHotKeys);
void RunMenuBar(int& pos, int& open);
void HandleAltKey();
// The first item (menus searched from the last to the first) whose text
// contains name, ignoring case.
MenuIndex FindMenuItem(const std::string& name);
// Both return the entry of the item found, 0 when none.
int DisableMenuItem(const std::string& name);
int EnableMenuItem(const std::string& name);

}  // namespace testbox
