// Commands on listed files: directories opened by handle and checked against
// the listing, entries reached by their host names relative to the handle.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/disk.h"
#include "platform/dospath.h"
#include "platform/hostdir.h"

namespace platform {
namespace {

// Every directory descriptor here is opened with these flags: O_DIRECTORY makes the open fail on
// anything but a directory, and O_CLOEXEC keeps the descriptor out of programs the process
// executes.
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
const DosError kPathNotFound{76, 0, {}};
const DosError kFileNotFound{53, 0, {}};
const DosError kAccessError{75, 0, {}};

}  // namespace

DirectoryHandle::~DirectoryHandle() { Close(); }

// Setting fd_ to -1 lets Close run again, from OpenHost or the destructor, without closing one
// descriptor twice.
void DirectoryHandle::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// Drive and host are recorded before the open, so Host() and Drive() name what was tried even when
// it fails; an injected fault takes the place of the open and is reported as its errno would be.
DosError DirectoryHandle::OpenHost(const std::string& host, char drive) {
  Close();
  drive_ = drive;
  host_ = host;
  if (int fault = InjectedFault("list", host)) return ErrorFromErrno(fault, drive, false);
  fd_ = open(host.c_str(), kDirectoryFlags);
  return fd_ < 0 ? ErrorFromErrno(errno, drive, false) : Ok();
}

DosError DirectoryHandle::Open(const std::string& dosDirectory) {
  DosPlace place;
  if (DosError error = ResolveDirectory(dosDirectory, place)) return error;
  return OpenHost(place.host, place.Letter());
}

// The remembered path is opened again and its device and inode are compared with the listing's, so
// another directory now under the same path is refused as path not found, with the descriptor
// closed. A file-not-found from opening becomes path not found too, since what is missing is a
// directory.
DosError DirectoryHandle::Reopen(const ListedDirectory& listed) {
  if (DosError error = OpenHost(listed.host, listed.drive)) {
    return error.number == 53 ? kPathNotFound : error;
  }
  struct stat status {};
  if (fstat(fd_, &status) != 0) return ErrorFromErrno(errno, drive_, false);
  if (status.st_dev != listed.device || status.st_ino != listed.inode) {
    Close();
    return kPathNotFound;
  }
  return Ok();
}

std::string DirectoryHandle::HostPathOf(const HostName& name) const {
  return JoinHost(host_, name);
}

// The child's host path is cut at its last slash: "/mnt/usb/DOCS" gives the name "DOCS" and opens
// "/mnt/usb", and "/DOCS" opens "/". A path with no slash, or one ending in a slash such as "/",
// gives path not found.
DosError DirectoryHandle::OpenParentOf(const DirectoryHandle& child, HostName& name) {
  const std::string& host = child.Host();
  const std::size_t slash = host.rfind('/');
  if (slash == std::string::npos || slash + 1 == host.size()) return kPathNotFound;
  name = HostName(host.substr(slash + 1));
  return OpenHost(slash == 0 ? std::string("/") : host.substr(0, slash), child.Drive());
}

DosError DirectoryFreeSpace(const DirectoryHandle& dir, DiskSpace& space) {
  if (int fault = InjectedFault("statvfs", dir.Host())) {
    return ErrorFromErrno(fault, dir.Drive(), false);
  }
  struct statvfs info {};
  if (fstatvfs(dir.Fd(), &info) != 0) return ErrorFromErrno(errno, dir.Drive(), false);
  // The block counts are widened to 64 bits before they are multiplied by the fragment size, so
  // 1000 available blocks of 4096 bytes report 4096000 free bytes.
  space.freeBytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  space.totalBytes = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
  return Ok();
}

DosError ProbeEntry(const DirectoryHandle& dir, const HostName& name, EntryState& state) {
  // The state is reset first, and a missing entry returns Ok with exists false: absence is an
  // answer here, not an error.
  state = EntryState{};
  if (int fault = InjectedFault("stat", FaultPath(dir.Host(), name))) {
    return fault == ENOENT ? Ok() : ErrorFromErrno(fault, dir.Drive(), true);
  }
  struct stat status {};
  if (fstatat(dir.Fd(), name.CStr(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? Ok() : ErrorFromErrno(errno, dir.Drive(), true);
  }
  state.exists = true;
  state.link = S_ISLNK(status.st_mode);
  // The link is followed for its target's kind, so a link to a directory gets kSystem rather than
  // kDirectory.
  if (state.link && fstatat(dir.Fd(), name.CStr(), &status, 0) != 0) {
    state.attribute = kSystem;  // a dangling link: nothing to read, never written through
    return Ok();
  }
  state.device = status.st_dev;
  state.inode = status.st_ino;
  if (S_ISDIR(status.st_mode)) {
    state.attribute = state.link ? kSystem : kDirectory;
  } else if (S_ISREG(status.st_mode)) {
    state.attribute = kArchive | ((status.st_mode & S_IWUSR) == 0 ? kReadOnly : 0);
  } else {
    state.attribute = kSystem;  // a device, FIFO or socket: never opened
  }
  // Names beginning with a dot are hidden; this reads the first byte, so the name must not be
  // empty.
  if (name.Bytes().front() == '.') state.attribute |= kHidden;
  return Ok();
}

DosError ReadDosNames(const DirectoryHandle& dir, std::map<HostName, std::string>& names) {
  names.clear();
  std::shared_ptr<const HostListing> listing;
  if (DosError error = ReadListing(dir.Host(), dir.Drive(), listing)) return error;
  for (const HostEntry& entry : listing->entries) names.emplace(entry.hostName, entry.dosName);
  return Ok();
}

DosError DeleteListedFile(const DirectoryHandle& dir, const HostName& name) {
  EntryState state;
  if (DosError error = ProbeEntry(dir, name, state)) return error;
  // Hidden, system and directory entries are reported as not found, as absent ones are, and
  // read-only files as an access error before anything is removed.
  if (!state.exists || (state.attribute & (kHidden | kSystem | kDirectory)) != 0) {
    return kFileNotFound;
  }
  if ((state.attribute & kReadOnly) != 0) return kAccessError;
  int failure = InjectedFault("unlink", FaultPath(dir.Host(), name));
  if (failure == 0 && unlinkat(dir.Fd(), name.CStr(), 0) != 0) failure = errno;
  // failure stays 0 when neither the injected fault nor unlinkat fails, and either outcome goes
  // through ErrorFromErrno.
  return ErrorFromErrno(failure, dir.Drive(), true);
}

namespace {

// Closes a directory stream when the reading ends, however it ends.
struct DirStream {
  // Once fdopendir succeeds, the stream owns the descriptor and closedir closes it too, so it must
  // not be closed separately after that.
  DIR* stream = nullptr;
  ~DirStream() {
    if (stream != nullptr) closedir(stream);
  }
};

}  // namespace

DosError ReadEntries(const DirectoryHandle& dir, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  if (int fault = InjectedFault("list", dir.Host())) {
    return ErrorFromErrno(fault, dir.Drive(), false);
  }
  // A descriptor of its own, so the reading starts at the first entry.
  const int fd = openat(dir.Fd(), ".", kDirectoryFlags);
  if (fd < 0) return ErrorFromErrno(errno, dir.Drive(), false);
  DirStream reading{fdopendir(fd)};
  if (reading.stream == nullptr) {
    const int failure = errno;
    close(fd);
    return ErrorFromErrno(failure, dir.Drive(), false);
  }
  for (;;) {
    // readdir returns null both at the end and on failure; only errno, cleared before each call,
    // tells them apart, and the loop ends only through a return.
    errno = 0;
    const dirent* item = readdir(reading.stream);
    if (item == nullptr) return ErrorFromErrno(errno, dir.Drive(), false);
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = HostName(name);
    // One failing probe abandons the whole read and leaves the entries gathered so far in the
    // vector; an entry gone between readdir and the probe is skipped.
    if (DosError error = ProbeEntry(dir, entry.name, entry.state)) return error;
    if (entry.state.exists) entries.push_back(std::move(entry));
  }
}

DosError RemovableDirectory::Open(const ListedDirectory& listed) {
  listed_ = listed;
  if (DosError error = dir_.Reopen(listed)) return error;
  return OpenParent();
}

DosError RemovableDirectory::Open(const std::string& dosDirectory) {
  if (DosError error = dir_.Open(dosDirectory)) return error.number == 53 ? kPathNotFound : error;
  struct stat status {};
  if (fstat(dir_.Fd(), &status) != 0) return ErrorFromErrno(errno, dir_.Drive(), false);
  // The identity recorded here is what Check later demands of the directory, both by path and
  // inside its parent.
  listed_ = ListedDirectory{dosDirectory, dir_.Host(), dir_.Drive(), status.st_dev, status.st_ino};
  return OpenParent();
}

DosError RemovableDirectory::OpenParent() {
  // A drive's root is never removed, and what holds it lies outside the drive.
  DosPlace root;
  if (DosError error = ResolveDirectory(std::string(1, listed_.drive) + ":\\", root)) return error;
  // Comparing host paths refuses the drive's own root with an access error before any parent is
  // opened.
  if (root.host == listed_.host) return kAccessError;
  if (DosError error = parent_.OpenParentOf(dir_, name_)) {
    return error.number == 53 ? kPathNotFound : error;
  }
  return Check();
}

DosError RemovableDirectory::Check() const {
  // Both looks must find a directory with the listed device and inode: one by the remembered path,
  // not following a final link, and one by name inside the held parent. A directory moved or
  // swapped for a link since it was opened is therefore refused as path not found.
  const auto isListed = [this](const struct stat& status) {
    return S_ISDIR(status.st_mode) && status.st_dev == listed_.device &&
           status.st_ino == listed_.inode;
  };
  const auto lookFailed = [this](int failure) {
    return failure == ENOENT ? kPathNotFound : ErrorFromErrno(failure, listed_.drive, false);
  };
  if (int fault = InjectedFault("stat", listed_.host)) return lookFailed(fault);
  struct stat byPath {
  }, inParent{};
  if (fstatat(AT_FDCWD, listed_.host.c_str(), &byPath, AT_SYMLINK_NOFOLLOW) != 0) {
    return lookFailed(errno);
  }
  if (fstatat(parent_.Fd(), name_.CStr(), &inParent, AT_SYMLINK_NOFOLLOW) != 0) {
    return lookFailed(errno);
  }
  return isListed(byPath) && isListed(inParent) ? Ok() : kPathNotFound;
}

DosError RemovableDirectory::Remove() const {
  if (DosError error = Check()) return error;
  const std::vector<std::string> current = CurrentHostDirectories();
  // A directory that is any drive's current directory is kept, and an access error is returned.
  if (std::find(current.begin(), current.end(), listed_.host) != current.end()) {
    return kAccessError;
  }
  struct stat status {};
  if (fstat(dir_.Fd(), &status) != 0) return ErrorFromErrno(errno, listed_.drive, false);
  if ((status.st_mode & S_IWUSR) == 0) return kAccessError;
  int failure = InjectedFault("rmdir", listed_.host);
  // Removal goes by name through the held parent descriptor, the same pair that Check has just
  // verified.
  if (failure == 0 && unlinkat(parent_.Fd(), name_.CStr(), AT_REMOVEDIR) != 0) failure = errno;
  return ErrorFromErrno(failure, listed_.drive, false);
}

}  // namespace platform
