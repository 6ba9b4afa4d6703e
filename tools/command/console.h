#pragma once
// Where COMMAND.EXE talks to its user: text written to the screen, one key
// read for a question, the screen's height for DIR /P.  The terminal is one
// console; tests give another that records the text and answers from a script.
//
// Output of an internal command goes to the console or, when the line
// redirects it (> FILE, >> FILE), to a file on a drive.  DOS names and paths
// are code-page-437 text; everything written leaves here in UTF-8, as Linux
// terminals and files expect.
#include <string>
#include <string_view>

namespace command {

// Code-page-437 text in UTF-8; control characters stay as they are.
std::string Utf8Of(std::string_view cp437);

class Console {
 public:
  virtual ~Console() = default;
  // Writes UTF-8 text; "\n" ends a line.
  virtual void Write(std::string_view text) = 0;
  // One key typed for a question, or -1 when input has ended.
  virtual int ReadKey() = 0;
  // The number of rows the screen shows.
  virtual int Rows() = 0;
};

// All of a text to standard output (a write cut short by a signal goes on).
void WriteToTerminal(std::string_view text);
// One byte from standard input, waiting for it; -1 when input has ended.
int ReadTerminalByte();

// The process's terminal (standard input and output).  Questions read one key
// without waiting for Enter when standard input is a terminal, else one line.
class TerminalConsole : public Console {
 public:
  void Write(std::string_view text) override;
  int ReadKey() override;
  int Rows() override;
};

// Where an internal command's output goes.
class Output {
 public:
  explicit Output(Console& console) : console_(console) {}
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Sends the output to a file: created anew, or appended to.  Returns "" or
  // the message that says why the file cannot be written.
  std::string RedirectTo(const std::string& dosPath, bool append);
  // Code-page-437 text, written in UTF-8.
  void Text(std::string_view cp437);
  void Line(std::string_view cp437) {
    Text(cp437);
    Text("\n");
  }
  // Bytes written as they are (the contents of a file).
  void Bytes(std::string_view bytes);
  bool ToConsole() const { return file_ < 0 && !discard_; }

 private:
  Console& console_;
  int file_ = -1;
  bool discard_ = false;
};

// Ctrl+C while an internal command runs stops that command, not the
// interpreter: the signal only marks the interruption, which the commands'
// loops take with Interrupted() (true once per Ctrl+C).
void CatchInterrupts();
bool Interrupted();

// Writes the question and reads keys until one of the letters (upper case)
// is typed; returns it, or the first letter when input has ended.  The answer
// is echoed with the end of the line.
char Ask(Console& console, std::string_view cp437Question, std::string_view letters);

}  // namespace command
