// Commands on listed files: directories opened by handle and checked against
// the listing, entries reached by their host names relative to the handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/disk.h"
#include "platform/dospath.h"
#include "platform/hostdir.h"

namespace platform {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
const DosError kPathNotFound{76, 0, {}};
const DosError kFileNotFound{53, 0, {}};
const DosError kAccessError{75, 0, {}};

// The host path a fault is asked with, built only while a fault is installed.
std::string FaultPath(const DirectoryHandle& dir, const HostName& name) {
  return DiskFaultInstalled() ? JoinHost(dir.Host(), name) : std::string();
}

}  // namespace

DirectoryHandle::~DirectoryHandle() { Close(); }

void DirectoryHandle::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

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

DosError ProbeEntry(const DirectoryHandle& dir, const HostName& name, EntryState& state) {
  state = EntryState{};
  if (int fault = InjectedFault("stat", FaultPath(dir, name))) {
    return fault == ENOENT ? Ok() : ErrorFromErrno(fault, dir.Drive(), true);
  }
  struct stat status {};
  if (fstatat(dir.Fd(), name.CStr(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? Ok() : ErrorFromErrno(errno, dir.Drive(), true);
  }
  state.exists = true;
  state.link = S_ISLNK(status.st_mode);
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
  if (!state.exists || (state.attribute & (kHidden | kSystem | kDirectory)) != 0) {
    return kFileNotFound;
  }
  if ((state.attribute & kReadOnly) != 0) return kAccessError;
  int failure = InjectedFault("unlink", FaultPath(dir, name));
  if (failure == 0 && unlinkat(dir.Fd(), name.CStr(), 0) != 0) failure = errno;
  return ErrorFromErrno(failure, dir.Drive(), true);
}

}  // namespace platform
