#pragma once
// Following what other programs change on the disk.  The directories the
// panes show are watched through the kernel (inotify); what changes in them
// is gathered and handed over once it has settled, so that a burst of
// changes (a build that writes thousands of files) is taken in at once.  The
// program's waits (keyboard.h) wake for the changes; nothing here blocks, and
// no thread or timer of its own runs.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A directory to follow, by its DOS path with the last "\" (C:\DOCS\):
// every change of its entries (a file pane), or only directories that come,
// go or are renamed in it (a tree).
struct FollowedDirectory {
  std::string dosPath;
  bool everyEntry = false;
};

// Follows exactly these directories.  Those followed already stay followed,
// with what was noticed in them; the others are dropped.  A directory that
// cannot be watched (gone, on a file system that reports no changes, the
// system's limit of watches reached) is simply not followed; the next call
// tries it again.
void FollowDirectories(const std::vector<FollowedDirectory>& directories);
// How many of the directories asked for are followed.
int FollowedCount();

// Changes are handed over once none came for kChangesSettleMs, or at the
// latest kChangesLongestGatherMs after the first (a file written without
// pause is shown growing).
constexpr int kChangesSettleMs = 100;
constexpr int kChangesLongestGatherMs = 2000;

// The followed directories in which something changed, by the DOS paths
// they are followed by.
struct DiskChanges {
  std::vector<std::string> entries;         // an entry came, went, was renamed or written
  std::vector<std::string> subdirectories;  // a directory came, went or was renamed in it
};
// True when changes were noticed and have settled.
bool DiskChangesDue();
// When (Milliseconds()) the changes noticed will be due; -1 when none were.
std::int64_t DiskChangesDueAt();
// Hands over the changes noticed and forgets them.
DiskChanges TakeDiskChanges();
// A read that begins now covers what changed before: a file read of a
// directory its entries, a tree read of a drive the subdirectories of every
// followed directory on that drive.  What was noticed there is forgotten.
void CoverDiskChanges(const std::string& dosDirectory, bool tree);

}  // namespace platform
