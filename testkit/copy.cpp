// Copying files and unpacking archives into a directory chosen with
// SelectTarget.
#include "testkit/copy.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/disk.h"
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
// name there when the entry exists, else the name it has on its own.
std::string ShownTarget(const std::string& target,
                        const std::map<platform::HostName, std::string>& names,
                        const platform::HostName& name) {
  const auto it = names.find(name);
  if (it != names.end()) return target + it->second;
  return target + platform::AssignDosNames({name}).front();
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
    file.state = answer == testbox::kAnswerYes ? kOverwrite : kKeepTarget;
  }
  return plan;
}

// Writes the whole target from the open source: a temporary file filled in
// moves of whole pieces at the same offsets (the last move holds the
// remainder), which gets the source's time and permission bits.  stopped is
// set when the user stops the copy; the temporary file is then removed.
platform::DosError WriteTarget(platform::FileCopy& copy, const platform::DirectoryHandle& targetDir,
                               const platform::HostName& name, CommandProgress& progress,
                               bool& stopped) {
  if (platform::DosError error = platform::CreateCopyTarget(targetDir, name, copy)) return error;
  const std::uint64_t moveBytes = kPiecesPerMove * kPieceBytes;
  std::uint64_t offset = 0;
  do {  // once for an empty file too, so that Esc is seen between any files
    const std::uint64_t size = std::min(moveBytes, copy.length - offset);
    platform::DosError error;
    if (size > 0) error = platform::CopyFileRange(copy, offset, size);
    if (error) {
      platform::AbandonCopyTarget(copy);
      return error;
    }
    offset += size;
    if (progress.Update(offset, copy.length)) {
      platform::AbandonCopyTarget(copy);
      stopped = true;
      return platform::Ok();
    }
  } while (offset < copy.length);
  platform::DosError error = platform::SealCopy(copy);
  if (error) platform::AbandonCopyTarget(copy);
  return error;
}

// The directories a copy acts in, open for the whole command.
struct CopyPlaces {
  platform::DirectoryHandle source, target;
};

// A group of written files waits for its names until it holds this many
// bytes (or as many files as the platform lets wait at once).
constexpr std::uint64_t kGroupBytes = std::uint64_t{64} << 20;

// A copy in progress: the files written and not yet named (their data are
// made durable together, then they get their names), and the free space of
// the target that the group has not yet taken.
struct CopyRun {
  explicit CopyRun(const CopyPlaces& copyPlaces) : places(copyPlaces) {}

  const CopyPlaces& places;
  CommandProgress progress{"Copying", "Stop copying?"};
  platform::CopyGroup group;
  std::uint64_t groupBytes = 0;
  std::uint64_t room = 0;
  std::size_t mostFiles = platform::MostCopiesInGroup();
  bool named = false;  // some file got its name
};

// Names the group's files once their data are on the disk.  Ignore at the
// flush drops the whole group and Ignore at a name that one file: their old
// targets stay as they were.
void CommitGroup(CopyRun& run) {
  if (testbox::RunStep([&] { return platform::SyncCopies(run.group); })) {
    for (const std::unique_ptr<platform::FileCopy>& copy : run.group) {
      if (testbox::RunStep([&] { return platform::NameCopy(*copy); })) run.named = true;
    }
  }
  run.group.clear();  // a copy that got no name removes its temporary file
  run.groupBytes = 0;
}

std::uint64_t FreeBytes(const platform::DirectoryHandle& dir) {
  platform::DiskSpace space;
  if (!testbox::RunStep([&] { return platform::DirectoryFreeSpace(dir, space); })) return 0;
  return space.freeBytes;
}

// True when a file of length bytes fits on the target.  The group is named
// first when the file would make it too large or does not fit beside it; the
// free space is read when a group begins.
bool Fits(CopyRun& run, std::uint64_t length) {
  if (!run.group.empty() && (run.group.size() >= run.mostFiles ||
                             run.groupBytes + length > kGroupBytes || length > run.room)) {
    CommitGroup(run);
  }
  if (run.group.empty()) run.room = FreeBytes(run.places.target);
  return length <= run.room;
}

// Copies one file through the error trap: Retry repeats the failed step
// (opening the source, or writing the whole target), Ignore goes on with the
// next file.  The written file joins the group.
Outcome CopyOneFile(CopyRun& run, const PlannedFile& file) {
  const MarkedFile& source = *file.source;
  auto copy = std::make_unique<platform::FileCopy>();
  if (!testbox::RunStep([&] {
        return source.hostName.Empty()
                   ? platform::DosError{53, 0, {}}
                   : platform::OpenCopySource(run.places.source, source.hostName, *copy);
      })) {
    return Outcome::Skipped;
  }
  if (!Fits(run, copy->length)) {
    testbox::ShowMessage("Not enough room on target drive for | file " + source.dosPath,
                         testbox::kMessageWaits);
    return Outcome::NoRoom;
  }
  bool stopped = false;
  const bool written = testbox::RunStep([&] {
    return WriteTarget(*copy, run.places.target, source.hostName, run.progress, stopped);
  });
  if (stopped) return Outcome::Stopped;
  if (!written) return Outcome::Skipped;
  platform::CloseCopySource(*copy);
  run.groupBytes += copy->length;
  run.room -= std::min(run.room, copy->length);
  run.group.push_back(std::move(copy));
  return Outcome::Copied;
}

// Copies the planned files in list order, until the end or until the
// command ends early (the confirmation declined, no room, or the copy
// stopped by the user).
void CopyInGroups(CopyRun& run, const std::vector<PlannedFile>& plan) {
  const int count = static_cast<int>(plan.size()) - 1;
  for (std::size_t k = 1; k < plan.size(); ++k) {
    const PlannedFile& file = plan[k];
    if (file.state == kKeepTarget) {
      testbox::ShowMessage(" File " + file.source->dosPath + " exists. | Skipping to next file.",
                           testbox::kMessageWaits);
    } else if (file.state == kSameFile) {
      testbox::ShowMessage(
          " Unable to copy file " + file.source->dosPath + " | over itself. Skipping to next. ",
          testbox::kMessageWaits);
    } else {
      if (k == 1) {
        int defaultButton = 1;
        if (testbox::AskYesNo(" About to copy files. | Please confirm.", defaultButton) ==
            testbox::kAnswerNo) {
          return;
        }
      }
      run.progress.StartFile(NameOf(file.targetShown), static_cast<int>(k), count);
      const Outcome outcome = CopyOneFile(run, file);
      if (outcome == Outcome::NoRoom || outcome == Outcome::Stopped) return;
    }
  }
}

// The files written before the end, or before the user stopped the copy,
// get their names; the names are made durable once, at the end.
void CopyPlannedFiles(const CopyPlaces& places, const std::vector<PlannedFile>& plan) {
  CopyRun run(places);
  CopyInGroups(run, plan);
  CommitGroup(run);
  if (run.named) testbox::RunStep([&] { return platform::SyncNames(places.target); });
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
  if (mode == kExtractMode) {
    std::vector<platform::ProgramWord> archives;
    if (MarkedWordsOrRefuse("Select a file", fileList, archives)) {
      ExtractArchives(toolPath, optionText, archives, driveList, treeList, fileList);
    }
    return;
  }
  MarkedFiles marked;
  if (MarkedFilesOrRefuse("Select a file", fileList, marked)) {
    CopyMarkedFiles(marked, driveList, treeList, fileList);
  }
}

}  // namespace testkit
