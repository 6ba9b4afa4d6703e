// DOS names, aliases and wildcard masks.
#include "platform/dosnames.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/terminal/cp437.h"

namespace platform {
namespace {

// Code page 437's small accented letters whose capitals it also holds.
// clang-format off
constexpr unsigned char kAccentedPairs[][2] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};
// clang-format on

char UpperChar(char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  for (const auto& pair : kAccentedPairs) {
    if (static_cast<unsigned char>(ch) == pair[0]) return static_cast<char>(pair[1]);
  }
  return ch;
}

char LowerChar(char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch - 'A' + 'a');
  for (const auto& pair : kAccentedPairs) {
    if (static_cast<unsigned char>(ch) == pair[1]) return static_cast<char>(pair[0]);
  }
  return ch;
}

bool AllDosNameChars(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return IsDosNameChar(static_cast<unsigned char>(ch)); });
}

// The valid characters of a text, upper-cased, at most maxLength of them.
std::string CleanPart(std::string_view text, std::size_t maxLength) {
  std::string out;
  for (char ch : text) {
    if (out.size() == maxLength) break;
    if (IsDosNameChar(static_cast<unsigned char>(ch))) out += ch;
  }
  return UpperCase(out);
}

// The parts of an alias that do not depend on its number.
struct AliasStem {
  std::string prefix;  // "." for dot names
  std::string base;    // up to 2 valid characters of the name
  std::string hash;    // 4 hexadecimal digits of the host name's hash
  std::string ext;     // up to 3 valid characters
};

// FNV-1a over the host name's bytes, folded to 16 bits: the same on every
// machine and in every run, so an alias never changes with the program.
std::uint16_t NameHash(const std::string& bytes) {
  std::uint32_t hash = 2166136261u;
  for (char ch : bytes) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
}

std::string HexDigits(std::uint16_t value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits(4, '0');
  for (int i = 3; i >= 0; --i, value = static_cast<std::uint16_t>(value >> 4)) {
    digits[static_cast<std::size_t>(i)] = kHex[value & 0xF];
  }
  return digits;
}

// The parts of an alias that the name's text gives, without the hash.
AliasStem TextStemOf(std::string_view dosText) {
  AliasStem stem;
  std::string_view rest = dosText;
  if (!rest.empty() && rest.front() == '.') {
    stem.prefix = ".";
    rest.remove_prefix(1);
  }
  const std::size_t dot = rest.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    stem.base = CleanPart(rest.substr(0, dot), 2);
    stem.ext = CleanPart(rest.substr(dot + 1), 3);
  } else {
    stem.base = CleanPart(rest, 2);
  }
  return stem;
}

// The alias with its count: the name part holds the base and the hash less
// what the tail and (for a dot name) the 12-character limit leave no room
// for; the base gives way first.
std::string AliasWithNumber(const AliasStem& stem, int number) {
  std::string tail(1, '~');
  tail += std::to_string(number);
  const std::size_t extPart = stem.ext.empty() ? 0 : stem.ext.size() + 1;
  std::size_t room = tail.size() < 8 ? 8 - tail.size() : 0;
  if (!stem.prefix.empty()) {
    const std::size_t dotRoom = 11 > tail.size() + extPart ? 11 - tail.size() - extPart : 0;
    room = std::min(room, dotRoom);
  }
  const std::size_t full = stem.base.size() + stem.hash.size();
  const std::size_t drop = std::min(stem.base.size(), full > room ? full - room : 0);
  std::string body = stem.base.substr(0, stem.base.size() - drop) + stem.hash;
  body.resize(std::min(body.size(), room));
  std::string alias = stem.prefix + body + tail;
  if (!stem.ext.empty()) alias += "." + stem.ext;
  return alias;
}

// Splits a DOS name or mask into its name part and its extension (after the
// last dot; a leading dot belongs to the name part, and so do "." and "..").
void SplitExtension(std::string_view text, std::string_view& name, std::string_view& ext) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || text == "..") {
    name = text;
    ext = {};
    return;
  }
  name = text.substr(0, dot);
  ext = text.substr(dot + 1);
}

bool MatchesPart(std::string_view text, std::string_view pattern) {
  std::size_t i = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (i < text.size()) ++i;
      continue;
    }
    if (i >= text.size() || UpperChar(p) != UpperChar(text[i])) return false;
    ++i;
  }
  return i == text.size();
}

