#pragma once
// The configuration file TARNVEX.CFG: one 347-byte record with the tool paths,
// the installation date, the archiver version, the screen lines and the four
// colours; loading it into the settings in memory and writing it back.
#include <cstddef>
#include <string>

#include "testbox/settings.h"

namespace testit {

constexpr std::size_t kConfigRecordSize = 347;
constexpr std::size_t kPathFieldWidth = 65;
constexpr std::size_t kSavedDateWidth = 10;
// The one marker of an external program that was not found.
inline const std::string NotPresent = "Not Present";

// The record in memory.  Text fields hold what was read from the file (with
// its padding) or what was put in; writing pads or cuts them to their widths.
struct ConfigRecord {
  // 65 bytes each; no tool known until the installer has searched.
  std::string UnzipPath = NotPresent, ZipPath = NotPresent, ArcPath = NotPresent,
              ScanPath = NotPresent, ProgramPath = NotPresent;
  std::string SavedDate;  // MM-DD-YYYY
  // The installer's defaults: PKZIP 2.xx, 25 lines, white, blue, blue, red.
  int ArchiverVersion = 2;
  int VideoLines = 25;
  int TextColor = testbox::kDefaultTextColor, BackgroundColor = testbox::kDefaultBackgroundColor,
      WindowColor = testbox::kDefaultWindowColor, CursorColor = testbox::kDefaultCursorColor;
};

struct ConfigState {
  ConfigRecord Record;  // the one record shared by start-up, installer and editor
};
extern ConfigState config;

// The file's bytes: exactly 347, 16-bit integers little-endian.
std::string EncodeConfigRecord(const ConfigRecord& record);
// A record from the file's first 347 bytes; missing bytes count as NUL.
ConfigRecord DecodeConfigRecord(const std::string& bytes);

// The configuration file of a directory: "C:" gives C:\TARNVEX.CFG.
std::string ConfigFilePath(const std::string& directory);

// Reads record 1 of the file into config.Record (no length test).
void ReadConfigRecord(const std::string& dosPath);
// Stores config.Record as the whole content of the file, created when missing,
// so that it is exactly 347 bytes long.  The old file stays whole until the
// new content is complete; failures go to the error trap.  False when the
// user chose to go on without writing.
bool WriteConfigRecord(const std::string& dosPath);

// Start-up: reads StartPath\TARNVEX.CFG, running the installer when it is
// missing or not 347 bytes long, and sets the settings from the record.  When
// the user goes on past a failing write or look at the file, the record in
// memory (the installer's values, else the defaults) is used.
void LoadConfiguration(const std::string& startPath);
// The settings taken from config.Record: paths cut, integers, the switches;
// a line count other than 25, 43 or 50 counts as 25.
void ApplyConfigRecord();

// ZipViewSwitch and ZipExtractSwitch for a PKZIP/PKUNZIP major version: those
// of 0 and 1, or of 2 for any other number (a version typed or stored outside
// 0 to 2 counts as 2).
void SetZipSwitches(int version);
// ArcViewSwitch " v " and ArcExtractSwitch " x ".
void SetArcSwitches();

}  // namespace testit
