#pragma once
// The names of the keys as the BIOS keyboard gives them: the shift-flag bits,
// the characters of the keys that type a control character, and the scan
// codes of the extended keys (those that give the character 0).
#include <string_view>

namespace platform {

// Shift-flag bits as BIOS int 16h function 02h reports them.
constexpr int kRightShift = 1;
constexpr int kLeftShift = 2;
constexpr int kCtrl = 4;
constexpr int kAlt = 8;
constexpr int kAllShiftKeys = kRightShift | kLeftShift | kCtrl | kAlt;

// Keys that type a control character, as the one-character KeyChar holds them.
constexpr std::string_view kTabKey = "\t";
constexpr std::string_view kEnterKey = "\r";
constexpr std::string_view kEscKey = "\x1b";
constexpr char kEscChar = 0x1B;

// Scan codes of extended keys.
constexpr int kScanShiftTab = 15;
constexpr int kScanF1 = 59;
constexpr int kScanF2 = 60;
constexpr int kScanF8 = 66;
constexpr int kScanF10 = 68;  // also the stand-in for a lone Alt tap
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPgUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPgDn = 81;
constexpr int kScanIns = 82;
constexpr int kScanDel = 83;
constexpr int kScanCtrlLeft = 115;
constexpr int kScanCtrlRight = 116;

}  // namespace platform
