#pragma once
// The MS-DOS disk services over the Linux file tree: drives mapped to host
// directories, a current directory per drive, DOS names for host entries,
// find first / find next, files and directories, free space.
//
// Drives are numbered 0 = A, 1 = B, 2 = C ...  DOS paths take a drive letter
// in either case and "\" (or "/") between components; a path without a
// leading "\" is relative to the drive's current directory; "." and ".." work
// as under DOS.  The host process never changes its own working directory.
//
// Names: see platform/dosnames.h.  A DOS path is resolved component by
// component: the exact host name, else the one host name equal to it ignoring
// case, else the alias.  Attributes: 10h directory; 01h read-only when the
// owner write bit is clear (enforced here even for root: deleting or
// overwriting such a file fails with 75 as under DOS); 02h hidden for names
// beginning with "."; 20h archive on regular files; 04h system, size 0, for a
// link to a directory and for a mount of a kernel virtual file system, which
// are therefore never entered.  Devices, FIFOs, sockets and dangling links are
// not listed and never opened.
//
// Every failing call returns the error number of the run-time error table
// (53 file not found, 76 path not found, 75 access error, 70 permission
// denied, 61 disk full, 71 not ready, 68 no such drive, 57 device error with
// its critical-error code and drive ...); see ErrorFromErrno in hostdir.h.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosnames.h"
#include "platform/error.h"

namespace platform {

// DOS attribute bits.
constexpr int kReadOnly = 0x01;
constexpr int kHidden = 0x02;
constexpr int kSystem = 0x04;
constexpr int kVolumeLabel = 0x08;
constexpr int kDirectory = 0x10;
constexpr int kArchive = 0x20;

// Critical-error codes used for device errors.
constexpr int kWriteProtect = 0;
constexpr int kGeneralFailure = 12;

// The error number of a search that found no (more) entries.
constexpr int kNoMoreFiles = 53;

// Stands for the current drive where a drive number is asked.
constexpr int kCurrentDrive = -1;

// ---- Drives ---------------------------------------------------------------

// Sets the drive map from a text such as "C=/;D=/mnt/usb" (letter = host
// directory, either case; empty segments are ignored); an empty text maps C:
// to "/".  Every drive's current directory becomes its root and the current
// drive C: (else the first mapped drive).  Returns "" or a one-line error
// (malformed map, letter mapped twice, directory missing or not a directory)
// without the program's name; host paths in it are made printable.
std::string LoadDriveMap(const std::string& map);
// The same for the environment variable TARNVEX_DRIVES.
std::string LoadDriveMapFromEnvironment();
// Makes the drive holding a host directory current, with that directory as
// its current directory (the deepest drive root wins).  Returns "" or a
// one-line error like LoadDriveMap's when the directory lies outside every
// drive, cannot be reached through DOS names, or cannot be resolved (a path
// longer than the system's limit says so).  role names the directory in the
// error ("start directory", "home directory").
std::string SetStartLocation(const std::string& hostDirectory,
                             std::string_view role = "start directory");
// SetStartLocation for the process's working directory.
std::string SetStartLocationFromWorkingDirectory();

// DOS function 0Eh: makes a mapped drive current; other numbers are ignored.
// The drive itself is not touched.
void SelectDisk(int drive);
// DOS function 19h.
int CurrentDrive();
bool DriveExists(int drive);
// One more than the highest mapped drive number.
int LastDrive();
// The equipment word's floppy count: 2 when B: is mapped, 1 when only A: is,
// else 0.  B: is a second name of A: only when the count is 1, and then B: is
// not mapped, so no drive letter is ever a phantom here.
int FloppyCount();
// Current directory of a drive (DOS function 47h): "" for the root, else the
// components joined by "\" without leading or trailing "\" (DOS\UTIL).
// Paths are not limited to DOS's 64 characters.
DosError GetCurrentDirectory(int drive, std::string& path);
// DOS function 3Bh: changes the current directory of the path's drive (the
// current drive stays).  A missing directory gives 76; ".." above the root 76.
DosError ChangeDirectory(const std::string& dosPath);
// The host path of a DOS path.  The directories must exist; the last
// component is the entry it resolves to, or appended as written when it names
// no entry (so a file that a program will create has a host path too).
DosError HostPath(const std::string& dosPath, std::string& hostPath);

struct DiskSpace {
  std::uint64_t freeBytes = 0;  // what an unprivileged user can still write
  std::uint64_t totalBytes = 0;
};
// DOS function 36h for the file system holding the drive's current directory.
DosError DiskFreeSpace(int drive, DiskSpace& space);

// ---- Directories and files ------------------------------------------------

// DOS function 39h.  The name must be a valid DOS name; an existing entry or
// an invalid name gives 75.
DosError MakeDirectory(const std::string& dosPath);
// DOS function 3Ah.  A directory that is not empty, read-only, a root, or the
// current directory of a drive gives 75.
DosError RemoveDirectory(const std::string& dosPath);
// DOS function 41h as the program uses it: deletes every normal file (not
// hidden, system or directory) that the name or wildcard mask matches.  None
// found gives 53; a read-only file gives 75 and stops there.
DosError DeleteFile(const std::string& dosMask);
// DOS function 56h: renames a file or directory within its directory to a
// valid DOS name, which stays the host name (in UTF-8).  A missing entry gives
// 53; a system entry, an invalid new name or one that names another entry 75.
DosError RenameFile(const std::string& dosPath, const std::string& newName);

enum class FileAccess { Read, Write, ReadWrite };
// Creates a file or truncates an existing one, open for reading and writing.
// A read-only or directory entry gives 75; an invalid new name 64.
DosError CreateFile(const std::string& dosPath, int& handle);
// Opens an existing regular file.  Writing to a read-only file gives 75.
DosError OpenFile(const std::string& dosPath, FileAccess access, int& handle);
// Reads up to size bytes; got is 0 at the end of the file.
DosError ReadFile(int handle, void* buffer, std::size_t size, std::size_t& got);
// Writes all bytes; a full disk gives 61.
DosError WriteFile(int handle, const void* data, std::size_t size);
DosError SeekFile(int handle, std::uint64_t offset);
DosError FileLength(int handle, std::uint64_t& length);
DosError CloseFile(int handle);
// An open file that closes itself: the destructor closes a file still open
// (a way out that unwinds past its owner, such as the program's end, with
// nobody left to tell), and Close closes it where it is used and gives the
// result.
class OpenedFile {
 public:
  OpenedFile() = default;
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  // OpenFile into this object; a file it still holds is closed first.
  DosError Open(const std::string& dosPath, FileAccess access);
  // CloseFile; nothing to do (Ok) when no file is open.
  DosError Close();
  int Handle() const { return handle_; }

