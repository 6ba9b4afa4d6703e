#pragma once
// A temporary directory of files for the compatibility-command tests, and the
// EICAR test string, put together at run time so that it is never stored in
// a file of the repository.
#include <string>

namespace toolstest {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // The host path of a name inside ("" for the directory itself).
  std::string Path(const std::string& name = "") const;
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;
  void MakeDirectory(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string root_;
};

// The 68-character EICAR anti-virus test string.
std::string EicarTestString();

}  // namespace toolstest
