// Files and directories: create, open, read, write, replace, delete, make and
// remove, with the DOS read-only rule enforced here.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/dospath.h"

namespace platform {
namespace {

const DosError kAccessError{75, 0, {}};
const DosError kFileNotFound{53, 0, {}};
const DosError kBadFileName{64, 0, {}};
const DosError kBadHandle{52, 0, {}};
const DosError kPermissionDenied{70, 0, {}};

// handle (the host descriptor) -> drive letter.  It mirrors the descriptors
// the process holds, so no reset of program state may clear it: an entry
// goes when its owner (an OpenedFile, or whoever holds the handle) closes it.
std::unordered_map<int, char> openFiles;

constexpr int kOpenFlags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// Resolves a path to its directory, last name and, when it exists, its entry.
DosError FindEntry(const std::string& dosPath, DosPlace& parent, std::string& name,
                   HostEntry& entry, bool& exists) {
  if (DosError error = ResolveParent(dosPath, parent, name)) return error;
  exists = false;
  if (name.empty()) return kAccessError;  // a directory, not a file
  DosError error = LookUp(parent, name, entry);
  if (error.number == 53) return Ok();
  exists = !error;
  return error;
}

bool IsValidNewName(const std::string& name) { return !HasWildcards(name) && IsDosName(name); }

// Opens a host file and keeps it only when it is a regular file: nothing else
// (a device or FIFO put there meanwhile) is ever used.
DosError OpenRegular(const std::string& host, int flags, char drive, int& handle) {
  const int fd = open(host.c_str(), flags | kOpenFlags, 0666);
  if (fd < 0) return ErrorFromErrno(errno, drive, true);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return kAccessError;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  openFiles[fd] = drive;
  handle = fd;
  return Ok();
}

bool KnownHandle(int handle, char& drive) {
  auto it = openFiles.find(handle);
  if (it == openFiles.end()) return false;
  drive = it->second;
  return true;
}

DosError WriteAll(int fd, const char* data, std::size_t size, const std::string& host, char drive) {
  while (size > 0) {
    if (int fault = InjectedFault("write", host)) return ErrorFromErrno(fault, drive, true);
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return ErrorFromErrno(errno, drive, true);
    if (written == 0) return ErrorFromErrno(ENOSPC, drive, true);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return Ok();
}

std::string HandlePath(int handle) { return "/proc/self/fd/" + std::to_string(handle); }

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

// A new hidden file for the replacement of a file in an open directory,
// created there and nowhere else (never through a link).
int CreateTemporaryAt(int dirFd, std::string& name) {
  for (int attempt = 0;; ++attempt) {
    std::uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random));
    name = std::string(".tarnvex-") + suffix;
    const int fd =
        openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

// Whether the file hostName of an open directory may be replaced: the
// directory is the user's own, and an old file there is a regular file of the
// user's that the owner may write, not a link.  The file is the user's record:
// a link or another user's file or directory could make the write land, or
// be read back, where the user did not mean it to.
DosError CheckReplaceable(int dirFd, const HostName& hostName, struct stat& old, bool& exists,
                          char drive) {
  struct stat dir {};
  if (fstat(dirFd, &dir) != 0) return ErrorFromErrno(errno, drive, false);
  if (dir.st_uid != geteuid()) return kPermissionDenied;
  exists = fstatat(dirFd, hostName.CStr(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists) return errno == ENOENT ? Ok() : ErrorFromErrno(errno, drive, true);
  if (S_ISLNK(old.st_mode) || old.st_uid != geteuid()) return kPermissionDenied;
  if (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0) return kAccessError;
  return Ok();
}

// Writes the bytes to a temporary file in the directory, flushes them, and
// renames the file over hostName; on failure the temporary file goes again.
DosError ReplaceInDirectory(int dirFd, const std::string& hostDir, const HostName& hostName,
                            const std::string& bytes, char drive) {
  struct stat old {};
  bool exists = false;
  if (DosError error = CheckReplaceable(dirFd, hostName, old, exists, drive)) return error;
  if (int fault = InjectedFault("create", JoinHost(hostDir, HostName(".tarnvex-XXXXXX"))))
    return ErrorFromErrno(fault, drive, true);
  std::string temporary;
  const int fd = CreateTemporaryAt(dirFd, temporary);
  if (fd < 0) return ErrorFromErrno(errno, drive, true);
  const std::string temporaryHost = JoinHost(hostDir, HostName(temporary));
  DosError error = WriteAll(fd, bytes.data(), bytes.size(), temporaryHost, drive);
  if (!error) {
    if (int fault = InjectedFault("fsync", temporaryHost))
      error = ErrorFromErrno(fault, drive, true);
    else if (fsync(fd) != 0)
      error = ErrorFromErrno(errno, drive, true);
  }
  if (!error) {
    if (int fault = InjectedFault("chmod", temporaryHost))
      error = ErrorFromErrno(fault, drive, true);
    else if (fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) != 0)
      error = ErrorFromErrno(errno, drive, true);
  }
  if (close(fd) != 0 && !error) error = ErrorFromErrno(errno, drive, true);
  if (!error) {
    if (int fault = InjectedFault("rename", JoinHost(hostDir, hostName)))
      error = ErrorFromErrno(fault, drive, true);
    else if (renameat(dirFd, temporary.c_str(), dirFd, hostName.CStr()) != 0)
      error = ErrorFromErrno(errno, drive, true);
  }
  if (error) {
    // The failure that stopped the write is the one reported; a temporary
    // file that cannot be removed as well is hidden and harms nothing.
    unlinkat(dirFd, temporary.c_str(), 0);
    return error;
  }
  // The new file is in place; until the directory is on the disk, a crash
  // could still bring back the old one, which the user is told.  A file
  // system that cannot flush a directory (EINVAL) has nothing to flush.
  if (int fault = InjectedFault("fsync", hostDir)) return ErrorFromErrno(fault, drive, true);
  if (fsync(dirFd) != 0 && errno != EINVAL) return ErrorFromErrno(errno, drive, true);
  return Ok();
}

}  // namespace

DosError CreateFile(const std::string& dosPath, int& handle) {
  DosPlace parent;
  std::string name;
  HostEntry entry;
  bool exists = false;
  if (DosError error = FindEntry(dosPath, parent, name, entry, exists)) return error;
  if (exists) {
    if ((entry.attribute & (kDirectory | kSystem | kReadOnly)) != 0) return kAccessError;
    const std::string host = JoinHost(parent.host, entry.hostName);
    if (int fault = InjectedFault("create", host))
      return ErrorFromErrno(fault, parent.Letter(), true);
    return OpenRegular(host, O_RDWR | O_TRUNC, parent.Letter(), handle);
  }
  if (!IsValidNewName(name)) return kBadFileName;
  const std::string host = JoinHost(parent.host, HostNameOf(name));
  if (int fault = InjectedFault("create", host))
    return ErrorFromErrno(fault, parent.Letter(), true);
  return OpenRegular(host, O_RDWR | O_CREAT | O_EXCL, parent.Letter(), handle);
}

DosError OpenFile(const std::string& dosPath, FileAccess access, int& handle) {
  DosPlace parent;
  std::string name;
  HostEntry entry;
  bool exists = false;
  if (DosError error = FindEntry(dosPath, parent, name, entry, exists)) return error;
  if (!exists) return kFileNotFound;
  if ((entry.attribute & (kDirectory | kSystem)) != 0) return kAccessError;
  if (access != FileAccess::Read && (entry.attribute & kReadOnly) != 0) return kAccessError;
  const std::string host = JoinHost(parent.host, entry.hostName);
  if (int fault = InjectedFault("open", host)) return ErrorFromErrno(fault, parent.Letter(), true);
  const int flags = access == FileAccess::Read    ? O_RDONLY
                    : access == FileAccess::Write ? O_WRONLY
                                                  : O_RDWR;
  return OpenRegular(host, flags, parent.Letter(), handle);
}

DosError ReadFile(int handle, void* buffer, std::size_t size, std::size_t& got) {
  char drive = 0;
  got = 0;
  if (!KnownHandle(handle, drive)) return kBadHandle;
  if (int fault = InjectedFault("read", HandlePath(handle)))
    return ErrorFromErrno(fault, drive, true);
  ssize_t count = 0;
  do {
    count = read(handle, buffer, size);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return ErrorFromErrno(errno, drive, true);
  got = static_cast<std::size_t>(count);
  return Ok();
}

DosError WriteFile(int handle, const void* data, std::size_t size) {
  char drive = 0;
  if (!KnownHandle(handle, drive)) return kBadHandle;
  return WriteAll(handle, static_cast<const char*>(data), size, HandlePath(handle), drive);
}

DosError SeekFile(int handle, std::uint64_t offset) {
  char drive = 0;
  if (!KnownHandle(handle, drive)) return kBadHandle;
  if (lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) {
    return ErrorFromErrno(errno, drive, true);
  }
  return Ok();
}

DosError FileLength(int handle, std::uint64_t& length) {
  char drive = 0;
  if (!KnownHandle(handle, drive)) return kBadHandle;
  struct stat status {};
  if (fstat(handle, &status) != 0) return ErrorFromErrno(errno, drive, true);
  length = static_cast<std::uint64_t>(status.st_size);
  return Ok();
}

DosError CloseFile(int handle) {
  char drive = 0;
  if (!KnownHandle(handle, drive)) return kBadHandle;
  openFiles.erase(handle);
  const int fault = InjectedFault("close", HandlePath(handle));
  if (close(handle) != 0 && fault == 0) return ErrorFromErrno(errno, drive, true);
  return ErrorFromErrno(fault, drive, true);
}

OpenedFile::~OpenedFile() { IgnoreError(Close()); }

DosError OpenedFile::Open(const std::string& dosPath, FileAccess access) {
  IgnoreError(Close());
  return OpenFile(dosPath, access, handle_);
}

DosError OpenedFile::Close() {
  if (handle_ < 0) return Ok();
  return CloseFile(std::exchange(handle_, -1));
}

DosError ReplaceFile(const std::string& dosPath, const std::string& bytes) {
  DosPlace parent;
  std::string name;
  HostEntry entry;
  bool exists = false;
  if (DosError error = FindEntry(dosPath, parent, name, entry, exists)) return error;
  if (!exists && !IsValidNewName(name)) return kBadFileName;
  const int dirFd = open(parent.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return ErrorFromErrno(errno, parent.Letter(), false);
  DosError error = ReplaceInDirectory(
      dirFd, parent.host, exists ? entry.hostName : HostNameOf(name), bytes, parent.Letter());
  close(dirFd);
  return error;
}

DosError DeleteFile(const std::string& dosMask) {
  DosPlace parent;
  std::string name;
  if (DosError error = ResolveParent(dosMask, parent, name)) return error;
  if (name.empty()) return kFileNotFound;
  const int special = kHidden | kSystem | kDirectory;
  std::vector<HostEntry> victims;
  const bool wildcards = HasWildcards(name);
  if (wildcards) {
    std::shared_ptr<const HostListing> listing;
    if (DosError error = ReadPlace(parent, listing)) return error;
    for (const HostEntry& entry : listing->entries) {
      if ((entry.attribute & special) == 0 && MatchesMask(entry.dosName, name)) {
        victims.push_back(entry);
      }
    }
  } else {
    HostEntry entry;
    if (DosError error = LookUp(parent, name, entry)) return error;
    if ((entry.attribute & special) == 0) victims.push_back(entry);
  }
  if (victims.empty()) return kFileNotFound;
  for (const HostEntry& victim : victims) {
    if ((victim.attribute & kReadOnly) != 0) return kAccessError;
    const std::string host = JoinHost(parent.host, victim.hostName);
    const int fault = InjectedFault("unlink", host);
    const int failure = fault != 0 ? fault : (unlink(host.c_str()) == 0 ? 0 : errno);
    // A file that another program removed meanwhile is gone as wanted.
    if (failure != 0 && !(failure == ENOENT && wildcards)) {
      return ErrorFromErrno(failure, parent.Letter(), true);
    }
  }
  return Ok();
}

DosError MakeDirectory(const std::string& dosPath) {
  DosPlace parent;
  std::string name;
  if (DosError error = ResolveParent(dosPath, parent, name)) return error;
  if (name.empty()) return kAccessError;
  HostEntry entry;
  DosError lookup = LookUp(parent, name, entry);
  if (!lookup) return kAccessError;
  if (lookup.number != 53) return lookup;
  if (!IsValidNewName(name)) return kAccessError;
  const std::string host = JoinHost(parent.host, HostNameOf(name));
  if (int fault = InjectedFault("mkdir", host))
    return ErrorFromErrno(fault, parent.Letter(), false);
  if (mkdir(host.c_str(), 0777) != 0) return ErrorFromErrno(errno, parent.Letter(), false);
  return Ok();
}

DosError RemoveDirectory(const std::string& dosPath) {
  DosPlace place;
  if (DosError error = ResolveDirectory(dosPath, place)) return error;
  if (place.IsRoot()) return kAccessError;
  const std::vector<std::string> current = CurrentHostDirectories();
  if (std::find(current.begin(), current.end(), place.host) != current.end()) return kAccessError;
  struct stat status {};
  if (stat(place.host.c_str(), &status) != 0) return ErrorFromErrno(errno, place.Letter(), false);
  if ((status.st_mode & S_IWUSR) == 0) return kAccessError;
  if (int fault = InjectedFault("rmdir", place.host)) {
    return ErrorFromErrno(fault, place.Letter(), false);
  }
  if (rmdir(place.host.c_str()) != 0) return ErrorFromErrno(errno, place.Letter(), false);
  return Ok();
}

}  // namespace platform
