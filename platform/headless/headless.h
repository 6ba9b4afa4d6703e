#pragma once
// The test backend: scripted input, a virtual clock, an inspectable screen, and
// the program's end observed as an exception instead of an exit.
//
// Input is fed at a human pace: the next scripted event reaches the program
// only when it has taken the one before.  When the program waits for input and
// the script has run out, ScriptExhausted is thrown with the name of the wait,
// so a test fails at once instead of hanging.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace headless {

// Thrown by platform::EndProgram.
struct ProgramEnded {
  int status;
  platform::EndScreen screen = platform::EndScreen::Usual;
};

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A sequence of user actions.  Columns and rows are 1-based text cells.
class Script {
 public:
  struct Step {
    bool isTime = false;
    int milliseconds = 0;        // isTime: how far the clock moves
    platform::InputEvent event;  // otherwise: the input
  };

  Script& Char(char ch);                  // one character key
  Script& Text(const std::string& text);  // one character key per byte
  Script& Enter() { return Char(13); }
  Script& Esc() { return Char(27); }
  Script& Tab() { return Char(9); }
  Script& Scan(int scanCode, int times = 1);  // an extended key (0 and the scan code), times over
  Script& AltKey(int scanCode);               // Alt down, the key, Alt up
  Script& AltTap();                           // Alt pressed and released alone
  Script& Shift(int flags);                   // the shift flags change
  Script& MouseMove(int column, int row, int buttons = 0);
  Script& Press(int column, int row, int buttons = 1);
  Script& Release(int column, int row);
  Script& Click(int column, int row, int buttons = 1);  // press and release
  Script& Paste(const std::string& text);         // a bracketed paste, as the decoder gives it
  Script& Wheel(int column, int row, int steps);  // wheel steps, negative up
  Script& Wait(int milliseconds);                 // the clock moves on (a shorter wait takes
                                                  // only its part, the rest comes next)

  std::deque<Step> steps;
};

struct Options {
  bool colour = true;
  bool mouse = true;
  platform::DateTime start{2026, 12, 13, 10, 0, 0};
};

class HeadlessBackend : public platform::Backend {
 public:
  explicit HeadlessBackend(const Options& options);

  void Pump(int timeoutMs, const char* waitName) override;
  // The program shows its screen: before every wait and pause.
  void Present() override {
    if (onPresent) onPresent();
  }
  bool HasColour() const override { return options_.colour; }
  bool HasMouse() const override { return options_.mouse; }
  void Beep() override { ++beeps; }
  platform::DateTime Now() override;
  std::int64_t Milliseconds() override { return elapsedMs_; }
  void HandOverTerminal(platform::ChildScreen start) override;
  void TakeBackTerminal() override;
  // The test screen has room for every height.
  bool WaitForFit(int /*fallbackRows*/) override { return true; }
  [[noreturn]] void End(int status, platform::EndScreen screen) override;

  void Feed(const Script& script);
  bool ScriptDone() const { return script_.empty(); }
  void AdvanceClock(int milliseconds) { elapsedMs_ += milliseconds; }

  // Called at every Present, so a test can look at what stood on the screen
  // during a pause (a message box that goes away again, for example).
  std::function<void()> onPresent;
  // Called whenever a scripted wait moves the clock on, so that a test can
  // act while the program waits (another process changing the disk).
  std::function<void()> onClock;
  int beeps = 0;
  int handOvers = 0;
  std::vector<platform::ChildScreen> childScreens;  // how each hand-over began the child's screen
  int takeBacks = 0;
  int waits = 0;  // the program's named waits that blocked here
  // Whether SIGINT and SIGQUIT were ignored at each hand-over and take-back.
  bool signalsIgnoredAtHandOver = true;

 private:
  Options options_;
  std::int64_t elapsedMs_ = 0;
  std::deque<Script::Step> script_;
};

// Installs a fresh headless backend: video, input and mouse driver reset, no
// directory followed, 25 rows, clock at options.start.  Returns the backend
// for inspection.
HeadlessBackend& UseHeadless(const Options& options = {});
HeadlessBackend& Backend();
void Feed(const Script& script);

// Screen inspection, 1-based rows and columns of page 0.
std::string RowText(int row);  // the 80 characters of a row
std::string TextAt(int row, int column, int length);
platform::Cell CellAt(int row, int column);
int AttrAt(int row, int column);

}  // namespace headless
