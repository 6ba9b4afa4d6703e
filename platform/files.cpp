// Files and directories: create, open, read, write, replace, delete, make and
// remove, with the DOS read-only rule enforced here.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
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

std::unordered_map<int, char> openFiles;  // handle (the host descriptor) -> drive letter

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

// Makes a rename just done durable.
void SyncDirectory(const std::string& dir) {
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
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

DosError ReplaceFile(const std::string& dosPath, const std::string& bytes) {
  DosPlace parent;
  std::string name;
  HostEntry entry;
  bool exists = false;
  if (DosError error = FindEntry(dosPath, parent, name, entry, exists)) return error;
  const char drive = parent.Letter();
  std::string target;
  struct stat old {};
  if (exists) {
    if ((entry.attribute & (kDirectory | kSystem | kReadOnly)) != 0) return kAccessError;
    target = JoinHost(parent.host, entry.hostName);
    // A link is kept: its target file is the one replaced.
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
    if (stat(target.c_str(), &old) != 0) return ErrorFromErrno(errno, drive, true);
  } else {
    if (!IsValidNewName(name)) return kBadFileName;
    target = JoinHost(parent.host, HostNameOf(name));
  }
  const std::string dir = target.substr(0, std::max<std::size_t>(target.rfind('/'), 1));
  std::string temporary = JoinHost(dir, HostName(".tarnvex-XXXXXX"));
  if (int fault = InjectedFault("create", temporary)) return ErrorFromErrno(fault, drive, true);
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno, drive, true);

  DosError error = WriteAll(fd, bytes.data(), bytes.size(), temporary, drive);
  if (!error) {
    if (int fault = InjectedFault("fsync", temporary))
      error = ErrorFromErrno(fault, drive, true);
    else if (fsync(fd) != 0)
      error = ErrorFromErrno(errno, drive, true);
  }
  if (!error) {
    fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode());
    // Root gives the file back to its owner; for anyone else this may fail
    // and the new file simply stays theirs.
    [[maybe_unused]] const int owned = exists ? fchown(fd, old.st_uid, old.st_gid) : 0;
  }
  if (close(fd) != 0 && !error) error = ErrorFromErrno(errno, drive, true);
  if (!error) {
    if (int fault = InjectedFault("rename", target))
      error = ErrorFromErrno(fault, drive, true);
    else if (rename(temporary.c_str(), target.c_str()) != 0)
      error = ErrorFromErrno(errno, drive, true);
  }
  if (error) {
    unlink(temporary.c_str());
    return error;
  }
  SyncDirectory(dir);
  return Ok();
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
