#pragma once
// Temporary directories mapped as DOS drives for tests.  Each TempDrive is a
// fresh host directory, removed with all it holds when the object goes.
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TempDrive {
 public:
  // Creates the directory and maps it as the only drive with that letter
  // (current drive, root as current directory).
  explicit TempDrive(char letter = 'C');
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::string& Root() const { return root_; }
  char Letter() const { return letter_; }
  // Host path of a path relative to the root ("a/b").
  std::string Host(const std::string& relative) const;
  // Creates directories (with parents) or a file with the given content.
  void MakeDir(const std::string& relative) const;
  void MakeFile(const std::string& relative, const std::string& content = "") const;
  // Creates a program that may run (platform::ProgramTrust), with its
  // directories: mode 755, in a directory of mode 755.
  void MakeProgram(const std::string& relative) const;
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Clears or sets the owner write bit (the DOS read-only attribute).
  void SetReadOnly(const std::string& relative, bool readOnly) const;

 private:
  char letter_;
  std::string root_;
};

// Maps several temporary drives at once; the first is made current.
void MapDrives(const std::vector<const TempDrive*>& drives);

}  // namespace testsupport
