// One compatibility command; TOOL_NAME (PKUNZIP, PKZIP, ARC or SCAN) is set
// by the build for each of the four programs.
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/commands.h"
#include "tools/run.h"

namespace {

tools::Plan PlanCommand(const std::string& name, const std::vector<std::string>& arguments) {
  if (name == "PKUNZIP") return tools::PlanPkunzip(arguments);
  if (name == "PKZIP") return tools::PlanPkzip(arguments);
  if (name == "ARC") return tools::PlanArc(arguments);
  const char* chosen = std::getenv("TARNVEX_SCAN_DATABASE");
  return tools::PlanScan(arguments,
                         {chosen != nullptr ? chosen : "", tools::kClamDatabaseDirectory});
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tools::RunPlan(TOOL_NAME, PlanCommand(TOOL_NAME, arguments));
}
