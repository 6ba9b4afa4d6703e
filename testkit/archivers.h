#pragma once
// The external archivers and the virus scanner: the calls handed to
// PKUNZIP, PKZIP, ARC and SCAN, and the commands that list archives, create
// them from the marked files and scan a drive, a directory or the marked
// files.  Each call runs on a cleared white-on-black screen; the tool's output
// stays above the pause line.
#include <string>
#include <vector>

#include "platform/interpreter.h"
#include "testkit/directory.h"
#include "testkit/panes.h"

namespace testkit {

// The archive kind a tool handles, from the last five characters of its path
// ("P.EXE" zip, "C.EXE" ARC), upper-cased.
enum class ArchiveKind { None, Zip, Arc };
ArchiveKind ArchiveKindOf(const std::string& toolPath);
// True when the path ends in the kind's extension ("ZIP" or "ARC", the last
// three characters upper-cased; AZIP counts as a zip archive).
bool HasArchiveExtension(const std::string& path, ArchiveKind kind);
// Whether a marked file that is no archive of the tool's kind is handed to
// the tool: with one file marked it is refused with a message (false); with
// several the user is asked, and Yes hands it over anyway.
bool TakeWrongKind(ArchiveKind kind, const std::string& path, int markedFiles);

// A tool call: the tool's DOS path, then its arguments, one word each.  It
// is run as it stands, never through a shell, so no name can change what it
// does.  Switch texts such as " -vm " give their blank-separated words; a
// marked file is the word MarkedProgramWords made of it.
using ToolCall = std::vector<platform::ProgramWord>;

// The marked files as tool arguments (entries 1 to n): each shows its DOS
// path and carries its host path in the directory it was listed from, which
// must still stand at its place (76 when it has gone or been swapped).
platform::DosError MarkedProgramWords(const MarkedFiles& marked,
                                      std::vector<platform::ProgramWord>& words);
// The marked files of the file list as tool arguments, or false after
// refusing: nothing marked (noneMarked), or only the empty-directory line;
// also false when the listed directory has gone and the user gives up.
bool MarkedWordsOrRefuse(const std::string& noneMarked, const PaneList& fileList,
                         std::vector<platform::ProgramWord>& words);

// The call that unpacks an archive into a directory (a path ending in "\"):
// the tool, its extract switch, the archive and the directory without its
// final "\".  ARC, recognised by the switch text " x ", is given the
// directory followed by "\*.*" (C:\ARC.EXE x C:\DL\A.ARC C:\WORK\*.*);
// PKUNZIP the directory alone (C:\PK\PKUNZIP.EXE -x C:\DL\A.ZIP C:\WORK).
ToolCall ExtractCall(const std::string& toolPath, const std::string& extractSwitch,
                     const platform::ProgramWord& archive, const std::string& targetDirectory);
// tool path, view switch, archive path.
ToolCall ArchiveListCall(const std::string& toolPath, const std::string& viewSwitch,
                         const platform::ProgramWord& archive);
// PKZIP: tool path, "-a", archive, file; ARC: "a" instead of "-a".
ToolCall ArchiveAddCall(const std::string& toolPath, const std::string& archivePath,
                        const platform::ProgramWord& file);
// SCAN of a place: ScanPath, place, "/a", "/m"; without "/m" for every marked
// file after the first.
ToolCall ScanCall(const std::string& scanPath, const platform::ProgramWord& place, bool first);

// Runs a tool call on the screen as it stands.  A tool that may not run
// (platform::ProgramTrust) runs nothing: a line at the cursor names it and
// says why ("Not run: C:\PK\PKZIP.EXE can be changed by another user").
void RunTool(const ToolCall& call);

// Lists each marked archive with the tool; files of the wrong kind are
// refused (one marked file) or asked about (Yes lists it anyway).
void ViewArchive(const std::string& toolPath, const std::string& viewSwitch);
// Lets the user choose a target directory and an archive name there, adds
// the marked files to it one tool run at a time, and rebuilds the main
// screen on the target directory.
void CreateArchive(const std::string& toolPath, PaneList& driveList, PaneList& treeList,
                   PaneList& fileList);
// what = 1 the chosen drive, 2 the chosen directory, 3 the marked files.
void ScanForViruses(int what);

}  // namespace testkit
