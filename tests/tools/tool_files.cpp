/*
 * Gives each test object its own directory under the system temporary directory, resolves names
 * inside it for writing, reading, making directories and checking existence, and removes the
 * directory with all its contents on destruction. EicarTestString joins its two halves at run
 * time.
 */
#include "tests/tools/tool_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace toolstest {

namespace fs = std::filesystem;

TempDirectory::TempDirectory() {
  // mkdtemp replaces the trailing XXXXXX in place with a unique suffix; a failure throws, so no
  // object exists without a directory.
  std::string pattern = (fs::temp_directory_path() / "tarnvex-tools-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code error;
  // The error_code form keeps the destructor from throwing; a removal that fails just leaves files
  // behind.
  fs::remove_all(root_, error);
}

std::string TempDirectory::Path(const std::string& name) const {
  return name.empty() ? root_ : root_ + "/" + name;
}

void TempDirectory::Write(const std::string& name, const std::string& content) const {
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // the next call.
  std::ofstream(Path(name), std::ios::binary) << content;
}

std::string TempDirectory::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void TempDirectory::MakeDirectory(const std::string& name) const {
  fs::create_directories(Path(name));
}

bool TempDirectory::Exists(const std::string& name) const { return fs::exists(Path(name)); }

std::string EicarTestString() {
  // Two halves, so that no file of the repository holds the string itself.
  const std::string head = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$";
  const std::string tail = "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
  return head + tail;
}

}  // namespace toolstest
