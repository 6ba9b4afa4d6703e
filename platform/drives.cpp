// Drives mapped to host directories, the current directory of each drive, and
// the resolution of DOS paths.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/dospath.h"

namespace platform {
namespace {

struct Drive {
  bool mapped = false;
  std::string root;  // real host path of the drive's root directory
  DosPlace current;
  // The current directory as the file system knows it: its cached host path
  // is used only while it still leads to this directory.
  dev_t currentDevice = 0;
  ino_t currentInode = 0;
};

std::array<Drive, 26> drives;
int currentDrive = 2;

const DosError kPathNotFound{76, 0, {}};
const DosError kNoSuchDrive{68, 0, {}};

// Makes a place a drive's current directory and records which directory it is.
void SetCurrent(int drive, const DosPlace& place) {
  drives[drive].current = place;
  struct stat status {};
  const bool known = stat(place.host.c_str(), &status) == 0;
  drives[drive].currentDevice = known ? status.st_dev : 0;
  drives[drive].currentInode = known ? status.st_ino : 0;
}

// True while the current directory's cached host path still leads to the
// directory that was made current (not to one put in its place, or a link).
bool CurrentStillThere(int drive) {
  struct stat status {};
  const Drive& d = drives[drive];
  return stat(d.current.host.c_str(), &status) == 0 && status.st_dev == d.currentDevice &&
         status.st_ino == d.currentInode;
}

DosPlace RootPlace(int drive) {
  DosPlace place;
  place.drive = drive;
  place.host = drives[drive].root;
  return place;
}

std::string ParentHost(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
}

struct ParsedPath {
  int drive = 0;
  bool absolute = false;
  std::vector<std::string> parts;
};

DosError ParseDosPath(const std::string& path, ParsedPath& parsed) {
  // DOS names hold no control characters; a NUL would also cut the host
  // path short at the system call and name another file.
  const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
  if (std::any_of(path.begin(), path.end(), isControl)) return kPathNotFound;
  std::string_view rest = path;
  parsed.drive = currentDrive;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    parsed.drive = std::toupper(static_cast<unsigned char>(rest[0])) - 'A';
    rest.remove_prefix(2);
  }
  if (!DriveExists(parsed.drive)) return kNoSuchDrive;
  parsed.absolute = !rest.empty() && (rest.front() == '\\' || rest.front() == '/');
  parsed.parts.clear();
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
    if (end > start) parsed.parts.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return Ok();
}

// The listing of a directory: the live one while a search holds it (the
// names a caller got from that search lead to the entries it saw), else a
// fresh read.
DosError ListPlace(const DosPlace& dir, std::shared_ptr<const HostListing>& listing) {
  listing = LiveListing(dir.host);
  return listing ? Ok() : ReadPlace(dir, listing);
}

// Moves a place one component down (or up for "..").
DosError Descend(DosPlace& place, const std::string& name) {
  if (name == ".") return Ok();
  if (name == "..") {
    if (place.IsRoot()) return kPathNotFound;
    place.names.pop_back();
    place.host = ParentHost(place.host);
    return Ok();
  }
  HostEntry entry;
  DosError error = LookUp(place, name, entry);
  if (error.number == 53) return kPathNotFound;
  if (error) return error;
  if ((entry.attribute & kDirectory) == 0) return kPathNotFound;
  place.names.push_back(entry.dosName);
  place.host = JoinHost(place.host, entry.hostName);
  return Ok();
}

// The current directory of a drive: its cached place while that still leads
// to the directory made current, else found again by its names from the
// root, where no link is followed (a directory swapped for a link gives 76).
DosError CurrentPlace(int drive, DosPlace& place) {
  const DosPlace& current = drives[drive].current;
  if (current.IsRoot() || CurrentStillThere(drive)) {
    place = current;
    return Ok();
  }
  place = RootPlace(drive);
  for (const std::string& name : current.names) {
    if (DosError error = Descend(place, name)) return error;
  }
  return Ok();
}

// Resolves the first count components of a parsed path.  An absolute path
// that runs through the drive's current directory starts from there.
DosError Resolve(const ParsedPath& parsed, std::size_t count, DosPlace& place) {
  const DosPlace& current = drives[parsed.drive].current;
  std::size_t first = 0;
  if (!parsed.absolute) {
    if (DosError error = CurrentPlace(parsed.drive, place)) return error;
  } else if (current.names.size() <= count &&
             std::equal(current.names.begin(), current.names.end(), parsed.parts.begin())) {
    if (DosError error = CurrentPlace(parsed.drive, place)) return error;
    first = current.names.size();
  } else {
    place = RootPlace(parsed.drive);
  }
  for (std::size_t i = first; i < count; ++i) {
    if (DosError error = Descend(place, parsed.parts[i])) return error;
  }
  return Ok();
}

std::string RealPath(const std::string& path, int& errorNumber) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    errorNumber = errno;
    return {};
  }
  std::string result = real;
  std::free(real);
  return result;
}

