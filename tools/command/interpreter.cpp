// The interpreter's line: internal command or drive, redirection, arguments;
// and the small built-in commands (CLS, VER, ECHO, SET, PATH, PAUSE, REM, EXIT).
#include "tools/command/interpreter.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "platform/disk.h"
#include "platform/dosnames.h"
#include "tools/command/hostline.h"
#include "tools/command/internal.h"

// environ is read by ListEnvironment for SET with no argument.
extern char** environ;

namespace command {
namespace {

using Handler = std::function<void(const Call&)>;

// The map is built once. Its keys are upper case because RunLine upper-cases the command word
// before the lookup, and several names share one handler.
const std::map<std::string, Handler>& Commands() {
  static const std::map<std::string, Handler> commands = {
      {"DIR", Dir},        {"TYPE", Type},    {"COPY", Copy},       {"DEL", Delete},
      {"ERASE", Delete},   {"REN", Rename},   {"RENAME", Rename},   {"MD", MakeDir},
      {"MKDIR", MakeDir},  {"RD", RemoveDir}, {"RMDIR", RemoveDir}, {"CD", ChangeDir},
      {"CHDIR", ChangeDir}};
  return commands;
}

// Built-ins go to RunBuiltIn rather than the map because some of them change interpreter state
// (echo_, exited_).
bool IsBuiltIn(const std::string& name) {
  static const char* const kNames[] = {"CLS", "VER", "ECHO", "SET", "PATH", "PAUSE", "REM", "EXIT"};
  for (const char* builtIn : kNames) {
    if (name == builtIn) return true;
  }
  return false;
}

// The words of an argument text: blanks part them, double quotes group.
std::vector<std::string> SplitWords(const std::string& text) {
  // Quotes toggle grouping and are dropped. For example, a"b c"d gives the single word "ab cd",
  // and "" alone gives one empty word because any is set.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char ch : text) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (ch == ' ' || ch == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += ch;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// Takes "> FILE" or ">> FILE" out of the arguments; false when there is none.
bool TakeRedirection(std::string& arguments, std::string& target, bool& append) {
  // Only the first ">" counts. For example, " /W >> OUT.TXT" gives target OUT.TXT, append true,
  // and leaves " /W ".
  const std::size_t at = arguments.find('>');
  if (at == std::string::npos) return false;
  append = arguments.compare(at, 2, ">>") == 0;
  std::size_t start = arguments.find_first_not_of(" \t", at + (append ? 2 : 1));
  if (start == std::string::npos) start = arguments.size();
  // The target ends at a blank, at another ">", or at the end of the text.
  std::size_t end = arguments.find_first_of(" \t>", start);
  if (end == std::string::npos) end = arguments.size();
  target = arguments.substr(start, end - start);
  // The ">" and the target are erased together, and any text after them is kept.
  arguments.erase(at, end - at);
  return true;
}

// The length of the command word at the start of a line: letters and digits,
// ended by a blank, "\", "/", ">" or the dots of "CD..", or the line's end.
std::size_t CommandWordLength(const std::string& line) {
  // Examples: "CD\DOCS" gives 2, "CD.." gives 2, "ECHO.HI" gives 4, and "DIR.TXT" gives npos, so
  // that line goes to the host.
  std::size_t end = 0;
  while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
  // A line starting with a separator returns 0, which RunLine treats as no internal command.
  if (end == line.size() || std::string_view(" \t\\/>").find(line[end]) != std::string_view::npos) {
    return end;
  }
  if (line[end] == '.') {
    const std::size_t afterDots = line.find_first_not_of('.', end);
    if (afterDots == std::string::npos || line[afterDots] == '\\' || line[afterDots] == ' ') {
      return end;
    }
    if (platform::EqualNoCase(line.substr(0, end), "ECHO")) return end;
  }
  return std::string::npos;
}

bool IsDriveLine(const std::string& line) {
  // The line must be a letter and a colon, with trailing blanks allowed. Leading blanks were
  // already removed by RunLine.
  const std::size_t last = line.find_last_not_of(" \t");
  return last == 1 && line[1] == ':' && std::isalpha(static_cast<unsigned char>(line[0]));
}

void ListEnvironment(Output& out) {
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool exact = false;
    // Each host entry is shown as DOS text, whatever the exact flag says.
    out.Line(platform::DosTextOf(platform::HostName(*entry), exact));
  }
}

// SET NAME=VALUE sets (the name in upper case, as DOS keeps it), SET NAME=
// removes, SET alone lists.
void Set(const std::string& text, Output& out) {
  const std::size_t equals = text.find('=');
  if (text.empty()) {
    ListEnvironment(out);
    return;
  }
  // "=X" and text with no "=" are both syntax errors.
  if (equals == std::string::npos || equals == 0) {
    out.Line("Syntax error");
    return;
  }
  const std::string name = platform::UpperCase(text.substr(0, equals));
  // The value is stored as host bytes. An empty value, as in "SET NAME=", removes the variable.
  const std::string value = platform::HostNameOf(text.substr(equals + 1)).Bytes();
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

void Path(const std::string& text, Output& out) {
  // "PATH ;" clears PATH, text sets it, and no text shows it.
  if (text == ";") {
    unsetenv("PATH");
  } else if (!text.empty()) {
    setenv("PATH", platform::HostNameOf(text).CStr(), 1);
  } else {
    const char* path = std::getenv("PATH");
    bool exact = false;
    out.Line(path != nullptr ? "PATH=" + platform::DosTextOf(platform::HostName(path), exact)
                             : "No Path");
  }
}

}  // namespace

std::string Interpreter::Prompt() const {
  // With ECHO OFF the prompt is empty.
  if (!echo_) return "";
  std::string full;
  // When the current directory cannot be read, the prompt falls back to the drive root, such as
  // "C:\".
  if (!FullDirectory("", full))
    full = std::string(1, static_cast<char>('A' + platform::CurrentDrive())) + ":\\";
  return Utf8Of(full + ">");
}

void Interpreter::RunLine(const std::string& line) {
  // The call's result is discarded only to clear any pending flag.
  Interrupted();  // a Ctrl+C from before this line is spent
  // Leading blanks and "@" are dropped, so "@ECHO OFF" runs as ECHO OFF.
  const std::size_t start = line.find_first_not_of(" \t@");
  if (start == std::string::npos) return;
  const std::string typed = line.substr(start);
  bool exact = false;
  // DOS text is used for internal commands and drives. The typed UTF-8 text is kept for the host
  // line.
  const std::string dosLine = platform::DosTextOf(platform::HostName(typed), exact);
  Output out(console_);
  if (IsDriveLine(dosLine)) {
    SelectDrive(dosLine[0], out);
    return;
  }
  const std::size_t length = CommandWordLength(dosLine);
  // RunInternal returns false for an unknown name, so such a line falls through to the host checks
  // below.
  if (length != std::string::npos && length > 0 &&
      RunInternal(platform::UpperCase(dosLine.substr(0, length)), dosLine.substr(length))) {
    return;
  }
  if (!CommandExists(typed)) {
    out.Line(kBadCommand);
    return;
  }
  if (const std::string message = RunHostLine(HostCommandLine(typed)); !message.empty()) {
    out.Line(message);
  }
}

bool Interpreter::RunInternal(const std::string& name, const std::string& arguments) {
  const auto command = Commands().find(name);
  if (command == Commands().end() && !IsBuiltIn(name)) return false;
  std::string text = arguments;
  std::string target;
  bool append = false;
  Output out(console_);
  if (TakeRedirection(text, target, append)) {
    // When redirection fails, the message is written and the command is not run. The line still
    // counts as handled, so it never reaches the shell.
    if (const std::string message = out.RedirectTo(target, append); !message.empty()) {
      out.Line(message);
      return true;
    }
  }
  // The blank after the command word is no argument.
  if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
  if (command != Commands().end()) {
    command->second(Call{SplitWords(text), text, console_, out});
  } else {
    RunBuiltIn(name, text, out);
  }
  return true;
}

void Interpreter::RunBuiltIn(const std::string& name, const std::string& text, Output& out) {
  // Trailing blanks are cut. Text of only blanks gives npos+1, which wraps to 0, so the result is
  // an empty string.
  const std::string trimmed = text.substr(0, text.find_last_not_of(" \t") + 1);
  if (name == "CLS") {
    // The ANSI sequences move the cursor home, clear the screen, and clear the terminal's
    // scrollback.
    out.Text("\x1b[H\x1b[2J\x1b[3J");
  } else if (name == "VER") {
    out.Line("");
    out.Line("Tarnvex-DOS Version 2.00");
  } else if (name == "ECHO") {
    const std::string word = platform::UpperCase(trimmed);
    if (word == "OFF" || word == "ON") {
      echo_ = word == "ON";
    } else if (!text.empty() && text[0] == '.') {
      out.Line(text.substr(1));  // ECHO. writes an empty line
    } else if (trimmed.empty()) {
      out.Line(echo_ ? "ECHO is on" : "ECHO is off");
    } else {
      // The untrimmed text is written, so trailing blanks are kept.
      out.Line(text);
    }
  } else if (name == "SET") {
    Set(trimmed, out);
  } else if (name == "PATH") {
    Path(trimmed, out);
  } else if (name == "PAUSE") {
    PauseForKey(console_);
  } else if (name == "EXIT") {
    // EXIT only sets the flag. REM matches no branch and does nothing.
    exited_ = true;
  }
}

}  // namespace command
