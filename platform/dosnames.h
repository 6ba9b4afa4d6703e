#pragma once
// DOS names for host directory entries: which host names already are valid
// DOS names, the upper-case aliases of the others, and DOS wildcard masks.
//
// Host names are UTF-8, DOS names code page 437.  The DOS text of a host name
// is its characters in code page 437 (café.txt is café.txt); it is exact when
// every character has a code there and the bytes are valid UTF-8.
//
// Within one directory every entry gets one DOS name of at most 12
// characters, without blanks, that leads back to exactly that entry:
// - an exact DOS text that is a valid 8.3 name is the entry's own name, in
//   upper case as DOS shows names: readme.txt is README.TXT, café.txt is
//   CAFÉ.TXT (letters whose capitals code page 437 lacks stay as they are);
// - a name beginning with "." keeps that dot; the rest must be a valid 8.3
//   name and the whole at most 12 characters, else the rest is aliased;
// - of names equal but for case one keeps the own name: the one in upper
//   case, else the one in lower case, else the first in byte order; the
//   others are aliased;
// - every other name gets an alias such as AN3F2A~1.TXT: up to two characters
//   of the name, four hexadecimal digits of a hash of the host name, "~1" and
//   up to three characters of the extension.  The alias depends on the host
//   name alone, so it stays the same whatever else the directory holds or
//   loses; only when two names would get the same alias (or an alias equals
//   an own name) does the later host name in byte order count up to ~2,
//   ~3 ...  A character without a code-page-437 code (日本語.txt) or a byte
//   that is not UTF-8 stands as "_" in the alias.
//
// Host names and DOS names are distinct types: a HostName holds the bytes of
// a directory entry as the file system has them, a DOS name is code-page-437
// text in a std::string.  One converts to the other only through DosTextOf,
// HostNameOf and the listing that pairs them.
#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The name of a directory entry as the file system holds it.
class HostName {
 public:
  HostName() = default;
  explicit HostName(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit HostName(std::string_view bytes) : bytes_(bytes) {}
  explicit HostName(const char* bytes) : bytes_(bytes) {}

  const std::string& Bytes() const { return bytes_; }
  const char* CStr() const { return bytes_.c_str(); }
  bool Empty() const { return bytes_.empty(); }
  auto operator<=>(const HostName&) const = default;

 private:
  std::string bytes_;
};

// True for the characters DOS allows in a name: letters, digits, bytes of
// 80h and above and _ ^ $ ~ ! # % & - { } ( ) @ ' `.
bool IsDosNameChar(unsigned char ch);
// A name of 1-8 valid characters, optionally "." and 1-3 valid characters.
bool IsShortName(std::string_view name);
// A DOS name as a directory entry may have one: a short name, or "." and a
// short name within 12 characters.
bool IsDosName(std::string_view name);
// The DOS text of a host name; exact as described above.
std::string DosTextOf(const HostName& hostName, bool& exact);
// The host name a DOS text stands for: its characters in UTF-8.
HostName HostNameOf(std::string_view dosText);
// True when the host name's DOS text is a valid DOS name: in upper case it
// is the entry's DOS name unless a name equal but for case keeps it.
bool HasOwnName(const HostName& hostName);
// The DOS names of the entries of one directory, in the order of hostNames.
std::vector<std::string> AssignDosNames(const std::vector<HostName>& hostNames);
// The DOS names of the entries named, as AssignDosNames gives them in a
// directory that holds these and the entries others.  Names beginning with
// "." may be left out of others when no named entry has one.
std::vector<std::string> AssignDosNames(const std::vector<HostName>& named,
                                        const std::vector<HostName>& others);

// Upper and lower case in code page 437: the ASCII letters and the accented
// letters whose capitals the code page holds (é and É, ü and Ü ...); other
// bytes stay.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

// True when the mask holds "*" or "?".
bool HasWildcards(std::string_view mask);
// DOS mask matching, case-insensitive: the name part and the extension part
// (after the last dot) are matched separately; "*" matches the rest of a
// part, "?" one character or the end of the part.  A mask without a dot
// matches names without an extension ("*" is "*."), as with DOS.
bool MatchesMask(std::string_view dosName, std::string_view mask);

// A host path or name as it may be printed outside the screen (standard
// error): UTF-8 characters stay, control characters (C0, DEL, C1) and bytes
// that are not UTF-8 are shown as \xHH, and "\" as "\\", so no file name can
// send the terminal a command.
std::string PrintableHostText(std::string_view text);

}  // namespace platform
