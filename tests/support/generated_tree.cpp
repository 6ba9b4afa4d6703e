#include "tests/support/generated_tree.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/disk.h"

namespace fs = std::filesystem;

namespace testsupport {

void FillGeneratedTree(const TempDrive& drive) {
  for (const char* dir :
       {"DOS/UTIL", "long directory name one/SUB", "long directory name two/SUB/DEEPER",
        "LONGDI~1/INSIDE", "MiXeD/lower", ".hidden/PKZIP/inner", "with blank/caf\xC3\xA9",
        "ctl\001dir/X", "RODIR/SUB", "TARNVEX.EXE/TOOLS", "PKUNZIP.EXE", "no entry/SUB",
        "OPEN/no entry/SUB", "SHUT/SUB", "long directory name four", "long directory name five"}) {
    drive.MakeDir(dir);
  }
  // Files take alias numbers from the directories' stems too: "lo file 21811"
  // hashes as "long directory name five" does and comes first in byte order,
  // so it is LOAEEF~1 and the directory LOAEEF~2; a file keeps the name
  // lo000b~1, so "long directory name four" is LO000B~2.
  drive.MakeFile("long directory name three", "x");
  drive.MakeFile("lo file 21811", "x");
  drive.MakeFile("lo000b~1", "x");
  drive.MakeFile("a long file name.text", "x");
  drive.MakeFile("file.txt", "x");
  drive.MakeFile(".profile", "x");
  // A dangling link takes no alias number; links to directories are not walked.
  fs::create_symlink(drive.Host("gone"), drive.Host("long directory name aaa"));
  fs::create_directory_symlink(drive.Root(), drive.Host("DOS/UP"));
  fs::create_directory_symlink(drive.Host("DOS"), drive.Host("long link to dos"));
  fs::create_symlink(drive.Host("file.txt"), drive.Host("LINKF"));
  fs::create_symlink(drive.Host("DOS/LOOP"), drive.Host("DOS/LOOP"));
  mkfifo(drive.Host("DOS/pipe").c_str(), 0600);

  std::string chain = "DEEP";
  for (int level = 1; level <= 100; ++level) chain += "/L" + std::to_string(level % 7);
  drive.MakeDir(chain);

  // Tools: found in plain directories; the later match in walk order wins.
  drive.MakeFile("DOS/UTIL/PKZIP.EXE", "x");
  drive.MakeFile("long directory name two/SUB/PKZIP.EXE", "x");
  drive.MakeFile(".hidden/PKZIP.EXE", "x");  // a hidden directory is not searched
  drive.MakeFile("RODIR/ARC.EXE", "x");      // nor a read-only one
  drive.MakeFile("DOS/ARC.EXE", "x");
  drive.SetReadOnly("DOS/ARC.EXE", true);  // a read-only file is found
  drive.MakeFile(chain + "/SCAN.EXE", "x");
  drive.MakeFile("no entry/SCAN.EXE", "x");
  fs::create_symlink(drive.Host("gone"), drive.Host("OPEN/SCAN.EXE"));           // dangling
  fs::create_directory_symlink(drive.Host("DOS"), drive.Host("MiXeD/ARC.EXE"));  // system entry
  drive.SetReadOnly("RODIR", true);
  drive.SetReadOnly("PKUNZIP.EXE", true);  // a read-only directory is compared by name
  fs::permissions(drive.Host("SHUT"), fs::perms::none);  // unreadable unless root
}

void InjectUnreadable() {
  platform::SetDiskFault([](std::string_view operation, const std::string& host) {
    return operation == "list" && host.ends_with("/" + unreadableName) ? EACCES : 0;
  });
}

}  // namespace testsupport