 private:
  int handle_ = -1;
};
// Writes a whole file safely: a temporary file in the same directory, flushed
// to the disk, then renamed over the old one; any failure leaves the old file
// as it was.  A read-only file, a directory or a system entry gives 75.  It
// writes only into a directory that the user owns, never through a link and
// never over a file of another user: such a write gives 70 (permission
// denied) and changes nothing.
DosError ReplaceFile(const std::string& dosPath, const std::string& bytes);

// ---- Commands on listed files ----------------------------------------------
//
// A line of a file list stands for the host file it was read from.  A command
// on such files opens the directory they were listed in by handle, checks
// that it is still that directory (device and inode), and reaches every file
// by its host name relative to that handle; nothing looks a file up again by
// its DOS name, and no link at the last component is followed for a change.

// The directory a file list was read from.
struct ListedDirectory {
  std::string dosPath;  // as the list was read: C:\DOCS\ (with the last "\")
  std::string host;     // its host path then
  char drive = 0;
  std::uint64_t device = 0, inode = 0;
};

// A directory a command acts in, open until the object goes.
class DirectoryHandle {
 public:
  DirectoryHandle() = default;
  ~DirectoryHandle();
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;

  // Opens the directory a DOS path names now (a copy's target).
  DosError Open(const std::string& dosDirectory);
  // Opens a listed directory again; 76 when it has gone or something else
  // (another directory, a link to one) now stands at its path.
  DosError Reopen(const ListedDirectory& listed);
  // Opens the directory that holds an open one, by the host path that one was
  // opened by; name receives its name there.  A root has none (76).
  DosError OpenParentOf(const DirectoryHandle& child, HostName& name);