std::vector<std::string> SplitHost(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// ---- Resolution ---------------------------------------------------------------

DosError ResolveDirectory(const std::string& dosPath, DosPlace& place) {
  ParsedPath parsed;
  if (DosError error = ParseDosPath(dosPath, parsed)) return error;
  return Resolve(parsed, parsed.parts.size(), place);
}

DosError ResolveParent(const std::string& dosPath, DosPlace& parent, std::string& lastName) {
  ParsedPath parsed;
  if (DosError error = ParseDosPath(dosPath, parsed)) return error;
  lastName.clear();
  if (parsed.parts.empty()) return Resolve(parsed, 0, parent);
  const std::string& last = parsed.parts.back();
  if (last == "." || last == "..") return Resolve(parsed, parsed.parts.size(), parent);
  lastName = last;
  return Resolve(parsed, parsed.parts.size() - 1, parent);
}

namespace {

// True when the host name of a DOS text is a listed entry of the directory;
// a failure other than a missing name sets the error.
bool Listed(const DosPlace& dir, const std::string& text, HostEntry& entry, DosError& error) {
  int errorNumber = 0;
  if (StatEntry(dir.host, HostNameOf(text), entry, errorNumber)) return true;
  if (errorNumber != 0 && errorNumber != ENOENT) {
    error = ErrorFromErrno(errorNumber, dir.Letter(), true);
  }
  return false;
}

}  // namespace

DosError LookUp(const DosPlace& dir, const std::string& name, HostEntry& entry) {
  if (IsDosName(name)) {
    // The common cases, without reading the directory: the host name is the
    // name in upper case, which keeps it as its DOS name, or else the name in
    // lower case, which keeps it when none in upper case is listed.
    const std::string upper = UpperCase(name);
    const std::string lower = LowerCase(name);
    DosError error;
    if (Listed(dir, upper, entry, error) ||
        (!error && lower != upper && Listed(dir, lower, entry, error))) {
      entry.dosName = upper;
      return Ok();
    }
    if (error) return error;
  }
  std::shared_ptr<const HostListing> listing;
  if (DosError error = ListPlace(dir, listing)) return error;
  const HostEntry* found = listing->Find(name);
  if (found == nullptr) return DosError{53, 0, {}};
  entry = *found;
  return Ok();
}

DosError ReadPlace(const DosPlace& dir, std::shared_ptr<const HostListing>& listing) {
  DosError error = ReadListing(dir.host, dir.Letter(), listing);
  if (error.number == 76 && dir.IsRoot()) return DosError{71, 0, {}};
  return error;
}

std::vector<std::string> CurrentHostDirectories() {
  std::vector<std::string> hosts;
  for (const Drive& drive : drives) {
    if (drive.mapped) hosts.push_back(drive.current.host);
  }
  return hosts;
}

// ---- Drive map and start location -------------------------------------------

std::string LoadDriveMap(const std::string& map) {
  std::array<Drive, 26> loaded{};
  const std::string text = map.empty() ? "C=/" : map;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string segment = text.substr(start, end - start);
    start = end + 1;
    if (segment.empty()) continue;
    if (segment.size() < 3 || segment[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(segment[0]))) {
      return "TARNVEX_DRIVES: malformed entry \"" + PrintableHostText(segment) +
             "\" (expected letter=directory, e.g. C=/;D=/mnt/usb)";
    }
    const int drive = std::toupper(static_cast<unsigned char>(segment[0])) - 'A';
    const std::string letter = std::string(1, static_cast<char>('A' + drive)) + ":";
    const std::string directory = segment.substr(2);
    if (loaded[drive].mapped) return "TARNVEX_DRIVES: drive " + letter + " is mapped twice";
    int errorNumber = 0;
    const std::string real = RealPath(directory, errorNumber);
    struct stat status {};
    if (real.empty() || stat(real.c_str(), &status) != 0) {
      return "TARNVEX_DRIVES: drive " + letter + " directory " + PrintableHostText(directory) +
             " does not exist";
    }
    if (!S_ISDIR(status.st_mode)) {
      return "TARNVEX_DRIVES: drive " + letter + " " + PrintableHostText(directory) +
             " is not a directory";
    }
    loaded[drive].mapped = true;
    loaded[drive].root = real;
  }
  drives = loaded;
  currentDrive = -1;
  for (int drive = 0; drive < 26; ++drive) {
    if (!drives[drive].mapped) continue;
    SetCurrent(drive, RootPlace(drive));
    if (currentDrive < 0 || drive == 2) currentDrive = drive;
  }
  if (currentDrive < 0) return "TARNVEX_DRIVES: no drive is mapped";
  return {};
}

