// Copying files and unpacking archives into a directory chosen with
// SelectTarget.
#include "testkit/copy.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testkit/archivers.h"
#include "testkit/commandframe.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "testkit/progress.h"

namespace testkit {
namespace {

using testbox::settings;

// Per-file states of a copy.
constexpr int kNewTarget = 0;
constexpr int kOverwrite = 1;
constexpr int kKeepTarget = 2;
constexpr int kSameFile = 3;

// One call to the system moves this many pieces (8 MiB).
constexpr std::uint64_t kPiecesPerMove = 2048;

const std::string kEmptyDirectoryTail = std::string("Dir.") + '\0' + "Empty";

enum class Outcome { Copied, Skipped, NoRoom, Stopped };

std::string LastChars(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

// ---- Extraction ------------------------------------------------------------

// Which marked archives are extracted (entries 1 to n).  False when the one
// marked file is of the wrong type: the command is then over.
bool ChooseArchives(const std::vector<platform::ProgramWord>& archives, ArchiveKind kind,
                    std::vector<bool>& extract) {
  extract.assign(archives.size(), false);
  for (std::size_t k = 1; k < archives.size(); ++k) {
    if (kind == ArchiveKind::None) continue;
    const std::string& path = archives[k].shown;
    if (HasArchiveExtension(path, kind)) {
      extract[k] = true;
    } else if (marks.MarkedCount == 1) {
      TakeWrongKind(kind, path, 1);  // refused
      Unselect();
      DrawMainPanes();
      testbox::ClearEvent();
      testbox::ShowDiskSpace();
      testbox::SaveScreen(testbox::kRestoreScreen);
      testbox::event.HotKey = '?';
      return false;
    } else {
      extract[k] = TakeWrongKind(kind, path, marks.MarkedCount);
    }
  }
  return true;
}

void ExtractArchives(const std::string& toolPath, const std::string& optionText,
                     const std::vector<platform::ProgramWord>& archives, PaneList& driveList,
                     PaneList& treeList, PaneList& fileList) {
  std::vector<bool> extract;
  if (!ChooseArchives(archives, ArchiveKindOf(toolPath), extract)) return;
  std::string target;
  if (!ChooseTarget(driveList, treeList, fileList, target)) return;
  testbox::ShowMouse(0);
  for (std::size_t k = 1; k < archives.size(); ++k) {
    if (!extract[k]) continue;
    testbox::SetColor(7, 0);
    testbox::ClearScreen();
    RunTool(ExtractCall(toolPath, optionText, archives[k], target));
    testbox::WaitForKeyOrClick();
    testbox::ClearScreen();
  }
  ReadFilePane(target + "*.*", fileList);
  testbox::ShowMouse(1);
  RebuildMainScreen();
}

// ---- Copy ------------------------------------------------------------------

// One marked file and what becomes of it: the target keeps the source's host
// name; targetShown is the target's DOS path as the panes show it.
struct PlannedFile {
  const MarkedFile* source = nullptr;
  std::string targetShown;
  int state = kNewTarget;
};

std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// The DOS path under which the target directory shows a host name: its DOS
// name there when the entry exists, else the DOS text of the name.
std::string ShownTarget(const std::string& target,
                        const std::map<platform::HostName, std::string>& names,
                        const platform::HostName& name) {
  const auto it = names.find(name);
  if (it != names.end()) return target + it->second;
  bool exact = false;
  return target + platform::DosTextOf(name, exact);
}

// True when the marked file and the existing target are one file (a hard
// link, or the same directory reached twice).
bool SameFile(const platform::DirectoryHandle& sourceDir, const platform::HostName& name,
              const platform::EntryState& target) {
  platform::EntryState source;
  return !platform::ProbeEntry(sourceDir, name, source) && source.exists &&
         source.device == target.device && source.inode == target.inode && target.device != 0;
}

// Every question about an existing target is asked before anything is
// copied.  The target directory is read once, for the names it shows.
std::vector<PlannedFile> PlanCopy(const MarkedFiles& marked,
                                  const platform::DirectoryHandle& sourceDir,
                                  const platform::DirectoryHandle& targetDir,
                                  const std::string& target) {
  std::map<platform::HostName, std::string> shownNames;
  platform::IgnoreError(platform::ReadDosNames(targetDir, shownNames));  // only for display
  std::vector<PlannedFile> plan(marked.files.size());
  for (std::size_t k = 1; k < marked.files.size(); ++k) {
    PlannedFile& file = plan[k];
    file.source = &marked.files[k];
    file.targetShown = ShownTarget(target, shownNames, file.source->hostName);
    platform::EntryState existing;
    if (file.source->hostName.Empty() ||
        platform::ProbeEntry(targetDir, file.source->hostName, existing) || !existing.exists) {
      continue;
    }
    if (SameFile(sourceDir, file.source->hostName, existing)) {
      file.state = kSameFile;
      continue;
    }
    int defaultButton = 1;
    const int answer =
        testbox::AskYesNo("Overwrite Existing File | " + file.targetShown + " ? ", defaultButton);
    file.state = answer == 1 ? kOverwrite : kKeepTarget;
  }
  return plan;
}

// Writes the whole target from the open source: a temporary file filled in
// moves of whole pieces at the same offsets (the last move holds the
// remainder), which replaces the target once complete.  stopped is set when
// the user stops the copy; the target then stays as it was.
platform::DosError WriteTarget(platform::FileCopy& copy, const platform::DirectoryHandle& targetDir,
                               const platform::HostName& name, CommandProgress& progress,
                               bool& stopped) {
  if (platform::DosError error = platform::CreateCopyTarget(targetDir, name, copy)) return error;
  const std::uint64_t moveBytes = kPiecesPerMove * kPieceBytes;
  for (std::uint64_t offset = 0; offset < copy.length; offset += moveBytes) {
    const std::uint64_t size = std::min(moveBytes, copy.length - offset);
    if (platform::DosError error = platform::CopyFileRange(copy, offset, size)) {
      platform::AbandonCopyTarget(copy);
      return error;
    }
    if (progress.Update(offset + size, copy.length)) {
      platform::AbandonCopyTarget(copy);
      stopped = true;
      return platform::Ok();
    }
  }
  return platform::CommitCopy(copy);
}

// The directories a copy acts in, open for the whole command.
struct CopyPlaces {
  platform::DirectoryHandle source, target;
};

// Copies one file through the error trap: Retry repeats the failed step
// (opening the source, or writing the whole target), Ignore goes on with the
// next file.
Outcome CopyOneFile(const CopyPlaces& places, const PlannedFile& file, CommandProgress& progress) {
  const MarkedFile& source = *file.source;
  platform::FileCopy copy;
  if (!testbox::RunStep([&] {
        return source.hostName.Empty()
                   ? platform::DosError{53, 0, {}}
                   : platform::OpenCopySource(places.source, source.hostName, copy);
      })) {
    return Outcome::Skipped;
  }
  // The free space of the current drive: target selection made the target
  // directory current.
  if (static_cast<std::int64_t>(copy.length) > testbox::FreeDiskBytes()) {
    testbox::ShowMessage("Not enough room on target drive for | file " + source.dosPath, 2);
    return Outcome::NoRoom;
  }
  bool stopped = false;
  const bool written = testbox::RunStep(
      [&] { return WriteTarget(copy, places.target, source.hostName, progress, stopped); });
  if (stopped) return Outcome::Stopped;
  return written ? Outcome::Copied : Outcome::Skipped;
}

// Copies the planned files in list order; false when the command ended early
// (the confirmation declined, no room, or the copy stopped by the user).
bool CopyPlannedFiles(const CopyPlaces& places, const std::vector<PlannedFile>& plan) {
  CommandProgress progress("Copying", "Stop copying?");
  const int count = static_cast<int>(plan.size()) - 1;
  for (std::size_t k = 1; k < plan.size(); ++k) {
    const PlannedFile& file = plan[k];
    if (file.state == kKeepTarget) {
      testbox::ShowMessage(" File " + file.source->dosPath + " exists. | Skipping to next file.",
                           2);
    } else if (file.state == kSameFile) {
      testbox::ShowMessage(
          " Unable to copy file " + file.source->dosPath + " | over itself. Skipping to next. ", 2);
    } else {
      if (k == 1) {
        int defaultButton = 1;
        if (testbox::AskYesNo(" About to copy files. | Please confirm.", defaultButton) == 2) {
          return false;
        }
      }
      progress.StartFile(NameOf(file.targetShown), static_cast<int>(k), count);
      const Outcome outcome = CopyOneFile(places, file, progress);
      if (outcome == Outcome::NoRoom || outcome == Outcome::Stopped) return false;
    }
  }
  return true;
}

void CopyMarkedFiles(const MarkedFiles& marked, PaneList& driveList, PaneList& treeList,
                     PaneList& fileList) {
  std::string target;
  if (!ChooseTarget(driveList, treeList, fileList, target)) return;
  CopyPlaces places;
  if (testbox::RunStep([&] { return places.source.Reopen(marked.directory); }) &&
      testbox::RunStep([&] { return places.target.Open(target); })) {
    CopyPlannedFiles(places, PlanCopy(marked, places.source, places.target, target));
  }
  // The file pane shows the target as it now is, also when the copy ended
  // early after some files were written.
  ReadFilePane(target + "*.*", fileList);
  RebuildMainScreen();
}

}  // namespace

bool IsEmptyDirectoryPath(const std::string& path) {
  return LastChars(path, kEmptyDirectoryTail.size()) == kEmptyDirectoryTail;
}

void CopyFiles(const std::string& toolPath, const std::string& optionText, PaneList& driveList,
               PaneList& treeList, PaneList& fileList, int mode) {
  MarkedFiles marked;
  if (!MarkedFilesOrRefuse("Select a file", fileList, marked)) return;
  if (mode == kExtractMode) {
    std::vector<platform::ProgramWord> archives;
    if (!testbox::RunStep([&] { return MarkedProgramWords(marked, archives); })) {
      Unselect();
      return;
    }
    ExtractArchives(toolPath, optionText, archives, driveList, treeList, fileList);
  } else {
    CopyMarkedFiles(marked, driveList, treeList, fileList);
  }
}

}  // namespace testkit
