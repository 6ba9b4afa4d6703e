// The help files of the program's home as the build lays them out from the
// topic sources, and the generator's refusal of topics that do not fit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testbox/screen.h"
#include "testkit/help.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so CR LF pairs and trailing blanks arrive exactly as
// stored; a file that cannot be opened yields an empty string, which the size checks then catch.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of a topic source: the title first, then the text.
std::vector<std::string> SourceLines(int topic) {
  for (const auto& entry : fs::directory_iterator(TARNVEX_HELP_TOPICS)) {
    // A prefix test: rfind at position 0 matches only names that begin with "k-", so topic 1 never
    // takes a file starting "10-"; if several names share the prefix, the first one the directory
    // listing returns is used.
    if (entry.path().filename().string().rfind(std::to_string(topic) + "-", 0) != 0) continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Non-fatal, so the caller gets an empty vector and its ASSERT_GE on the size stops that topic.
  ADD_FAILURE() << "no source for topic " << topic;
  return {};
}

TEST(HelpFiles, HomeHoldsTheIndexAndTheTextAtTheirExactLengths) {
  // Five index records of 70 bytes each make the 350.
  EXPECT_EQ(fs::file_size(fs::path(TARNVEX_HOME_DIR) / "TARNVEX.NDX"), 350u);
  EXPECT_EQ(fs::file_size(fs::path(TARNVEX_HOME_DIR) / "TARNVEX.HLP"), 13249u);
}

// Every record names its topic and points at its block; the blocks follow one
// another from byte 1, each "@" and its number, the source lines with CR LF,
// and "@"; blanks fill the rest of the text file.
TEST(HelpFiles, EveryRecordAndBlockMatchesItsTopicSource) {
  const std::string index = ReadBytes(fs::path(TARNVEX_HOME_DIR) / "TARNVEX.NDX");
  const std::string text = ReadBytes(fs::path(TARNVEX_HOME_DIR) / "TARNVEX.HLP");
  ASSERT_EQ(index.size(), 350u);
  ASSERT_EQ(text.size(), 13249u);
  // The 1-based position where the next block must start; blocks leave no gaps between them.
  int next = 1;
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("topic " + std::to_string(k));
    const std::vector<std::string> source = SourceLines(k);
    ASSERT_GE(source.size(), 2u);
    const testkit::HelpIndexRecord record =
        testkit::DecodeHelpRecord(index.substr(static_cast<std::size_t>(k - 1) * 70, 70));
    std::string title = source[0];
    // Titles are stored blank-padded to the 50-byte field.
    title.resize(50, ' ');
    EXPECT_EQ(record.TopicTitle, title);
    EXPECT_LE(source[0].size(), 18u) << "the index list shows 18 characters";
    EXPECT_EQ(record.TextPosition, next);
    ASSERT_TRUE(testkit::HelpBlockFits(record));
    // TextPosition counts from 1, so subtracting 1 gives the string offset.
    const std::string block = text.substr(record.TextPosition - 1, record.TextLength);
    // The block opens with "@0" and the topic number, three bytes in all for topics 1 to 5, such
    // as "@03".
    EXPECT_EQ(block.substr(0, 3), "@0" + std::to_string(k));
    EXPECT_EQ(block.back(), '@');
    const std::vector<std::string> lines = testkit::SplitHelpBlock(block);
    EXPECT_EQ(lines, std::vector<std::string>(source.begin() + 1, source.end()));
    std::string expected;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 80u) << line;
      expected += line + "\r\n";
    }
    // Drops the 3-byte head and the closing "@", hence size - 4.
    EXPECT_EQ(block.substr(3, block.size() - 4), expected) << "every line ends in CR LF";
    // A block at position 1 with length 28 sends the next one to position 29.
    next = record.TextPosition + record.TextLength;
  }
  // next - 1 is the 0-based index just past the last block; npos means only blanks follow it.
  EXPECT_EQ(text.find_first_not_of(' ', next - 1), std::string::npos) << "blanks after the blocks";
}

