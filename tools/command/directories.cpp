// CD, MD, RD and the drive change.
#include "platform/dosnames.h"
#include "tools/command/internal.h"

namespace command {
namespace {

// A drive word is exactly a letter and a colon, such as "D:". "D:X" or "D:\X" is not one, so CD
// changes to it instead of reporting.
bool IsDriveWord(const std::string& word) {
  return word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
}

// True when the directory is the current directory of a drive.
bool IsCurrentSomewhere(const std::string& full) {
  // Drive indices count from 0 for A up to LastDrive, exclusive. They are turned back into letters
  // below.
  for (int drive = 0; drive < platform::LastDrive(); ++drive) {
    std::string current;
    // A drive that does not exist, or whose current directory cannot be read, is passed over
    // rather than ending the check.
    if (!platform::DriveExists(drive) || platform::GetCurrentDirectory(drive, current)) continue;
    // The comparison ignores case. For example, drive 2 with current "DOCS" gives "C:\DOCS", which
    // matches a full path spelled "c:\docs".
    if (platform::EqualNoCase(full,
                              std::string(1, static_cast<char>('A' + drive)) + ":\\" + current)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void ChangeDir(const Call& call) {
  const std::vector<std::string> paths = PathWords(call.words);
  if (paths.empty() || IsDriveWord(paths[0])) {
    // The current directory of the current drive, or of the drive named.
    std::string full;
    // An empty directory asks FullDirectory for the current drive's own current directory.
    if (!FullDirectory(paths.empty() ? "" : paths[0], full)) {
      call.out.Line(kInvalidDrive);
      return;
    }
    call.out.Line(full);
    return;
  }
  // Error number 68 is reported as Invalid drive. Any other failure of ChangeDirectory is reported
  // as Invalid directory.
  if (platform::DosError error = platform::ChangeDirectory(paths[0])) {
    call.out.Line(error.number == 68 ? kInvalidDrive : kInvalidDirectory);
  }
}

void MakeDir(const Call& call) {
  const std::vector<std::string> paths = PathWords(call.words);
  if (paths.empty()) {
    call.out.Line(kParameterMissing);
    return;
  }
  if (platform::MakeDirectory(paths[0])) call.out.Line("Unable to create directory");
}

void RemoveDir(const Call& call) {
  const std::vector<std::string> paths = PathWords(call.words);
  if (paths.empty()) {
    call.out.Line(kParameterMissing);
    return;
  }
  std::string full;
  // A path that FullDirectory cannot resolve skips the current-directory check. RemoveDirectory
  // then decides, and its failure gives the two-line message.
  if (FullDirectory(paths[0], full) && IsCurrentSomewhere(full)) {
    call.out.Line("Attempt to remove current directory - " + paths[0]);
    return;
  }
  if (platform::RemoveDirectory(paths[0])) {
    call.out.Line("Invalid path, not directory,");
    call.out.Line("or directory not empty");
  }
}

void SelectDrive(char letter, Output& out) {
  // The letter is upper-cased before the subtraction, so 'd' and 'D' both give drive 3.
  const int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (!platform::DriveExists(drive)) {
    out.Line(kInvalidDrive);
    return;
  }
  platform::SelectDisk(drive);
}

}  // namespace command
