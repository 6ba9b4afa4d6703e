// The external archivers and the virus scanner: their command lines, and
// listing, creating and scanning with them.
#include "testkit/archivers.h"

#include <cctype>
#include <vector>

#include "platform/interpreter.h"
#include "platform/keys.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testkit/copy.h"
#include "testkit/drives.h"
#include "testkit/panes.h"
#include "testkit/target.h"

namespace testkit {
namespace {

using testbox::settings;

std::string UpperTail(const std::string& text, std::size_t length) {
  std::string tail = text.size() > length ? text.substr(text.size() - length) : text;
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail;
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
  MarkedFiles marked;
  ListMarkedFiles(directory.FileList, marks.MarkedNames, marked);
  paths.clear();
  for (const MarkedFile& file : marked.files) paths.push_back(file.dosPath);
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
    testbox::ShowMessage(" File " + path +
                             (zip ? " not a .zip file. Please select again"
                                  : " not an .arc file. Please select again"),
                         2);
    return false;
  }
  int defaultButton = 1;
  const std::string question =
      " File " + path + (zip ? " not a .zip file | Next File? " : " not a .arc file | Next File? ");
  return testbox::AskYesNo(question, defaultButton) == 1;
}

// The archive path the user agrees to: the proposed one (Yes, or Esc on the
// question), or target + a typed name + "." + extension.  False when the
// user leaves the name prompt with Esc.
bool ChooseArchivePath(const std::string& target, const std::string& extension,
                       const std::string& firstPath, std::string& archivePath) {
  const std::string name = firstPath.substr(firstPath.rfind('\\') + 1);
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? "" : name.substr(0, dot + 1);
  archivePath = target + stem + extension;
  int defaultButton = 1;
  if (testbox::AskYesNo(" Use " + archivePath + "| as filename?", defaultButton) != 2) return true;
  std::string typed;
  do {
    typed.clear();
    testbox::PromptForText("Please enter file name (no extension) or <esc> to quit: ", 8, 0, typed);
    if (testbox::input.KeyChar == platform::kEscKey) return false;
  } while (typed.empty());
  archivePath = target + typed + "." + extension;
  return true;
}

// Adds the marked files one tool run at a time; every run's output stays on
// the screen up to the one pause line after the last.
void AddToArchive(const std::string& toolPath, const std::string& archivePath,
                  const std::vector<std::string>& paths) {
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  for (std::size_t k = 1; k < paths.size(); ++k) {
    RunToolLine(ArchiveAddLine(toolPath, archivePath, paths[k]));
  }
  testbox::WaitForKeyOrClick();
}

}  // namespace

ArchiveKind ArchiveKindOf(const std::string& toolPath) {
  const std::string tail = UpperTail(toolPath, 5);
  if (tail == "P.EXE") return ArchiveKind::Zip;
  if (tail == "C.EXE") return ArchiveKind::Arc;
  return ArchiveKind::None;
}

bool HasArchiveExtension(const std::string& path, ArchiveKind kind) {
  const std::string extension = UpperTail(path, 3);
  return (kind == ArchiveKind::Zip && extension == "ZIP") ||
         (kind == ArchiveKind::Arc && extension == "ARC");
}

std::string ExtractCommandLine(const std::string& toolPath, const std::string& extractSwitch,
                               const std::string& archivePath, const std::string& targetDirectory) {
  std::string target = targetDirectory;
  if (!target.empty() && target.back() == '\\') target.pop_back();
  const std::string argument = extractSwitch == " x " ? target + "\\*.*" : target;
  return toolPath + extractSwitch + archivePath + " " + argument;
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
  for (int k = 1; k <= markedFiles; ++k) {
    const std::string& path = paths[k];
    bool list = kind != ArchiveKind::None;
    if (list && !HasArchiveExtension(path, kind)) list = ListWrongKind(kind, path, markedFiles);
    if (markedFiles == 1) {
      // The save holds the screen under the refusal's box; a file that is
      // listed brings its own save, and the older one would put back stale
      // pane titles.
      if (!list) testbox::SaveScreen(0);
      testbox::event.HotKey = '?';
    }
    if (list) ListArchive(ArchiveListLine(toolPath, viewSwitch, path));
  }
  Unselect();
}

void CreateArchive(const std::string& toolPath, PaneList& driveList, PaneList& treeList,
                   PaneList& fileList) {
  std::vector<std::string> paths;
  if (!MarkedPathsOrRefuse("Select a file", paths)) return;
  int result = 0;
  SelectTarget(driveList, treeList, fileList, result);
  const ArchiveKind kind = ArchiveKindOf(toolPath);
  if (result == kTargetChosen && kind != ArchiveKind::None) {
    const std::string target = testbox::TrimField(drives.SelectedPath);
    std::string archivePath;
    if (ChooseArchivePath(target, kind == ArchiveKind::Zip ? "ZIP" : "ARC", paths[1],
                          archivePath)) {
      AddToArchive(toolPath, archivePath, paths);
      ReadDirectory(target + "*.*", fileList, 39, directory.FileCount);
      panes.PaneCount[3] = directory.FileCount;
      panes.StartIndex[3] = 0;
    }
  }
  Unselect();
  RedrawPanes({7, 8});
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