  int Fd() const { return fd_; }
  char Drive() const { return drive_; }
  const std::string& Host() const { return host_; }
  // The host path of an entry here, for handing to another program.
  std::string HostPathOf(const HostName& name) const;

 private:
  DosError OpenHost(const std::string& host, char drive);
  void Close();

  int fd_ = -1;
  char drive_ = 0;
  std::string host_;
};

// One entry of an open directory as it is now, a link at it not followed.
struct EntryState {
  bool exists = false;
  bool link = false;                    // the entry is a symbolic link
  int attribute = 0;                    // as a listing gives it (a link: its target's)
  std::uint64_t device = 0, inode = 0;  // of the file a link leads to
};
DosError ProbeEntry(const DirectoryHandle& dir, const HostName& name, EntryState& state);
// The free space of the file system that holds an open directory.
DosError DirectoryFreeSpace(const DirectoryHandle& dir, DiskSpace& space);
// The DOS names of an open directory's listed entries by host name, from one
// read of the directory.
DosError ReadDosNames(const DirectoryHandle& dir, std::map<HostName, std::string>& names);

// Deletes one listed file as DOS function 41h deletes a name: a hidden,
// system or directory entry is not found (53), a read-only file gives 75.  A
// link is removed itself, never the file it leads to.
DosError DeleteListedFile(const DirectoryHandle& dir, const HostName& name);

// ---- Programs that may run ---------------------------------------------------

// Whether a program file may be run, or recorded as a tool.  A link is
// judged by what it leads to: every directory on the way (the one holding the
// name and the one holding each link's target) and the file itself.  The
// program's own home holds links to the installed files, so links are
// followed rather than refused.
enum class Trust {
  Trusted,          // a regular file the user may execute, changeable by root and the user alone
  Missing,          // no such file, or a link that leads nowhere
  NotProgram,       // not a regular file the user may execute
  OthersCanChange,  // another user owns the file or a directory on the way, or group
                    // or others may write to one of them
};
Trust ProgramTrust(const std::string& dosPath);

// One entry of an open directory as it is now.
struct DirectoryEntry {
  HostName name;
  EntryState state;
};
// Every entry of an open directory, read through its handle: "." and ".." and
// entries that vanish while it is read are left out.
DosError ReadEntries(const DirectoryHandle& dir, std::vector<DirectoryEntry>& entries);

// A directory to be removed, open by handle together with the directory that
// holds it from before the user is asked until it is gone.
class RemovableDirectory {
 public:
  // Opens the directory a file list was read from; 76 when it has gone or
  // something else now stands at its path, 75 for a drive's root.
  DosError Open(const ListedDirectory& listed);
  // Opens the directory a DOS path names now (an empty file list records no
  // directory to check against).
  DosError Open(const std::string& dosDirectory);
  // 76 unless its path, and its name in the parent opened with it, still lead
  // to the directory opened; a link in its place never does.
  DosError Check() const;
  // Check, then removes the directory relative to its parent's handle.  One
  // that still holds entries, is read-only, or is the current directory of a
  // drive gives 75.
  DosError Remove() const;

  const DirectoryHandle& Directory() const { return dir_; }

 private:
  DosError OpenParent();

  ListedDirectory listed_;
  DirectoryHandle dir_, parent_;
  HostName name_;
};

// ---- Copying a file -------------------------------------------------------
//
// A copy never harms its target before all of it is safely written: the data
// go to a temporary file in the target's directory (unnamed where the file
// system allows it, so that not even a killed program leaves a part behind),
// flushed to the disk, which then takes the target's place in one step.  A
// failure or an abandoned copy removes the temporary file and leaves an old
// target byte for byte as it was.  A target that is a link is replaced by the
// copy, never written through.

struct FileCopy {
  FileCopy() = default;
  ~FileCopy();
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;

