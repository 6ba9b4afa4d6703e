// Lays out the help topics into the two files the help viewer reads.
//
//   makehelp OUTPUT-DIRECTORY TOPIC1 TOPIC2 TOPIC3 TOPIC4 TOPIC5
//
// A topic file is plain ASCII text: its first line is the title shown in the
// help index, the other lines are the topic's text.  The output directory
// receives TARNVEX.NDX (five 70-byte records: the title blank-padded to 50
// characters, then the block's 1-based position and its length, each a
// decimal number right-aligned in 10 characters) and TARNVEX.HLP (exactly
// 13,249 bytes: the five blocks one after another, then blanks).  A block is
// "@" and the topic's number in two digits, every line followed by CR LF, and
// a closing "@"; the viewer skips those 3 leading bytes and the last one.
//
// Nothing is written unless every topic fits: a title of at most 18
// characters (the width the index list shows), lines of at most 80
// characters, printable ASCII only, and all five blocks within the 13,249
// bytes of the text file.  A topic that does not fit ends the program with a
// message naming the file and the reason, and exit status 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kTopicCount = 5;
constexpr std::size_t kTitleField = 50;
constexpr std::size_t kNumberField = 10;
constexpr std::size_t kTitleShown = 18;
constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kTextFileSize = 13249;

struct Topic {
  std::string file;
  std::string title;
  std::vector<std::string> lines;
};

struct Failure {
  std::string message;
};

std::string Where(const std::string& file, std::size_t lineNumber) {
  return file + ":" + std::to_string(lineNumber) + ": ";
}

// The file's lines without their line ends (LF or CR LF).
std::vector<std::string> ReadLines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure{file + ": cannot read the topic file"};
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

Topic ReadTopic(const std::string& file) {
  std::vector<std::string> lines = ReadLines(file);
  if (lines.empty() || lines[0].empty())
    throw Failure{Where(file, 1) + "the first line must be the title"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (unsigned char c : lines[i]) {
      if (c < 0x20 || c > 0x7E) {
        throw Failure{Where(file, i + 1) + "only printable ASCII characters are allowed (no tabs)"};
      }
    }
    if (lines[i].size() > kLineWidth) {
      throw Failure{Where(file, i + 1) + "the line has " + std::to_string(lines[i].size()) +
                    " characters; the screen shows " + std::to_string(kLineWidth)};
    }
  }
  if (lines[0].size() > kTitleShown) {
    throw Failure{Where(file, 1) + "the title has " + std::to_string(lines[0].size()) +
                  " characters; the help index shows " + std::to_string(kTitleShown)};
  }
  Topic topic{file, lines[0], {lines.begin() + 1, lines.end()}};
  return topic;
}

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

std::string Block(const Topic& topic, int number) {
  std::string block = "@" + TwoDigits(number);
  for (const std::string& line : topic.lines) block += line + "\r\n";
  return block + "@";
}

std::string RightAligned(std::size_t value) {
  std::string text = std::to_string(value);
  return std::string(kNumberField - text.size(), ' ') + text;
}

void LayOut(const std::vector<Topic>& topics, std::string& index, std::string& text) {
  for (std::size_t k = 0; k < topics.size(); ++k) {
    const std::string block = Block(topics[k], static_cast<int>(k + 1));
    if (text.size() + block.size() > kTextFileSize) {
      std::size_t total = text.size();
      for (std::size_t j = k; j < topics.size(); ++j) total += Block(topics[j], int(j + 1)).size();
      throw Failure{topics[k].file + ": topic " + std::to_string(k + 1) + " (\"" + topics[k].title +
                    "\") does not fit: the five topics need " + std::to_string(total) +
                    " bytes, the help text file holds " + std::to_string(kTextFileSize) +
                    "; shorten them by " + std::to_string(total - kTextFileSize) + " bytes"};
    }
    std::string title = topics[k].title;
    title.resize(kTitleField, ' ');
    index += title + RightAligned(text.size() + 1) + RightAligned(block.size());
    text += block;
  }
  text.resize(kTextFileSize, ' ');
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw Failure{temporary + ": cannot write"};
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) throw Failure{path + ": cannot write"};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 + kTopicCount) {
    std::cerr << "usage: makehelp OUTPUT-DIRECTORY TOPIC1 ... TOPIC5 (exactly five topics)\n";
    return 2;
  }
  try {
    std::vector<Topic> topics;
    topics.reserve(kTopicCount);
    for (int k = 0; k < kTopicCount; ++k) topics.push_back(ReadTopic(argv[2 + k]));
    std::string index, text;
    LayOut(topics, index, text);
    const std::string directory = argv[1];
    WriteFile(directory + "/TARNVEX.NDX", index);
    WriteFile(directory + "/TARNVEX.HLP", text);
  } catch (const Failure& failure) {
    std::cerr << "makehelp: " << failure.message << "\n";
    return 1;
  }
  return 0;
}
