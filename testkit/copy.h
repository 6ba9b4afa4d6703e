#pragma once
// Copying the marked files into a chosen directory, and handing marked
// archives to the external archiver to unpack there.
#include <cstdint>
#include <string>

#include "testkit/directory.h"

namespace testkit {

// CopyFiles modes.
constexpr int kExtractMode = 1;
constexpr int kCopyMode = 2;

// The data of one file move in pieces of this size.
constexpr std::uint64_t kPieceBytes = 4096;

// mode kCopyMode copies the marked files (toolPath and optionText empty);
// kExtractMode runs the archiver (PKUNZIP or ARC, told apart by the end of
// its path) with its extract switch for every marked archive of its kind.
// The target comes from SelectTarget.  A copy replaces an old target only
// when all its data are written and flushed; a failure leaves the old target
// as it was.  Ends with the marks cleared and the main screen rebuilt on the
// target directory.
void CopyFiles(const std::string& toolPath, const std::string& optionText, PaneList& driveList,
               PaneList& treeList, PaneList& fileList, int mode);

// True when a marked path is the empty-directory line's ("Dir." 00h "Empty").
bool IsEmptyDirectoryPath(const std::string& path);

}  // namespace testkit
