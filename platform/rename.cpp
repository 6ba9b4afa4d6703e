// Renaming an entry within its directory (DOS function 56h).
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/dospath.h"

namespace platform {

DosError RenameFile(const std::string& dosPath, const std::string& newName) {
  DosError accessError{75, 0, {}};
  DosPlace parent;
  std::string name;
  if (DosError error = ResolveParent(dosPath, parent, name)) return error;
  // An empty or wildcard source name is refused before any lookup.
  if (name.empty() || HasWildcards(name)) return DosError{53, 0, {}};
  HostEntry entry;
  if (DosError error = LookUp(parent, name, entry)) return error;
  if ((entry.attribute & kSystem) != 0) return accessError;
  if (HasWildcards(newName) || !IsDosName(newName)) return accessError;
  HostEntry existing;
  // The rename goes on only when this lookup finds nothing (53) or finds the entry itself. Any
  // other failure is returned, and a different entry already holding the new name is an access
  // error.
  DosError lookUp = LookUp(parent, newName, existing);
  // A new spelling of the same entry (readme.txt to README.TXT) is no clash.
  if (!lookUp && existing.hostName != entry.hostName) return accessError;
  if (lookUp && lookUp.number != 53) return lookUp;
  const std::string from = JoinHost(parent.host, entry.hostName);
  const std::string to = JoinHost(parent.host, HostNameOf(newName));
  if (int fault = InjectedFault("rename", from))
    return ErrorFromErrno(fault, parent.Letter(), true);
  // Only a change of spelling may replace its own target. Otherwise RENAME_NOREPLACE makes the
  // kernel refuse a name that appeared after the lookup, and that EEXIST is reported as an access
  // error.
  const unsigned flags = existing.hostName == entry.hostName ? 0 : RENAME_NOREPLACE;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) != 0) {
    return errno == EEXIST ? accessError : ErrorFromErrno(errno, parent.Letter(), true);
  }
  return Ok();
}

}  // namespace platform
