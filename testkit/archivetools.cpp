// Listing archives and scanning for viruses with the external tools.
#include "testkit/archivetools.h"

#include <cctype>
#include <vector>

#include "platform/interpreter.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace testkit {
namespace {

using testbox::settings;

// The path ListMarkedPaths makes of the empty-directory line ends in these
// ten characters.
const std::string kEmptyDirectoryTail = std::string("Dir.") + '\0' + "Empty";

std::string UpperTail(const std::string& text, std::size_t length) {
  std::string tail = text.size() > length ? text.substr(text.size() - length) : text;
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail;
}

bool IsEmptyDirectoryPath(const std::string& path) {
  return path.size() >= kEmptyDirectoryTail.size() &&
         path.compare(path.size() - kEmptyDirectoryTail.size(), kEmptyDirectoryTail.size(),
                      kEmptyDirectoryTail) == 0;
}

// A refused command: the message, the screen as it was, the waiting list ended.
void Refuse(const std::string& message) {
  testbox::ShowMessage(message, 2);
  testbox::SaveScreen(0);
  testbox::event.HotKey = '?';
}

// The marked files as full paths (entries 1 to n), or false after refusing:
// nothing marked, or only the empty-directory line.
bool MarkedPathsOrRefuse(const std::string& noneMarked, std::vector<std::string>& paths) {
  if (marks.MarkedCount == 0) {
    Refuse(noneMarked);
    return false;
  }
  ListMarkedPaths(marks.MarkedNames, paths);
  if (paths.size() < 2 || IsEmptyDirectoryPath(paths[1])) {
    Refuse("Select a directory");
    Unselect();
    return false;
  }
  return true;
}

void RunToolLine(const std::string& line) {
  testbox::RunStep([&line] { return platform::RunCommandLine(line); });
}

// Runs one list line on a cleared white-on-black screen and waits for the
// user under its output; the main screen comes back from the save.
void ListArchive(const std::string& line) {
  testbox::SaveScreen(1);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  RunToolLine(line);
  testbox::WaitForKeyOrClick();
  testbox::ClearScreen();
  testbox::SaveScreen(0);
}

// Whether a marked file of the wrong kind is listed: with one file marked it
// is refused; with several the user is asked, and Yes lists it anyway.
bool ListWrongKind(ArchiveKind kind, const std::string& path, int markedFiles) {
  const bool zip = kind == ArchiveKind::Zip;
  if (markedFiles == 1) {
    testbox::ShowMessage(" File " + path + (zip ? " not a .zip file. Please select again"
                                                : " not an .arc file. Please select again"),
                         2);
    return false;
  }
  int defaultButton = 1;
  const std::string question =
      " File " + path + (zip ? " not a .zip file | Next File? " : " not a .arc file | Next File? ");
  return testbox::AskYesNo(question, defaultButton) == 1;
}

}  // namespace

ArchiveKind ArchiveKindOf(const std::string& toolPath) {
  const std::string tail = UpperTail(toolPath, 5);
  if (tail == "P.EXE") return ArchiveKind::Zip;
  if (tail == "C.EXE") return ArchiveKind::Arc;
  return ArchiveKind::None;
}

std::string ArchiveListLine(const std::string& toolPath, const std::string& viewSwitch,
                            const std::string& archivePath) {
  return toolPath + viewSwitch + archivePath;
}

std::string ArchiveAddLine(const std::string& toolPath, const std::string& archivePath,
                           const std::string& filePath) {
  const bool zip = ArchiveKindOf(toolPath) == ArchiveKind::Zip;
  return toolPath + (zip ? " -a " : " a ") + archivePath + " " + filePath;
}

std::string ScanLine(const std::string& scanPath, const std::string& place, bool first) {
  return scanPath + " " + place + (first ? " /a /m " : " /a ");
}

void ViewArchive(const std::string& toolPath, const std::string& viewSwitch) {
  const ArchiveKind kind = ArchiveKindOf(toolPath);
  std::vector<std::string> paths;
  if (!MarkedPathsOrRefuse("Select a File or Files", paths)) return;
  const int markedFiles = static_cast<int>(paths.size()) - 1;
  const std::string extension = kind == ArchiveKind::Zip ? "ZIP" : "ARC";
  for (int k = 1; k <= markedFiles; ++k) {
    const std::string& path = paths[k];
    bool list = kind != ArchiveKind::None;
    if (list && UpperTail(path, 3) != extension) list = ListWrongKind(kind, path, markedFiles);
    if (markedFiles == 1) {
      testbox::SaveScreen(0);
      testbox::event.HotKey = '?';
    }
    if (list) ListArchive(ArchiveListLine(toolPath, viewSwitch, path));
  }
  Unselect();
}

void ScanForViruses(int what) {
  std::vector<std::string> places;  // entries 1 to n, as the marked paths
  if (what == 1) {
    const std::string drive = testbox::TrimField(drives.SelectedDrive);
    if (drive == kNotSelected) return Refuse("Select a Drive");
    places = {"", drive.substr(0, 1) + ":"};
  } else if (what == 2) {
    const std::string path = testbox::TrimField(drives.SelectedPath);
    if (path == kNotSelected) return Refuse("Select a Directory");
    places = {"", path};
  } else if (!MarkedPathsOrRefuse("Select a File or Files", places)) {
    return;
  }
  testbox::SaveScreen(1);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  // Every report stays on the screen up to the one pause line, so that a find
  // in an early file is not wiped away by the scan of the next one.
  for (std::size_t k = 1; k < places.size(); ++k) {
    RunToolLine(ScanLine(settings.ScanPath, places[k], k == 1));
  }
  testbox::WaitForKeyOrClick();
  testbox::ClearScreen();
  testbox::SaveScreen(0);
  SetSelectedDrive(kNotSelected);
  SetSelectedPath(kNotSelected);
  Unselect();
}

}  // namespace testkit
