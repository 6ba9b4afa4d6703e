// Find first / find next over host directories.
#include <algorithm>
#include <cstring>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/dospath.h"

namespace platform {

// The entries one search returns, in order.  The listing they point into is
// held here, which also keeps it the live listing of its directory.
struct FindSearch {
  char drive = 0;
  std::shared_ptr<const HostListing> listing;
  HostEntry dot, dotDot, named;
  std::vector<const HostEntry*> found;
};

namespace {

// Normal files always match; hidden, system and directory entries only when
// the search asks for each of their bits.
bool AttributeMatches(int entryAttribute, int searchAttributes) {
  return (entryAttribute & (kHidden | kSystem | kDirectory) & ~searchAttributes) == 0;
}

void FillRecord(const HostEntry& entry, FindRecord& record) {
  record.data.attribute = static_cast<std::uint8_t>(entry.attribute);
  record.data.time = entry.time;
  record.data.date = entry.date;
  record.data.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.size, 0xFFFFFFFFu));
  std::memset(record.data.name, 0, sizeof record.data.name);
  std::memcpy(record.data.name, entry.dosName.data(),
              std::min(entry.dosName.size(), sizeof record.data.name - 1));
  record.fullSize = entry.size;
  record.hostName = entry.hostName;
}

}  // namespace

std::string FindRecord::Name() const {
  return std::string(data.name, strnlen(data.name, sizeof data.name));
}

DosError FindFirst(const std::string& mask, int attributes, FindRecord& record) {
  record = FindRecord{};
  DosPlace dir;
  std::string pattern;
  if (DosError error = ResolveParent(mask, dir, pattern)) return error;
  if (pattern.empty() || attributes == kVolumeLabel) return DosError{kNoMoreFiles, 0, {}};

  auto search = std::make_shared<FindSearch>();
  search->drive = dir.Letter();
  if (!HasWildcards(pattern)) {
    // One name: asked of the file system alone, unless it must be resolved
    // as an alias or ignoring case.
    DosError error = LookUp(dir, pattern, search->named);
    if (error.number == 53) return DosError{kNoMoreFiles, 0, {}};
    if (error) return error;
    if (!AttributeMatches(search->named.attribute, attributes)) {
      return DosError{kNoMoreFiles, 0, {}};
    }
    search->found.push_back(&search->named);
  } else {
    if (DosError error = ReadPlace(dir, search->listing)) return error;
    const HostListing& listing = *search->listing;
    if (!dir.IsRoot() && AttributeMatches(kDirectory, attributes)) {
      search->dot = listing.self;
      search->dot.dosName.assign(1, '.');
      search->dotDot = listing.self;
      search->dotDot.dosName.assign(2, '.');
      if (MatchesMask(".", pattern)) search->found.push_back(&search->dot);
      if (MatchesMask("..", pattern)) search->found.push_back(&search->dotDot);
    }
    for (const HostEntry& entry : listing.entries) {
      if (AttributeMatches(entry.attribute, attributes) && MatchesMask(entry.dosName, pattern)) {
        search->found.push_back(&entry);
      }
    }
  }
  if (search->found.empty()) return DosError{kNoMoreFiles, 0, {}};
  record.search = std::move(search);
  return FindNext(record);
}

bool SearchedDirectory(const FindRecord& record, ListedDirectory& dir) {
  if (!record.search || !record.search->listing) return false;
  const HostListing& listing = *record.search->listing;
  dir.host = listing.host;
  dir.drive = record.search->drive;
  dir.device = listing.device;
  dir.inode = listing.inode;
  return true;
}

DosError FindNext(FindRecord& record) {
  if (!record.search || record.next >= record.search->found.size()) {
    return DosError{kNoMoreFiles, 0, {}};
  }
  FillRecord(*record.search->found[record.next++], record);
  return Ok();
}

}  // namespace platform
