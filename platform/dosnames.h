#pragma once
// DOS names for host directory entries: which host names already are valid
// DOS names, the upper-case aliases of the others, and DOS wildcard masks.
//
// Within one directory every entry gets one DOS name of at most 12
// characters, without blanks, that leads back to exactly that entry:
// - a valid 8.3 name keeps its spelling, case included;
// - a name beginning with "." keeps that dot; the rest must be a valid 8.3
//   name and the whole at most 12 characters, else the rest is aliased;
// - every other name gets an alias such as LONGNA~1.TXT, numbered in the byte
//   order of the host names, skipping numbers whose alias equals (ignoring
//   case) a kept name of the directory.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for the characters DOS allows in a name: letters, digits, bytes of
// 80h and above and _ ^ $ ~ ! # % & - { } ( ) @ ' `.
bool IsDosNameChar(unsigned char ch);
// A name of 1-8 valid characters, optionally "." and 1-3 valid characters.
bool IsShortName(std::string_view name);
// True when the host name serves as its own DOS name (see above).
bool KeepsHostName(std::string_view hostName);
// The DOS names of the entries of one directory, in the order of hostNames.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames);

// ASCII upper case; other bytes stay as they are.
std::string UpperCase(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

// True when the mask holds "*" or "?".
bool HasWildcards(std::string_view mask);
// DOS mask matching, case-insensitive: the name part and the extension part
// (after the last dot) are matched separately; "*" matches the rest of a
// part, "?" one character or the end of the part.  A mask without a dot
// matches names without an extension ("*" is "*."), as with DOS.
bool MatchesMask(std::string_view dosName, std::string_view mask);

}  // namespace platform
