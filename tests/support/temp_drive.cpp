/*
 * Creates uniquely named host directories and maps each one as a DOS drive letter. It builds
 * files, directories and programs in them by paths relative to the root. The destructor makes
 * everything removable and then deletes the tree.
 */
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/disk.h"

namespace fs = std::filesystem;

namespace testsupport {
namespace {

std::string NewTemporaryDirectory() {
  std::random_device random;
  for (;;) {
    const fs::path path = fs::temp_directory_path() / ("tarnvex-drive-" + std::to_string(random()));
    // create_directory returns false when the random name is already taken, so the loop draws
    // again; the canonical path is kept so that the root matches resolved host paths.
    if (fs::create_directory(path)) return fs::canonical(path).string();
  }
}

}  // namespace

TempDrive::TempDrive(char letter) : letter_(letter), root_(NewTemporaryDirectory()) {
  const std::string error = platform::LoadDriveMap(std::string(1, letter) + "=" + root_);
  EXPECT_EQ(error, "");
}

TempDrive::~TempDrive() {
  std::error_code ignored;
  // Give directories their write permission back so that everything can be removed.
  for (auto it = fs::recursive_directory_iterator(root_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // symlink_status keeps links to directories from being changed; write permission is added to
    // each directory before increment enters it, so a directory left with no permissions can still
    // be walked and emptied.
    if (it->symlink_status(ignored).type() == fs::file_type::directory) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(root_, ignored);
}

std::string TempDrive::Host(const std::string& relative) const {
  // An empty relative path gives the root itself, without a trailing slash.
  return relative.empty() ? root_ : root_ + "/" + relative;
}

void TempDrive::MakeDir(const std::string& relative) const {
  fs::create_directories(Host(relative));
}

void TempDrive::MakeFile(const std::string& relative, const std::string& content) const {
  std::ofstream out(Host(relative), std::ios::binary);
  out << content;
}

void TempDrive::MakeProgram(const std::string& relative) const {
  const fs::path parent = fs::path(relative).parent_path();
  MakeDir(parent.string());
  MakeFile(relative, "#!/bin/sh\n");
  fs::permissions(Host(relative), fs::perms(0755));
  fs::permissions(Host(parent.string()), fs::perms(0755));
}

std::string TempDrive::ReadFile(const std::string& relative) const {
  std::ifstream in(Host(relative), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempDrive::Exists(const std::string& relative) const {
  // symlink_status makes a dangling link count as existing.
  return fs::exists(fs::symlink_status(Host(relative)));
}

void TempDrive::SetReadOnly(const std::string& relative, bool readOnly) const {
  fs::permissions(Host(relative), fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

void MapDrives(const std::vector<const TempDrive*>& drives) {
  std::string map;
  for (const TempDrive* drive : drives) {
    map += std::string(1, drive->Letter()) + "=" + drive->Root() + ";";
  }
  ASSERT_EQ(platform::LoadDriveMap(map), "");
  // Drive numbers count from A as 0, so C selects 2.
  platform::SelectDisk(drives.front()->Letter() - 'A');
}

}  // namespace testsupport
