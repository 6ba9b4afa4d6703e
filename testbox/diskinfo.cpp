// File-system queries over the platform's disk service.
#include "testbox/diskinfo.h"

#include <cctype>
#include <iterator>

#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/screen.h"
#include "testbox/settings.h"

namespace testbox {
namespace {

constexpr int kFileSearch = 0x27;
constexpr std::size_t kPictureWidth = 15;

// A number with a comma between groups of three digits, right-aligned in the
// picture's 15 characters (longer numbers are printed whole).
std::string Picture(std::uint64_t value) {
  std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the count of digits still to come is a multiple of three.
    // 1234567 gives 1,234,567, which is padded with six blanks to 15.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (grouped.size() < kPictureWidth) grouped.insert(0, kPictureWidth - grouped.size(), ' ');
  return grouped;
}

// Errors that a walk below its starting directory passes over: the directory
// cannot be read or is gone.
bool SkippedInWalk(const platform::DosError& error) {
  return error.number == 70 || error.number == 76 || error.number == platform::kNoMoreFiles;
}

// The search record is local, so the caller's search goes on after a nested level returns. Only
// the top level runs with nested false, so the trap reports errors there.
void CountLevel(const std::string& mask, int attribute, int& counter, bool nested) {
  const bool directoryMode = (attribute & platform::kDirectory) != 0;
  platform::FindRecord record;
  if (!FindFirstFile(mask, attribute, record, nested)) return;
  do {
    if (!directoryMode) {
      ++counter;
      continue;
    }
    const std::string name = record.Name();
    // A search with the directory bit also finds files, so the entry's own attribute is checked.
    // Names starting with "." are neither counted nor entered.
    if ((record.data.attribute & platform::kDirectory) == 0 || name.front() == '.') continue;
    ++counter;
    const std::string sub = MaskDirectory(mask) + name;
    // A directory that was skipped is still counted. It is left again only if it was entered;
    // otherwise going up would climb above the level being walked.
    if (ChangeDirectoryStep(sub, true)) {
      CountLevel(sub + "\\*.*", attribute, counter, true);
      // Only the drive is taken from mask. For C:\DOS\*.* this changes to C:.. from the
      // subdirectory just walked.
      ChangeDirectoryStep(UpOneLevel(mask), true);
    }
  } while (FindNextFile(record));
}

}  // namespace

std::string GetCurrentDrive() {
  // Drive index 0 is A, so 2 gives "C:".
  return std::string(1, static_cast<char>('A' + platform::CurrentDrive())) + ":";
}

std::string GetCurrentDirectory() {
  std::string path;
  // The current drive always exists.
  platform::IgnoreError(platform::GetCurrentDirectory(platform::kCurrentDrive, path));
  return "\\" + path;
}

void SelectDrive(std::string& drive) {
  if (drive.empty()) return;
  if (drive.size() > 1) drive.resize(1);
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
  // SelectDisk takes the same 0-for-A index that CurrentDrive gives.
  platform::SelectDisk(letter - 'A');
  const std::string root = std::string(1, letter) + ":\\";
  RunStep([&root] { return platform::ChangeDirectory(root); });
}

std::int64_t FreeDiskBytes() {
  platform::DiskSpace space;
  // When the user goes on after a failure, the result is 0.
  if (!RunStep([&space] { return platform::DiskFreeSpace(platform::kCurrentDrive, space); })) {
    return 0;
  }
  return static_cast<std::int64_t>(space.freeBytes);
}

void ShowDiskSpace() {
  platform::DiskSpace space;
  // A nonzero DosError means the query failed. That failure goes through no trap here.
  if (platform::DiskFreeSpace(platform::kCurrentDrive, space)) return;
  // The mouse pointer is hidden while the row is written, so it is not drawn over.
  ShowMouse(0);
  Locate(settings.ScreenLines, 1);
  platform::SetCursorVisible(false);
  SetColor(settings.TextColor, settings.BackgroundColor);
  // The row may hold a longer text, such as the error trap's last prompt.
  Print(std::string(platform::kColumns, ' '));
  Locate(settings.ScreenLines, 1);
  Print(DiskSpaceText(space.totalBytes, space.freeBytes));
  ShowMouse(1);
}

std::string DiskSpaceText(std::uint64_t totalBytes, std::uint64_t freeBytes) {
  static const char* const kUnits[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
  std::uint64_t unit = 1;
  // Each pass divides by the next power of 1024 and rounds half up. 2,000,000,000,000,000 bytes is
  // 21 characters and 1,953,125,000,000 KB is still 17, so the result is 1,907,348,633 MB, where
  // the remainder .8125 rounds up.
  for (std::size_t u = 0;; ++u, unit *= 1024) {
    const auto scaled = [unit](std::uint64_t bytes) {
      return bytes / unit + (unit > 1 && bytes % unit >= unit / 2 ? 1 : 0);
    };
    const std::string total = Picture(scaled(totalBytes)), free = Picture(scaled(freeBytes));
    const bool fits = total.size() <= kPictureWidth && free.size() <= kPictureWidth;
    // EB is used even when it does not fit, and that ends the loop.
    if (fits || u + 1 == std::size(kUnits)) {
      const std::string unitName = kUnits[u];
      std::string line = "Disk size " + total;
      line.append(" ").append(unitName).append(" ").append(free);
      // "bytes" appears once, after the total; a larger unit follows both numbers.
      if (u > 0) line.append(" ").append(unitName);
      return line.append(" free");
    }
  }
}

bool FileExists(const std::string& spec) {
  platform::FindRecord record;
  // This runs outside the error trap, so any failure, not only "no match", reads as absent.
  return !platform::FindFirst(spec, kFileSearch, record);
}

int CountEntries(const std::string& mask, int attribute, int& counter) {
  // counter is not reset, so several calls can add into one total.
  CountLevel(mask, attribute, counter, false);
  return counter;
}

std::int32_t UnsignedWord(std::int16_t value) {
  // -1 gives 65535.
  return value < 0 ? static_cast<std::int32_t>(value) + 65536 : value;
}

bool FindFirstFile(const std::string& mask, int attribute, platform::FindRecord& record,
                   bool nested) {
  bool found = false;
  RunStep([&] {
    const platform::DosError error = platform::FindFirst(mask, attribute, record);
    found = !error;
    const bool normalEnd =
        error.number == platform::kNoMoreFiles || (nested && SkippedInWalk(error));
    // Only an abnormal end reaches the trap. found follows the real result, so an empty search
    // gives false without a message.
    return normalEnd ? platform::Ok() : error;
  });
  return found;
}

// This runs outside the trap, so any error ends the search as though no entry were left.
bool FindNextFile(platform::FindRecord& record) { return !platform::FindNext(record); }

bool ChangeDirectoryStep(const std::string& path, bool nested) {
  bool changed = false;
  RunStep([&] {
    const platform::DosError error = platform::ChangeDirectory(path);
    changed = !error;
    return nested && SkippedInWalk(error) ? platform::Ok() : error;
  });
  return changed;
}

bool OpenForReadingStep(const std::string& dosPath, platform::OpenedFile& file) {
  return RunStep([&] { return file.Open(dosPath, platform::FileAccess::Read); });
}

bool CloseStep(platform::OpenedFile& file) {
  return RunStep([&] { return file.Close(); });
}

bool OpenWalkStep(const std::string& dosDirectory, platform::WalkDirectory& top) {
  return RunStep([&] { return top.Open(dosDirectory); });
}

bool OpenWalkStep(const platform::WalkDirectory& dir, const platform::WalkEntry& entry,
                  platform::WalkDirectory& sub) {
  bool opened = false;
  RunStep([&] {
    const platform::DosError error = dir.OpenSubdirectory(entry, sub);
    opened = !error;
    // Unlike the steps that take a nested flag, reading a subdirectory always passes these errors
    // over without a message.
    return SkippedInWalk(error) ? platform::Ok() : error;
  });
  return opened;
}

std::string MaskDirectory(const std::string& mask) {
  const std::size_t slash = mask.rfind('\\');
  // C:\DOS\*.* gives C:\DOS\, and a mask without "\" gives an empty text.
  return slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
}

std::string UpOneLevel(const std::string& mask) {
  const bool hasDrive = mask.size() >= 2 && mask[1] == ':';
  // C:\DOS\*.* gives C:.., and *.* gives "..".
  return (hasDrive ? mask.substr(0, 2) : std::string()) + "..";
}

}  // namespace testbox
