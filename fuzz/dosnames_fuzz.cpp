// DOS names for host entries: every directory of host names (NUL-separated
// in the input) gets names of at most 12 characters, without blanks, one per
// entry and distinct ignoring case, that DOS masks match as DOS would.  An
// entry named beside the others, without the dot names when it is none (as a
// tree walk names its directories), gets the same name.  The input's first
// name is also tried as a wildcard mask against every DOS name.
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

  std::set<std::string> own, seen;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (platform::HasOwnName(typed[i])) own.insert(platform::UpperCase(DosText(hostNames[i])));
  }
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    const std::string& dos = dosNames[i];
    const std::string upper = platform::UpperCase(DosText(hostNames[i]));
    // An own name is the host name's code-page-437 text in upper case; of
    // names equal but for case one keeps it, and an alias never takes it.
    const bool keeps = platform::HasOwnName(typed[i]) && dos == upper;
    if (platform::HasOwnName(typed[i]) && !keeps && dos.find('~') == std::string::npos)
      Fail("an own name or an alias", hostNames[i]);
    if (dos.empty() || dos.size() > 12) Fail("1 to 12 characters", dos);
    if (dos.find(' ') != std::string::npos) Fail("no blanks", dos);
    if (platform::UpperCase(dos) != dos) Fail("upper case", dos);
    const std::string_view rest = dos[0] == '.' ? std::string_view(dos).substr(1) : dos;
    if (!platform::IsShortName(rest)) Fail("an 8.3 name (after a leading dot)", dos);
    if (!seen.insert(dos).second) Fail("two entries with one DOS name", dos);
    if (!keeps && own.count(dos) != 0) Fail("alias of an own name", dos);
    if (!platform::MatchesMask(dos, dos)) Fail("a name matches itself as a mask", dos);
    if (!platform::MatchesMask(dos, "*.*")) Fail("*.* matches every name", dos);
    if (!hostNames.empty()) platform::MatchesMask(dos, hostNames.front());
    std::vector<platform::HostName> others;
    for (std::size_t k = 0; k < typed.size(); ++k) {
      if (k != i && (hostNames[i][0] == '.' || hostNames[k][0] != '.')) others.push_back(typed[k]);
    }
    if (platform::AssignDosNames({typed[i]}, others) != std::vector<std::string>{dos}) {
      Fail("named beside the others", hostNames[i]);
    }
  }
  return 0;
}
