/*
 * Holds the handlers that the program core installs, and sends commands, redraws, disk following
 * and failing platform steps to them. Each entry point checks for its handler first and falls back
 * without one: an unknown command sets HotKey to "?", a redraw does nothing, following reports
 * false, and a failing step ends the program with status 1.
 */
#include "testbox/dispatch.h"

#include "platform/host.h"
#include "testbox/input.h"

namespace testbox {
namespace {

std::function<void(const std::string&)> commandHandler;
std::function<void()> redrawHandler;
std::function<bool()> diskFollower;
ErrorTrapHandler errorTrap;

}  // namespace

void RunCommand(const std::string& name) {
  // The name is recorded before either branch, so the handler and the "?" fallback both see it in
  // Command.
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

bool FollowDisk() { return diskFollower && diskFollower(); }

bool DiskFollowerInstalled() { return static_cast<bool>(diskFollower); }

void InstallDiskFollower(std::function<bool()> follow) { diskFollower = std::move(follow); }

bool RunStep(const Step& step, StepKind kind) {
  if (errorTrap) return errorTrap(step, kind);
  // Without a trap the step runs once. Any error ends the program with status 1, so this path
  // never returns false.
  if (!step()) return true;
  platform::EndProgram(1);
}

void InstallErrorTrap(ErrorTrapHandler trap) { errorTrap = std::move(trap); }

void InstallDispatcher(std::function<void(const std::string&)> runCommand,
                       std::function<void()> redrawScreen) {
  commandHandler = std::move(runCommand);
  redrawHandler = std::move(redrawScreen);
}

}  // namespace testbox
