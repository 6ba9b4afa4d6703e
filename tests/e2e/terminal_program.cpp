// A small program for the end-to-end tests of the terminal backend.  It draws
// a screen through the platform's video services, then lists every key,
// shift change and mouse report it reads until "q" is typed.  "h" runs a
// child process on the terminal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

void Write(int row, int column, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    platform::PutCell(row, column + static_cast<int>(i),
                      platform::Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
}

void DrawScreen() {
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < platform::kColumns; ++column) {
      platform::PutCell(row, column, platform::Cell{0xB1, 0x17});
    }
  }
  Write(0, 0, std::string(" Terminal test") + std::string(66, ' '), 0x70);
  Write(2, 10, "\xC9" + std::string(38, '\xCD') + "\xBB", 0x1F);
  for (int row = 3; row < 6; ++row) Write(row, 10, "\xBA" + std::string(38, ' ') + "\xBA", 0x1F);
  Write(6, 10, "\xC8" + std::string(38, '\xCD') + "\xBC", 0x1F);
  Write(3, 12, "Bright background", 0xE0);
  Write(4, 12, "Press keys, q ends", 0x1F);
}

// One line of the log, in rows 8 to 22 in turn.
void Log(const std::string& text) {
  static int count = 0;
  char line[48];
  std::snprintf(line, sizeof line, "%03d %-36s", count % 1000, text.c_str());
  Write(8 + count % 15, 2, line, 0x1F);
  ++count;
}

// The child writes below the log from the text cursor on and reports the
// terminal modes it was given.
void RunChild() {
  platform::SetCursorPosition(20, 0);
  platform::HandOverTerminal(platform::ChildScreen::Continued);
  const int status = std::system("echo child says hello; stty -a | grep -o -- '-\\?icanon'");
  platform::TakeBackTerminal();
  platform::FlushInput();
  Log("back " + std::to_string(status));
}

}  // namespace

int main() {
  platform::UseTerminal();
  platform::SetBlinking(false);
  platform::SetCursorVisible(false);
  DrawScreen();
  platform::MouseReset();
  platform::MouseShowCursor();
  int shift = 0;
  platform::MouseState mouse = platform::MouseRead();
  for (;;) {
    platform::WaitForInput("terminal test");
    if (const int flags = platform::ShiftFlags(); flags != shift) {
      shift = flags;
      Log("shift " + std::to_string(flags));
    }
    platform::Key key;
    if (std::string pasted; platform::ReadPaste(pasted)) {
      Log("paste " + pasted);
    } else if (platform::ReadKey(key)) {
      Log("key " + std::to_string(key.ch) + " " + std::to_string(key.scan));
      if (key.ch == 'q') break;
      if (key.ch == 'h') RunChild();
    }
    const platform::MouseState now = platform::MouseRead();
    if (now.buttons != mouse.buttons || now.x != mouse.x || now.y != mouse.y) {
      mouse = now;
      Log("mouse " + std::to_string(now.buttons) + " " + std::to_string(now.x / 8 + 1) + " " +
          std::to_string(now.y / 8 + 1));
    }
  }
  Write(23, 2, "bye", 0x1F);
  platform::EndProgram(0);
}
