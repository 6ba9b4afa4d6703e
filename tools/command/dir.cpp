// DIR: the listing of a directory as DOS shows it, in full or wide (/W), a
// screen at a time (/P).
#include <cstdint>
#include <cstdio>

#include "platform/dosnames.h"
#include "tools/command/internal.h"

namespace command {
namespace {

struct DirOptions {
  bool wide = false;
  bool pages = false;
};

// 1234567 as "1,234,567".
std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// A text longer than the width comes back whole, not cut.
std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// NAME.EXT as the two columns "NAME     EXT".
std::string NameColumns(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return Padded(name, 12);
  return Padded(name.substr(0, dot), 8) + " " + Padded(name.substr(dot + 1), 3);
}

// The packed DOS date and time as "MM-DD-YY  HH:MMa".
std::string Stamp(std::uint16_t date, std::uint16_t time) {
  // In the DOS packing, hour is bits 11 to 15 and minute bits 5 to 10. The date holds day in bits
  // 0 to 4, month in 5 to 8, and years since 1980 from bit 9, printed modulo 100. Hour 13, minute
  // 5 shows as " 1:05p", and hour 0 as "12:..a".
  const int hour = time >> 11, minute = (time >> 5) & 63;
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", (date >> 5) & 15, date & 31,
                ((date >> 9) + 80) % 100, hour12, minute, hour < 12 ? 'a' : 'p');
  return text;
}

std::string FullLine(const platform::FindRecord& record) {
  const std::string name = record.Name();
  const bool directory = (record.data.attribute & platform::kDirectory) != 0;
  // Both layouts are 26 columns wide (13 + 13, or 12 + 14), so the stamps line up.
  std::string line = directory ? Padded(name, 13) + Padded("<DIR>", 13)
                               : NameColumns(name) + RightAligned(Grouped(record.fullSize), 14);
  return line + " " + Stamp(record.data.date, record.data.time);
}

// An alias is followed by the host's own name, as later DOS versions show
// long names; it is written as the host spells it, control characters escaped.
std::string HostNameColumn(const platform::FindRecord& record) {
  const std::string name = record.Name();
  // The column stays blank for "." and "..", and when the DOS name in UTF-8 already equals the
  // host name.
  if (name == "." || name == ".." || Utf8Of(name) == record.hostName.Bytes()) return "";
  return " " + platform::PrintableHostText(record.hostName.Bytes());
}

std::string WideItem(const platform::FindRecord& record) {
  const bool directory = (record.data.attribute & platform::kDirectory) != 0;
  return directory ? "[" + record.Name() + "]" : record.Name();
}

// Writes lines and, with /P, waits for a key after each screenful.
class Pager {
 public:
  // Pausing only applies when output reaches the console: redirected to a file or NUL, it never
  // waits. With 25 rows it pauses after every 24 lines.
  Pager(const Call& call, bool pages) : call_(call), pages_(pages && call.out.ToConsole()) {}
  // A line of code-page-437 text, and host text written as it is.
  void Line(const std::string& text, const std::string& hostText = "") {
    call_.out.Text(text);
    // Host text goes through Bytes because it is already in the host's encoding and must not be
    // converted from code page 437.
    call_.out.Bytes(hostText);
    call_.out.Text("\n");
    if (pages_ && ++shown_ >= call_.console.Rows() - 1) {
      PauseForKey(call_.console);
      shown_ = 0;
    }
  }