  int source = -1;                                        // the source, open for reading
  std::uint64_t length = 0;                               // the source's length when it was opened
  unsigned sourceMode = 0;                                // the source's permission bits
  std::int64_t sourceSeconds = 0, sourceNanoseconds = 0;  // its modification time
  char sourceDrive = 0;
  int targetDir = -1;       // the target's directory (a handle of the copy's own)
  HostName targetName;      // the name the copy gets there
  std::string targetHost;   // its host path, for messages and the test seam
  int temporary = -1;       // the temporary file, open for writing
  HostName temporaryName;   // its name in targetDir; empty when it has none
  int temporarySlot = -1;   // where that name is registered for removal at the end
  bool replaces = false;    // true when it replaces an old target
  unsigned targetMode = 0;  // the permission bits the new file gets
  unsigned targetOwner = 0, targetGroup = 0;
  bool keepOwner = false;  // give an old target's owner back (root only)
  char targetDrive = 0;
};

// Opens a listed regular file (a link to one is followed) as the source.
DosError OpenCopySource(const DirectoryHandle& dir, const HostName& name, FileCopy& copy);
// Creates the temporary file for the target name in the directory.  An
// existing target that is read-only, a directory or a system entry gives 75.
DosError CreateCopyTarget(const DirectoryHandle& dir, const HostName& name, FileCopy& copy);
// Copies size bytes at offset of the source to the same offset of the
// temporary file, as fast as the system allows (copy_file_range, else large
// reads and writes).  A full disk gives 61.
DosError CopyFileRange(FileCopy& copy, std::uint64_t offset, std::uint64_t size);
// Closes the source once its data are copied.
void CloseCopySource(FileCopy& copy);
// Gives the temporary file the source's modification time and the permission
// bits (an old target's, else the source's less the umask, as cp gives them).
DosError SealCopy(FileCopy& copy);

// Copies written into one directory and not yet named, made durable together.
using CopyGroup = std::vector<std::unique_ptr<FileCopy>>;
// How many copies may wait in a group: each holds two descriptors, and the
// process keeps at least half of those it may open for everything else.
std::size_t MostCopiesInGroup();
// Puts the data of every copy of the group on the disk.
DosError SyncCopies(const CopyGroup& group);
// Puts a copy whose data are on the disk in the target's place and closes
// its temporary file.  A new target never replaces an entry that appeared
// meanwhile (75).  On failure the temporary file stays for another try
// (abandoning or destroying the copy removes it).
DosError NameCopy(FileCopy& copy);
// Makes the names given in a directory durable.
DosError SyncNames(const DirectoryHandle& dir);
// The steps above for one copy: seal, flush, name, the directory flushed.
// On failure the temporary file is removed.
DosError CommitCopy(FileCopy& copy);
// Removes the temporary file, if any; the target stays as it was.
void AbandonCopyTarget(FileCopy& copy);
// Closes the source and abandons an unfinished target (the destructor does
// the same).
void CloseCopy(FileCopy& copy);

// ---- Directory search -----------------------------------------------------

// The 43-byte DOS find data area.
#pragma pack(push, 1)
struct FindData {
  std::uint8_t reserved[21] = {};  // DOS keeps its search state here; unused
  std::uint8_t attribute = 0;
  std::uint16_t time = 0;  // packed time of the last write
  std::uint16_t date = 0;  // packed date of the last write
  std::uint32_t size = 0;  // sizes of 4 GiB and more read 0FFFFFFFFh
  char name[13] = {};      // NAME.EXT, NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(FindData) == 43);

struct FindSearch;  // the entries of one search, held by the host side

// One search: the DOS data of the entry found last, and where the search
// stands.  Each search owns its record; a copy continues independently.
struct FindRecord {
  FindData data;
  std::uint64_t fullSize = 0;  // the size without the 32-bit limit
  HostName hostName;           // host name of the entry found
  std::shared_ptr<const FindSearch> search;
  std::size_t next = 0;

