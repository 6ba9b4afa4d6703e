// The help viewer: the index in window 4 and the topics page by page.
#include "testkit/help.h"

#include <cmath>
#include <cstdint>

#include "platform/disk.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/events.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/directory.h"
#include "testkit/layout.h"
#include "testkit/panes.h"

namespace testkit {

const std::string kLastPageText = "Last page of text. Select PgUp or <esc> ";
const std::string kFirstPageText = "First page of text. Select PgDn or <esc>";
const std::string kMiddleText = "PgDn/PgUp to continue, esc to quit      ";

namespace {

using testbox::input;
using testbox::settings;

constexpr int kTitleWidth = 50;
constexpr int kNumberWidth = 10;

// A numeric text field's value: leading blanks, a sign, digits and a
// fraction, up to the first character that belongs to none of them.  A value
// outside the 16-bit range (an overflow under DOS) reads as 0, which no block
// fits.
int ReadNumberField(const std::string& field) {
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  double sign = 1;
  if (field[i] == '-' || field[i] == '+') sign = field[i++] == '-' ? -1 : 1;
  double value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    value = value * 10 + (field[i] - '0');
  if (i < field.size() && field[i] == '.') {
    double scale = 0.1;
    for (++i; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, scale /= 10) {
      value += (field[i] - '0') * scale;
    }
  }
  const double rounded = std::nearbyint(sign * value);
  return rounded < INT16_MIN || rounded > INT16_MAX ? 0 : static_cast<int>(rounded);
}

// Reads size bytes from the file's byte offset (fewer at the end of the file).
platform::DosError ReadBytes(int handle, std::uint64_t offset, std::size_t size,
                             std::string& bytes) {
  bytes.assign(size, '\0');
  std::size_t total = 0;
  if (platform::DosError error = platform::SeekFile(handle, offset)) return error;
  while (total < size) {
    std::size_t got = 0;
    if (platform::DosError error =
            platform::ReadFile(handle, bytes.data() + total, size - total, got)) {
      return error;
    }
    if (got == 0) break;
    total += got;
  }
  bytes.resize(total);
  return platform::Ok();
}

// The length of an open file; 0 when the step failed and the user went on.
std::uint64_t OpenFileLength(int handle) {
  std::uint64_t length = 0;
  testbox::RunStep([&] { return platform::FileLength(handle, length); });
  return length;
}

// A refusal: the message, then the screen as it was.
void Refuse(const std::string& message) {
  testbox::ShowMessage(message, testbox::kMessageWaits);
  testbox::SaveScreen(testbox::kRestoreScreen);
}

// Waits until PgDn, PgUp or Esc; a click is let go of before the next wait.
void WaitForPageKey() {
  for (;;) {
    testbox::WaitForEvent(testbox::kPlainWait);
    if (input.ScanCode == platform::kScanPgDn || input.ScanCode == platform::kScanPgUp ||
        input.KeyChar == platform::kEscKey) {
      return;
    }
    testbox::WaitForMouseRelease();
  }
}

const std::string& StatusText(int shown, int lineCount, int pageLines) {
  if (shown == lineCount) return kLastPageText;
  if (shown == pageLines) return kFirstPageText;
  return kMiddleText;
}

// Shows the lines page by page on the cleared screen until the last line has
// been shown without a wait or the user presses Esc.  True when Esc ended it.
bool PageThroughTopic(const std::vector<std::string>& lines) {
  const int lineCount = static_cast<int>(lines.size());
  const int pageLines = settings.ScreenLines - 3;
  int shown = 0, row = 1, page = 0;
  testbox::ClearScreen();
  for (;;) {
    if (shown == lineCount || input.KeyChar == platform::kEscKey) {
      return input.KeyChar == platform::kEscKey;
    }
    testbox::Locate(row, 1);
    testbox::Print(lines[shown]);
    ++shown;
    ++row;
    testbox::Locate(settings.ScreenLines - 1, 5);
    testbox::Print(StatusText(shown, lineCount, pageLines));
    if (row != settings.ScreenLines - 2 && shown != lineCount) continue;
    ++page;
    WaitForPageKey();
    if (input.KeyChar == platform::kEscKey) return true;
    if (input.ScanCode == platform::kScanPgDn) {
      if (shown == lineCount) {  // the last page again
        --page;
        shown = pageLines * page;
      }
    } else if (shown > pageLines) {  // PgUp: the page before
      page -= 2;
      shown = pageLines * page;
    } else {  // PgUp on the first page: the first page again
      page = 0;
      shown = 0;
    }
    testbox::ClearScreen();
    row = 1;
    input.ScanCode = 0;
  }
}

// Shows one topic; true when the user left it with Esc and then confirmed
// "Exit help ?".
bool ShowTopic(const HelpIndexRecord& record, int textHandle) {
  const int screenLines = settings.ScreenLines;
  testbox::CellBuffer withIndex;
  testbox::SaveRect(0, 0, platform::kColumns, screenLines, withIndex);
  testbox::ShowMessage(
      "Loading " + testbox::TrimField(record.TopicTitle) + " help text. Please wait",
      testbox::kMessageStays);
  testbox::SetColor(settings.TextColor, settings.BackgroundColor);
  testbox::ShowMouse(0);
  std::string block;
  testbox::RunStep([&] {
    return ReadBytes(textHandle, static_cast<std::uint64_t>(record.TextPosition - 1),
                     static_cast<std::size_t>(record.TextLength), block);
  });
  const bool leave = PageThroughTopic(SplitHelpBlock(block));
  testbox::ClearScreen();
  testbox::RestoreRect(0, 0, platform::kColumns, screenLines, withIndex);
  testbox::ShowMouse(1);
  if (!leave) return false;
  int defaultButton = 1;
  return testbox::AskYesNo("Exit help ?", defaultButton) == testbox::kAnswerYes;
}

// The index list in window 4 until the user confirms leaving.
void RunHelpIndex(const std::vector<HelpIndexRecord>& records, int textHandle) {
  PaneList titles(1);
  for (const HelpIndexRecord& record : records) titles.push_back(record.TopicTitle);
  const int count = static_cast<int>(records.size());
  int current = 0;
  testbox::ActivateWindow(kHelpIndexWindow);
  for (;;) {
    int start = 0;
    // A close-box click is answered once: a click the user took back with No
    // must not end the list again at the next key.
    testbox::event.Code = 0;
    RunPaneList({.mode = kInteractive,
                 .window = kHelpIndexWindow,
                 .width = ListWidth(kHelpIndexWindow),
                 .visible = 5,
                 .list = titles,
                 .count = count,
                 .current = current,
                 .start = start});
    if (input.ScanCode != 0) testbox::MapAltKey();
    if (input.ScanCode != 0 || testbox::event.Code == testbox::kCloseBoxCode ||
        input.KeyChar == platform::kEscKey || input.MouseButtons == testbox::kRightButton ||
        current == 0) {
      int defaultButton = 1;
      if (testbox::AskYesNo("Exit help ?", defaultButton) == testbox::kAnswerYes) return;
      continue;
    }
    if (ShowTopic(records[current - 1], textHandle)) return;
    current = 0;
  }
}

// Steps 3 to 8 of the viewer with the start-up drive current: the checks, the
// index and the topics.  True when help ran (and the screen is to be put
// back), false when it was refused.
bool RunHelp(const std::string& startPath) {
  const std::string indexPath = startPath + "\\tarnvex.ndx";
  const std::string textPath = startPath + "\\tarnvex.hlp";
  if (!testbox::FileExists(indexPath) || !testbox::FileExists(textPath)) {
    Refuse("Help and/or Index file missing. Help unavailable");
    return false;
  }
  platform::OpenedFile index, text;
  if (!testbox::OpenForReadingStep(indexPath, index)) {
    testbox::SaveScreen(testbox::kRestoreScreen);
    return false;
  }
  std::string indexBytes;
  if (OpenFileLength(index.Handle()) == kHelpIndexSize) {
    testbox::RunStep([&] { return ReadBytes(index.Handle(), 0, kHelpIndexSize, indexBytes); });
  }
  std::vector<HelpIndexRecord> records;
  bool damaged = indexBytes.size() != kHelpIndexSize;
  for (int k = 0; !damaged && k * kHelpRecordSize < kHelpIndexSize; ++k) {
    records.push_back(DecodeHelpRecord(
        indexBytes.substr(static_cast<std::size_t>(k) * kHelpRecordSize, kHelpRecordSize)));
    damaged = !HelpBlockFits(records.back());
  }
  if (damaged) {
    Refuse("Help index file damaged. Help Unavailable");
    testbox::CloseStep(index);
    return false;
  }
  if (!testbox::OpenForReadingStep(textPath, text)) {
    testbox::CloseStep(index);
    testbox::SaveScreen(testbox::kRestoreScreen);
    return false;
  }
  if (OpenFileLength(text.Handle()) != kHelpTextSize) {
    Refuse("Help text file damaged. Help Unavailable");
    testbox::CloseStep(index);
    testbox::CloseStep(text);
    return false;
  }
  RunHelpIndex(records, text.Handle());
  testbox::CloseStep(index);
  testbox::CloseStep(text);
  testbox::HideWindow(kHelpIndexWindow);
  return true;
}

}  // namespace

HelpIndexRecord DecodeHelpRecord(const std::string& bytes) {
  HelpIndexRecord record;
  record.TopicTitle = bytes.substr(0, kTitleWidth);
  record.TextPosition = ReadNumberField(bytes.substr(kTitleWidth, kNumberWidth));
  record.TextLength = ReadNumberField(bytes.substr(kTitleWidth + kNumberWidth, kNumberWidth));
  return record;
}

bool HelpBlockFits(const HelpIndexRecord& record) {
  return record.TextPosition >= 1 && record.TextLength >= 4 &&
         record.TextPosition - 1 + record.TextLength <= kHelpTextSize;
}

std::vector<std::string> SplitHelpBlock(const std::string& block) {
  std::vector<std::string> lines;
  if (block.size() < 4) return lines;
  const std::string text = block.substr(3, block.size() - 4);
  std::size_t start = 0;
  for (;;) {
    const std::size_t cr = text.find('\r', start);
    if (cr == std::string::npos) break;
    lines.push_back(text.substr(start, cr - start));
    start = cr + 2;
    if (start >= text.size()) break;
  }
  return lines;
}

void ShowHelp(const std::string& startDrive, const std::string& startPath) {
  const int screenLines = settings.ScreenLines;
  testbox::CellBuffer before;
  testbox::SaveRect(0, 0, platform::kColumns, screenLines, before);
  const std::string entryDrive = testbox::GetCurrentDrive();
  if (entryDrive != startDrive) {
    std::string drive = startDrive;
    testbox::SelectDrive(drive);
  }
  const bool ran = RunHelp(startPath);
  if (testbox::GetCurrentDrive() != entryDrive) {
    std::string drive = entryDrive;
    testbox::SelectDrive(drive);
  }
  if (ran) {
    testbox::RestoreRect(0, 0, platform::kColumns, screenLines, before);
    input.KeyChar.clear();
  }
}

}  // namespace testkit
