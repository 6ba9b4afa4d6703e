// The external archivers and the virus scanner: their command lines, and
// listing, creating and scanning with them.
#include "testkit/archivers.h"

#include <cctype>
#include <utility>
#include <vector>

#include "platform/disk.h"
#include "platform/interpreter.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "testbox/dispatch.h"
#include "testbox/input.h"
#include "testbox/messages.h"
#include "testbox/screen.h"
#include "testbox/settings.h"
#include "testkit/commandframe.h"
#include "testkit/copy.h"
#include "testkit/drives.h"
#include "testkit/panes.h"

namespace testkit {
namespace {

using testbox::settings;

std::string UpperTail(const std::string& text, std::size_t length) {
  std::string tail = text.size() > length ? text.substr(text.size() - length) : text;
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail;
}

// The words of a switch text such as " -vm " (none when it is blank).
ToolCall Words(const std::string& text) {
  ToolCall words;
  std::string word;
  for (char c : text + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::exchange(word, {}));
    }
  }
  return words;
}

ToolCall Joined(ToolCall call, const ToolCall& more) {
  call.insert(call.end(), more.begin(), more.end());
  return call;
}

std::string RefusalText(const std::string& tool, platform::Trust verdict) {
  switch (verdict) {
    case platform::Trust::Missing:
      return "Not run: " + tool + " is not there";
    case platform::Trust::NotProgram:
      return "Not run: " + tool + " is not a program you may run";
    case platform::Trust::OthersCanChange:
      return "Not run: " + tool + " can be changed by another user";
    case platform::Trust::Trusted:
      break;
  }
  return "";
}

// Runs one list call on a cleared white-on-black screen and waits for the
// user under its output; the main screen comes back from the save.
void ListArchive(const ToolCall& call) {
  testbox::SaveScreen(testbox::kSaveScreen);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  RunTool(call);
  testbox::WaitForKeyOrClick();
  testbox::ClearScreen();
  testbox::SaveScreen(testbox::kRestoreScreen);
}

}  // namespace

bool TakeWrongKind(ArchiveKind kind, const std::string& path, int markedFiles) {
  const bool zip = kind == ArchiveKind::Zip;
  if (markedFiles == 1) {
    testbox::ShowMessage(" File " + path +
                             (zip ? " not a .zip file. Please select again"
                                  : " not an .arc file. Please select again"),
                         testbox::kMessageWaits);
    return false;
  }
  int defaultButton = 1;
  const std::string question =
      " File " + path + (zip ? " not a .zip file | Next File? " : " not a .arc file | Next File? ");
  return testbox::AskYesNo(question, defaultButton) == testbox::kAnswerYes;
}

namespace {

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
  if (testbox::AskYesNo(" Use " + archivePath + "| as filename?", defaultButton) !=
      testbox::kAnswerNo)
    return true;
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
                  const std::vector<platform::ProgramWord>& files) {
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  for (std::size_t k = 1; k < files.size(); ++k) {
    RunTool(ArchiveAddCall(toolPath, archivePath, files[k]));
  }
  testbox::WaitForKeyOrClick();
}

}  // namespace

platform::DosError MarkedProgramWords(const MarkedFiles& marked,
                                      std::vector<platform::ProgramWord>& words) {
  platform::DirectoryHandle listed;
  if (platform::DosError error = listed.Reopen(marked.directory)) return error;
  words.assign(1, platform::ProgramWord(""));
  words.reserve(marked.files.size());
  for (std::size_t k = 1; k < marked.files.size(); ++k) {
    const MarkedFile& file = marked.files[k];
    words.emplace_back(file.dosPath, listed.HostPathOf(file.hostName));
  }
  return platform::Ok();
}

bool MarkedWordsOrRefuse(const std::string& noneMarked, const PaneList& fileList,
                         std::vector<platform::ProgramWord>& words) {
  MarkedFiles marked;
  if (!MarkedFilesOrRefuse(noneMarked, fileList, marked)) return false;
  if (!testbox::RunStep([&] { return MarkedProgramWords(marked, words); })) {
    Unselect();
    return false;
  }
  return true;
}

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

ToolCall ExtractCall(const std::string& toolPath, const std::string& extractSwitch,
                     const platform::ProgramWord& archive, const std::string& targetDirectory) {
  std::string target = targetDirectory;
  if (!target.empty() && target.back() == '\\') target.pop_back();
  const std::string argument = extractSwitch == " x " ? target + "\\*.*" : target;
  return Joined(Joined({toolPath}, Words(extractSwitch)), {archive, argument});
}