std::string LoadDriveMapFromEnvironment() {
  const char* map = std::getenv("TARNVEX_DRIVES");
  return LoadDriveMap(map == nullptr ? "" : map);
}

std::string SetStartLocation(const std::string& hostDirectory, std::string_view role) {
  const std::string the = "the " + std::string(role) + " ";
  const std::string shown = PrintableHostText(hostDirectory);
  int errorNumber = 0;
  const std::string real = RealPath(hostDirectory, errorNumber);
  if (real.empty()) {
    if (errorNumber == ENAMETOOLONG) {
      return the + "is " + std::to_string(hostDirectory.size()) + " bytes long, more than the " +
             std::to_string(PATH_MAX - 1) +
             " bytes a path may have here; start the program in a directory with a shorter path";
    }
    return the + shown + " cannot be resolved: " + std::strerror(errorNumber);
  }
  int best = -1;
  for (int drive = 0; drive < 26; ++drive) {
    const std::string& root = drives[drive].root;
    if (!drives[drive].mapped) continue;
    const bool inside = root == "/" || real == root || real.rfind(root + "/", 0) == 0;
    if (inside && (best < 0 || root.size() > drives[best].root.size())) best = drive;
  }
  if (best < 0) {
    return the + shown + " lies outside every drive of TARNVEX_DRIVES";
  }
  DosPlace place = RootPlace(best);
  const std::string& root = drives[best].root;
  for (const std::string& part : SplitHost(real.substr(root == "/" ? 0 : root.size()))) {
    std::shared_ptr<const HostListing> listing;
    const HostEntry* found = nullptr;
    if (!ListPlace(place, listing)) {
      for (const HostEntry& entry : listing->entries) {
        if (entry.hostName.Bytes() == part) found = &entry;
      }
    }
    if (found == nullptr || (found->attribute & kDirectory) == 0) {
      return the + shown + " cannot be reached as a DOS directory";
    }
    place.names.push_back(found->dosName);
    place.host = JoinHost(place.host, found->hostName);
  }
  SetCurrent(best, place);
  currentDrive = best;
  return {};
}

std::string SetStartLocationFromWorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) {
    return std::string("the start directory cannot be read: ") + std::strerror(errno);
  }
  const std::string directory = cwd;
  std::free(cwd);
  return SetStartLocation(directory);
}

// ---- Drive services ---------------------------------------------------------------

void SelectDisk(int drive) {
  if (DriveExists(drive)) currentDrive = drive;
}

int CurrentDrive() { return currentDrive; }

bool DriveExists(int drive) { return drive >= 0 && drive < 26 && drives[drive].mapped; }

int LastDrive() {
  int last = 0;
  for (int drive = 0; drive < 26; ++drive) {
    if (drives[drive].mapped) last = drive + 1;
  }
  return last;
}

int FloppyCount() {
  if (DriveExists(1)) return 2;
  return DriveExists(0) ? 1 : 0;
}

DosError GetCurrentDirectory(int drive, std::string& path) {
  if (drive == kCurrentDrive) drive = currentDrive;
  if (!DriveExists(drive)) return kNoSuchDrive;
  path.clear();
  for (const std::string& name : drives[drive].current.names) {
    if (!path.empty()) path += '\\';
    path += name;
  }
  return Ok();
}

DosError ChangeDirectory(const std::string& dosPath) {
  DosPlace place;
  if (DosError error = ResolveDirectory(dosPath, place)) return error;
  // A drive's root is resolved without looking at the disk, and a directory
  // through a listing kept from before: the directory itself must still be
  // there.  A drive whose directory has gone is not ready.
  struct stat status {};
  if (stat(place.host.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return DosError{place.IsRoot() ? 71 : 76, 0, {}};
  }
  SetCurrent(place.drive, place);
  return Ok();
}

DosError HostPath(const std::string& dosPath, std::string& hostPath) {
  DosPlace parent;
  std::string name;
  if (DosError error = ResolveParent(dosPath, parent, name)) return error;
  if (name.empty()) {
    hostPath = parent.host;
    return Ok();
  }
  HostEntry entry;
  DosError error = LookUp(parent, name, entry);
  if (error && error.number != 53) return error;
  hostPath = JoinHost(parent.host, error ? HostNameOf(name) : entry.hostName);
  return Ok();
}

DosError DiskFreeSpace(int drive, DiskSpace& space) {
  if (drive == kCurrentDrive) drive = currentDrive;
  if (!DriveExists(drive)) return kNoSuchDrive;
  const std::string& host = drives[drive].current.host;
  const char letter = static_cast<char>('A' + drive);
  if (int fault = InjectedFault("statvfs", host)) return ErrorFromErrno(fault, letter, false);
  struct statvfs info {};
  if (statvfs(host.c_str(), &info) != 0) return ErrorFromErrno(errno, letter, false);
  space.freeBytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  space.totalBytes = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
  return Ok();
}

}  // namespace platform
