// Reading host directories into DOS entries, and host errors as DOS errors.
#include "platform/hostdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/dospath.h"

namespace platform {
namespace {

DiskFault diskFault;

// The listing caches hold no state of the program's own: a live listing is
// found here only while a list or a command still holds it (weak), and the
// snapshot's listings only while a ListingSnapshot lives; so nothing here
// outlives its owners, and a reset of the program's state needs none.
std::unordered_map<std::string, std::weak_ptr<const HostListing>> liveListings;

// The listings read while a snapshot lives, and how many snapshots live.
std::unordered_map<std::string, std::shared_ptr<const HostListing>> snapshotListings;
int snapshotDepth = 0;

// Kernel file systems that are no storage: walks never enter them.
bool IsVirtualType(long type) {
  switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case BINFMTFS_MAGIC:
    case AUTOFS_SUPER_MAGIC:
    case NSFS_MAGIC:
    case RDTGROUP_SUPER_MAGIC:
    case USBDEVICE_SUPER_MAGIC:
    case 0x65735543:  // fusectl
    case 0x62656570:  // configfs
    case 0x19800202:  // mqueue
      return true;
    default:
      return false;
  }
}

// Whether a device number holds a virtual file system; asked once per device,
// of the directory statPath (relative to dirFd) that lies on it.
bool IsVirtualDevice(dev_t device, int dirFd, const char* statPath) {
  static std::unordered_map<dev_t, bool> known;
  auto it = known.find(device);
  if (it != known.end()) return it->second;
  struct statfs info {};
  const int fd = openat(dirFd, statPath, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const bool isVirtual = fd >= 0 && fstatfs(fd, &info) == 0 && IsVirtualType(info.f_type);
  if (fd >= 0) close(fd);
  known.emplace(device, isVirtual);
  return isVirtual;
}

void SetDosTime(time_t when, HostEntry& entry) {
  struct tm local {};
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    entry.time = 0;
    entry.date = (1 << 5) | 1;  // 1 January 1980
    return;
  }
  year = std::min(year, 2107);
  entry.time =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  entry.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

bool IsDotName(std::string_view name) { return !name.empty() && name.front() == '.'; }

// The DOS attribute of an entry from its status (the target's status for a
// link); 0 for entries that are not listed.
int AttributeOf(const struct stat& target, bool isLink, int dirFd, const char* statPath,
                std::string_view name) {
  int attribute = 0;
  if (S_ISDIR(target.st_mode)) {
    const bool walkable = !isLink && !IsVirtualDevice(target.st_dev, dirFd, statPath);
    attribute = walkable ? kDirectory : kSystem;
  } else if (S_ISREG(target.st_mode)) {
    attribute = kArchive;
  } else {
    return 0;
  }
  if ((target.st_mode & S_IWUSR) == 0 && attribute != kSystem) attribute |= kReadOnly;
  if (IsDotName(name)) attribute |= kHidden;
  return attribute;
}

// Fills the attribute, size and time of an entry from its status (the target's
// status for a link).  False for entries that are not listed.
bool Classify(const struct stat& target, bool isLink, int dirFd, const char* statPath,
              HostEntry& entry) {
  entry.attribute = AttributeOf(target, isLink, dirFd, statPath, entry.hostName.Bytes());
  if (entry.attribute == 0) return false;
  entry.size = (entry.attribute & kArchive) != 0 ? static_cast<std::uint64_t>(target.st_size) : 0;
  SetDosTime(target.st_mtime, entry);
  return true;
}

// Status of an entry (statPath is relative to dirFd); a link is followed once.
bool StatAt(int dirFd, const char* statPath, HostEntry& entry, int& errorNumber) {
  struct stat status {};
  if (fstatat(dirFd, statPath, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    errorNumber = errno;
    return false;
  }
  const bool isLink = S_ISLNK(status.st_mode);
  if (isLink && fstatat(dirFd, statPath, &status, 0) != 0) {
    errorNumber = 0;  // a dangling link or a loop is left out
    return false;
  }
  errorNumber = 0;
  return Classify(status, isLink, dirFd, statPath, entry);
}

bool NeverListed(unsigned char type) {
  return type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

}  // namespace

void SetDiskFault(DiskFault fault) { diskFault = std::move(fault); }

int InjectedFault(std::string_view operation, const std::string& hostPath) {
  return diskFault ? diskFault(operation, hostPath) : 0;
}

bool DiskFaultInstalled() { return static_cast<bool>(diskFault); }

std::string JoinHost(const std::string& dir, const HostName& name) {
  return dir == "/" ? "/" + name.Bytes() : dir + "/" + name.Bytes();
}

std::string FaultPath(const std::string& dir, const HostName& name) {
  return DiskFaultInstalled() ? JoinHost(dir, name) : std::string();
}

const HostEntry* HostListing::Find(const std::string& name) const {
  if (IsDosName(name)) {
    // Names in DOS form: every DOS name is in upper case, so the name in
    // upper case finds its entry whatever case it was typed in.
    const std::string wanted = UpperCase(name);
    auto it =
        std::lower_bound(entries.begin(), entries.end(), wanted,
                         [](const HostEntry& e, const std::string& n) { return e.dosName < n; });
    return it != entries.end() && it->dosName == wanted ? &*it : nullptr;
  }
  // A long name typed as it is: the host name it stands for, exact, else
  // the one whose text is equal ignoring case (CAFÉ LIST.TXT is café list.txt).
  const HostName hostName = HostNameOf(name);
  const HostEntry* match = nullptr;
  int matches = 0;
  for (const HostEntry& entry : entries) {
    if (entry.hostName == hostName) return &entry;
    bool exact = false;
    if (EqualNoCase(DosTextOf(entry.hostName, exact), name) && exact) {
      match = &entry;
      ++matches;
    }
  }
  return matches == 1 ? match : nullptr;
}

ListingSnapshot::ListingSnapshot() { ++snapshotDepth; }

ListingSnapshot::~ListingSnapshot() {
  if (--snapshotDepth == 0) snapshotListings.clear();
}

namespace {

// Drops the entries of listings nobody holds any more.  The scan runs only
// when the table has doubled since the last one, so a walk that keeps many
// listings alive stays linear.
void ForgetExpiredListings() {
  static std::size_t sizeAfterLastScan = 0;
  if (liveListings.size() < 2 * sizeAfterLastScan + 64) return;
  for (auto it = liveListings.begin(); it != liveListings.end();) {
    it = it->second.expired() ? liveListings.erase(it) : std::next(it);
  }
  sizeAfterLastScan = liveListings.size();
}

}  // namespace

DosError ReadListing(const std::string& hostDir, char drive,
                     std::shared_ptr<const HostListing>& listing) {
  if (snapshotDepth > 0) {
    auto it = snapshotListings.find(hostDir);
    if (it != snapshotListings.end()) {
      listing = it->second;
      return Ok();
    }
  }
  if (int fault = InjectedFault("list", hostDir)) return ErrorFromErrno(fault, drive, false);
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return ErrorFromErrno(errno, drive, false);
  auto result = std::make_shared<HostListing>();
  result->host = hostDir;
  const int fd = dirfd(dir);
  struct stat own {};
  if (fstat(fd, &own) == 0) {
    result->self.hostName = HostName(".");
    result->device = own.st_dev;
    result->inode = own.st_ino;
    Classify(own, false, fd, ".", result->self);
    result->self.attribute &= ~kHidden;
  }

  int failure = 0;
  for (;;) {
    errno = 0;
    const dirent* item = readdir(dir);
    if (item == nullptr) {
      failure = errno;
      break;
    }
    const std::string_view name = item->d_name;
    if (name == "." || name == ".." || NeverListed(item->d_type)) continue;
    HostEntry entry;
    entry.hostName = HostName(name);
    int statError = 0;
    if (StatAt(fd, entry.hostName.CStr(), entry, statError)) {
      result->entries.push_back(std::move(entry));
    }
    // An entry that vanished since readdir is simply not listed.
  }
  closedir(dir);
  if (failure != 0) return ErrorFromErrno(failure, drive, false);

  std::vector<HostName> hostNames;
  hostNames.reserve(result->entries.size());
  for (const HostEntry& entry : result->entries) hostNames.push_back(entry.hostName);
  const std::vector<std::string> dosNames = AssignDosNames(hostNames);
  for (std::size_t i = 0; i < dosNames.size(); ++i) result->entries[i].dosName = dosNames[i];
  std::sort(result->entries.begin(), result->entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.dosName < b.dosName; });

  ForgetExpiredListings();
  liveListings[hostDir] = result;
  if (snapshotDepth > 0) snapshotListings[hostDir] = result;
  listing = std::move(result);
  return Ok();
}

std::shared_ptr<const HostListing> LiveListing(const std::string& hostDir) {
  auto it = liveListings.find(hostDir);
  return it == liveListings.end() ? nullptr : it->second.lock();
}

bool StatEntry(const std::string& hostDir, const HostName& hostName, HostEntry& entry,
               int& errorNumber) {
  const std::string path = JoinHost(hostDir, hostName);
  if (int fault = InjectedFault("stat", path)) {
    errorNumber = fault;
    return false;
  }
  entry = HostEntry{};
  entry.hostName = hostName;
  bool exact = false;
  entry.dosName = DosTextOf(hostName, exact);
  return StatAt(AT_FDCWD, path.c_str(), entry, errorNumber);
}

// ---- Directory walks ------------------------------------------------------

namespace {

// A walk holds the handles of its first levels and of every 16th level below
// them; the levels between open their subdirectories by a short path from the
// nearest held handle, so a deep tree neither runs out of handles nor costs
// more per level.
constexpr int kHeldLevels = 64;
constexpr int kAnchorSpacing = 16;
constexpr int kWalkOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

bool HoldsHandle(int depth) { return depth < kHeldLevels || depth % kAnchorSpacing == 0; }

// The attribute of one entry of a walked directory, and whether it is listed.
// Plain files need no status call; directories one; links and entries of an
// unknown type are followed once, as ReadListing does.
bool WalkAttribute(int fd, const char* name, unsigned char type, int& attribute) {
  if (type == DT_REG) {
    attribute = kArchive | (IsDotName(name) ? kHidden : 0);
    return true;
  }
  struct stat status {};
  if (fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  const bool isLink = S_ISLNK(status.st_mode);
  if (isLink && fstatat(fd, name, &status, 0) != 0) return false;
  attribute = AttributeOf(status, isLink, fd, name, name);
  return attribute != 0;
}

// The entries a walk keeps of one directory, and the names of others it
// reads only so that the kept ones get the DOS names a full listing gives.
struct WalkRead {
  std::vector<HostName> hostNames;
  std::vector<int> attributes;
  std::vector<HostName> others;

  void Keep(std::string_view name, int attribute) {
    hostNames.emplace_back(name);
    attributes.push_back(attribute);
  }
};

// The directories a tree shows: the directory bit without the hidden or
// system bit.
bool IsTreeDirectory(int attribute) {
  return (attribute & (kDirectory | kHidden | kSystem)) == kDirectory;
}

// One entry of a tree read: a directory the tree shows is kept; the names of
// the other listed entries are kept too, since the directories' own names and
// aliases may depend on them.  A dot name is never shown, and neither its
// alias nor its name (both begin with ".") can equal the name of one without
// it.  A plain file is listed and never shown, so it needs no status call.
void CollectForTree(int fd, const dirent64& item, WalkRead& read) {
  const std::string_view name = item.d_name;
  if (IsDotName(name)) return;
  if (item.d_type == DT_REG) {
    read.others.emplace_back(name);
    return;
  }
  int attribute = 0;
  if (!WalkAttribute(fd, item.d_name, item.d_type, attribute)) return;
  if (IsTreeDirectory(attribute)) {
    read.Keep(name, attribute);
  } else {
    read.others.emplace_back(name);
  }
}

}  // namespace

WalkDirectory::~WalkDirectory() { Close(); }

void WalkDirectory::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

std::string WalkDirectory::HostPath() const {
  return parent_ == nullptr ? host_ : JoinHost(parent_->HostPath(), HostName(host_));
}

DosError WalkDirectory::Open(const std::string& dosDirectory) {
  Close();
  entries.clear();
  DosPlace place;
  if (DosError error = ResolveDirectory(dosDirectory, place)) return error;
  drive_ = place.Letter();
  depth_ = 0;
  parent_ = nullptr;
  host_ = place.host;
  if (int fault = InjectedFault("list", host_)) return ErrorFromErrno(fault, drive_, false);
  fd_ = open(host_.c_str(), kWalkOpenFlags);
  DosError error = fd_ < 0 ? ErrorFromErrno(errno, drive_, false) : ReadEntries();
  if (error.number == 76 && place.IsRoot()) return DosError{71, 0, {}};
  return error;
}

DosError WalkDirectory::OpenSubdirectory(const WalkEntry& entry, WalkDirectory& sub) const {
  sub.Close();
  sub.entries.clear();
  sub.scope_ = scope_;
  sub.drive_ = drive_;
  sub.depth_ = depth_ + 1;
  sub.parent_ = this;
  sub.host_ = entry.hostName.Bytes();
  if (DiskFaultInstalled()) {
    if (int fault = InjectedFault("list", sub.HostPath())) {
      return ErrorFromErrno(fault, drive_, false);
    }
  }
  const int base = fd_ >= 0 ? fd_ : anchor_;
  const std::string path =
      fd_ >= 0 ? entry.hostName.Bytes() : fromAnchor_ + "/" + entry.hostName.Bytes();
  const int fd = openat(base, path.c_str(), kWalkOpenFlags);
  if (fd < 0) return ErrorFromErrno(errno, drive_, false);
  sub.fd_ = fd;
  DosError error = sub.ReadEntries();
  if (!HoldsHandle(sub.depth_)) {
    sub.Close();
    sub.anchor_ = base;
    sub.fromAnchor_ = path;
  }
  return error;
}

DosError WalkDirectory::ReadEntries() {
  // One directory is read at a time, so one buffer serves every walk.
  alignas(dirent64) static char buffer[32 * 1024];
  WalkRead read;
  for (;;) {
    const ssize_t got = getdents64(fd_, buffer, sizeof buffer);
    if (got < 0) return ErrorFromErrno(errno, drive_, false);
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* item = reinterpret_cast<const dirent64*>(buffer + at);
      at += item->d_reclen;
      const std::string_view name = item->d_name;
      if (name == "." || name == ".." || NeverListed(item->d_type)) continue;
      if (scope_ == WalkScope::kTreeDirectories) {
        CollectForTree(fd_, *item, read);
      } else {
        int attribute = 0;
        if (WalkAttribute(fd_, item->d_name, item->d_type, attribute)) read.Keep(name, attribute);
      }
    }
  }
  std::vector<std::string> dosNames = AssignDosNames(read.hostNames, read.others);
  entries.resize(read.hostNames.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i] =
        WalkEntry{std::move(dosNames[i]), std::move(read.hostNames[i]), read.attributes[i]};
  }
  std::sort(entries.begin(), entries.end(),
            [](const WalkEntry& a, const WalkEntry& b) { return a.dosName < b.dosName; });
  return Ok();
}

DosError ErrorFromErrno(int errorNumber, char drive, bool lastComponent) {
  switch (errorNumber) {
    case 0:
      return Ok();
    case ENOENT:
      return DosError{lastComponent ? 53 : 76, 0, {}};
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosError{76, 0, {}};
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
      return DosError{75, 0, {}};
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
      return DosError{70, 0, {}};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError{61, 0, {}};
    case EROFS:
      return DeviceError(57, kWriteProtect, drive);
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
      return DosError{71, 0, {}};
    case ETIMEDOUT:
      return DosError{24, 0, {}};
    case EMFILE:
    case ENFILE:
      return DosError{67, 0, {}};
    case ENOMEM:
      return DosError{7, 0, {}};
    case EBADF:
      return DosError{52, 0, {}};
    default:  // EIO and every other failure of the device
      return DeviceError(57, kGeneralFailure, drive);
  }
}

}  // namespace platform
