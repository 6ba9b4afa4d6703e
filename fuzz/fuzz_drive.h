#pragma once
// A temporary host directory mapped as drive C: for a whole fuzzing run,
// with the headless backend in place; removed when the run ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/disk.h"
#include "platform/headless/headless.h"

namespace fuzzsupport {

class FuzzDrive {
 public:
  FuzzDrive() {
    std::random_device random;
    do {
      root_ = std::filesystem::temp_directory_path() / ("tarnvex-fuzz-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(root_));
    root_ = std::filesystem::canonical(root_);
    headless::UseHeadless();
    const std::string error = platform::LoadDriveMap("C=" + root_.string());
    if (!error.empty()) {
      std::fprintf(stderr, "drive map: %s\n", error.c_str());
      std::abort();
    }
  }
  ~FuzzDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FuzzDrive(const FuzzDrive&) = delete;
  FuzzDrive& operator=(const FuzzDrive&) = delete;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace fuzzsupport
