// The configuration loader: any 347 bytes in TARNVEX.CFG load without a
// fault, every field reads back to the same bytes, and the settings in
// memory are the record's fields cut as the file format says.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_drive.h"
#include "testbox/settings.h"
#include "testit/config.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const fuzzsupport::FuzzDrive& Drive() {
  static const fuzzsupport::FuzzDrive drive;
  return drive;
}

// A path field as the settings hold it: up to its first NUL, else without
// its trailing blanks.
std::string Cut(const std::string& field) {
  const std::size_t nul = field.find('\0');
  if (nul != std::string::npos) return field.substr(0, nul);
  return field.substr(0, field.find_last_not_of(' ') + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.resize(testit::kConfigRecordSize, '\0');
  const testit::ConfigRecord record = testit::DecodeConfigRecord(bytes);
  if (testit::EncodeConfigRecord(record) != bytes) {
    Fail("a record does not read back to its bytes");
  }

  std::ofstream(Drive().Root() / "TARNVEX.CFG", std::ios::binary | std::ios::trunc) << bytes;
  testit::LoadConfiguration("C:");
  const testbox::Settings& s = testbox::settings;
  if (s.UnzipPath != Cut(record.UnzipPath) || s.ZipPath != Cut(record.ZipPath) ||
      s.ArcPath != Cut(record.ArcPath) || s.ScanPath != Cut(record.ScanPath)) {
    Fail("a path is not cut as the file format says");
  }
  const bool knownSwitches = (s.ZipViewSwitch.empty() && s.ZipExtractSwitch.empty()) ||
                             (s.ZipViewSwitch == " -v " && s.ZipExtractSwitch == " -x ") ||
                             (s.ZipViewSwitch == " -vm " && s.ZipExtractSwitch == " -e ");
  if (!knownSwitches) Fail("zip switches of no version");
  return 0;
}
