// Followed directories over inotify: one descriptor, one watch per followed
// directory, and for each what was noticed since it was last handed over.
#include "platform/watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/backend.h"
#include "platform/disk.h"

namespace platform {
namespace {

// What each kind of directory is watched for.  Links are not followed; a
// file still open when it is deleted counts as gone at once.
constexpr std::uint32_t kSubdirectoryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                              IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                              IN_DONT_FOLLOW | IN_EXCL_UNLINK;
constexpr std::uint32_t kEntryEvents = kSubdirectoryEvents | IN_MODIFY | IN_CLOSE_WRITE;
// An entry that came, went or was renamed.
constexpr std::uint32_t kEntryComesOrGoes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The directory itself went, was renamed or its file system unmounted.
constexpr std::uint32_t kDirectoryGoes = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

struct Followed {
  std::string host;
  char drive = 0;
  bool everyEntry = false;
  int watch = -1;  // -1: not followed
  bool entriesChanged = false, subdirectoriesChanged = false;
};

struct WatchState {
  int fd = -1;
  std::map<std::string, Followed> byPath;   // by DOS path
  std::multimap<int, std::string> byWatch;  // a watch's DOS paths (a directory reached twice)
  std::int64_t firstNoticed = -1, lastNoticed = -1;
};

WatchState& State() {
  static WatchState state;
  return state;
}

char DriveOf(const std::string& dosPath) {
  return dosPath.empty() ? '\0'
                         : static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
}

void StopWatch(const std::string& dosPath) {
  WatchState& s = State();
  const int watch = s.byPath[dosPath].watch;
  if (watch < 0) return;
  auto [first, last] = s.byWatch.equal_range(watch);
  for (auto it = first; it != last; ++it) {
    if (it->second == dosPath) {
      s.byWatch.erase(it);
      break;
    }
  }
  if (s.byWatch.count(watch) == 0) inotify_rm_watch(s.fd, watch);
}

void StartWatch(const std::string& dosPath, Followed& followed) {
  WatchState& s = State();
  if (HostPath(dosPath, followed.host)) return;
  if (s.fd < 0) s.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (s.fd < 0) return;
  // A directory reached by a second path keeps the events of the first.
  const std::uint32_t events = followed.everyEntry ? kEntryEvents : kSubdirectoryEvents;
  followed.watch = inotify_add_watch(s.fd, followed.host.c_str(), events | IN_MASK_ADD);
  if (followed.watch >= 0) s.byWatch.emplace(followed.watch, dosPath);
}

bool AnythingNoticed() {
  return std::any_of(State().byPath.begin(), State().byPath.end(), [](const auto& entry) {
    return entry.second.entriesChanged || entry.second.subdirectoriesChanged;
  });
}

void ForgetTimesWhenNothingIsLeft() {
  if (AnythingNoticed()) return;
  State().firstNoticed = State().lastNoticed = -1;
}

// One event for the directories its watch stands for; true when it changes
// what they show.
bool Note(const inotify_event& event) {
  WatchState& s = State();
  bool noticed = false;
  auto [first, last] = s.byWatch.equal_range(event.wd);
  for (auto it = first; it != last; ++it) {
    Followed& followed = s.byPath[it->second];
    const bool hidden = event.len > 0 && event.name[0] == '.';
    const bool directoryComesOrGoes =
        (event.mask & IN_ISDIR) != 0 && (event.mask & kEntryComesOrGoes) != 0 && !hidden;
    if (directoryComesOrGoes || (event.mask & kDirectoryGoes) != 0) {
      followed.subdirectoriesChanged = true;
      noticed = true;
    }
    if (followed.everyEntry && (event.mask & (kEntryEvents | IN_UNMOUNT)) != 0) {
      followed.entriesChanged = true;
      noticed = true;
    }
  }
  if ((event.mask & IN_IGNORED) != 0) {
    // The watch went with its directory.
    for (auto it = first; it != last; ++it) s.byPath[it->second].watch = -1;
    s.byWatch.erase(event.wd);
  }
  return noticed;
}

// The kernel dropped events: everything followed may have changed.
void NoteEverything() {
  for (auto& [path, followed] : State().byPath) {
    followed.entriesChanged = followed.everyEntry;
    followed.subdirectoriesChanged = true;
  }
}

}  // namespace

void FollowDirectories(const std::vector<FollowedDirectory>& directories) {
  WatchState& s = State();
  std::map<std::string, bool> wanted;  // everyEntry by path
  for (const FollowedDirectory& dir : directories) wanted[dir.dosPath] |= dir.everyEntry;
  for (auto it = s.byPath.begin(); it != s.byPath.end();) {
    const auto want = wanted.find(it->first);
    if (want != wanted.end() && want->second == it->second.everyEntry) {
      ++it;
      continue;
    }
    StopWatch(it->first);
    it = s.byPath.erase(it);
  }
  // Each directory on the way is read once for all the paths through it.
  const ListingSnapshot sameListings;
  for (const auto& [path, everyEntry] : wanted) {
    // A directory not followed (yet) is tried again: it may have come back.
    Followed& followed = s.byPath[path];
    if (followed.watch >= 0) continue;
    followed.everyEntry = everyEntry;
    followed.drive = DriveOf(path);
    StartWatch(path, followed);
  }
  if (s.byPath.empty() && s.fd >= 0) {
    close(s.fd);
    s = WatchState{};
  }
  ForgetTimesWhenNothingIsLeft();
}

int FollowedCount() {
  const auto& byPath = State().byPath;
  return static_cast<int>(std::count_if(byPath.begin(), byPath.end(),
                                        [](const auto& entry) { return entry.second.watch >= 0; }));
}

int DiskChangeDescriptor() { return State().fd; }

bool CollectDiskChanges() {
  WatchState& s = State();
  if (s.fd < 0) return false;
  alignas(inotify_event) char buffer[65536];
  bool noticed = false;
  for (;;) {
    const ssize_t got = read(s.fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        NoteEverything();
        noticed = true;
      } else if (Note(*event)) {
        noticed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (noticed) {
    const std::int64_t now = Milliseconds();
    if (s.firstNoticed < 0) s.firstNoticed = now;
    s.lastNoticed = now;
  }
  return noticed;
}

std::int64_t DiskChangesDueAt() {
  const WatchState& s = State();
  if (s.firstNoticed < 0) return -1;
  return std::min(s.lastNoticed + kChangesSettleMs, s.firstNoticed + kChangesLongestGatherMs);
}

bool DiskChangesDue() {
  const std::int64_t due = DiskChangesDueAt();
  return due >= 0 && Milliseconds() >= due;
}

DiskChanges TakeDiskChanges() {
  DiskChanges changes;
  for (auto& [path, followed] : State().byPath) {
    if (followed.entriesChanged) changes.entries.push_back(path);
    if (followed.subdirectoriesChanged) changes.subdirectories.push_back(path);
    followed.entriesChanged = followed.subdirectoriesChanged = false;
  }
  State().firstNoticed = State().lastNoticed = -1;
  return changes;
}

void CoverDiskChanges(const std::string& dosDirectory, bool tree) {
  WatchState& s = State();
  if (s.byPath.empty()) return;
  CollectDiskChanges();
  if (tree) {
    for (auto& [path, followed] : s.byPath) {
      if (followed.drive == DriveOf(dosDirectory)) followed.subdirectoriesChanged = false;
    }
  } else if (AnythingNoticed()) {
    std::string host;
    if (HostPath(dosDirectory, host)) return;
    for (auto& [path, followed] : s.byPath) {
      if (followed.host == host) followed.entriesChanged = false;
    }
  }
  ForgetTimesWhenNothingIsLeft();
}

}  // namespace platform