 private:
  const Call& call_;
  bool pages_;
  int shown_ = 0;
};

// Only switch words are checked, in any case; the others are left for PathWords. An unknown switch
// writes its message, and DIR stops before any listing.
bool ReadOptions(const std::vector<std::string>& words, DirOptions& options, Output& out) {
  for (const std::string& word : words) {
    if (!IsSwitch(word)) continue;
    const std::string key = platform::UpperCase(word);
    if (key == "/W") {
      options.wide = true;
    } else if (key == "/P") {
      options.pages = true;
    } else {
      out.Line(kInvalidSwitch + word);
      return false;
    }
  }
  return true;
}

void WriteEntries(const std::vector<platform::FindRecord>& entries, bool wide, Pager& pager) {
  std::string row;
  int inRow = 0;
  for (const platform::FindRecord& record : entries) {
    // A Ctrl+C ends the entries here, and Dir still writes the totals afterwards.
    if (Interrupted()) return;
    if (!wide) {
      pager.Line(FullLine(record), HostNameColumn(record));
      continue;
    }
    // Five names to a row: the first four are padded to 16 columns and the fifth is not, so a full
    // row is 64 columns plus the last name.
    row += ++inRow < 5 ? Padded(WideItem(record), 16) : WideItem(record);
    if (inRow == 5) {
      pager.Line(row);
      row.clear();
      inRow = 0;
    }
  }
  // A last, partial row has its trailing padding cut.
  if (inRow > 0) pager.Line(row.substr(0, row.find_last_not_of(' ') + 1));
}

void WriteTotals(const std::vector<platform::FindRecord>& entries, int drive, Pager& pager) {
  int files = 0;
  std::uint64_t bytes = 0;
  for (const platform::FindRecord& record : entries) {
    // Directories count neither as files nor toward the bytes.
    if ((record.data.attribute & platform::kDirectory) != 0) continue;
    ++files;
    bytes += record.fullSize;
  }
  pager.Line(RightAligned(std::to_string(files), 9) + " file(s)" +
             RightAligned(Grouped(bytes), 15) + " bytes");
  platform::DiskSpace space;
  // The free-space line is written only when DiskFreeSpace returns no error.
  if (!platform::DiskFreeSpace(drive, space)) {
    pager.Line(RightAligned(Grouped(space.freeBytes), 32) + " bytes free");
  }
}

// Every entry the mask finds, "." and ".." included as the search gives them.
platform::DosError ListEntries(const std::string& mask, std::vector<platform::FindRecord>& shown) {
  platform::FindRecord record;
  // The kDirectory attribute lets directories into the search. A FindFirst failure, such as no
  // match, is returned as it is, and the listing ends at the first FindNext error.
  if (platform::DosError error = platform::FindFirst(mask, platform::kDirectory, record))
    return error;
  do {
    shown.push_back(record);
  } while (!platform::FindNext(record));
  return platform::Ok();
}

}  // namespace

void Dir(const Call& call) {
  DirOptions options;
  if (!ReadOptions(call.words, options, call.out)) return;
  const std::vector<std::string> paths = PathWords(call.words);
  const std::string path = paths.empty() ? "" : paths[0];
  std::string directory, mask;
  // No path, or a path naming a directory, lists everything with *.*; any other path is split into
  // a directory and a mask.
  if (path.empty() || IsDirectory(path)) {
    directory = path;
    mask = "*.*";
  } else {
    SplitPath(path, directory, mask);
  }
  const bool hasDrive = path.size() >= 2 && path[1] == ':';
  // The drive is the letter before a colon, or the current drive, numbered from 0 for A.
  const char letter = hasDrive ? static_cast<char>(platform::UpperCase(path.substr(0, 1))[0])
                               : static_cast<char>('A' + platform::CurrentDrive());
  // A drive that does not exist is reported before any header is written.
  if (!platform::DriveExists(letter - 'A')) {
    call.out.Line(kInvalidDrive);
    return;
  }
  Pager pager(call, options.pages);
  pager.Line("");
  pager.Line(std::string(" Volume in drive ") + letter + " has no label");
  std::string full;
  std::vector<platform::FindRecord> shown;
  // A failure to resolve the directory or to find any entry ends the listing with "File not
  // found".
  if (!FullDirectory(directory, full) || ListEntries(JoinPath(directory, mask), shown)) {
    pager.Line("");
    pager.Line(kFileNotFound);
    return;
  }
  pager.Line(" Directory of " + full);
  pager.Line("");
  WriteEntries(shown, options.wide, pager);
  WriteTotals(shown, letter - 'A', pager);
}

}  // namespace command
