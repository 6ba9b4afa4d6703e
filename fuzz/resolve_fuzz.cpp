// DOS path resolution on a small drive: any path either fails or leads to a
// place inside the drive (never through a link or ".." above its root), a
// directory changed to reads back as a path that leads to it again, and a
// search finds DOS names only.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/fuzz_drive.h"

namespace {

namespace fs = std::filesystem;

void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, path.c_str());
  std::abort();
}

const fuzzsupport::FuzzDrive& Drive() {
  static const fuzzsupport::FuzzDrive drive;
  return drive;
}

// The drive: nested directories, names that are not DOS names, names that
// differ only in case, an alias-like name, hidden names and links that lead
// out of the drive.
void MakeTree(const fs::path& root) {
  for (const char* dir : {"DOS/UTIL", "Long Directory Name/sub dir", ".hidden/X", "GAMES"}) {
    fs::create_directories(root / dir);
  }
  for (const char* file : {"A.TXT", "a.txt", "LONGNA~1.TXT", "longname.text", "DOS/UTIL/X.COM",
                           "Long Directory Name/file name.doc", ".profile"}) {
    std::ofstream(root / file) << "x";
  }
  fs::create_directory_symlink("/", root / "OUT");
  fs::create_directory_symlink("..", root / "DOS/UP");
  fs::create_symlink("/etc/passwd", root / "PASSWD");
  fs::create_symlink("missing", root / "DANGLING");
}

// Host paths of new names may be longer than the system takes (a CP437 name
// grows in UTF-8): the checks use the non-throwing calls, and a path the
// system cannot resolve is judged by its text.
bool Inside(const fs::path& root, const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error) resolved = path.lexically_normal();
  const std::string text = resolved.string();
  const std::string base = root.string();
  return text == base || text.rfind(base + "/", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeTree(Drive().Root());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& root = Drive().Root();
  // Whole, NUL bytes included: a path holding control characters is refused.
  const std::string path(reinterpret_cast<const char*>(data), size);

  std::string host;
  if (!platform::HostPath(path, host)) {
    // A link is an entry of its directory; everything else must lie inside.
    std::error_code error;
    const fs::path place =
        fs::is_symlink(host, error) ? fs::path(host).parent_path() : fs::path(host);
    if (!Inside(root, place)) Fail("a path leads out of the drive", path);
  }

  if (!platform::ChangeDirectory(path)) {
    std::string current;
    if (platform::GetCurrentDirectory(2, current)) Fail("no current directory after", path);
    if (platform::HostPath("C:\\" + current, host)) Fail("the current directory is lost", path);
    std::error_code error;
    if (!Inside(root, host) || !fs::is_directory(host, error))
      Fail("changed out of the drive", path);
    if (platform::ChangeDirectory("C:\\")) Fail("the root cannot be made current", path);
  }

  platform::FindRecord record;
  int found = 0;
  for (platform::DosError error = platform::FindFirst(path, 0x37, record); !error && found < 64;
       error = platform::FindNext(record), ++found) {
    const std::string name = record.Name();
    if (name.empty() || name.size() > 12 || name.find(' ') != std::string::npos) {
      Fail("a search found no DOS name", std::string(path).append(" -> ").append(name));
    }
  }
  return 0;
}
