// The help index and text as the viewer reads them: any 70 bytes make a
// record whose block either fits the text file or is refused, and a block
// that fits splits into lines without reading outside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testkit/help.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string recordBytes = input.substr(0, testkit::kHelpRecordSize);
  recordBytes.resize(testkit::kHelpRecordSize, ' ');
  const testkit::HelpIndexRecord record = testkit::DecodeHelpRecord(recordBytes);
  if (record.TopicTitle.size() != 50) Fail("the title is not 50 characters");
  if (!testkit::HelpBlockFits(record)) return 0;

  const long long first = record.TextPosition, length = record.TextLength;
  if (first < 1 || length < 4 || first - 1 + length > testkit::kHelpTextSize) {
    Fail("a block outside the text file was taken as fitting");
  }
  // The rest of the input is the text file, padded to its length.
  std::string text = size > testkit::kHelpRecordSize ? input.substr(testkit::kHelpRecordSize) : "";
  text.resize(testkit::kHelpTextSize, ' ');
  const std::string block =
      text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(length));
  std::size_t shown = 0;
  for (const std::string& line : testkit::SplitHelpBlock(block)) {
    if (line.find('\r') != std::string::npos) Fail("a line holds its CR");
    shown += line.size();
  }
  if (shown > block.size()) Fail("the lines hold more than the block");
  return 0;
}
