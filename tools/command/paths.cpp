// Paths, searches, messages and name patterns shared by the internal commands.
#include <cctype>

#include "platform/dosnames.h"
#include "tools/command/internal.h"

namespace command {

// Error numbers without a case of their own all read "General failure".
std::string ErrorText(const platform::DosError& error) {
  switch (error.number) {
    case 53:
      return kFileNotFound;
    case 76:
      return kPathNotFound;
    case 70:
    case 75:
      return kAccessDenied;
    case 61:
      return "Insufficient disk space";
    case 64:
      return "Invalid filename";
    case 68:
      return kInvalidDrive;
    case 71:
      return "Drive not ready";
    default:
      return "General failure";
  }
}

// A lone "/" is at least two characters short of a switch, so it stays a path word.
bool IsSwitch(const std::string& word) { return word.size() >= 2 && word[0] == '/'; }

std::vector<std::string> PathWords(const std::vector<std::string>& words) {
  std::vector<std::string> paths;
  for (const std::string& word : words) {
    if (!IsSwitch(word)) paths.push_back(word);
  }
  return paths;
}

// Splits at the last "\", "/" or ":". For example, "C:\DOS\X.COM" gives "C:\DOS" and "X.COM",
// "C:\X" keeps the root as "C:\", "\X" gives "\", and "C:X" gives "C:".
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  const std::size_t separator = path.find_last_of("\\/:");
  if (separator == std::string::npos) {
    directory.clear();
    name = path;
    return;
  }
  name = path.substr(separator + 1);
  // The root keeps its "\" (C:\ and \), a drive its ":".
  const bool root = separator == 0 || (separator == 2 && path[1] == ':') || path[separator] == ':';
  directory = path.substr(0, root ? separator + 1 : separator);
}

// A "\" is put between the two only when the directory does not already end in a separator or ":",
// so "C:" and "X" join as "C:X".
std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  const char last = directory.back();
  return last == '\\' || last == '/' || last == ':' ? directory + name : directory + "\\" + name;
}

// Probes with a search for PATH\*.* over directories, hidden and system files. Both success and
// no-more-files mean the directory is there, so an empty directory still counts.
bool IsDirectory(const std::string& path) {
  if (path.empty() || platform::HasWildcards(path)) return false;
  platform::FindRecord record;
  const int all = platform::kDirectory | platform::kHidden | platform::kSystem;
  const int number = platform::FindFirst(JoinPath(path, "*.*"), all, record).number;
  return number == 0 || number == platform::kNoMoreFiles;
}

// Gets the full path by changing into the directory on its drive, reading that drive's current
// directory, then changing back to the saved one. For example, "D:.." from D:\A\B gives "D:\A". It
// fails only if the first read or the change fails.
bool FullDirectory(const std::string& directory, std::string& full) {
  const bool hasDrive = directory.size() >= 2 && directory[1] == ':';
  const int drive = hasDrive ? std::toupper(static_cast<unsigned char>(directory[0])) - 'A'
                             : platform::CurrentDrive();
  const std::string letter(1, static_cast<char>('A' + drive));
  std::string saved;
  if (platform::GetCurrentDirectory(drive, saved)) return false;
  if (!directory.empty() && platform::ChangeDirectory(directory)) return false;
  std::string current;
  platform::IgnoreError(platform::GetCurrentDirectory(drive, current));
  platform::IgnoreError(platform::ChangeDirectory(letter + ":\\" + saved));
  full = letter + ":\\" + current;
  return true;
}

// "." and ".." are dropped, and a search that finds only those reports no-more-files, as if
// nothing matched.
platform::DosError FindAll(const std::string& mask, int attributes,
                           std::vector<platform::FindRecord>& found) {
  found.clear();
  platform::FindRecord record;
  platform::DosError error = platform::FindFirst(mask, attributes, record);
  if (error) return error;
  do {
    const std::string name = record.Name();
    if (name != "." && name != "..") found.push_back(record);
  } while (!platform::FindNext(record));
  return found.empty() ? platform::DosError{platform::kNoMoreFiles, 0, {}} : platform::Ok();
}

namespace {

// One part of a name (the name before the dot or the extension) made from
// the same part of a pattern.
std::string ApplyPart(const std::string& part, const std::string& pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return out + (i < part.size() ? part.substr(i) : "");
    if (pattern[i] != '?') {
      out += pattern[i];
    } else if (i < part.size()) {
      out += part[i];
    }
  }
  return out;
}

// A dot in first place does not start an extension, so ".PROFILE" is all base.
void SplitExtension(const std::string& name, std::string& base, std::string& extension) {
  const std::size_t dot = name.rfind('.');
  const bool has = dot != std::string::npos && dot > 0;
  base = has ? name.substr(0, dot) : name;
  extension = has ? name.substr(dot + 1) : "";
}

}  // namespace

// An empty extension drops the dot. For example, "A.TXT" with "*." gives "A", and "LETTER.TXT"
// with "*.BAK" gives "LETTER.BAK".
std::string ApplyPattern(const std::string& name, const std::string& pattern) {
  std::string base, extension, patternBase, patternExtension;
  SplitExtension(name, base, extension);
  SplitExtension(pattern, patternBase, patternExtension);
  const std::string newBase = ApplyPart(base, patternBase);
  const std::string newExtension = ApplyPart(extension, patternExtension);
  return newExtension.empty() ? newBase : newBase + "." + newExtension;
}

// The newline after the key puts the next output on a line of its own.
void PauseForKey(Console& console) {
  console.Write(kPausePrompt);
  console.ReadKey();
  console.Write("\n");
}

}  // namespace command
