// Directory reading (file mode: a counting and a filling pass; tree mode: one
// walk that reads each directory once) and the iterative quicksort of pane
// lists.
#include "testkit/directory.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>

#include "platform/disk.h"
#include "platform/watch.h"
#include "testbox/diskinfo.h"
#include "testbox/settings.h"

namespace testkit {

DirectoryLists directory;

const std::string kEmptyDirectoryLine = std::string("Dir.") + '\0' + "Empty      0";

namespace {

constexpr int kFirstIndent = 3;
constexpr std::size_t kNameColumns = 16;
// The file pane shows the first 29 columns of a line (its width 33 less the
// blanks and the scroll bar).
constexpr std::size_t kFilePaneColumns = 29;

// Stores line index, growing the list when it is too short (a tree read, or a
// directory that has grown since the counting pass sized the list).
void PutLine(PaneList& list, int index, std::string text) {
  ReserveLines(list, index);
  list[static_cast<std::size_t>(index)] = std::move(text);
}

void ShowEmptyDirectory(PaneList& list, int& count) {
  ResizePaneList(list, std::max(testbox::settings.PaneArraySize, 1));
  list[1] = kEmptyDirectoryLine;
  count = 1;
}

// Where a read starts: the current drive and directory, and the current
// directory of the mask's drive when the mask names another drive (the walk
// moves that drive's directory too).
struct Location {
  std::string drive, dir;
  std::string maskDrive, maskDir;  // empty for the current drive
};

std::string DirectoryOfDrive(int drive) {
  std::string path;
  // A drive that does not exist has no current directory: its root stands for it.
  platform::IgnoreError(platform::GetCurrentDirectory(drive, path));
  return "\\" + path;
}

Location RememberLocation(const std::string& mask) {
  Location here{testbox::GetCurrentDrive(), testbox::GetCurrentDirectory(), {}, {}};
  if (mask.size() >= 2 && mask[1] == ':') {
    const std::string maskDrive = {
        static_cast<char>(std::toupper(static_cast<unsigned char>(mask[0]))), ':'};
    if (maskDrive != here.drive && platform::DriveExists(maskDrive[0] - 'A')) {
      here.maskDrive = maskDrive;
      here.maskDir = DirectoryOfDrive(maskDrive[0] - 'A');
    }
  }
  return here;
}

// Goes back to the drive and directories that were current before the read.
void RestoreLocation(const Location& here) {
  if (!here.maskDrive.empty() && DirectoryOfDrive(here.maskDrive[0] - 'A') != here.maskDir) {
    testbox::ChangeDirectoryStep(here.maskDrive + here.maskDir, false);
  }
  if (testbox::GetCurrentDrive() != here.drive) {
    std::string letter = here.drive;
    testbox::SelectDrive(letter);
  }
  if (testbox::GetCurrentDirectory() != here.dir) {
    testbox::ChangeDirectoryStep(here.drive + here.dir, false);
  }
}

// The filling pass of file mode; returns the last line written.  Each line's
// host name and the directory they were read from go to the list's source.
int FillFileList(const std::string& mask, int attribute, PaneList& list) {
  int index = 0;
  list.source = FileSource{};
  platform::FindRecord record;
  if (!testbox::FindFirstFile(mask, attribute, record, false)) return index;
  if (platform::SearchedDirectory(record, list.source.directory)) {
    list.source.directory.dosPath = testbox::MaskDirectory(mask);
  }
  do {
    std::string name = record.Name();
    PutLine(list, ++index, FileLine(name, record.fullSize));
    list.source.hostNames.insert_or_assign(std::move(name), record.hostName);
  } while (testbox::FindNextFile(record));
  return index;
}

// Tree mode: each directory is read once, depth first, and the list grows
// as the lines come, so no counting pass is needed to size it.  The current
// directories do not move.
void ReadTree(const std::string& mask, PaneList& list, int& count) {
  const int arraySize = testbox::settings.PaneArraySize;
  ResizePaneList(list, arraySize);
  PutTreeLine(list, 1, 0, mask.substr(0, 3));
  int index = 1;
  platform::WalkDirectory top(platform::WalkScope::kTreeDirectories);
  if (testbox::OpenWalkStep(testbox::MaskDirectory(mask), top)) FillTree(top, list, index, 1);
  count = index;
  list.resize(static_cast<std::size_t>(std::max(count, arraySize)) + 1);
  list.depths.resize(list.size());
  list.shrink_to_fit();
  list.depths.shrink_to_fit();
}

// One partition of lo..hi around the middle line; i and j are where the two
// scans stopped.
void Partition(PaneList& list, int lo, int hi, int& i, int& j) {
  const std::string pivot = list[static_cast<std::size_t>((lo + hi) / 2)];
  i = lo;
  j = hi;
  do {
    while (list[static_cast<std::size_t>(i)] < pivot) ++i;
    while (list[static_cast<std::size_t>(j)] > pivot) --j;
    if (i > j) break;
    if (i < j) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    ++i;
    --j;
  } while (i <= j);
}

// A read into the main tree or file list: the panes follow what it shows,
// and it covers what changed there before it began.
void NoteMainListRead(const std::string& mask, const PaneList& list) {
  const bool tree = &list == &directory.TreeList;
  if (!tree && &list != &directory.FileList) return;
  ++directory.Reads;
  if (!tree) directory.FileMask = mask;
  platform::CoverDiskChanges(testbox::MaskDirectory(mask), tree);
}

}  // namespace

int LastLine(const PaneList& list) { return list.empty() ? 0 : static_cast<int>(list.size()) - 1; }

void ResizePaneList(PaneList& list, int lines) {
  list.assign(static_cast<std::size_t>(std::max(lines, 0)) + 1, std::string());
  list.depths.clear();
}

void ReserveLines(PaneList& list, int lines) {
  if (LastLine(list) < lines) list.resize(static_cast<std::size_t>(lines) + 1);
}

std::string FileLine(const std::string& name, unsigned long long size) {
  const std::string digits = std::to_string(size);
  // The size starts after a blank in column 17; a size too long for the pane
  // from there (10^12 bytes and more) moves left into the name's padding, as
  // far as it must, keeping one blank after the name.
  std::size_t sizeColumn = kNameColumns + 1;
  if (sizeColumn + digits.size() > kFilePaneColumns) {
    sizeColumn =
        std::max(name.size() + 1, kFilePaneColumns - std::min(digits.size(), kFilePaneColumns));
  }
  std::string line = name;
  line.resize(std::max(line.size(), sizeColumn), ' ');
  return line + digits;
}

std::string TreeLine(int indent, const std::string& name) {
  std::string line;
  line.reserve(static_cast<std::size_t>(indent) + name.size());
  line.append(static_cast<std::size_t>(indent), ' ');
  return line.append(name);
}

int LineDepth(const PaneList& list, int n) {
  return n >= 0 && static_cast<std::size_t>(n) < list.depths.size() ? list.depths[n] : 0;
}

std::string LineText(const PaneList& list, int n) {
  if (n < 1 || n > LastLine(list)) return std::string();
  const int depth = LineDepth(list, n);
  return depth == 0 ? list[n] : TreeLine(kFirstIndent + 2 * (depth - 1), list[n]);
}

void PutTreeLine(PaneList& list, int index, int depth, std::string name) {
  PutLine(list, index, std::move(name));
  if (list.depths.size() <= static_cast<std::size_t>(index)) list.depths.resize(list.size());
  list.depths[index] = depth;
}

void ReadDirectory(const std::string& mask, PaneList& list, int attribute, int& count) {
  NoteMainListRead(mask, list);
  if ((attribute & platform::kDirectory) != 0) {
    ReadTree(mask, list, count);
    return;
  }
  list.source = FileSource{};
  const Location here = RememberLocation(mask);
  // Both passes see one state of the directory they read, and it is read
  // from the disk once.
  const platform::ListingSnapshot sameDirectory;
  int counter = 0;
  count = testbox::CountEntries(mask, attribute, counter);
  RestoreLocation(here);

  if (count == 0) {
    ShowEmptyDirectory(list, count);
    return;
  }
  const int arraySize = testbox::settings.PaneArraySize;
  ResizePaneList(list, count > testbox::settings.ScreenLines ? count : arraySize);
  // The count becomes the number of lines filled.
  count = FillFileList(mask, attribute, list);
  if (count == 0) {
    ShowEmptyDirectory(list, count);
  } else {
    list.resize(static_cast<std::size_t>(std::max(count, arraySize)) + 1);
    if (attribute == kFileRead) SortPaneList(list, count);
  }
  RestoreLocation(here);
}

void FillTree(const platform::WalkDirectory& dir, PaneList& list, int& index, int depth) {
  for (const platform::WalkEntry& entry : dir.entries) {
    PutTreeLine(list, ++index, depth, entry.dosName);
    platform::WalkDirectory sub;
    if (testbox::OpenWalkStep(dir, entry, sub)) FillTree(sub, list, index, depth + 1);
  }
}

void SortPaneList(PaneList& list, int count) {
  if (count < 2 || LastLine(list) < count) return;
  std::vector<std::pair<int, int>> pending;  // ranges still to sort
  int lo = 1;
  int hi = count;
  for (;;) {
    int i = 0;
    int j = 0;
    Partition(list, lo, hi, i, j);
    if (i < hi) pending.emplace_back(i, hi);
    hi = j;
    if (lo < hi) continue;
    if (pending.empty()) return;
    std::tie(lo, hi) = pending.back();
    pending.pop_back();
  }
}

}  // namespace testkit
