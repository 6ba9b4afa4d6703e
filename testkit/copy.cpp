// Copying files and unpacking archives into a directory chosen with
// SelectTarget.
#include "testkit/copy.h"

#include <algorithm>
#include <cctype>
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
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "testkit/target.h"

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
// A copy running longer than this shows its progress, at most every
// kProgressIntervalMs.
constexpr std::int64_t kLongCopyMs = 500;
constexpr std::int64_t kProgressIntervalMs = 250;

const std::string kEmptyDirectoryTail = std::string("Dir.") + '\0' + "Empty";

enum class Outcome { Copied, Skipped, NoRoom, Stopped };

std::string LastChars(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

void Refuse(const std::string& message) {
  testbox::ShowMessage(message, 2);
  testbox::SaveScreen(0);
  testbox::event.HotKey = '?';
}

// The common end: marks cleared, the main screen built again in place of
// the target panes.
void RebuildMainScreen() {
  Unselect();
  RedrawPanes({7, 8});
}

void ReadTargetFiles(const std::string& mask, PaneList& fileList) {
  ReadDirectory(mask, fileList, 39, directory.FileCount);
  panes.PaneCount[3] = directory.FileCount;
  panes.StartIndex[3] = 0;
}

// ---- Extraction ------------------------------------------------------------

// Which marked archives are extracted (entries 1 to n).  False when the one
// marked file is of the wrong type: the command is then over.
bool ChooseArchives(const std::vector<std::string>& paths, ArchiveKind kind,
                    std::vector<bool>& extract) {
  const bool zip = kind == ArchiveKind::Zip;
  extract.assign(paths.size(), false);
  for (std::size_t k = 1; k < paths.size(); ++k) {
    if (kind == ArchiveKind::None) continue;
    if (HasArchiveExtension(paths[k], kind)) {
      extract[k] = true;
    } else if (marks.MarkedCount == 1) {
      testbox::ShowMessage(" File " + paths[k] +
                               (zip ? " not a .zip file. Please select again"
                                    : " not an .arc file. Please select again"),
                           2);
      Unselect();
      DrawMainPanes();
      testbox::ClearEvent();
      testbox::ShowDiskSpace();
      testbox::SaveScreen(0);
      testbox::event.HotKey = '?';
      return false;
    } else {
      // The answer is the file's flag: Yes hands it to the archiver anyway.
      int defaultButton = 1;
      const std::string question =
          " File " + paths[k] +
          (zip ? " not a .zip file | Next File? " : " not a .arc file | Next File? ");
      extract[k] = testbox::AskYesNo(question, defaultButton) == 1;
    }
  }
  return true;
}

void ExtractArchives(const std::string& toolPath, const std::string& optionText,
                     const std::vector<std::string>& paths, PaneList& driveList, PaneList& treeList,
                     PaneList& fileList) {
  std::vector<bool> extract;
  if (!ChooseArchives(paths, ArchiveKindOf(toolPath), extract)) return;
  int result = 0;
  SelectTarget(driveList, treeList, fileList, result);
  if (result != kTargetChosen) {
    RebuildMainScreen();
    return;
  }
  const std::string target = testbox::TrimField(drives.SelectedPath);
  testbox::ShowMouse(0);
  for (std::size_t k = 1; k < paths.size(); ++k) {
    if (!extract[k]) continue;
    testbox::SetColor(7, 0);
    testbox::ClearScreen();
    RunTool(ExtractCall(toolPath, optionText, paths[k], target));
    testbox::WaitForKeyOrClick();
    testbox::ClearScreen();
  }
  ReadTargetFiles(target + "*.*", fileList);
  testbox::ShowMouse(1);
  RebuildMainScreen();
}

// ---- Copy ------------------------------------------------------------------

struct PlannedFile {
  std::string source, target;
  int state = kNewTarget;
};

std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// Every question about an existing target is asked before anything is copied.
std::vector<PlannedFile> PlanCopy(const std::vector<std::string>& paths,
                                  const std::string& target) {
  std::vector<PlannedFile> plan(paths.size());
  for (std::size_t k = 1; k < paths.size(); ++k) {
    PlannedFile& file = plan[k];
    file.source = paths[k];
    file.target = target + NameOf(paths[k]);
    if (!testbox::FileExists(file.target)) continue;
    if (file.source == file.target || platform::SameFile(file.source, file.target)) {
      file.state = kSameFile;
      continue;
    }
    int defaultButton = 1;
    const int answer =
        testbox::AskYesNo("Overwrite Existing File | " + file.target + " ? ", defaultButton);
    file.state = answer == 1 ? kOverwrite : kKeepTarget;
  }
  return plan;
}

// The status line during a long copy: the file's name and the share of its
// bytes copied, and the line as it was put back afterwards.  Esc asks
// whether to stop.
class CopyProgress {
 public:
  explicit CopyProgress(const std::string& name)
      : name_(name), started_(platform::Milliseconds()) {}
  ~CopyProgress() { PutBack(); }
  CopyProgress(const CopyProgress&) = delete;
  CopyProgress& operator=(const CopyProgress&) = delete;

  // Shows how far the copy is; true when the user chose to stop it.
  bool Update(std::uint64_t done, std::uint64_t total) {
    const std::int64_t now = platform::Milliseconds();
    if (now - started_ < kLongCopyMs) return false;
    if (!shown_ || now - drawn_ >= kProgressIntervalMs) Draw(done, total, now);
    return EscPressed() && ConfirmStop();
  }

 private:
  void Draw(std::uint64_t done, std::uint64_t total, std::int64_t now) {
    const int row0 = settings.ScreenLines - 1;
    testbox::ShowMouse(0);
    if (!shown_) testbox::SaveRect(0, row0, 80, 1, savedLine_);
    shown_ = true;
    drawn_ = now;
    const std::uint64_t percent = total == 0 ? 100 : done * 100 / total;
    const std::string text = " Copying " + name_ + "  " + std::to_string(percent) + "%   Esc stops";
    testbox::PrintAt(1, settings.ScreenLines, settings.TextColor, settings.BackgroundColor,
                     testbox::PadField(text, 80));
    testbox::ShowMouse(1);
  }

  // Takes one key, if any was pressed; only Esc means something here.
  static bool EscPressed() {
    platform::Key key;
    return platform::ReadKey(key) && key.ch == 27;
  }

  static bool ConfirmStop() {
    int defaultButton = 1;
    return testbox::AskYesNo("Stop copying?", defaultButton) == 1;
  }

  void PutBack() {
    if (!shown_) return;
    testbox::ShowMouse(0);
    testbox::RestoreRect(0, settings.ScreenLines - 1, 80, 1, savedLine_);
    testbox::ShowMouse(1);
  }

  std::string name_;
  std::int64_t started_;
  std::int64_t drawn_ = 0;
  bool shown_ = false;
  testbox::CellBuffer savedLine_;
};

// Writes the whole target from the open source: a temporary file filled in
// moves of whole pieces at the same offsets (the last move holds the
// remainder), which replaces the target once complete.  stopped is set when
// the user stops the copy; the target then stays as it was.
platform::DosError WriteTarget(platform::FileCopy& copy, const std::string& target, bool& stopped) {
  if (platform::DosError error = platform::CreateCopyTarget(target, copy)) return error;
  CopyProgress progress(NameOf(target));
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

// Copies one file through the error trap: Retry repeats the failed step
// (opening the source, or writing the whole target), Ignore goes on with the
// next file.
Outcome CopyOneFile(const PlannedFile& file) {
  platform::FileCopy copy;
  if (!testbox::RunStep([&] { return platform::OpenCopySource(file.source, copy); })) {
    return Outcome::Skipped;
  }
  if (static_cast<std::int64_t>(copy.length) > testbox::FreeDiskBytes()) {
    platform::CloseCopy(copy);
    testbox::ShowMessage("Not enough room on target drive for | file " + file.source, 2);
    return Outcome::NoRoom;
  }
  bool stopped = false;
  const bool written = testbox::RunStep([&] { return WriteTarget(copy, file.target, stopped); });
  platform::CloseCopy(copy);
  if (stopped) return Outcome::Stopped;
  return written ? Outcome::Copied : Outcome::Skipped;
}

// Copies the planned files in list order; false when the command ended early
// (the confirmation declined, no room, or the copy stopped by the user).
bool CopyPlannedFiles(const std::vector<PlannedFile>& plan) {
  for (std::size_t k = 1; k < plan.size(); ++k) {
    const PlannedFile& file = plan[k];
    if (file.state == kKeepTarget) {
      testbox::ShowMessage(" File " + file.source + " exists. | Skipping to next file.", 2);
    } else if (file.state == kSameFile) {
      testbox::ShowMessage(
          " Unable to copy file " + file.source + " | over itself. Skipping to next. ", 2);
    } else {
      if (k == 1) {
        int defaultButton = 1;
        if (testbox::AskYesNo(" About to copy files. | Please confirm.", defaultButton) == 2) {
          return false;
        }
      }
      const Outcome outcome = CopyOneFile(file);
      if (outcome == Outcome::NoRoom || outcome == Outcome::Stopped) return false;
    }
  }
  return true;
}

void CopyMarkedFiles(const std::vector<std::string>& paths, PaneList& driveList, PaneList& treeList,
                     PaneList& fileList) {
  int result = 0;
  SelectTarget(driveList, treeList, fileList, result);
  if (result != kTargetChosen) {
    RebuildMainScreen();
    return;
  }
  const std::string target = testbox::TrimField(drives.SelectedPath);
  const std::vector<PlannedFile> plan = PlanCopy(paths, target);
  CopyPlannedFiles(plan);
  // The file pane shows the target as it now is, also when the copy ended
  // early after some files were written.
  ReadTargetFiles(target + "*.*", fileList);
  RebuildMainScreen();
}

}  // namespace

bool IsEmptyDirectoryPath(const std::string& path) {
  return LastChars(path, kEmptyDirectoryTail.size()) == kEmptyDirectoryTail;
}

void CopyFiles(const std::string& toolPath, const std::string& optionText, PaneList& driveList,
               PaneList& treeList, PaneList& fileList, int mode) {
  if (marks.MarkedCount == 0) {
    Refuse("Select a file");
    return;
  }
  std::vector<std::string> paths;
  ListMarkedPaths(marks.MarkedNames, paths);
  if (paths.size() < 2 || IsEmptyDirectoryPath(paths[1])) {
    Refuse("Select a directory");
    Unselect();
    return;
  }
  if (mode == kExtractMode) {
    ExtractArchives(toolPath, optionText, paths, driveList, treeList, fileList);
  } else {
    CopyMarkedFiles(paths, driveList, treeList, fileList);
  }
}

}  // namespace testkit