// One entry being named: its own name in upper case, or empty and the stem
// of its alias.
struct NamedEntry {
  const HostName* hostName = nullptr;
  std::string name;
  AliasStem stem;
  int caseRank = 0;  // of an own name: which of names equal but for case keeps it
};

// How a host name's DOS text is written: in upper case (0), in lower case
// (1) or mixed (2).  Of names equal but for case the lowest rank keeps the
// name; so a lookup finds the owner of README.TXT by asking for README.TXT
// and then readme.txt, without reading the directory.
int CaseRank(const std::string& text) {
  if (UpperCase(text) == text) return 0;
  return LowerCase(text) == text ? 1 : 2;
}

NamedEntry NamedEntryOf(const HostName& hostName) {
  NamedEntry entry;
  entry.hostName = &hostName;
  bool exact = false;
  std::string text = DosTextOf(hostName, exact);
  if (exact && IsDosName(text)) {
    entry.caseRank = CaseRank(text);
    entry.name = UpperCase(text);
  } else {
    entry.stem = TextStemOf(text);
  }
  return entry;
}

// Whether a host name can have an own name, judged quickly by its bytes: an
// own name has at most 12 characters, each at most 3 bytes in UTF-8.
bool MayHaveOwnName(std::string_view bytes) {
  if (bytes.size() <= 12) return true;
  return bytes.size() <= 36 &&
         std::any_of(bytes.begin(), bytes.end(), [](char ch) { return (ch & 0x80) != 0; });
}

// True when entry a keeps an own name that entry b also has: the lower case
// rank, else the first host name in byte order.
bool KeepsBefore(const NamedEntry& a, const NamedEntry& b) {
  if (a.caseRank != b.caseRank) return a.caseRank < b.caseRank;
  return *a.hostName < *b.hostName;
}

// Of entries whose own names are equal (they differ only in case) one keeps
// the name; the others get aliases.
void SettleCaseTwins(std::vector<NamedEntry>& entries) {
  std::unordered_map<std::string, NamedEntry*> owners;
  for (NamedEntry& entry : entries) {
    if (entry.name.empty()) continue;
    auto [owner, first] = owners.try_emplace(entry.name, &entry);
    if (first) continue;
    NamedEntry* twin = &entry;
    if (KeepsBefore(*twin, *owner->second)) std::swap(twin, owner->second);
    bool exact = false;
    twin->stem = TextStemOf(DosTextOf(*twin->hostName, exact));
    twin->name.clear();
  }
}

// Settles the entries' own names against each other and against the others
// that have one of them in another case; then, where an entry needs an
// alias, adds the others that could take it: every own name, and the aliases
// of the same group.  An alias holds "." exactly where its prefix and
// extension put one, so aliases of different groups never meet.
void SettleWithOthers(const std::vector<HostName>& others, std::vector<NamedEntry>& entries) {
  std::unordered_set<std::string> ownNames;
  for (const NamedEntry& entry : entries) {
    if (!entry.name.empty()) ownNames.insert(entry.name);
  }
  std::vector<const HostName*> rest;
  for (const HostName& hostName : others) {
    if (!ownNames.empty() && MayHaveOwnName(hostName.Bytes())) {
      NamedEntry entry = NamedEntryOf(hostName);
      if (!entry.name.empty() && ownNames.contains(entry.name)) {
        entries.push_back(std::move(entry));
        continue;
      }
    }
    rest.push_back(&hostName);
  }
  SettleCaseTwins(entries);
  std::set<std::pair<std::string, std::string>> groups;  // (prefix, extension)
  for (const NamedEntry& entry : entries) {
    if (entry.name.empty()) groups.emplace(entry.stem.prefix, entry.stem.ext);
  }
  if (groups.empty()) return;
  for (const HostName* hostName : rest) {
    NamedEntry entry = NamedEntryOf(*hostName);
    if (!entry.name.empty() || groups.contains({entry.stem.prefix, entry.stem.ext})) {
      entries.push_back(std::move(entry));
    }
  }
  SettleCaseTwins(entries);  // twins among the own names just added
}

