#pragma once
// Message boxes and confirmations: notices, the Yes/No dialog, text prompts,
// the pause line under external programs and the quit confirmation.
#include <string>

namespace testbox {

void ShowMessage(const std::string& text, int kind);
void RunButtonDialog(const std::string& spec, int& current, int& result);
int AskYesNo(const std::string& question, int& defaultButton);
std::string PromptForText(const std::string& prompt, int maxLength, int fieldMode,
                          std::string& answer);
void WaitForKeyOrClick();
void ConfirmQuit();

}  // namespace testbox
