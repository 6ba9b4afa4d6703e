#pragma once
// Message boxes and confirmations: notices, the Yes/No dialog, text prompts,
// the pause line under external programs and the quit confirmation.
#include <functional>
#include <string>

namespace testbox {

// ShowMessage kinds.  kMessageStays: draw and return (the screen before the
// box stays in the full-screen save); kMessageWaits: wait for a key or click,
// remove the box, KeyChar cleared; kMessageKeepsKey (and any other kind): as
// kMessageWaits but the key (or the character clicked) stays in KeyChar.
constexpr int kMessageStays = 0;
constexpr int kMessageKeepsKey = 1;
constexpr int kMessageWaits = 2;
// A line longer than 76 characters is cut so that the box stays on the screen.
void ShowMessage(const std::string& text, int kind);
// spec is "[" lines separated by "|" "][" buttons separated by "|" "]"; the
// result is the chosen button's number, 0 for Esc, untouched when spec is
// malformed.  current is the highlighted button and is written back.
void RunButtonDialog(const std::string& spec, int& current, int& result);
// AskYesNo's answers.
constexpr int kAnswerEsc = 0;
constexpr int kAnswerYes = 1;
constexpr int kAnswerNo = 2;
int AskYesNo(const std::string& question, int& defaultButton);
std::string PromptForText(const std::string& prompt, int maxLength, int fieldMode,
                          std::string& answer);
void WaitForKeyOrClick();
// Asks "Would you like to Quit ?"; on Yes puts the screen back as the user had
// it, returns to the start-up location and ends the program.  Returns only
// when the user does not confirm.
void ConfirmQuit();

// The step of ConfirmQuit that goes back to the start-up drive and directory.
// The program core, which records that location, installs it at start-up;
// without it ConfirmQuit changes no directory.
void SetQuitRestore(std::function<void()> restoreStartLocation);

}  // namespace testbox
