#pragma once
// The one-line text input field.
#include <string>

namespace testbox {

void EditField(std::string& text, int& length, int& column, int& row, int& fieldMode, int& position,
               int& foreground, int& background, int& waitMode);

}  // namespace testbox
