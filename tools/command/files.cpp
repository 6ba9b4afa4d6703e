// TYPE, COPY, DEL and REN over the drives.
#include <cstdio>

#include "platform/dosnames.h"
#include "tools/command/internal.h"

namespace command {
namespace {

const char kDuplicateOrNotFound[] = "Duplicate file name or file not found";
const char kCopiedOntoItself[] = "File cannot be copied onto itself";

// Normal files only: hidden, system and directory entries are left alone, as
// COPY, DEL and REN leave them.
constexpr int kNormalFiles = 0;

std::string CopiedCount(int count) {
  char text[48];
  std::snprintf(text, sizeof text, "%9d file(s) copied", count);
  return text;
}

// Copies one file with the platform's safe copy: the target is written whole
// and only then takes the old one's place.
platform::DosError CopyOne(const std::string& source, const std::string& target) {
  platform::FileCopy copy;
  platform::DosError error = platform::OpenCopySource(source, copy);
  if (!error) error = platform::CreateCopyTarget(target, copy);
  constexpr std::uint64_t kStep = std::uint64_t{1} << 24;
  for (std::uint64_t done = 0; !error && done < copy.length; done += kStep) {
    error = platform::CopyFileRange(copy, done, std::min(kStep, copy.length - done));
  }
  if (!error) error = platform::CommitCopy(copy);
  platform::CloseCopy(copy);
  return error;
}

bool Exists(const std::string& path) {
  platform::FindRecord record;
  const int all = platform::kDirectory | platform::kHidden | platform::kSystem;
  return !platform::FindFirst(path, all, record);
}

// Where one source file goes: into a directory, by a wildcard pattern, or to
// the one name given.
struct CopyTarget {
  std::string path;  // as typed; "" is the current directory
  bool directory = false;
  std::string folder, pattern;  // the target split, when it holds wildcards

  std::string For(const std::string& name) const {
    if (directory) return JoinPath(path, name);
    if (!pattern.empty()) return JoinPath(folder, ApplyPattern(name, pattern));
    return path;
  }
};

// Asks before an existing target is replaced, unless /Y was given or All
// answered; false when the file is to be passed over.
bool MayOverwrite(const Call& call, const std::string& target, bool& all) {
  if (all || !Exists(target)) return true;
  const char answer = Ask(call.console, "Overwrite " + target + " (Yes/No/All)?", "YNA");
  all = answer == 'A';
  return answer != 'N';
}

bool ReadCopySwitches(const Call& call, bool& overwriteAll) {
  for (const std::string& word : call.words) {
    if (!IsSwitch(word)) continue;
    const std::string key = platform::UpperCase(word);
    if (key == "/Y") {
      overwriteAll = true;
    } else if (key == "/-Y") {
      overwriteAll = false;
    } else if (key != "/V" && key != "/A" && key != "/B") {
      call.out.Line(kInvalidSwitch + word);
      return false;
    }
  }
  return true;
}

}  // namespace

void Type(const Call& call) {
  const std::vector<std::string> paths = PathWords(call.words);
  if (paths.empty()) {
    call.out.Line(kParameterMissing);
    return;
  }
  const std::string& path = paths[0];
  int handle = -1;
  const platform::DosError error =
      platform::HasWildcards(path) ? platform::DosError{53, 0, {}}
                                   : platform::OpenFile(path, platform::FileAccess::Read, handle);
  if (error) {
    call.out.Line(error.number == 75 ? std::string(kAccessDenied) : "File not found - " + path);
    return;
  }
  char buffer[65536];
  std::size_t got = 0;
  while (!platform::ReadFile(handle, buffer, sizeof buffer, got) && got > 0 && !Interrupted()) {
    call.out.Bytes(std::string_view(buffer, got));
  }
  platform::IgnoreError(platform::CloseFile(handle));
}

void Copy(const Call& call) {
  bool all = false;
  if (!ReadCopySwitches(call, all)) return;
  const std::vector<std::string> paths = PathWords(call.words);
  if (paths.empty()) {
    call.out.Line(kParameterMissing);
    return;
  }
  std::string sourceFolder, mask;
  if (IsDirectory(paths[0])) {
    sourceFolder = paths[0];
    mask = "*.*";
  } else {
    SplitPath(paths[0], sourceFolder, mask);
  }
  std::vector<platform::FindRecord> sources;
  if (FindAll(JoinPath(sourceFolder, mask), kNormalFiles, sources)) {
    call.out.Line("File not found - " + paths[0]);
    call.out.Line(CopiedCount(0));
    return;
  }
  CopyTarget target;
  target.path = paths.size() > 1 ? paths[1] : "";
  target.directory = target.path.empty() || IsDirectory(target.path);
  if (!target.directory && platform::HasWildcards(target.path)) {
    SplitPath(target.path, target.folder, target.pattern);
  } else if (!target.directory && sources.size() > 1) {
    // Several files cannot all become the one file named.
    call.out.Line(kInvalidDirectory);
    call.out.Line(CopiedCount(0));
    return;
  }
  const bool several = platform::HasWildcards(mask) || sources.size() > 1;
  int copied = 0;
  for (const platform::FindRecord& record : sources) {
    if (Interrupted()) break;
    const std::string source = JoinPath(sourceFolder, record.Name());
    const std::string destination = target.For(record.Name());
    if (several) call.out.Line(source);
    if (platform::SameFile(source, destination)) {
      call.out.Line(kCopiedOntoItself);
      continue;
    }
    if (!MayOverwrite(call, destination, all)) continue;
    if (platform::DosError error = CopyOne(source, destination)) {
      call.out.Line(ErrorText(error) + " - " + destination);
      continue;
    }
    ++copied;
  }
  call.out.Line(CopiedCount(copied));
}

void Delete(const Call& call) {
  const std::vector<std::string> paths = PathWords(call.words);
  if (paths.empty()) {
    call.out.Line(kParameterMissing);
    return;
  }
  const std::string mask = IsDirectory(paths[0]) ? JoinPath(paths[0], "*.*") : paths[0];
  std::string folder, name;
  SplitPath(mask, folder, name);
  if (name == "*.*" || name == "*") {
    const char answer =
        Ask(call.console, "All files in directory will be deleted!\nAre you sure (Y/N)?", "NY");
    if (answer != 'Y') return;
  }
  if (platform::DosError error = platform::DeleteFile(mask)) call.out.Line(ErrorText(error));
}

void Rename(const Call& call) {
  const std::vector<std::string> paths = PathWords(call.words);
  if (paths.size() < 2) {
    call.out.Line(kParameterMissing);
    return;
  }
  const std::string& newName = paths[1];
  if (newName.find_first_of("\\/:") != std::string::npos) {
    call.out.Line("Invalid parameter");
    return;
  }
  std::string folder, mask;
  SplitPath(paths[0], folder, mask);
  std::vector<platform::FindRecord> sources;
  if (FindAll(paths[0], kNormalFiles | platform::kDirectory, sources)) {
    call.out.Line(kDuplicateOrNotFound);
    return;
  }
  for (const platform::FindRecord& record : sources) {
    const std::string name =
        platform::HasWildcards(newName) ? ApplyPattern(record.Name(), newName) : newName;
    const platform::DosError error = platform::RenameFile(JoinPath(folder, record.Name()), name);
    if (error.number == 53 || error.number == 75) {
      call.out.Line(kDuplicateOrNotFound);
    } else if (error) {
      call.out.Line(ErrorText(error));
    }
  }
}

}  // namespace command
