#pragma once
// Resolving DOS paths to host directories and entries, shared by the disk
// service's files.  Used inside platform/ only.
#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/hostdir.h"

namespace platform {

// A directory on a drive: its DOS names below the drive's root and its host path.
struct DosPlace {
  int drive = 0;
  std::vector<std::string> names;
  std::string host;

  bool IsRoot() const { return names.empty(); }
  char Letter() const { return static_cast<char>('A' + drive); }
};

// The directory a DOS path names.
DosError ResolveDirectory(const std::string& dosPath, DosPlace& place);
// The directory holding the last component of a DOS path, and that component
// as written ("" when the path names a directory by "\", "." or "..").
DosError ResolveParent(const std::string& dosPath, DosPlace& parent, std::string& lastName);
// The entry a DOS name leads to in a directory; 53 when there is none.
DosError LookUp(const DosPlace& dir, const std::string& name, HostEntry& entry);
// A fresh listing of a directory; a drive whose root has gone is not ready (71).
DosError ReadPlace(const DosPlace& dir, std::shared_ptr<const HostListing>& listing);
// The host paths of every drive's current directory.
std::vector<std::string> CurrentHostDirectories();

}  // namespace platform
