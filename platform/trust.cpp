// Whether a program file may run: nobody but root and the user can change it,
// or change what its name leads to.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/disk.h"

namespace platform {
namespace {

// The kernel's own limit on the links one path may pass through.
constexpr int kMaxLinks = 40;

bool OthersCanChange(const struct stat& status) {
  const bool owned = status.st_uid == 0 || status.st_uid == geteuid();
  return !owned || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string BaseName(const std::string& host) { return host.substr(host.rfind('/') + 1); }

// The real path of the directory that holds a host path; "" when it is gone.
std::string RealDirectory(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  const std::string dir = slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
  char* real = realpath(dir.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string result = real;
  std::free(real);
  return result;
}

std::string ReadLink(const std::string& host) {
  std::string target(4096, '\0');
  const ssize_t size = readlink(host.c_str(), target.data(), target.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) return "";
  target.resize(static_cast<std::size_t>(size));
  return target;
}

// Follows the links of a host path one at a time, judging the directory of
// each step; status receives the final file's.
Trust FollowToFile(std::string& host, struct stat& status) {
  for (int links = 0;; ++links) {
    const std::string dir = RealDirectory(host);
    struct stat dirStatus {};
    if (dir.empty() || stat(dir.c_str(), &dirStatus) != 0) return Trust::Missing;
    if (OthersCanChange(dirStatus)) return Trust::OthersCanChange;
    const std::string base = BaseName(host);
    host = dir == "/" ? "" : dir;
    host += "/";
    host += base;
    if (lstat(host.c_str(), &status) != 0) return Trust::Missing;
    if (!S_ISLNK(status.st_mode)) return Trust::Trusted;
    const std::string target = ReadLink(host);
    if (target.empty() || links == kMaxLinks) return Trust::Missing;
    if (target.front() == '/') {
      host = target;
    } else {
      host = dir;
      host += "/";
      host += target;
    }
  }
}

}  // namespace

Trust ProgramTrust(const std::string& dosPath) {
  std::string host;
  if (HostPath(dosPath, host)) return Trust::Missing;
  struct stat status {};
  if (const Trust way = FollowToFile(host, status); way != Trust::Trusted) return way;
  if (!S_ISREG(status.st_mode) || access(host.c_str(), X_OK) != 0) return Trust::NotProgram;
  return OthersCanChange(status) ? Trust::OthersCanChange : Trust::Trusted;
}

}  // namespace platform
