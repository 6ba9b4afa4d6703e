#pragma once
// The command lines of the four compatibility commands and the Debian program
// run that carries out each one.  They take the command lines the shell
// builds (the interpreter has turned DOS paths into host paths):
//
//   PKUNZIP -v|-vm ARCHIVE            unzip -v: the verbose listing
//   PKUNZIP -x|-e ARCHIVE [DIR]       unzip -j -d DIR: every member into DIR
//                                     (or here), without its directories
//   PKZIP -a ARCHIVE FILE...          zip -j -nw: each file under its own name
//   ARC v|l ARCHIVE                   arc v / arc l
//   ARC x|e ARCHIVE [DIR/*.*|DIR]     arc x run in DIR (or here)
//   ARC a ARCHIVE FILE...             arc a: each file under its own name
//   SCAN PLACE... [/a] [/m]           clamscan -r; directories list only what
//                                     is found, then a summary; files are each
//                                     reported in one line, with no summary
//
// Switches are taken in upper or lower case.  /a (all files) is what
// clamscan does anyway; /m (memory) has no meaning on Linux and is accepted.
// Anything else (an unknown switch, a missing archive, file or directory) is
// one error line and nothing runs.
#include <string>
#include <vector>

#include "tools/run.h"

namespace tools {

// Where SCAN finds its signatures.
struct ScanDatabases {
  std::string chosen;  // TARNVEX_SCAN_DATABASE: a database file or directory; "" none
  std::string system;  // ClamAV's own database directory (/var/lib/clamav)
};
// ClamAV's database directory on Debian, filled by clamav-freshclam.
inline const char kClamDatabaseDirectory[] = "/var/lib/clamav";

Plan PlanPkunzip(const std::vector<std::string>& arguments);
Plan PlanPkzip(const std::vector<std::string>& arguments);
Plan PlanArc(const std::vector<std::string>& arguments);
Plan PlanScan(const std::vector<std::string>& arguments, const ScanDatabases& databases);

// True when the directory holds a ClamAV signature database.
bool HoldsClamDatabase(const std::string& directory);

}  // namespace tools
