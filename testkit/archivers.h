#pragma once
// The command lines of the external archivers.
#include <string>

namespace testkit {

// The line that unpacks an archive into a directory (a path ending in "\"):
// the tool, its extract switch (used as stored, with its own blanks), the
// archive and the directory without its final "\".  ARC, recognised by the
// switch text " x ", is given the directory followed by "\*.*"
// (C:\ARC.EXE x C:\DL\A.ARC C:\WORK\*.*); PKUNZIP the directory alone
// (C:\PK\PKUNZIP.EXE -x C:\DL\A.ZIP C:\WORK).
std::string ExtractCommandLine(const std::string& toolPath, const std::string& extractSwitch,
                               const std::string& archivePath, const std::string& targetDirectory);

}  // namespace testkit
