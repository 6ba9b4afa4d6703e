#pragma once
// The command dispatcher: every menu item, function key and hot letter ends
// here as a command name.
#include <string>

namespace testit {

struct DispatcherState {
  std::string LastDosCommand;  // offered again at the next DOS command prompt
};
extern DispatcherState dispatcher;

// Carries out one command; a "?" and a letter names the item with that hot letter.
void RunCommand(std::string command);
// The item text whose hot letter is the letter (menus from the last to the
// first); the letter itself when no item has it.
std::string FindCommandByHotKey(const std::string& letter);
// Rebuilds the main screen and every shown window.
void RedrawScreen();
// Makes RunCommand, RedrawScreen and the panes' following of the disk the
// toolkit's entry points.
void InstallDispatcher();

}  // namespace testit
