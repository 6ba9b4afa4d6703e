#pragma once
// The on-line help: the topic titles of the help index listed in the "Help
// Index" window (window 4), and the text of a chosen topic shown page by page
// on the whole screen.
//
// The help files lie in the start-up directory: tarnvex.ndx, five 70-byte
// records (a 50-character title, then the 1-based position and the length of
// the topic's block in the text file as 10-character decimal texts), and
// tarnvex.hlp, exactly 13,249 bytes.  Of a block the first 3 bytes and the
// last byte are not shown; the rest is lines ending in CR LF.
#include <string>
#include <vector>

namespace testkit {

constexpr int kHelpRecordSize = 70;
constexpr int kHelpIndexSize = 350;
constexpr int kHelpTextSize = 13249;

// One record of the help index.
struct HelpIndexRecord {
  std::string TopicTitle;  // 50 characters, blank-padded
  int TextPosition = 0;    // 1-based byte position of the block
  int TextLength = 0;      // length of the block in bytes
};

// The record's fields from its 70 bytes.  The numbers are read as a numeric
// text field is read (leading blanks, reading stops at the first character
// that is no part of a number) and taken to the nearest whole number.
HelpIndexRecord DecodeHelpRecord(const std::string& bytes);
// True when the record's block lies inside the text file and is at least 4
// bytes long.
bool HelpBlockFits(const HelpIndexRecord& record);
// The lines of a block: its last byte and its first 3 bytes dropped, then one
// line up to each CR, the next line beginning two bytes after that CR; bytes
// after the last CR are not shown.
std::vector<std::string> SplitHelpBlock(const std::string& block);

// The status texts of a topic page, 40 characters each.
extern const std::string kLastPageText;
extern const std::string kFirstPageText;
extern const std::string kMiddleText;

// Shows the help index and the chosen topics until the user confirms
// "Exit help ?".  startDrive ("C:") and startPath ("C:" or "C:\TOOLS") are the
// start-up location that holds the help files.  On return the screen is as it
// was, KeyChar is empty and the current drive is the one current on entry.
void ShowHelp(const std::string& startDrive, const std::string& startPath);

}  // namespace testkit
