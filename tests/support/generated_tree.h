#pragma once
// A drive tree with every kind of entry a walk must treat like a plain
// one-directory-at-a-time read: long names and their aliases (files whose
// names or aliases make directories' aliases count up, a host name that looks
// like an alias),
// dot names, UTF-8 and control characters, links to directories and files,
// dangling links, a FIFO, read-only directories, unreadable directories and a
// chain deeper than the levels a walk holds open.  The installer's tool names
// lie in places the search must and must not find.
#include <string>

#include "tests/support/temp_drive.h"

namespace testsupport {

// Fills the drive.  Directories whose host name is unreadableName cannot be
// read: InjectUnreadable makes their listing fail with "permission denied"
// (for root, whom permissions do not stop).
void FillGeneratedTree(const TempDrive& drive);
inline const std::string unreadableName = "no entry";
void InjectUnreadable();

}  // namespace testsupport
