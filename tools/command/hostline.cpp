// Linux command lines: DOS names turned into host paths, and the run.
#include "tools/command/hostline.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "platform/locations.h"

namespace command {
namespace {

// Characters that end a word for the shell.
bool EndsWord(char ch) { return std::string_view(" \t|&;<>()").find(ch) != std::string_view::npos; }
// Characters that give a word a meaning of the shell's own: it stays as typed.
bool ShellSpecial(char ch) {
  // A word holding any of these characters is never rewritten by HostPathOfWord, so the shell
  // still sees its quoting, expansion or glob.
  return std::string_view("'\"`$*?[").find(ch) != std::string_view::npos;
}

// A word is a DOS path when it starts with a drive letter and colon, or when it holds a backslash.
// Examples are "D:A.TXT" and "..\A.TXT".
bool IsDosPathWord(const std::string& word) {
  const bool drive =
      word.size() >= 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
  return drive || word.find('\\') != std::string::npos;
}

// True when the path holds a name that is not only dots ("\." is no file).
bool NamesSomething(const std::string& word) {
  // The drive prefix is skipped, so "C:", "C:\" and "..\." name nothing, while "C:\DOCS" does.
  std::size_t start = word.size() >= 2 && word[1] == ':' ? 2 : 0;
  return word.find_first_not_of(".\\", start) != std::string::npos;
}

// The host path a word stands for, or "" when it stays as typed.
std::string HostPathOfWord(const std::string& word, bool commandPlace) {
  // Empty words, "~" paths, options and anything already holding "/" stay as typed.
  if (word.empty() || word[0] == '~' || word[0] == '-' || word.find('/') != std::string::npos) {
    return "";
  }
  for (char ch : word) {
    if (ShellSpecial(ch)) return "";
  }
  bool exact = false;
  // When the word cannot be turned into DOS text without loss (exact false), it stays as typed.
  const std::string dosText = platform::DosTextOf(platform::HostName(word), exact);
  if (!exact) return "";
  std::string host;
  if (IsDosPathWord(word)) {
    // A DOS path that is only dots and backslashes, or that HostPath cannot map, stays as typed.
    if (!NamesSomething(word) || platform::HostPath(dosText, host)) return "";
    return host;
  }
  // In a command place, a plain name is left for the shell's own PATH lookup.
  if (commandPlace) return "";
  // A plain name: only one that names an entry by another spelling than its
  // own; a host name as it stands stays, even where its DOS name is an alias
  // (readme.txt beside README.TXT).
  std::string here;
  struct stat status {};
  // A name that already exists in the current host directory under exactly this spelling is kept
  // as it is.
  if (!platform::HostPath(".", here) && lstat((here + "/" + word).c_str(), &status) == 0) return "";
  platform::FindRecord record;
  const int all = platform::kDirectory | platform::kHidden | platform::kSystem;
  // A failed search, or a found entry whose host name is already the word, leaves the word
  // unchanged.
  if (platform::FindFirst(dosText, all, record) || record.hostName.Bytes() == word) return "";
  if (platform::HostPath(dosText, host)) return "";
  return host;
}

// The set is built once, on first use. CommandExists accepts these words without a PATH search.
const std::set<std::string>& ShellWords() {
  static const std::set<std::string> words = {
      ".",    "!",        ":",       "[",        "{",       "}",     "alias", "bg",     "break",
      "case", "cd",       "command", "continue", "do",      "done",  "echo",  "elif",   "else",
      "esac", "eval",     "exec",    "exit",     "export",  "false", "fc",    "fg",     "fi",
      "for",  "getopts",  "hash",    "if",       "jobs",    "kill",  "local", "printf", "pwd",
      "read", "readonly", "return",  "set",      "shift",   "test",  "then",  "times",  "trap",
      "true", "type",     "ulimit",  "umask",    "unalias", "unset", "until", "wait",   "while"};
  return words;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  // With PATH unset, "/usr/bin:/bin" is searched. An empty element, as in "a::b", stands for the
  // current directory.
  std::istringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    struct stat status {};
    // Only an executable regular file counts, so a directory that has the command's name does not.
    if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

std::string CurrentHostDirectory(std::string& message) {
  std::string directory;
  struct stat status {};
  // The current DOS directory must map to an existing host directory, otherwise the child would
  // start somewhere else.
  if (platform::HostPath(".", directory) || stat(directory.c_str(), &status) != 0 ||
      !S_ISDIR(status.st_mode)) {
    message = "Path not found";
    return "";
  }
  return directory;
}

}  // namespace

// Everything is put inside single quotes, where the shell expands nothing. An embedded quote
// closes the quoting, is escaped, and reopens it: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char ch : word) {
    if (ch == '\'') {
      quoted += "'\\''";
    } else {
      quoted += ch;
    }
  }
  return quoted + "'";
}

