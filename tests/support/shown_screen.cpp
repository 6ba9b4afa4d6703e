/*
 * Keeps a copy of video page 0 each time the backend presents, so tests see what was presented
 * rather than what is drawn now. Pump presents before each wait, and Text renders the copy row by
 * row.
 */
#include "tests/support/shown_screen.h"

#include "platform/backend.h"

namespace testsupport {

ShownScreen::ShownScreen() : HeadlessBackend(headless::Options{}) { platform::SetBackend(this); }

ShownScreen::~ShownScreen() { platform::SetBackend(&headless::Backend()); }

void ShownScreen::Present() {
  shown_ = platform::VideoPage(0);
  HeadlessBackend::Present();
}

void ShownScreen::Pump(int timeoutMs, const char* waitName) {
  Present();
  HeadlessBackend::Pump(timeoutMs, waitName);
}

std::string ShownScreen::Text() const {
  std::string text;
  for (int row = 0; row < platform::TextRows(); ++row) {
    for (int column = 0; column < platform::kColumns; ++column) {
      text += static_cast<char>(shown_[row * platform::kColumns + column].ch);
    }
    text += '\n';
  }
  return text;
}

}  // namespace testsupport
