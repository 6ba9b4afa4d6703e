#pragma once
// File-system queries: the current drive and directory, selecting a drive,
// free space and the disk-space line, whether a file exists, and counting
// the entries of a directory or of a whole tree.
//
// Each failing disk step runs through the error trap (RunStep), which retries
// it, goes on after it or ends the program; "no file found" is the normal end
// of a search and never an error.
#include <cstdint>
#include <string>

#include "platform/disk.h"

namespace testbox {

// The current drive's letter and a colon: "C:".
std::string GetCurrentDrive();
// "\" for the root, else "\" and the path without a trailing "\" (\DOS\UTIL).
// Long paths are returned whole.
std::string GetCurrentDirectory();
// Makes the drive current and its root the current directory.  A text longer
// than one character is first cut to its first character, in the caller's
// variable too.
void SelectDrive(std::string& drive);
// Free bytes of the current drive's file system (64-bit); 0 when the step
// failed and the user chose to go on.
std::int64_t FreeDiskBytes();
// "Disk size ###,###,###,### bytes ###,###,###,### free" on the last row,
// cleared first, in TextColor on BackgroundColor (DiskSpaceText).  When the
// query fails the line is left as it is (the next disk step reports the
// failure).
void ShowDiskSpace();
// The disk line for a total and a free byte count.  It ends by column 52, so
// that a blank stays between it and the byte total from column 53: sizes
// wider than the 15-character picture are both given in the first of KB, MB,
// GB ... (1,024 of the one before, to the nearest) in which both fit.
std::string DiskSpaceText(std::uint64_t totalBytes, std::uint64_t freeBytes);
// True when a file matches the path or mask with the search attribute 27h
// (read-only, hidden, system and archive files; no directories).
bool FileExists(const std::string& spec);
// Counts the entries of a mask (C:\*.*) into counter and returns it.  With
// the directory bit 10h in the attribute it counts every directory of the
// whole tree below the mask's directory ("." and ".." never), moving the
// current directory into each one and back.
int CountEntries(const std::string& mask, int attribute, int& counter);
// A 16-bit value as unsigned: 65536 added when it is negative.
std::int32_t UnsignedWord(std::int16_t value);

// The steps of a directory walk, through the error trap.  FindFirstFile and
// FindNextFile are true when an entry was found.  Below the walk's starting
// directory (nested), a directory that cannot be read (permission denied) or
// that vanished meanwhile is listed but not entered, without a message.
bool FindFirstFile(const std::string& mask, int attribute, platform::FindRecord& record,
                   bool nested);
bool FindNextFile(platform::FindRecord& record);
bool ChangeDirectoryStep(const std::string& path, bool nested);
// Reads a directory for a walk through a whole tree: the top of the walk
// (a DOS directory) or a subdirectory of a directory read before.  True when
// it was read; a subdirectory is skipped as above.
bool OpenWalkStep(const std::string& dosDirectory, platform::WalkDirectory& top);
bool OpenWalkStep(const platform::WalkDirectory& dir, const platform::WalkEntry& entry,
                  platform::WalkDirectory& sub);
// Opens a file for reading, and closes it, through the error trap.  True when
// it was done; false when the user chose to go on without it.
bool OpenForReadingStep(const std::string& dosPath, platform::OpenedFile& file);
bool CloseStep(platform::OpenedFile& file);
// The directory part of a mask, up to and including its last "\" (C:\DOS\).
std::string MaskDirectory(const std::string& mask);
// The way back from a subdirectory of the mask's directory: ".." on the mask's
// drive (C:..), so that a walk of a drive that is not the current one comes
// back on that drive.
std::string UpOneLevel(const std::string& mask);

}  // namespace testbox
