#pragma once
// The external archivers and the virus scanner: the command lines handed to
// PKUNZIP, PKZIP, ARC and SCAN, and the commands that list archives and scan
// a drive, a directory or the marked files.  Each command line goes to the
// command interpreter on a cleared white-on-black screen; the tool's output
// stays above the pause line.
#include <string>

namespace testkit {

// The archive kind a tool handles, from the last five characters of its path.
enum class ArchiveKind { None, Zip, Arc };
ArchiveKind ArchiveKindOf(const std::string& toolPath);

// tool path + view switch + archive path (the switch holds its blanks).
std::string ArchiveListLine(const std::string& toolPath, const std::string& viewSwitch,
                            const std::string& archivePath);
// PKZIP: tool path + " -a " + archive + " " + file; ARC: " a " instead.
std::string ArchiveAddLine(const std::string& toolPath, const std::string& archivePath,
                           const std::string& filePath);
// SCAN of a place: ScanPath + " " + place + " /a /m ", or " /a " for every
// marked file after the first.
std::string ScanLine(const std::string& scanPath, const std::string& place, bool first);

// Lists each marked archive with the tool; files of the wrong kind are
// refused (one marked file) or asked about (Yes lists it anyway).
void ViewArchive(const std::string& toolPath, const std::string& viewSwitch);
// what = 1 the chosen drive, 2 the chosen directory, 3 the marked files.
void ScanForViruses(int what);

}  // namespace testkit
