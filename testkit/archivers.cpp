// The command lines of the external archivers.
#include "testkit/archivers.h"

namespace testkit {

std::string ExtractCommandLine(const std::string& toolPath, const std::string& extractSwitch,
                               const std::string& archivePath, const std::string& targetDirectory) {
  std::string directory = targetDirectory;
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  const std::string argument = extractSwitch == " x " ? directory + "\\*.*" : directory;
  return toolPath + extractSwitch + archivePath + " " + argument;
}

}  // namespace testkit