std::string HostCommandLine(const std::string& line) {
  std::string out;
  bool commandPlace = true;
  std::size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    // A quote with no closing partner carries the rest of the line as typed.
    if (ch == '\'' || ch == '"') {
      // Quoted text stays as typed, up to its closing quote.
      const std::size_t close = line.find(ch, i + 1);
      const std::size_t end = close == std::string::npos ? line.size() : close + 1;
      out += line.substr(i, end - i);
      i = end;
      commandPlace = false;
      continue;
    }
    if (EndsWord(ch)) {
      out += ch;
      // After | & ; ( ) the next word is a command again. After > or < it is a file name, an
      // argument. Blanks leave the state as it was.
      if (ch != ' ' && ch != '\t') commandPlace = ch != '>' && ch != '<';
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !EndsWord(line[end]) && line[end] != '\'' && line[end] != '"')
      ++end;
    // A word glued to a quote, as in A"B", is one shell word with the quoted part, so it stays as
    // typed.
    const bool quoteFollows = end < line.size() && (line[end] == '\'' || line[end] == '"');
    const std::string word = line.substr(i, end - i);
    const std::string host = quoteFollows ? "" : HostPathOfWord(word, commandPlace);
    out += host.empty() ? word : ShellQuoted(host);
    commandPlace = false;
    i = end;
  }
  return out;
}

bool CommandExists(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return true;
  std::size_t end = start;
  while (end < line.size() && !EndsWord(line[end])) ++end;
  const std::string word = line.substr(start, end - start);
  const std::string host = HostPathOfWord(word, true);
  // A command given as a DOS path exists only when its host path is executable.
  if (!host.empty()) return access(host.c_str(), X_OK) == 0;
  for (char ch : word) {
    const bool plain = std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' ||
                       ch == '.' || ch == '+';
    // Any other character (quote, $, /, = and so on) leaves the judgment to the shell, which
    // reports its own error.
    if (!plain) return true;
  }
  return word.empty() || ShellWords().count(word) != 0 || OnPath(word);
}

std::string RunHostLine(const std::string& hostLine) {
  std::string message;
  const std::string directory = CurrentHostDirectory(message);
  if (directory.empty()) return message;
  // A COMMAND.EXE started by the line begins where this one stands.
  setenv("TARNVEX_LOCATIONS", platform::CurrentLocations().c_str(), 1);
  struct sigaction ignore {
  }, oldInterrupt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  // While waiting, the interpreter ignores SIGINT and SIGQUIT, so Ctrl+C stops the child but not
  // the interpreter. The old dispositions are saved for restoring.
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t child = fork();
  if (child == 0) {
    // Ignored signals stay ignored across exec, so the child restores the interpreter's earlier
    // dispositions before running the shell.
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    // _exit leaves the process without running exit handlers or flushing stdio buffers copied from
    // the parent.
    if (chdir(directory.c_str()) != 0) _exit(127);
    execl("/bin/sh", "sh", "-c", hostLine.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    // waitpid is retried when a signal interrupts it. The child's exit status is not used.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  // Only a failed fork gives a message. A child that could not chdir or exec ends with 127 and
  // reports nothing here.
  return child < 0 ? "Insufficient memory" : "";
}

}  // namespace command
