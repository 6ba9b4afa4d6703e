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
platform::DosError CopyOne(const platform::DirectoryHandle& sourceDir,
                           const platform::HostName& source,
                           const platform::DirectoryHandle& targetDir,
                           const platform::HostName& target) {
  platform::FileCopy copy;
  platform::DosError error = platform::OpenCopySource(sourceDir, source, copy);
  if (!error) error = platform::CreateCopyTarget(targetDir, target, copy);
  if (!error) error = platform::CopyFileRange(copy, 0, copy.length);
  if (!error) error = platform::CommitCopy(copy);
  return error;
}

// The directory a path's directory part names: "" is the current one.
std::string Folder(const std::string& folder) { return folder.empty() ? "." : folder; }

// Where the source files go: into a directory under their own host names, by
// a wildcard pattern, or to the one name given (an existing file under its
// host name, whatever spelling named it).
struct CopyTarget {
  std::string path;  // as typed; "" is the current directory
  bool directory = false;
  std::string folder, name;  // the path split, when it is no directory
  platform::HostName existing;

  // The target as DOS shows it, for the overwrite question.
  std::string Shown(const std::string& sourceName) const {
    if (directory) return JoinPath(path, sourceName);
    return platform::HasWildcards(name) ? JoinPath(folder, ApplyPattern(sourceName, name)) : path;
  }
  platform::HostName For(const platform::FindRecord& source) const {
    if (directory) return source.hostName;
    if (platform::HasWildcards(name))
      return platform::HostNameOf(ApplyPattern(source.Name(), name));
    return existing.Empty() ? platform::HostNameOf(name) : existing;
  }
};

CopyTarget ReadTarget(const std::vector<std::string>& paths) {
  CopyTarget target;
  target.path = paths.size() > 1 ? paths[1] : "";
  target.directory = target.path.empty() || IsDirectory(target.path);
  if (target.directory) return target;
  SplitPath(target.path, target.folder, target.name);
  platform::FindRecord record;
  const int all = platform::kHidden | platform::kSystem | platform::kDirectory;
  if (!platform::HasWildcards(target.name) && !platform::FindFirst(target.path, all, record)) {
    target.existing = record.hostName;
  }
  return target;
}

// True when the two entries are one file (the same device and inode).
bool SameFile(const platform::DirectoryHandle& sourceDir, const platform::HostName& source,
              const platform::DirectoryHandle& targetDir, const platform::HostName& target) {
  platform::EntryState a, b;
  return !platform::ProbeEntry(sourceDir, source, a) &&
         !platform::ProbeEntry(targetDir, target, b) && a.exists && b.exists &&
         a.device == b.device && a.inode == b.inode;
}

// Asks before an existing target is replaced, unless /Y was given or All
// answered; false when the file is to be passed over.
bool MayOverwrite(const Call& call, const platform::DirectoryHandle& dir,
                  const platform::HostName& target, const std::string& shown, bool& all) {
  platform::EntryState state;
  if (all || platform::ProbeEntry(dir, target, state) || !state.exists) return true;
  const char answer = Ask(call.console, "Overwrite " + shown + " (Yes/No/All)?", "YNA");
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
  platform::OpenedFile file;
  const platform::DosError error = platform::HasWildcards(path)
                                       ? platform::DosError{53, 0, {}}
                                       : file.Open(path, platform::FileAccess::Read);
  if (error) {
    call.out.Line(error.number == 75 ? std::string(kAccessDenied) : "File not found - " + path);
    return;
  }
  char buffer[65536];
  std::size_t got = 0;
  while (!platform::ReadFile(file.Handle(), buffer, sizeof buffer, got) && got > 0 &&
         !Interrupted()) {
    call.out.Bytes(std::string_view(buffer, got));
  }
  // A file only read has nothing to lose at its close.
  platform::IgnoreError(file.Close());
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
  platform::DirectoryHandle sourceDir, targetDir;
  if (FindAll(JoinPath(sourceFolder, mask), kNormalFiles, sources) ||
      sourceDir.Open(Folder(sourceFolder))) {
    call.out.Line("File not found - " + paths[0]);
    call.out.Line(CopiedCount(0));
    return;
  }
  const CopyTarget target = ReadTarget(paths);
  const bool several = platform::HasWildcards(mask) || sources.size() > 1;
  platform::DosError error = targetDir.Open(Folder(target.directory ? target.path : target.folder));
  if (!error && !target.directory && !platform::HasWildcards(target.name) && sources.size() > 1) {
    error = platform::DosError{76, 0, {}};  // several files cannot all become the one named
  }
  if (error) {
    call.out.Line(error.number == 76 ? kInvalidDirectory : ErrorText(error));
    call.out.Line(CopiedCount(0));
    return;
  }
  int copied = 0;
  for (const platform::FindRecord& record : sources) {
    if (Interrupted()) break;
    const platform::HostName name = target.For(record);
    const std::string shown = target.Shown(record.Name());
    if (several) call.out.Line(JoinPath(sourceFolder, record.Name()));
    if (SameFile(sourceDir, record.hostName, targetDir, name)) {
      call.out.Line(kCopiedOntoItself);
      continue;
    }
    if (!MayOverwrite(call, targetDir, name, shown, all)) continue;
    if (platform::DosError failed = CopyOne(sourceDir, record.hostName, targetDir, name)) {
      call.out.Line(ErrorText(failed) + " - " + shown);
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