ToolCall ArchiveListCall(const std::string& toolPath, const std::string& viewSwitch,
                         const platform::ProgramWord& archive) {
  return Joined(Joined({toolPath}, Words(viewSwitch)), {archive});
}

ToolCall ArchiveAddCall(const std::string& toolPath, const std::string& archivePath,
                        const platform::ProgramWord& file) {
  const bool zip = ArchiveKindOf(toolPath) == ArchiveKind::Zip;
  return {toolPath, zip ? "-a" : "a", archivePath, file};
}

ToolCall ScanCall(const std::string& scanPath, const platform::ProgramWord& place, bool first) {
  if (first) return {scanPath, place, "/a", "/m"};
  return {scanPath, place, "/a"};
}

void RunTool(const ToolCall& call) {
  platform::Trust verdict = platform::Trust::Trusted;
  testbox::RunStep([&] { return platform::RunProgram(call, verdict); });
  if (verdict == platform::Trust::Trusted) return;
  testbox::Print(RefusalText(call[0].shown, verdict));
  testbox::Locate(platform::CursorRow() + 2, 1);
}

void ViewArchive(const std::string& toolPath, const std::string& viewSwitch) {
  const ArchiveKind kind = ArchiveKindOf(toolPath);
  std::vector<platform::ProgramWord> archives;
  if (!MarkedWordsOrRefuse("Select a File or Files", directory.FileList, archives)) return;
  const int markedFiles = static_cast<int>(archives.size()) - 1;
  for (int k = 1; k <= markedFiles; ++k) {
    const std::string& path = archives[k].shown;
    bool list = kind != ArchiveKind::None;
    if (list && !HasArchiveExtension(path, kind)) list = TakeWrongKind(kind, path, markedFiles);
    if (markedFiles == 1) {
      // The save holds the screen under the refusal's box; a file that is
      // listed brings its own save, and the older one would put back stale
      // pane titles.
      if (!list) testbox::SaveScreen(testbox::kRestoreScreen);
      testbox::event.HotKey = '?';
    }
    if (list) ListArchive(ArchiveListCall(toolPath, viewSwitch, archives[k]));
  }
  Unselect();
}

void CreateArchive(const std::string& toolPath, PaneList& driveList, PaneList& treeList,
                   PaneList& fileList) {
  std::vector<platform::ProgramWord> files;
  if (!MarkedWordsOrRefuse("Select a file", directory.FileList, files)) return;
  std::string target;
  if (!ChooseTarget(driveList, treeList, fileList, target)) return;
  const ArchiveKind kind = ArchiveKindOf(toolPath);
  if (kind != ArchiveKind::None) {
    std::string archivePath;
    if (ChooseArchivePath(target, kind == ArchiveKind::Zip ? "ZIP" : "ARC", files[1].shown,
                          archivePath)) {
      AddToArchive(toolPath, archivePath, files);
      ReadFilePane(target + "*.*", fileList);
    }
  }
  RebuildMainScreen();
}

void ScanForViruses(int what) {
  std::vector<platform::ProgramWord> places;  // entries 1 to n, as the marked files
  if (what == 1) {
    const std::string drive = testbox::TrimField(drives.SelectedDrive);
    if (drive == kNotSelected) return Refuse("Select a Drive");
    places = {"", drive.substr(0, 1) + ":"};
  } else if (what == 2) {
    const std::string path = testbox::TrimField(drives.SelectedPath);
    if (path == kNotSelected) return Refuse("Select a Directory");
    places = {"", path};
  } else if (!MarkedWordsOrRefuse("Select a File or Files", directory.FileList, places)) {
    return;
  }
  testbox::SaveScreen(testbox::kSaveScreen);
  testbox::SetColor(7, 0);
  testbox::ClearScreen();
  // Every report stays on the screen up to the one pause line, so that a find
  // in an early file is not wiped away by the scan of the next one.
  for (std::size_t k = 1; k < places.size(); ++k) {
    RunTool(ScanCall(settings.ScanPath, places[k], k == 1));
  }
  testbox::WaitForKeyOrClick();
  testbox::ClearScreen();
  testbox::SaveScreen(testbox::kRestoreScreen);
  SetSelectedDrive(kNotSelected);
  SetSelectedPath(kNotSelected);
  Unselect();
}

}  // namespace testkit