// makehelp run on topics written for the case; its exit status and message.
class MakeHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs and tests from sharing a directory.
    dir = fs::temp_directory_path() /
          ("makehelp-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "out");
  }
  void TearDown() override { fs::remove_all(dir); }

  void WriteTopic(int k, const std::string& content) {
    // Binary mode writes CR LF and LF exactly as the case gives them.
    std::ofstream(dir / (std::to_string(k) + ".txt"), std::ios::binary) << content;
  }
  // Five topics, each the title "Topic k" and the given body.
  void WriteTopics(const std::string& body) {
    for (int k = 1; k <= 5; ++k) WriteTopic(k, "Topic " + std::to_string(k) + "\n" + body);
  }
  int Run() {
    std::string command = std::string(TARNVEX_MAKEHELP) + " " + (dir / "out").string();
    for (int k = 1; k <= 5; ++k) command += " " + (dir / (std::to_string(k) + ".txt")).string();
    command += " 2>" + (dir / "stderr").string();
    // stderr goes to a file, so the refusal message can be searched after the run.
    const int status = std::system(command.c_str());
    message = ReadBytes(dir / "stderr");
    // A run ended by a signal reports -1, which never equals the expected 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // An empty output directory means neither TARNVEX.HLP nor TARNVEX.NDX was written.
  bool WroteNothing() const { return fs::is_empty(dir / "out"); }

  fs::path dir;
  std::string message;
};

TEST_F(MakeHelp, LaysOutTopicsThatFit) {
  // The body mixes CR LF, a bare LF and an empty line; the block checked below shows each of them
  // stored as CR LF.
  WriteTopics("one line\r\n\nthird line\n");
  ASSERT_EQ(Run(), 0) << message;
  const std::string text = ReadBytes(dir / "out" / "TARNVEX.HLP");
  ASSERT_EQ(text.size(), 13249u);
  const std::string index = ReadBytes(dir / "out" / "TARNVEX.NDX");
  ASSERT_EQ(index.size(), 350u);
  const testkit::HelpIndexRecord second = testkit::DecodeHelpRecord(index.substr(70, 70));
  EXPECT_EQ(testbox::TrimField(second.TopicTitle), "Topic 2");
  EXPECT_EQ(text.substr(second.TextPosition - 1, second.TextLength),
            "@02one line\r\n\r\nthird line\r\n@");
  // These are bytes 50 to 69 of record 2, holding two right-aligned 10-wide numbers: block 1 is 3
  // + 10 + 2 + 12 + 1 = 28 bytes at position 1, so block 2 starts at 29 and is also 28 long.
  EXPECT_EQ(index.substr(120, 20), "        29        28");
}

TEST_F(MakeHelp, RefusesTopicsThatDoNotFitAndWritesNothing) {
  struct Case {
    const char* name;
    std::string topic3;    // the third topic's file; the others are small
    std::string expected;  // in the message
  };
  const std::string line60(60, 'x');
  std::string tooLong = "Long topic\n";
  for (int i = 0; i < 53; ++i) tooLong += line60 + "\n";  // blocks of 3,290 bytes
  const std::vector<Case> cases = {
      {"title wider than the index list", "A title of 19 chars\ntext\n",
       "3.txt:1: the title has 19 characters; the help index shows 18"},
      {"line wider than the screen", "Title\n" + std::string(81, 'y') + "\n",
       "3.txt:2: the line has 81 characters; the screen shows 80"},
      {"tab", "Title\na\tb\n", "3.txt:2: only printable ASCII"},
      {"not ASCII", "Title\ncaf\xC3\xA9\n", "3.txt:2: only printable ASCII"},
      {"no title", "\ntext\n", "3.txt:1: the first line must be the title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from five small topics, and only topic 3 carries the fault.
    WriteTopics("text\n");
    WriteTopic(3, c.topic3);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_TRUE(WroteNothing());
  }
  SCOPED_TRACE("the five topics together are too long");
  // Drops the "Long topic" line, so WriteTopics supplies each title; 5 x 3,290 = 16450 bytes,
  // which is 3201 more than the 13249 the text file holds.
  WriteTopics(tooLong.substr(tooLong.find('\n') + 1));
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(message.find("5.txt: topic 5 (\"Topic 5\") does not fit: the five topics need 16450 "
                         "bytes, the help text file holds 13249; shorten them by 3201 bytes"),
            std::string::npos)
      << message;
  EXPECT_TRUE(WroteNothing());
}

}  // namespace
