// The configuration record, its file and the settings taken from it.
#include "testit/config.h"

#include <cstdint>

#include "platform/disk.h"
#include "testbox/diskinfo.h"
#include "testbox/dispatch.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testit/installer.h"

namespace testit {

// The record in memory that the file is read into and written from, and that ApplyConfigRecord
// copies into the settings.
ConfigState config;

namespace {

// Byte offsets of the record's fields.
constexpr std::size_t kSavedDateOffset = 5 * kPathFieldWidth;                // 325
// Five path fields of 65 bytes end at 325, the date field at 335, and six two-byte integers bring
// the record to 347 bytes.
constexpr std::size_t kIntegersOffset = kSavedDateOffset + kSavedDateWidth;  // 335

void PutWord(std::string& bytes, int value) {
  // Stored low byte first as a 16-bit two's-complement word: -1 becomes FF FF, 25 becomes 19 00.
  const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  bytes += static_cast<char>(word & 0xFF);
  bytes += static_cast<char>(word >> 8);
}

int GetWord(const std::string& bytes, std::size_t offset) {
  const auto low = static_cast<unsigned char>(bytes[offset]);
  const auto high = static_cast<unsigned char>(bytes[offset + 1]);
  // Sign-extends the little-endian word, so FF FF reads back as -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

// Reads record 1: from the start of the file, as much of the 347 bytes as
// there is.
platform::DosError ReadRecordOne(int handle, std::string& bytes) {
  bytes.assign(kConfigRecordSize, '\0');
  std::size_t total = 0;
  if (platform::DosError error = platform::SeekFile(handle, 0)) return error;
  for (;;) {
    std::size_t got = 0;
    platform::DosError error =
        platform::ReadFile(handle, bytes.data() + total, kConfigRecordSize - total, got);
    if (error) return error;
    total += got;
    // A read of 0 bytes means the file ended before 347 bytes, leaving a shorter result.
    if (got == 0 || total == kConfigRecordSize) break;
  }
  bytes.resize(total);
  return platform::Ok();
}

// The length of the file, opened and closed again; false when the user chose
// to go on without it after a failing step.
bool ConfigFileLength(const std::string& dosPath, std::uint64_t& length) {
  platform::OpenedFile file;
  if (!testbox::OpenForReadingStep(dosPath, file)) return false;
  const bool known = testbox::RunStep([&] { return platform::FileLength(file.Handle(), length); });
  testbox::CloseStep(file);
  return known;
}

bool IsLineCount(int lines) { return lines == 25 || lines == 43 || lines == 50; }

}  // namespace

std::string EncodeConfigRecord(const ConfigRecord& r) {
  std::string bytes;
  bytes.reserve(kConfigRecordSize);
  for (const std::string* path :
       {&r.UnzipPath, &r.ZipPath, &r.ArcPath, &r.ScanPath, &r.ProgramPath}) {
    bytes += testbox::PadField(*path, kPathFieldWidth);
  }
  bytes += testbox::PadField(r.SavedDate, kSavedDateWidth);
  for (int value : {r.ArchiverVersion, r.VideoLines, r.TextColor, r.BackgroundColor, r.WindowColor,
                    r.CursorColor}) {
    PutWord(bytes, value);
  }
  return bytes;
}

ConfigRecord DecodeConfigRecord(const std::string& fileBytes) {
  std::string bytes = fileBytes.substr(0, kConfigRecordSize);
  // Missing bytes of a short file become NULs, so missing paths trim to empty text and missing
  // integers read as 0.
  bytes.resize(kConfigRecordSize, '\0');
  ConfigRecord r;
  std::size_t offset = 0;
  for (std::string* path : {&r.UnzipPath, &r.ZipPath, &r.ArcPath, &r.ScanPath, &r.ProgramPath}) {
    *path = bytes.substr(offset, kPathFieldWidth);
    offset += kPathFieldWidth;
  }
  r.SavedDate = bytes.substr(kSavedDateOffset, kSavedDateWidth);
  offset = kIntegersOffset;
  for (int* value : {&r.ArchiverVersion, &r.VideoLines, &r.TextColor, &r.BackgroundColor,
                     &r.WindowColor, &r.CursorColor}) {
    *value = GetWord(bytes, offset);
    offset += 2;
  }
  return r;
}

// For directory "C:\TOOLS" this gives "C:\TOOLS\TARNVEX.CFG"; a directory already ending in a
// backslash would get a second one.
std::string ConfigFilePath(const std::string& directory) { return directory + "\\TARNVEX.CFG"; }

void ReadConfigRecord(const std::string& dosPath) {
  platform::OpenedFile file;
  // When opening fails, config.Record keeps its earlier values.
  if (!testbox::OpenForReadingStep(dosPath, file)) return;
  std::string bytes;
  const bool read = testbox::RunStep([&] { return ReadRecordOne(file.Handle(), bytes); });
  testbox::CloseStep(file);
  // Only a successful read replaces the record.
  if (read) config.Record = DecodeConfigRecord(bytes);
}

bool WriteConfigRecord(const std::string& dosPath) {
  const std::string bytes = EncodeConfigRecord(config.Record);
  // The whole 347-byte record is written each time; the result is RunStep's.
  return testbox::RunStep([&] { return platform::ReplaceFile(dosPath, bytes); });
}

void LoadConfiguration(const std::string& startPath) {
  const std::string path = ConfigFilePath(startPath);
  // Where the user chose to go on without the file (a write or a look at it
  // failed), the program runs with the record in memory: the installer's
  // values, or the defaults.
  bool useFile = testbox::FileExists(path) || RunInstaller();
  std::uint64_t length = 0;
  if (useFile) useFile = ConfigFileLength(path, length);
  // A file of any other length sends the user to the installer again, and is read only when the
  // installer returns true.
  if (useFile && length != kConfigRecordSize) useFile = RunInstaller();
  if (useFile) ReadConfigRecord(path);
  // Runs in every case, so the settings always come from config.Record, whatever filled it.
  ApplyConfigRecord();
}

void ApplyConfigRecord() {
  const ConfigRecord& r = config.Record;
  testbox::Settings& s = testbox::settings;
  s.UnzipPath = testbox::TrimField(r.UnzipPath);
  s.ZipPath = testbox::TrimField(r.ZipPath);
  s.ArcPath = testbox::TrimField(r.ArcPath);
  s.ScanPath = testbox::TrimField(r.ScanPath);
  s.ProgramPath = testbox::TrimField(r.ProgramPath);
  s.ArchiverVersion = r.ArchiverVersion;
  // A screen of any other height cannot hold the panes.
  s.ScreenLines = IsLineCount(r.VideoLines) ? r.VideoLines : 25;
  s.TextColor = r.TextColor;
  s.BackgroundColor = r.BackgroundColor;
  s.WindowColor = r.WindowColor;
  s.CursorColor = r.CursorColor;
  // The zip switches depend on the archiver version just copied; the arc switches are fixed.
  SetZipSwitches(r.ArchiverVersion);
  SetArcSwitches();
}

void SetZipSwitches(int version) {
  testbox::Settings& s = testbox::settings;
  // Versions 0 and 1 get "-v" and "-x"; every other value, negative ones included, gets "-vm" and
  // "-e", each with a surrounding blank.
  if (version == 0 || version == 1) {
    s.ZipViewSwitch = " -v ";
    s.ZipExtractSwitch = " -x ";
  } else {
    s.ZipViewSwitch = " -vm ";
    s.ZipExtractSwitch = " -e ";
  }
}

void SetArcSwitches() {
  testbox::settings.ArcViewSwitch = " v ";
  testbox::settings.ArcExtractSwitch = " x ";
}

}  // namespace testit
