// Running the Debian program of a compatibility command with its output
// folded to the screen's 80 columns.
#include "tools/run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tools {
namespace {

// The compatibility programs link nothing of the program's platform layer,
// so that each stays a small program of its own; the two process helpers
// below (writing all of a text, the argument pointers for exec) are theirs.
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

// A descriptor that closes itself; Close gives close's result (0, or the
// error number) where the caller wants to know it.
class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void Take(int fd) {
    Close();
    fd_ = fd;
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  int Close() {
    if (fd_ < 0) return 0;
    return close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read, write;
};

// Opens a pipe; the error number, or 0.
int OpenPipe(Pipe& p) {
  int ends[2];
  if (pipe(ends) != 0) return errno;
  p.read.Take(ends[0]);
  p.write.Take(ends[1]);
  return 0;
}

// Tells on standard error why a step of the run failed (error number
// failure); nothing when it did not.
void ReportFailure(const std::string& name, const char* what, int failure) {
  if (failure == 0) return;
  ColumnFolder folder;
  WriteAll(STDERR_FILENO, folder.Fold(name + ": " + what + ": " + std::strerror(failure) + "\n"));
}

// A process that answers "n" to every question until the program it feeds
// has ended (its pipe then breaks and ends the feeder).  answers gets the
// reading end; -1 when the feeder could not be started (reported).
pid_t StartAnsweringNo(const std::string& name, Descriptor& answers, Pipe& output) {
  Pipe feed;
  if (int failure = OpenPipe(feed)) {
    ReportFailure(name, "cannot make a pipe for the answers", failure);
    return -1;
  }
  const pid_t feeder = fork();
  if (feeder < 0) {
    ReportFailure(name, "cannot start the answering process", errno);
    return -1;
  }
  if (feeder == 0) {
    feed.read.Close();
    output.read.Close();
    output.write.Close();
    signal(SIGPIPE, SIG_DFL);
    static const char kNo[] = "n\n";
    while (write(feed.write.Get(), kNo, sizeof kNo - 1) > 0) {
    }
    _exit(0);
  }
  answers.Take(feed.read.Release());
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

int WaitFor(const std::string& name, pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno == EINTR) continue;
    ReportFailure(name, "cannot learn how the program ended", errno);
    return 127;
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

  Pipe output;
  if (int failure = OpenPipe(output)) {
    ReportFailure(name, "cannot make a pipe for the output", failure);
    return 127;
  }
  // The feeder closes its copies of the output pipe, or the copy below would
  // wait for the feeder's end too.
  Descriptor answers;
  const pid_t feeder = isatty(STDIN_FILENO) ? 0 : StartAnsweringNo(name, answers, output);
  const pid_t child = fork();
  if (child == 0) {
    output.read.Close();
    StartProgram(plan, pointers.data(), output.write.Get(), answers.Get(), cannotRun);
  }
  if (child < 0) ReportFailure(name, "cannot start a process", errno);
  ReportFailure(name, "cannot close the pipe", output.write.Close());
  answers.Close();
  if (child > 0) CopyFolded(output.read.Get());
  ReportFailure(name, "cannot close the pipe", output.read.Close());
  const int status = child > 0 ? WaitFor(name, child) : 127;
  if (feeder > 0) {
    kill(feeder, SIGTERM);
    WaitFor(name, feeder);
  }
  return status;
}

}  // namespace tools