// Gives each entry without an own name its alias.  Aliases that collide with
// an own name or with each other count up in the byte order of their host
// names.
void NameAliases(std::vector<NamedEntry>& entries) {
  std::vector<NamedEntry*> aliased;
  std::unordered_set<std::string> taken;  // upper-cased DOS names in use
  for (NamedEntry& entry : entries) {
    if (entry.name.empty()) {
      aliased.push_back(&entry);
    } else if (entry.name.find('~') != std::string::npos) {
      taken.insert(UpperCase(entry.name));  // every alias holds a "~"
    }
  }
  std::sort(aliased.begin(), aliased.end(),
            [](const NamedEntry* a, const NamedEntry* b) { return *a->hostName < *b->hostName; });
  for (NamedEntry* entry : aliased) {
    entry->stem.hash = HexDigits(NameHash(entry->hostName->Bytes()));
    int number = 0;
    do {
      entry->name = AliasWithNumber(entry->stem, ++number);
    } while (!taken.insert(UpperCase(entry->name)).second);
  }
}

}  // namespace

bool IsDosNameChar(unsigned char ch) {
  if (ch >= 0x80) return true;
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
    return true;
  }
  return std::string_view("_^$~!#%&-{}()@'`").find(static_cast<char>(ch)) != std::string_view::npos;
}

bool IsShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !AllDosNameChars(base)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view ext = name.substr(dot + 1);
  return !ext.empty() && ext.size() <= 3 && AllDosNameChars(ext);
}

bool IsDosName(std::string_view name) {
  if (!name.empty() && name.front() == '.') {
    return name.size() <= 12 && IsShortName(name.substr(1));
  }
  return IsShortName(name);
}

std::string DosTextOf(const HostName& host, bool& exact) {
  std::string_view hostName = host.Bytes();
  exact = true;
  const bool ascii = std::all_of(hostName.begin(), hostName.end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (ascii) return std::string(hostName);
  std::string text;
  while (!hostName.empty()) {
    const terminal::Utf8Char ch = terminal::DecodeUtf8Char(hostName);
    if (ch.status != terminal::Utf8Char::kComplete) {
      exact = false;
      text += '_';
      hostName.remove_prefix(1);
      continue;
    }
    const int code = ch.cp < 0x80 ? static_cast<int>(ch.cp) : terminal::Cp437FromUnicode(ch.cp);
    if (code < 0) {
      exact = false;
      text += '_';
    } else {
      text += static_cast<char>(code);
    }
    hostName.remove_prefix(ch.size);
  }
  return text;
}

HostName HostNameOf(std::string_view dosText) { return HostName(terminal::Cp437ToUtf8(dosText)); }

bool HasOwnName(const HostName& hostName) {
  bool exact = false;
  const std::string text = DosTextOf(hostName, exact);
  return exact && IsDosName(text);
}

std::vector<std::string> AssignDosNames(const std::vector<HostName>& hostNames) {
  return AssignDosNames(hostNames, {});
}

std::vector<std::string> AssignDosNames(const std::vector<HostName>& named,
                                        const std::vector<HostName>& others) {
  if (named.empty()) return {};
  std::vector<NamedEntry> entries;
  entries.reserve(named.size());
  for (const HostName& hostName : named) entries.push_back(NamedEntryOf(hostName));
  SettleWithOthers(others, entries);
  NameAliases(entries);
  std::vector<std::string> dosNames(named.size());
  for (std::size_t i = 0; i < named.size(); ++i) dosNames[i] = std::move(entries[i].name);
  return dosNames;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = UpperChar(ch);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = LowerChar(ch);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

bool HasWildcards(std::string_view mask) {
  return mask.find_first_of("*?") != std::string_view::npos;
}

bool MatchesMask(std::string_view dosName, std::string_view mask) {
  std::string_view name, ext, maskName, maskExt;
  SplitExtension(dosName, name, ext);
  SplitExtension(mask, maskName, maskExt);
  return MatchesPart(name, maskName) && MatchesPart(ext, maskExt);
}

std::string PrintableHostText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  const auto escape = [&out](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  };
  while (!text.empty()) {
    const terminal::Utf8Char ch = terminal::DecodeUtf8Char(text);
    if (ch.status != terminal::Utf8Char::kComplete) {
      escape(static_cast<unsigned char>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    if (ch.cp < 0x20 || (ch.cp >= 0x7F && ch.cp < 0xA0)) {
      for (std::size_t k = 0; k < ch.size; ++k) escape(static_cast<unsigned char>(text[k]));
    } else if (ch.cp == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(0, ch.size));
    }
    text.remove_prefix(ch.size);
  }
  return out;
}

}  // namespace platform
