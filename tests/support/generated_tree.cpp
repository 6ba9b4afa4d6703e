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
  // Names equal but for case: a file in upper case takes DOCS from the
  // directory docs; of the directories src and Src the lower-case one keeps
  // SRC; the file MIxed comes before the directory Mixed in byte order; a
  // dangling link TWIN is not listed, so the directory Twin keeps TWIN.
  for (const char* dir : {"CASES/docs", "CASES/src", "CASES/Src", "CASES/Mixed", "CASES/Twin"}) {
    drive.MakeDir(dir);
  }
  drive.MakeFile("CASES/DOCS", "x");
  drive.MakeFile("CASES/MIxed", "x");
  fs::create_symlink(drive.Host("gone"), drive.Host("CASES/TWIN"));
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

  // Tools, programs that may run: found in plain directories; the first match
  // in walk order wins.
  const auto tool = [&drive](const std::string& relative) {
    drive.MakeFile(relative, "x");
    fs::permissions(drive.Host(relative), fs::perms(0755));
    fs::permissions(drive.Host(relative).substr(0, drive.Host(relative).rfind('/')),
                    fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  };
  tool("DOS/UTIL/PKZIP.EXE");
  tool("long directory name two/SUB/PKZIP.EXE");
  tool(".hidden/PKZIP.EXE");  // a hidden directory is not searched
  tool("RODIR/ARC.EXE");      // nor a read-only one
  tool("DOS/ARC.EXE");
  drive.SetReadOnly("DOS/ARC.EXE", true);  // a read-only file is found
  tool(chain + "/SCAN.EXE");
  tool("no entry/SCAN.EXE");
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