  std::string Name() const;  // the name field up to its NUL
};

// DOS function 4Eh.  mask is a directory path and a name or wildcard mask
// (C:\DOS\*.*).  Normal files always match; hidden, system and directory
// entries only when their bits are in attributes; attributes 08h alone asks
// for the volume label, which no drive has.  Entries come "." and ".." first
// (outside a root), then in byte order of their DOS names.  No match gives
// kNoMoreFiles; a missing directory 76.
DosError FindFirst(const std::string& mask, int attributes, FindRecord& record);
// DOS function 4Fh; kNoMoreFiles after the last entry.
DosError FindNext(FindRecord& record);
// The directory a wildcard search read (host path, drive, device and inode;
// the DOS path is the caller's); false for a search of one name.
bool SearchedDirectory(const FindRecord& record, ListedDirectory& dir);

// While a snapshot lives, each host directory is read from the disk once:
// later searches of the same directory get the entries of that first read.
// A file-list read holds one across its counting and its filling pass, so
// that both passes see the directory in the same state and its entries are
// examined once.  Snapshots nest; the outermost one counts.
class ListingSnapshot {
 public:
  ListingSnapshot();
  ~ListingSnapshot();
  ListingSnapshot(const ListingSnapshot&) = delete;
  ListingSnapshot& operator=(const ListingSnapshot&) = delete;
};

// ---- Directory walks --------------------------------------------------------

// One entry of a directory read by a walk.
struct WalkEntry {
  std::string dosName;
  HostName hostName;
  // The DOS attribute as FindFirst gives it, except that the read-only bit of
  // a regular file is not read (a walk looks at files by name only).
  int attribute = 0;
};

// What a walk reads of each directory.
enum class WalkScope {
  kEverything,  // every listed entry (the installer's search)
  // The directories a tree shows (neither hidden nor system), without a
  // status call or a DOS name for the other entries, except the few whose
  // names could make a directory's alias count up.
  kTreeDirectories,
};

// A directory read for a walk through a whole tree (the tree pane, the
// installer's search): its entries with the DOS names, attributes and order
// that FindFirst gives (DOS name order, without "." and ".."), read once and
// without a status call for plain files.  Subdirectories are opened relative
// to their parent's handle, so a step costs the same at any depth and the
// current directories never move; they are read with the scope of the top.
// A subdirectory must not outlive the directory it was opened from; only the
// directories on the way down are held.
class WalkDirectory {
 public:
  WalkDirectory() = default;
  explicit WalkDirectory(WalkScope scope) : scope_(scope) {}
  ~WalkDirectory();
  WalkDirectory(const WalkDirectory&) = delete;
  WalkDirectory& operator=(const WalkDirectory&) = delete;

  // Reads the directory a DOS path names (C:\DOS\ or C:\DOS): the top of a
  // walk.  Errors as FindFirst (76 path not found, 71 a drive that has gone).
  DosError Open(const std::string& dosDirectory);
  // Reads a subdirectory, an entry with the directory bit.  A directory that
  // cannot be read gives 70, one that has gone 76.
  DosError OpenSubdirectory(const WalkEntry& entry, WalkDirectory& sub) const;

  std::vector<WalkEntry> entries;

 private:
  DosError ReadEntries();
  void Close();
  std::string HostPath() const;

  WalkScope scope_ = WalkScope::kEverything;
  char drive_ = 'C';
  int depth_ = 0;
  // The top's host path, or a subdirectory's host name below parent_.
  const WalkDirectory* parent_ = nullptr;
  std::string host_;
  // The directory's own handle, or -1 when it opens its subdirectories by the
  // path fromAnchor_ relative to an open ancestor's handle anchor_.
  int fd_ = -1;
  int anchor_ = -1;
  std::string fromAnchor_;
};

// ---- Test seam --------------------------------------------------------------

// When set, every host call asks the fault first; a non-zero errno is taken
// as that call's failure and the call is not made.  Operations: "list",
// "stat", "open", "create", "read", "write", "close", "mkdir", "rmdir",
// "unlink", "rename", "fsync", "statvfs" (a copy asks "write" once for each
// range it moves).  Tests use it for failures that root
// cannot meet (permission denied) or that need a special disk (full, read-only).
using DiskFault = std::function<int(std::string_view operation, const std::string& hostPath)>;
void SetDiskFault(DiskFault fault);

}  // namespace platform
