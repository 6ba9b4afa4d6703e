// DOS names for host entries: every directory of host names (NUL-separated
// in the input) gets names of at most 12 characters, without blanks, one per
// entry, that DOS masks match as DOS would.  An entry named with only the
// others that may equal an alias (as a tree walk names its directories) gets
// the same name.  The input's first name is also tried as a wildcard mask
// against every DOS name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosnames.h"

namespace {

void Fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, name.c_str());
  std::abort();
}

// The names a directory can hold: not empty, not "." or "..", no "/", each once.
std::vector<std::string> HostNames(std::string_view input) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string name(input.substr(start, end - start));
    if (!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
        seen.insert(name).second) {
      names.push_back(name);
    }
    start = end + 1;
  }
  return names;
}

// The code-page-437 text of a host name.
std::string DosText(const std::string& hostName) {
  bool exact = false;
  return platform::DosTextOf(platform::HostName(hostName), exact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> hostNames = HostNames(input);
  std::vector<platform::HostName> typed;
  typed.reserve(hostNames.size());
  for (const std::string& name : hostNames) typed.emplace_back(name);
  const std::vector<std::string> dosNames = platform::AssignDosNames(typed);
  if (dosNames.size() != hostNames.size()) Fail("one DOS name per entry", std::string(input));

  std::set<std::string> kept, seen;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (platform::KeepsHostName(typed[i])) kept.insert(platform::UpperCase(DosText(hostNames[i])));
  }
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    const std::string& dos = dosNames[i];
    const bool keeps = platform::KeepsHostName(typed[i]);
    // A kept name is its host name's code-page-437 text and leads back to it.
    if (keeps && dos != DosText(hostNames[i]))
      Fail("a valid name keeps its spelling", hostNames[i]);
    if (keeps && platform::HostNameOf(dos) != typed[i]) Fail("a kept name leads back", dos);
    if (dos.empty() || dos.size() > 12) Fail("1 to 12 characters", dos);
    if (dos.find(' ') != std::string::npos) Fail("no blanks", dos);
    const std::string_view rest = dos[0] == '.' ? std::string_view(dos).substr(1) : dos;
    if (!platform::IsShortName(rest)) Fail("an 8.3 name (after a leading dot)", dos);
    if (!seen.insert(dos).second) Fail("two entries with one DOS name", dos);
    if (!keeps && kept.count(platform::UpperCase(dos)) != 0) Fail("alias of a kept name", dos);
    if (!platform::MatchesMask(dos, dos)) Fail("a name matches itself as a mask", dos);
    if (!platform::MatchesMask(dos, "*.*")) Fail("*.* matches every name", dos);
    if (!hostNames.empty()) platform::MatchesMask(dos, hostNames.front());
    std::vector<platform::HostName> others;
    for (std::size_t k = 0; k < typed.size(); ++k) {
      if (k != i && platform::MayEqualAnAlias(hostNames[k])) others.push_back(typed[k]);
    }
    if (platform::AssignDosNames({typed[i]}, others) != std::vector<std::string>{dos}) {
      Fail("named with the others that may equal an alias", hostNames[i]);
    }
  }
  return 0;
}
