#include "testbox/dispatch.h"

#include "testbox/input.h"

namespace testbox {
namespace {

std::function<void(const std::string&)> commandHandler;
std::function<void()> redrawHandler;

}  // namespace

void RunCommand(const std::string& name) {
  SetEventCommand(name);
  if (commandHandler) {
    commandHandler(name);
  } else {
    event.HotKey = '?';
  }
}

void RedrawScreen() {
  if (redrawHandler) redrawHandler();
}

void InstallDispatcher(std::function<void(const std::string&)> runCommand,
                       std::function<void()> redrawScreen) {
  commandHandler = std::move(runCommand);
  redrawHandler = std::move(redrawScreen);
}

}  // namespace testbox
