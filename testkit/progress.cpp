// The progress line of long file commands.
#include "testkit/progress.h"

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/settings.h"

namespace testkit {
namespace {

using testbox::settings;

// A command running longer than this shows its progress, at most every
// kProgressIntervalMs.
constexpr std::int64_t kLongCommandMs = 500;
constexpr std::int64_t kProgressIntervalMs = 250;

}  // namespace

CommandProgress::CommandProgress(std::string verb, std::string stopQuestion)
    : verb_(std::move(verb)),
      stopQuestion_(std::move(stopQuestion)),
      started_(platform::Milliseconds()) {}

// Runs when the command ends, however it ends, so the bottom screen line is restored even after an
// early return.
CommandProgress::~CommandProgress() { PutBack(); }

void CommandProgress::StartFile(const std::string& name, int number, int count) {
  name_ = name;
  number_ = number;
  count_ = count;
}

bool CommandProgress::Update(std::uint64_t done, std::uint64_t total) {
  const std::int64_t now = platform::Milliseconds();
  // Until kLongCommandMs have passed since construction nothing is drawn and no key is read, so a
  // short command leaves the bottom line untouched.
  if (now - started_ < kLongCommandMs) return false;
  // The first call past that point draws at once; later calls redraw at most every
  // kProgressIntervalMs.
  if (!shown_ || now - drawn_ >= kProgressIntervalMs) Draw(done, total, now);
  // The stop question is asked only when a pressed key was Esc; any other key read here is used
  // up.
  return EscPressed() && ConfirmStop();
}

void CommandProgress::Draw(std::uint64_t done, std::uint64_t total, std::int64_t now) {
  const int row0 = settings.ScreenLines - 1;
  testbox::ShowMouse(0);
  // The line is saved only before the first draw, so PutBack restores the original line rather
  // than an earlier progress text.
  if (!shown_) testbox::SaveRect(0, row0, 80, 1, savedLine_);
  shown_ = true;
  drawn_ = now;
  // With 300 of 1200 bytes done, percent is 300 * 100 / 1200 = 25.
  const std::uint64_t percent = total == 0 ? 100 : done * 100 / total;
  std::string text = " " + verb_ + " " + name_ + "  " + std::to_string(percent) + "%";
  // The file count is shown only when more than one file is being worked on.
  if (count_ > 1) text += "  file " + std::to_string(number_) + " of " + std::to_string(count_);
  text += "   Esc stops";
  testbox::PrintAt(1, settings.ScreenLines, settings.TextColor, settings.BackgroundColor,
                   testbox::PadField(text, 80));
  testbox::ShowMouse(1);
}

// Takes one key, if any was pressed; only Esc means something here.
bool CommandProgress::EscPressed() {
  platform::Key key;
  return platform::ReadKey(key) && key.ch == platform::kEscChar;
}

bool CommandProgress::ConfirmStop() const {
  int defaultButton = 1;
  return testbox::AskYesNo(stopQuestion_, defaultButton) == testbox::kAnswerYes;
}

void CommandProgress::PutBack() {
  // Without a draw, nothing was saved and the line was never changed.
  if (!shown_) return;
  testbox::ShowMouse(0);
  testbox::RestoreRect(0, settings.ScreenLines - 1, 80, 1, savedLine_);
  testbox::ShowMouse(1);
}

}  // namespace testkit
