// The main panes follow the disk: the followed directories kept to what the
// panes show, and the changes taken in with the cursor and the marks kept on
// their files.
#include "testkit/follow.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/watch.h"
#include "testbox/diskinfo.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testbox/windows.h"
#include "testkit/directory.h"
#include "testkit/drives.h"
#include "testkit/layout.h"
#include "testkit/panes.h"

namespace testkit {

FollowState follow;

namespace {

using testbox::settings;

// ---- The directories followed ------------------------------------------------

// The directory the file list was read from (C:\DOCS\).
std::string ListedDirectory() { return testbox::MaskDirectory(directory.FileMask); }

// The paths of tree lines 1 to last, each made from its parent's (entry 0
// unused).
std::vector<std::string> TreePaths(const PaneList& tree, int last) {
  std::vector<std::string> paths(static_cast<std::size_t>(last) + 1);
  std::vector<const std::string*> parents;  // the path of the last line of each depth
  for (int k = 1; k <= last; ++k) {
    const std::size_t depth = static_cast<std::size_t>(LineDepth(tree, k));
    if (depth == 0 || depth > parents.size()) {
      paths[k] = tree[k];  // the root (a line deeper than its parent is none)
    } else {
      paths[k] = *parents[depth - 1] + tree[k] + "\\";
    }
    parents.resize(depth, &paths[k]);
    parents.push_back(&paths[k]);
  }
  return paths;
}

// The file pane's directory, and the tree's directories: all of them, or in
// a tree too large to follow whole the lines the pane shows and as many again
// around them (its start is a scroll offset while the pane runs, the line
// the cursor enters on otherwise).
std::vector<platform::FollowedDirectory> WantedDirectories() {
  std::vector<platform::FollowedDirectory> wanted;
  if (!directory.FileMask.empty()) wanted.push_back({ListedDirectory(), true});
  const PaneList& tree = directory.TreeList;
  const int count = std::min(directory.TreeCount, LastLine(tree));
  if (count <= kWholeTreeDirectories) {
    const std::vector<std::string> paths = TreePaths(tree, count);
    for (int k = 1; k <= count; ++k) wanted.push_back({paths[k], false});
    return wanted;
  }
  const int start = panes.StartIndex[kTreeWindow], visible = settings.ListHeight;
  const int last = std::min(count, start + visible);
  for (int k = std::max(1, start + 1 - visible); k <= last; ++k) {
    wanted.push_back({TreePath(tree, k), false});
  }
  return wanted;
}

// Follows what the panes show, when their lists were read since the last
// time or a large tree was scrolled.
void FollowWhatIsShown() {
  const bool wholeTree = directory.TreeCount <= kWholeTreeDirectories;
  const int treeStart = wholeTree ? 0 : panes.StartIndex[kTreeWindow];
  if (follow.syncedReads == directory.Reads && follow.syncedTreeStart == treeStart &&
      follow.syncedListHeight == settings.ListHeight) {
    return;
  }
  platform::FollowDirectories(WantedDirectories());
  follow.syncedReads = directory.Reads;
  follow.syncedTreeStart = treeStart;
  follow.syncedListHeight = settings.ListHeight;
}

// ---- Lines that move --------------------------------------------------------

// Where old line `line` went: its new line (newLineOf, 0 for a line that has
// gone), else that of the nearest line after it that stayed, else of the
// nearest before; else the same line number within the new count.
int FollowLine(const std::vector<int>& newLineOf, int line, int count) {
  const int size = static_cast<int>(newLineOf.size());
  if (line < 1) return line;
  for (int k = line; k < size; ++k) {
    if (newLineOf[k] > 0) return newLineOf[k];
  }
  for (int k = std::min(line, size) - 1; k >= 1; --k) {
    if (newLineOf[k] > 0) return newLineOf[k];
  }
  return std::min(line, count);
}

// The cursor and the start of pane n stay on their lines' files.
void FollowCursor(int n, const std::vector<int>& newLineOf, int count) {
  panes.PaneCurrent[n] = FollowLine(newLineOf, panes.PaneCurrent[n], count);
  panes.StartIndex[n] = std::max(0, FollowLine(newLineOf, panes.StartIndex[n], count));
}

// ---- The file pane ----------------------------------------------------------

// The host name of line k of the file list; empty for a line without a file.
platform::HostName LineHost(int k) {
  const std::string& line = directory.FileList[k];
  const auto& hostNames = directory.FileList.source.hostNames;
  const auto found = hostNames.find(line.substr(0, line.find(' ')));
  return found == hostNames.end() ? platform::HostName() : found->second;
}

bool DirectoryStillThere(const std::string& dosDirectory) {
  platform::DirectoryHandle handle;
  return !handle.Open(dosDirectory);
}

// The file list read again; the cursor and the marks stay on their files.
void ReadFilesAgain() {
  std::vector<platform::HostName> before(static_cast<std::size_t>(directory.FileCount) + 1);
  for (int k = 1; k <= directory.FileCount; ++k) before[k] = LineHost(k);
  ReadDirectory(directory.FileMask, directory.FileList, kFileRead, directory.FileCount);
  ++follow.FileRereads;
  panes.PaneCount[kFileWindow] = directory.FileCount;
  std::map<platform::HostName, int> lineOf;
  for (int k = 1; k <= directory.FileCount; ++k) lineOf.emplace(LineHost(k), k);
  std::vector<int> newLineOf(before.size(), 0);
  for (std::size_t k = 1; k < before.size(); ++k) {
    const auto found = lineOf.find(before[k]);
    if (!before[k].Empty() && found != lineOf.end()) newLineOf[k] = found->second;
  }
  MoveMarks(newLineOf, directory.FileList, directory.FileCount);
  FollowCursor(kFileWindow, newLineOf, directory.FileCount);
}

// The file pane's directory has gone: the pane lists the nearest directory
// above it that is still there, as if it had been chosen in the tree.  When
// the drive's root has gone too, the pane stays as it is.
void ListNearestDirectoryAbove(const std::string& gone) {
  std::string dir = gone;
  do {
    if (dir.size() <= 3) return;
    dir.pop_back();
    dir.erase(dir.rfind('\\') + 1);
  } while (!DirectoryStillThere(dir));
  const std::string selected = testbox::TrimField(drives.SelectedPath);
  if (selected == gone || selected == kNotSelected) SetSelectedPath(dir);
  if (testbox::GetCurrentDrive() + testbox::GetCurrentDirectory() + "\\" == gone) {
    platform::IgnoreError(
        platform::ChangeDirectory(dir.size() > 3 ? dir.substr(0, dir.size() - 1) : dir));
  }
  SetFileTitle(dir + "*.*");
  ReadFilePane(dir + "*.*", directory.FileList);
  ++follow.FileRereads;
  MoveMarks({}, directory.FileList, directory.FileCount);
  if (panes.PaneCurrent[kFileWindow] > 0) panes.PaneCurrent[kFileWindow] = 1;
  testbox::WindowRecord& window = testbox::windows.WindowSlot[kFileWindow];
  testbox::SetWindowRecord(kFileWindow, testbox::TrimField(drives.FileTitle), -1, -1, -1, -1, -1,
                           window.State);
  if (window.State > 0) testbox::DrawWindow(kFileWindow, 0);
}

// True when the file pane changed.
bool FollowFilePane(const std::vector<std::string>& changed) {
  if (directory.FileMask.empty()) return false;
  const std::string listed = ListedDirectory();
  if (std::find(changed.begin(), changed.end(), listed) == changed.end()) return false;
  if (DirectoryStillThere(listed)) {
    ReadFilesAgain();
  } else {
    ListNearestDirectoryAbove(listed);
  }
  return true;
}

// ---- The tree ---------------------------------------------------------------

// The line after the subtree of line p (its last line + 1).
int SubtreeEnd(const PaneList& tree, int count, int p) {
  const int depth = LineDepth(tree, p);
  int q = p + 1;
  while (q <= count && LineDepth(tree, q) > depth) ++q;
  return q;
}

// The line of a directory, found by its path from the root; 0 when the tree
// has none.
int FindTreeLine(const PaneList& tree, int count, const std::string& path) {
  if (count < 1 || path.compare(0, tree[1].size(), tree[1]) != 0) return 0;
  int p = 1;
  for (std::size_t at = tree[1].size(); at < path.size();) {
    const std::size_t nameEnd = std::min(path.find('\\', at), path.size());
    const std::string name = path.substr(at, nameEnd - at);
    at = nameEnd + 1;
    const int end = SubtreeEnd(tree, count, p);
    int child = p + 1;
    while (child < end && tree[child] != name) child = SubtreeEnd(tree, count, child);
    if (child >= end) return 0;
    p = child;
  }
  return p;
}

// The subtree below line p as the disk has it now: the subdirectories that
// stayed keep their lines and subtrees (from gives each fresh line's old
// line), new ones are read with theirs.  False when the directory cannot be
// read (gone: its parent's change takes its line away).
bool ReadSubtree(int p, PaneList& fresh, std::vector<int>& from) {
  const PaneList& tree = directory.TreeList;
  const int count = directory.TreeCount;
  platform::WalkDirectory dir(platform::WalkScope::kTreeDirectories);
  if (dir.Open(TreePath(tree, p))) return false;
  std::map<std::string, int> children;  // by name, the line of each child
  const int end = SubtreeEnd(tree, count, p);
  for (int q = p + 1; q < end; q = SubtreeEnd(tree, count, q)) children.emplace(tree[q], q);
  const int depth = LineDepth(tree, p);
  int index = 0;
  for (const platform::WalkEntry& entry : dir.entries) {
    const auto old = children.find(entry.dosName);
    if (old != children.end()) {
      const int childEnd = SubtreeEnd(tree, count, old->second);
      for (int q = old->second; q < childEnd; ++q) {
        PutTreeLine(fresh, ++index, LineDepth(tree, q), tree[q]);
        from.resize(static_cast<std::size_t>(index) + 1, 0);
        from[index] = q;
      }
      continue;
    }
    PutTreeLine(fresh, ++index, depth + 1, entry.dosName);
    platform::WalkDirectory sub;
    if (testbox::OpenWalkStep(dir, entry, sub)) FillTree(sub, fresh, index, depth + 2);
  }
  from.resize(static_cast<std::size_t>(index) + 1, 0);
  return true;
}

// True when the fresh subtree is the one the tree holds below line p.
bool SameSubtree(int p, const PaneList& fresh, int freshCount) {
  const PaneList& tree = directory.TreeList;
  const int end = SubtreeEnd(tree, directory.TreeCount, p);
  if (end - p - 1 != freshCount) return false;
  for (int i = 1; i <= freshCount; ++i) {
    if (tree[p + i] != fresh[i] || LineDepth(tree, p + i) != LineDepth(fresh, i)) return false;
  }
  return true;
}

// The tree with the subtree below line p replaced by the fresh one.
void ReplaceSubtree(int p, PaneList& fresh, const std::vector<int>& from) {
  PaneList& tree = directory.TreeList;
  const int count = directory.TreeCount;
  const int end = SubtreeEnd(tree, count, p);
  const int freshCount = static_cast<int>(from.size()) - 1;
  const int newCount = count - (end - p - 1) + freshCount;
  PaneList rebuilt;
  ResizePaneList(rebuilt, std::max(newCount, settings.PaneArraySize));
  rebuilt.depths.assign(rebuilt.size(), 0);
  std::vector<int> newLineOf(static_cast<std::size_t>(count) + 1, 0);
  int index = 0;
  const auto put = [&](std::string& name, int depth, int oldLine) {
    ++index;
    rebuilt[index] = std::move(name);
    rebuilt.depths[index] = depth;
    if (oldLine > 0) newLineOf[oldLine] = index;
  };
  for (int q = 1; q <= p; ++q) put(tree[q], LineDepth(tree, q), q);
  for (int i = 1; i <= freshCount; ++i) put(fresh[i], LineDepth(fresh, i), from[i]);
  for (int q = end; q <= count; ++q) put(tree[q], LineDepth(tree, q), q);
  tree = std::move(rebuilt);
  directory.TreeCount = newCount;
  panes.PaneCount[kTreeWindow] = newCount;
  ++directory.Reads;
  FollowCursor(kTreeWindow, newLineOf, newCount);
}

// Reads again the subdirectories of the tree's directories where they
// changed, parents first; true when the tree changed.
bool FollowTree(std::vector<std::string> changed) {
  std::sort(changed.begin(), changed.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  bool treeChanged = false;
  for (const std::string& path : changed) {
    const int p = FindTreeLine(directory.TreeList, directory.TreeCount, path);
    if (p == 0) continue;
    PaneList fresh;
    std::vector<int> from;
    if (!ReadSubtree(p, fresh, from)) continue;
    ++follow.TreeRereads;
    if (SameSubtree(p, fresh, static_cast<int>(from.size()) - 1)) continue;
    ReplaceSubtree(p, fresh, from);
    treeChanged = true;
  }
  return treeChanged;
}

// ---- Drawing ----------------------------------------------------------------

// Pane n drawn again, unless its list waits (then it draws itself).  A pane
// drawn display-only keeps the start it will be entered with.
void DrawChangedPane(int n, bool& listMustRedraw) {
  if (n == panes.RunningPane) {
    listMustRedraw = true;
    return;
  }
  if (testbox::windows.WindowSlot[n].State <= 0) return;
  const int start = panes.StartIndex[n];
  DrawPane(n);
  panes.StartIndex[n] = start;
}

}  // namespace

bool FollowDisk() {
  FollowWhatIsShown();
  if (!platform::DiskChangesDue()) return false;
  const platform::DiskChanges changes = platform::TakeDiskChanges();
  bool listMustRedraw = false;
  if (FollowFilePane(changes.entries)) DrawChangedPane(kFileWindow, listMustRedraw);
  if (FollowTree(changes.subdirectories)) DrawChangedPane(kTreeWindow, listMustRedraw);
  FollowWhatIsShown();
  return listMustRedraw;
}

}  // namespace testkit
