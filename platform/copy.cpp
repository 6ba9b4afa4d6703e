// Copying files safely: the source opened by its host name in its listed
// directory, the data written to a temporary file in the target's directory
// and put in the target's place only when complete and on the disk.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <vector>

#include "platform/disk.h"
#include "platform/dospath.h"
#include "platform/temporaries.h"

namespace platform {
namespace {

const DosError kAccessError{75, 0, {}};

constexpr int kOpenFlags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// A copy that cannot use copy_file_range moves its data through this buffer.
constexpr std::size_t kCopyBufferBytes = std::size_t{1} << 20;

// A file system that keeps no times or permission bits (FAT) refuses to set
// them; the copy is still whole, as with cp.
int UnlessUnsupported(int result) {
  if (result == 0 || errno == EPERM || errno == EOPNOTSUPP || errno == ENOTSUP) return 0;
  return errno;
}

// The program never changes its umask: it is read once.
mode_t CurrentUmask() {
  static const mode_t mask = [] {
    const mode_t current = umask(0);
    umask(current);
    return current;
  }();
  return mask;
}

// A fresh name for a temporary file: ".tarnvex-" and six random characters.
HostName TemporaryName() {
  static std::mt19937 random{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = ".tarnvex-";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (int i = 0; i < 6; ++i) name += kChars[pick(random)];
  return HostName(name);
}

// An unnamed file is given its name through /proc/self/fd, which an
// ordinary user may link from; without /proc the copy uses a named temporary.
bool CanNameUnnamedFiles() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A named temporary is registered, so that a signal that ends the program
// removes it; the name is released once it has gone.
void NameTemporary(FileCopy& copy, HostName name) {
  copy.temporaryName = std::move(name);
  copy.temporarySlot = RegisterTemporary(copy.targetDir, copy.temporaryName.CStr());
}

void ForgetTemporaryName(FileCopy& copy) {
  ReleaseTemporary(copy.temporarySlot);
  copy.temporarySlot = -1;
  copy.temporaryName = HostName();
}

// An unnamed file in the target's directory; -1 with errno set when the file
// system has none (the seam's "tmpfile" stands for that refusal).
int CreateUnnamed(const FileCopy& copy) {
  if (int fault = InjectedFault("tmpfile", copy.targetHost)) {
    errno = fault;
    return -1;
  }
  return openat(copy.targetDir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Creates the temporary file: unnamed where the file system allows it, else
// with a fresh name that no other entry has.
int CreateTemporary(FileCopy& copy) {
  if (CanNameUnnamedFiles()) {
    const int fd = CreateUnnamed(copy);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    HostName name = TemporaryName();
    const int fd = openat(copy.targetDir, name.CStr(),
                          O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      NameTemporary(copy, std::move(name));
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Copies through a buffer, for file systems without copy_file_range between them.
DosError CopyByBuffer(FileCopy& copy, std::uint64_t offset, std::uint64_t size) {
  static std::vector<char> buffer(kCopyBufferBytes);
  while (size > 0) {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
    const ssize_t got = pread(copy.source, buffer.data(), wanted, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ErrorFromErrno(errno, copy.sourceDrive, true);
    if (got == 0) return Ok();  // the source got shorter meanwhile: its data end here
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(got)) {
      const ssize_t put =
          pwrite(copy.temporary, buffer.data() + done, static_cast<std::size_t>(got) - done,
                 static_cast<off_t>(offset + done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return ErrorFromErrno(errno, copy.targetDrive, true);
      if (put == 0) return ErrorFromErrno(ENOSPC, copy.targetDrive, true);
      done += static_cast<std::size_t>(put);
    }
    offset += done;
    size -= done;
  }
  return Ok();
}

bool CopyRangeUnsupported(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF;
}

// Gives a named temporary the target's name.  A new target never replaces an
// entry that appeared there meanwhile; an old one (a link too) is replaced.
int RenameNamed(const FileCopy& copy) {
  const int dir = copy.targetDir;
  const char* from = copy.temporaryName.CStr();
  const char* to = copy.targetName.CStr();
  if (copy.replaces) return renameat(dir, from, dir, to) == 0 ? 0 : errno;
  if (renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: a hard link fails the same way.
  if (linkat(dir, from, dir, to, 0) != 0) return errno;
  unlinkat(dir, from, 0);
  return 0;
}

int RenameIntoPlace(FileCopy& copy) {
  const int failure = RenameNamed(copy);
  if (failure == 0) ForgetTemporaryName(copy);
  return failure;
}

// Gives the unnamed temporary its place: a new target is linked in under its
// name (failing when an entry appeared meanwhile); an old one is replaced by
// linking under a temporary name and renaming that over it.
int NameIntoPlace(FileCopy& copy) {
  const std::string proc = ProcPath(copy.temporary);
  if (!copy.replaces) {
    return linkat(AT_FDCWD, proc.c_str(), copy.targetDir, copy.targetName.CStr(),
                  AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    HostName name = TemporaryName();
    if (linkat(AT_FDCWD, proc.c_str(), copy.targetDir, name.CStr(), AT_SYMLINK_FOLLOW) == 0) {
      NameTemporary(copy, std::move(name));
      return RenameIntoPlace(copy);
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

void CloseTemporary(FileCopy& copy) {
  if (copy.temporary >= 0) close(copy.temporary);
  copy.temporary = -1;
}

DosError TargetError(int failure, const FileCopy& copy) {
  return ErrorFromErrno(failure, copy.targetDrive, true);
}

// Puts written data on the disk: one file's own, or (several) all of the
// file system that holds the copy, which costs about what one file's flush
// does where a flush per file costs each.
DosError FlushData(const FileCopy& copy, bool several) {
  const int result = several ? syncfs(copy.temporary) : fdatasync(copy.temporary);
  return result == 0 ? Ok() : TargetError(errno, copy);
}

}  // namespace

FileCopy::~FileCopy() { CloseCopy(*this); }

DosError OpenCopySource(const DirectoryHandle& dir, const HostName& name, FileCopy& copy) {
  copy.sourceDrive = dir.Drive();
  if (int fault = InjectedFault("open", FaultPath(dir.Host(), name))) {
    return ErrorFromErrno(fault, dir.Drive(), true);
  }
  const int fd = openat(dir.Fd(), name.CStr(), O_RDONLY | kOpenFlags);
  if (fd < 0) return ErrorFromErrno(errno, dir.Drive(), true);
  struct stat status {};
  // Only a regular file is read: a device or FIFO put there meanwhile never is.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return kAccessError;
  }
  // O_NONBLOCK, which kept the open from waiting on a FIFO, changes nothing
  // for the reads of a regular file: it stays set.
  copy.source = fd;
  copy.length = static_cast<std::uint64_t>(status.st_size);
  copy.sourceMode = status.st_mode & 0777;
  copy.sourceSeconds = status.st_mtim.tv_sec;
  copy.sourceNanoseconds = status.st_mtim.tv_nsec;
  return Ok();
}

DosError CreateCopyTarget(const DirectoryHandle& dir, const HostName& name, FileCopy& copy) {
  AbandonCopyTarget(copy);
  copy.targetDrive = dir.Drive();
  copy.targetName = name;
  copy.targetHost = JoinHost(dir.Host(), name);
  EntryState state;
  if (DosError error = ProbeEntry(dir, name, state)) return error;
  copy.replaces = state.exists;
  copy.keepOwner = false;
  copy.targetMode = copy.sourceMode & ~CurrentUmask();
  if (state.exists) {
    if ((state.attribute & (kDirectory | kSystem | kReadOnly)) != 0) return kAccessError;
    struct stat old {};
    // An old file keeps its permission bits and owner; a link is replaced by
    // a new file of the user's.
    if (!state.link && fstatat(dir.Fd(), name.CStr(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
      copy.targetMode = old.st_mode & 07777;
      copy.targetOwner = old.st_uid;
      copy.targetGroup = old.st_gid;
      copy.keepOwner = true;
    }
  }
  if (copy.targetDir >= 0) close(copy.targetDir);
  copy.targetDir = fcntl(dir.Fd(), F_DUPFD_CLOEXEC, 0);
  if (copy.targetDir < 0) return ErrorFromErrno(errno, copy.targetDrive, true);
  if (DiskFaultInstalled()) {
    if (int fault = InjectedFault("create", JoinHost(dir.Host(), TemporaryName()))) {
      return ErrorFromErrno(fault, copy.targetDrive, true);
    }
  }
  const int fd = CreateTemporary(copy);
  if (fd < 0) return ErrorFromErrno(errno, copy.targetDrive, true);
  copy.temporary = fd;
  return Ok();
}

DosError CopyFileRange(FileCopy& copy, std::uint64_t offset, std::uint64_t size) {
  if (int fault = InjectedFault("write", copy.targetHost)) {
    return ErrorFromErrno(fault, copy.targetDrive, true);
  }
  loff_t in = static_cast<loff_t>(offset), out = static_cast<loff_t>(offset);
  while (size > 0) {
    const ssize_t moved =
        copy_file_range(copy.source, &in, copy.temporary, &out, static_cast<std::size_t>(size), 0);
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0 && CopyRangeUnsupported(errno)) {
      return CopyByBuffer(copy, static_cast<std::uint64_t>(in), size);
    }
    if (moved < 0) return ErrorFromErrno(errno, copy.targetDrive, true);
    if (moved == 0) return Ok();  // the source got shorter meanwhile: its data end here
    size -= static_cast<std::uint64_t>(moved);
  }
  return Ok();
}

void CloseCopySource(FileCopy& copy) {
  // A source opened for reading only: closing it loses nothing.
  if (copy.source >= 0) close(copy.source);
  copy.source = -1;
}

DosError SealCopy(FileCopy& copy) {
  const struct timespec times[2] = {
      {0, UTIME_NOW}, {static_cast<time_t>(copy.sourceSeconds), copy.sourceNanoseconds}};
  int failure = UnlessUnsupported(futimens(copy.temporary, times));
  if (failure == 0) failure = UnlessUnsupported(fchmod(copy.temporary, copy.targetMode));
  if (failure == 0 && copy.keepOwner) {
    // Root gives a replaced file back to its owner; for anyone else this
    // fails and the new file simply stays theirs, as with cp.
    [[maybe_unused]] const int owned = fchown(copy.temporary, copy.targetOwner, copy.targetGroup);
  }
  return failure == 0 ? Ok() : TargetError(failure, copy);
}

std::size_t MostCopiesInGroup() {
  constexpr std::size_t kMostCopies = 1024;
  // Room for every named temporary that may exist at once, and one more for
  // the replacing of an old target.
  static_assert(kMostCopies < kTemporarySlots);
  rlimit limit{};
  std::size_t most = kMostCopies;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    most = std::min<std::size_t>(most, limit.rlim_cur / 4);
  }
  return std::max<std::size_t>(most, 1);
}

DosError SyncCopies(const CopyGroup& group) {
  for (const std::unique_ptr<FileCopy>& copy : group) {
    if (int fault = InjectedFault("fsync", copy->targetHost)) return TargetError(fault, *copy);
  }
  if (group.empty()) return Ok();
  return FlushData(*group.front(), group.size() > 1);
}

DosError NameCopy(FileCopy& copy) {
  int failure = InjectedFault("rename", copy.targetHost);
  if (failure == 0) {
    failure = copy.temporaryName.Empty() ? NameIntoPlace(copy) : RenameIntoPlace(copy);
  }
  if (failure != 0) return failure == EEXIST ? kAccessError : TargetError(failure, copy);
  CloseTemporary(copy);
  return Ok();
}

DosError SyncNames(const DirectoryHandle& dir) {
  return fsync(dir.Fd()) == 0 ? Ok() : ErrorFromErrno(errno, dir.Drive(), true);
}

DosError CommitCopy(FileCopy& copy) {
  DosError error = SealCopy(copy);
  if (!error) {
    const int fault = InjectedFault("fsync", copy.targetHost);
    error = fault != 0 ? TargetError(fault, copy) : FlushData(copy, false);
  }
  if (!error) error = NameCopy(copy);
  if (error) {
    AbandonCopyTarget(copy);
    return error;
  }
  // The new name is durable once its directory is.
  return fsync(copy.targetDir) == 0 ? Ok() : TargetError(errno, copy);
}

void AbandonCopyTarget(FileCopy& copy) {
  CloseTemporary(copy);
  if (!copy.temporaryName.Empty() && copy.targetDir >= 0) {
    unlinkat(copy.targetDir, copy.temporaryName.CStr(), 0);
  }
  ForgetTemporaryName(copy);
}

void CloseCopy(FileCopy& copy) {
  AbandonCopyTarget(copy);
  if (copy.targetDir >= 0) close(copy.targetDir);
  copy.targetDir = -1;
  CloseCopySource(copy);
}

}  // namespace platform
