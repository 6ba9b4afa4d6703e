#pragma once
// The internal commands of COMMAND.EXE and the helpers they share.  Paths and
// names here are DOS text (code page 437) as the platform's disk service
// takes them; each command writes its output and DOS's own messages to the
// output it is given and asks its questions on the console.
#include <string>
#include <vector>

#include "platform/disk.h"
#include "tools/command/console.h"

namespace command {

// What an internal command is given.
struct Call {
  std::vector<std::string> words;  // the arguments, split at blanks, quotes removed
  std::string text;                // the arguments as typed, for ECHO, SET and PATH
  Console& console;
  Output& out;
};

// DOS's messages.
inline const char kFileNotFound[] = "File not found";
inline const char kPathNotFound[] = "Path not found";
inline const char kAccessDenied[] = "Access denied";
inline const char kInvalidDirectory[] = "Invalid directory";
inline const char kInvalidDrive[] = "Invalid drive";
inline const char kBadCommand[] = "Bad command or file name";
inline const char kParameterMissing[] = "Required parameter missing";
inline const char kInvalidSwitch[] = "Invalid switch - ";
inline const char kPausePrompt[] = "Press any key to continue . . .";

// The DOS message for a failed disk call.
std::string ErrorText(const platform::DosError& error);

// A word of the form /X: a switch.
bool IsSwitch(const std::string& word);
// The words that are not switches.
std::vector<std::string> PathWords(const std::vector<std::string>& words);

// The directory part of a path (with its drive, "" for none) and its last name.
void SplitPath(const std::string& path, std::string& directory, std::string& name);
// A name below a directory part: C:\DOCS and A.TXT give C:\DOCS\A.TXT, C: gives C:A.TXT.
std::string JoinPath(const std::string& directory, const std::string& name);
// True when the path names a directory (C:, \, .., DOCS).
bool IsDirectory(const std::string& path);
// The full path of a directory (C:\DOCS) as the drive's current directory
// spells it; false when it is no directory.
bool FullDirectory(const std::string& directory, std::string& full);
// The entries a mask finds with the attributes (see FindFirst), without "."
// and ".."; the error is the search's own when nothing was found.
platform::DosError FindAll(const std::string& mask, int attributes,
                           std::vector<platform::FindRecord>& found);
// A name made from a DOS wildcard pattern, as REN and COPY do: "?" keeps the
// name's character at that place, "*" the rest of the name or extension.
std::string ApplyPattern(const std::string& name, const std::string& pattern);
// The key a pause line waits for: writes "Press any key to continue . . ."
// and reads one key.
void PauseForKey(Console& console);

void Dir(const Call& call);
void Type(const Call& call);
void Copy(const Call& call);
void Delete(const Call& call);
void Rename(const Call& call);
void MakeDir(const Call& call);
void RemoveDir(const Call& call);
void ChangeDir(const Call& call);
// "D:" alone: makes the drive current.
void SelectDrive(char letter, Output& out);

}  // namespace command
