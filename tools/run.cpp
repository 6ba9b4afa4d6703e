// Running the Debian program of a compatibility command with its output
// folded to the screen's 80 columns.
#include "tools/run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tools {
namespace {

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A process that answers "n" to every question until the program it feeds
// has ended (its pipe then breaks and ends the feeder).
pid_t StartAnsweringNo(int& readEnd, const int (&output)[2]) {
  int answers[2];
  if (pipe(answers) != 0) return -1;
  const pid_t feeder = fork();
  if (feeder == 0) {
    close(answers[0]);
    close(output[0]);
    close(output[1]);
    signal(SIGPIPE, SIG_DFL);
    static const char kNo[] = "n\n";
    while (write(answers[1], kNo, sizeof kNo - 1) > 0) {
    }
    _exit(0);
  }
  close(answers[1]);
  readEnd = answers[0];
  return feeder;
}

// In the child: output into the pipe, answers from input, then the program.
// Only async-signal-safe calls happen between fork and exec.
[[noreturn]] void StartProgram(const Plan& plan, char* const* arguments, int output, int input,
                               const std::string& cannotRun) {
  dup2(output, STDOUT_FILENO);
  dup2(output, STDERR_FILENO);
  close(output);
  if (input >= 0) {
    dup2(input, STDIN_FILENO);
    close(input);
  }
  if (!plan.directory.empty() && chdir(plan.directory.c_str()) != 0) {
    WriteAll(STDERR_FILENO, cannotRun);
    _exit(127);
  }
  execvp(arguments[0], arguments);
  WriteAll(STDERR_FILENO, cannotRun);
  _exit(127);
}

void CopyFolded(int from) {
  ColumnFolder folder;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    WriteAll(STDOUT_FILENO, folder.Fold(std::string_view(buffer, static_cast<std::size_t>(n))));
  }
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

void ColumnFolder::Put(std::string& out, std::string_view glyph, int width) {
  if (column_ + width > kScreenColumns) {
    out += '\n';
    column_ = 0;
  }
  out += glyph;
  column_ += width;
}

std::string ColumnFolder::Fold(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') {
      out += c;
      column_ = 0;
    } else if (c == '\b') {
      out += c;
      if (column_ > 0) --column_;
    } else if (c == '\t') {
      const int width = 8 - column_ % 8;
      Put(out, std::string(static_cast<std::size_t>(width), ' '), width);
    } else if (byte < 0x20 || byte == 0x7F) {
      const char shown[] = {'^', static_cast<char>(byte ^ 0x40)};
      Put(out, std::string_view(shown, 2), 2);
    } else if ((byte & 0xC0) == 0x80) {
      out += c;  // continues the character before it
    } else {
      Put(out, std::string_view(&c, 1), 1);
    }
  }
  return out;
}

int RunPlan(const std::string& name, const Plan& plan) {
  if (!plan.error.empty()) {
    ColumnFolder folder;
    WriteAll(STDOUT_FILENO, folder.Fold(name + ": " + plan.error + "\n"));
    return 1;
  }
  ColumnFolder folder;
  const std::string cannotRun = folder.Fold(name + ": cannot run " + plan.arguments[0] +
                                            " (Debian package " + plan.package + ")\n");
  std::vector<std::string> arguments = plan.arguments;
  std::vector<char*> pointers = Pointers(arguments);

  int output[2];
  if (pipe(output) != 0) return 127;
  // The feeder closes its copies of the output pipe, or the copy below would
  // wait for the feeder's end too.
  int answers = -1;
  const pid_t feeder = isatty(STDIN_FILENO) ? 0 : StartAnsweringNo(answers, output);
  const pid_t child = fork();
  if (child == 0) {
    close(output[0]);
    StartProgram(plan, pointers.data(), output[1], answers, cannotRun);
  }
  close(output[1]);
  if (answers >= 0) close(answers);
  if (child > 0) CopyFolded(output[0]);
  close(output[0]);
  const int status = child > 0 ? WaitFor(child) : 127;
  if (feeder > 0) {
    kill(feeder, SIGTERM);
    WaitFor(feeder);
  }
  return status;
}

}  // namespace tools
