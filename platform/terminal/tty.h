#pragma once
// The terminal on standard input/output: the user's modes and raw mode, the
// bytes that switch our modes on and off, and the signals that must leave
// the terminal as the user had it.
//
// Leaving is async-signal-safe, so every way out (normal end, fatal end,
// SIGINT, SIGTERM, SIGHUP, SIGQUIT, crash signals, SIGTSTP) goes through the
// same steps: our modes off, colours reset, cursor shown at the exit position,
// pending input drained, the user's modes back.
#include <string_view>

namespace platform::terminal::tty {

// Saves the user's modes; false when standard input/output is no terminal.
bool Open();
// The bytes written when taking the terminal and when leaving it (at most
// 255 bytes each).
void SetModeBytes(std::string_view on, std::string_view off);
// Raw mode and our modes on; pending input is discarded.
void Take();
// Our modes off, the main screen back (or, where the program drew on it, the
// cursor to the exit position), input drained, the user's modes back.  Does
// nothing when the terminal is not taken.
void Leave();
bool Taken();
// The program draws on the alternate screen (where the terminal has one):
// from now on Leave() shows the main screen, with its own cursor, instead of
// moving the cursor to the exit position.
void UseAlternateScreen();
// Shows the alternate screen, saving the main screen's cursor; first the
// main screen, should a child have left the alternate one on.
void EnterAlternateScreen();
bool OnAlternateScreen();
// Where the cursor is left (0-based); newLine moves to the start of the next
// line after it.
void SetExitPosition(int row, int column, bool newLine);

// SIGWINCH, SIGTSTP/SIGCONT, SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash
// signals (these first remove the copy's named temporary files).  Handlers
// that the process inherited as ignored stay ignored.  SIGXFSZ is ignored.
void InstallSignalHandlers();
bool TakeResized();
bool TakeContinued();

// Writes all bytes to standard output (one write unless interrupted).
void WriteAll(std::string_view bytes);
// Reads what standard input holds without waiting: the number of bytes,
// 0 when none, -1 when the terminal is gone.
int ReadAvailable(char* buffer, int size);
// Blocks until input arrives, a signal wants attention, the other descriptor
// (-1: none) becomes readable, or timeoutMs passed.  True when the other
// descriptor is readable.
bool WaitForInput(int timeoutMs, int other = -1);
// Asks the terminal where its cursor is (CSI 6n) and for its status (CSI 5n),
// reads and drops input until the status answer came (or 5 s passed); false
// when no cursor report came before it.  row and column are the answer,
// 1-based.
bool DrainInput(int& row, int& column);

// The terminal's size in cells (25 x 80 when it can not be read).
void Size(int& rows, int& columns);
// The Linux console's shift state (bit 0 Shift, 2 Ctrl, 3 Alt), or -1 where
// the console does not give it (under tmux, ssh, X terminals).
int LinuxShiftState();

}  // namespace platform::terminal::tty
