// The compatibility commands' command lines: whatever arguments arrive, each
// command either refuses with one error line or plans one run of its Debian
// program, in which every argument it was given stands whole as one element
// (never split, joined or handed to a shell).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/commands.h"

namespace {

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, detail.c_str());
  std::abort();
}

// The arguments: the input split at NUL bytes.
std::vector<std::string> Arguments(const std::string& input) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t end; (end = input.find('\0', start)) != std::string::npos; start = end + 1) {
    arguments.push_back(input.substr(start, end - start));
  }
  arguments.push_back(input.substr(start));
  return arguments;
}

bool IsSwitch(const std::string& word) {
  return !word.empty() && (word[0] == '-' || word[0] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int command = data[0] % 4;
  const std::vector<std::string> arguments =
      Arguments(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  const tools::ScanDatabases databases{"", "/nonexistent-clamav-db"};
  const tools::Plan plan = command == 0   ? tools::PlanPkunzip(arguments)
                           : command == 1 ? tools::PlanPkzip(arguments)
                           : command == 2 ? tools::PlanArc(arguments)
                                          : tools::PlanScan(arguments, databases);
  if (!plan.error.empty()) return 0;  // the error line is printed instead of any run
  if (plan.arguments.empty()) Fail("neither an error nor a run", "");
  const std::string& program = plan.arguments[0];
  static const char* const kPrograms[] = {"unzip", "zip", "arc", "clamscan"};
  if (std::none_of(std::begin(kPrograms), std::end(kPrograms),
                   [&](const char* p) { return program == p; })) {
    Fail("an unexpected program", program);
  }
  // ARC's first word is its command letter (v, x, a ...), in either case.
  const std::size_t firstName = command == 2 ? 1 : 0;
  for (std::size_t i = firstName; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word.empty() || IsSwitch(word)) continue;
    // A name reaches the program whole, possibly with its wildcards escaped
    // or as the directory the run happens in.
    const bool whole =
        std::any_of(plan.arguments.begin() + 1, plan.arguments.end(),
                    [&](const std::string& a) { return a.find(word) != std::string::npos; });
    if (!whole && plan.directory.find(word) == std::string::npos &&
        word.find_first_of("*?[\\") == std::string::npos) {
      Fail("an argument did not reach the program whole", word);
    }
  }
  return 0;
}
