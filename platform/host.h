#pragma once
// Choosing the backend that provides the platform services, and the life
// cycle of the program's terminal.
//
// The program calls UseTerminal() once at start-up; tests call
// headless::UseHeadless() (platform/headless/headless.h) instead.
namespace platform {

// Takes the terminal on standard input/output: raw mode, mouse reporting,
// bracketed paste, keyboard protocol, signal handlers.  When standard input or
// output is not a terminal it prints a one-line error on standard error and
// exits with status 1 before anything is drawn.
void UseTerminal();

// Ends the program: restores the terminal modes, leaves the screen as it
// stands and exits with the status (0 normal end, 1 error end).  The test
// backend throws headless::ProgramEnded instead of exiting.
//
// Where the program draws on the alternate screen its picture goes with it:
// Usual writes the line that ended an error end again on standard error;
// Kept writes the whole picture's text again on the shell's screen, which is
// cleared first (what stood there goes up into the scrollback), each line at
// its row and column, the shell's prompt below the last (the installer's
// refusal, whose lines are all its message).
enum class EndScreen { Usual, Kept };
[[noreturn]] void EndProgram(int status, EndScreen screen = EndScreen::Usual);

// Around a child process: the terminal goes back to the modes the user had
// (cooked, cursor shown, no mouse reporting, the main screen where the
// program draws on the alternate one) and is taken back afterwards (raw
// again, pending input dropped, the program's own screen and modes whatever
// the child left).  What the child printed stays in view (on the main
// screen, and in the terminal's scrollback) until the program draws a
// picture other than the one it had when it handed the terminal over: a
// "pause" or a wait for a key after a command shows the command's output.
//
// Where the child's output begins: "pause" goes on below what the last child
// printed (Continued); a command line, the shell and a tool of the program
// (an archiver, the scanner) start at the top of a clean screen when the
// program has cleared its own since the last child (Cleared), so that one
// command's output never stands beside another's.  The lines cleared away
// stay in the terminal's scrollback.
enum class ChildScreen { Continued, Cleared };
void HandOverTerminal(ChildScreen start);
void TakeBackTerminal();

}  // namespace platform
