#pragma once
// Host directories as DOS sees them: the entries of one directory with their
// DOS names and attributes, and host errors turned into DOS error numbers.
// Used inside platform/ only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosnames.h"
#include "platform/error.h"

namespace platform {

// One listed entry: a regular file, a directory, or a link to either.
struct HostEntry {
  HostName hostName;
  std::string dosName;
  int attribute = 0;       // DOS attribute bits (kDirectory ...)
  std::uint64_t size = 0;  // 0 for directories and links to directories
  std::uint16_t time = 0;  // DOS packed time and date of the last write
  std::uint16_t date = 0;
};

// The entries of one host directory, sorted by DOS name, and the directory's
// own attribute, time and date (for the "." and ".." entries).
struct HostListing {
  std::string host;
  // The directory read, as the file system knows it: a command checks that
  // the directory it acts in is still this one.
  std::uint64_t device = 0, inode = 0;
  std::vector<HostEntry> entries;
  HostEntry self;
  // The entry a name leads to: a name in DOS form is compared with the DOS
  // names ignoring case; a longer name is the exact host name, else the one
  // host name equal to it ignoring case; nullptr when none.
  const HostEntry* Find(const std::string& name) const;
};

// Reads a host directory.  Devices, FIFOs, sockets and dangling links are left
// out; a link to a directory and a mount point of a kernel virtual file
// system (/proc, /sys ...) are listed as system files of size 0.  The listing
// stays known as the live listing of its directory while a holder keeps it.
DosError ReadListing(const std::string& hostDir, char drive,
                     std::shared_ptr<const HostListing>& listing);
// The live listing of a host directory, or nullptr.
std::shared_ptr<const HostListing> LiveListing(const std::string& hostDir);

// Classifies one host entry by name (the lookup's fast path).  False when the
// entry is missing or not listed; errorNumber is then the errno, 0 when the
// entry exists but is not listed.
bool StatEntry(const std::string& hostDir, const HostName& hostName, HostEntry& entry,
               int& errorNumber);

// The DOS error for a failing host call: errno to the run-time error number,
// with the critical-error code and drive for device errors.  ENOENT is "file
// not found" for the last component of a path, "path not found" before it.
DosError ErrorFromErrno(int errorNumber, char drive, bool lastComponent);

// The injected fault for a host call (test seam), 0 when none.
int InjectedFault(std::string_view operation, const std::string& hostPath);
// Whether a fault is installed (a caller may then build a host path to ask).
bool DiskFaultInstalled();

// Host path of an entry in a directory.
std::string JoinHost(const std::string& dir, const HostName& name);
// The host path a fault is asked with for an entry of a directory, built
// only while a fault is installed ("" otherwise).
std::string FaultPath(const std::string& dir, const HostName& name);

}  // namespace platform
