// The four compatibility commands: their command lines checked and turned
// into one run of unzip, zip, arc or clamscan.
#include "tools/commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace tools {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

Plan Fail(Plan plan, const std::string& error) {
  plan.error = error;
  return plan;
}

// A path as an operand: one that begins with "-" would read as an option.
std::string Operand(const std::string& path) {
  return !path.empty() && path[0] == '-' ? "./" + path : path;
}

// unzip matches its archive name as a wildcard pattern ("a[1].zip" would
// find a1.zip): each wildcard character goes into brackets of its own.
std::string UnzipLiteral(const std::string& path) {
  std::string out;
  for (char c : Operand(path)) {
    if (c == '*' || c == '?' || c == '[') {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The directory an archive is to be written in exists.
bool ParentExists(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() || IsDirectory(parent.string());
}

// Checks the archive named in an archive command: one that is read must be a
// file; one that is added to must be a file or not exist yet in an existing
// directory.  Returns the error, or "".
std::string CheckArchive(const std::vector<std::string>& arguments, bool adding) {
  if (arguments.size() < 2) return "no archive named";
  const std::string& archive = arguments[1];
  if (IsFile(archive)) return "";
  if (adding && !Exists(archive) && ParentExists(archive)) return "";
  if (IsDirectory(archive)) return "not an archive file: " + archive;
  return "archive not found: " + archive;
}

// The files to add, from the third argument on: regular files only.
std::string CheckFilesToAdd(const std::vector<std::string>& arguments) {
  if (arguments.size() < 3) return "no file to add";
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (!IsFile(arguments[i])) return "file not found: " + arguments[i];
  }
  return "";
}

std::string TooMany(const std::vector<std::string>& arguments, std::size_t most) {
  return arguments.size() > most ? "unexpected argument: " + arguments[most] : "";
}

// The directory named by an extraction target: DIR, DIR/ or DIR/*.*.
std::string TargetDirectory(const std::string& target) {
  std::string dir = target;
  if (dir == "*.*") return ".";
  if (dir.size() > 4 && dir.compare(dir.size() - 4, 4, "/*.*") == 0) dir.resize(dir.size() - 4);
  if (dir == "/*.*") dir = "/";
  return dir;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.string();
}

Plan PlanUnzipView(Plan plan, const std::vector<std::string>& arguments) {
  if (std::string error = TooMany(arguments, 2); !error.empty()) return Fail(plan, error);
  plan.arguments = {"unzip", "-v", UnzipLiteral(arguments[1])};
  return plan;
}

Plan PlanUnzipExtract(Plan plan, const std::vector<std::string>& arguments) {
  if (std::string error = TooMany(arguments, 3); !error.empty()) return Fail(plan, error);
  const std::string target = arguments.size() == 3 ? arguments[2] : ".";
  if (!IsDirectory(target)) return Fail(plan, "directory not found: " + target);
  plan.arguments = {"unzip", "-j", UnzipLiteral(arguments[1]), "-d", Operand(target)};
  return plan;
}

Plan PlanArcExtract(Plan plan, const std::vector<std::string>& arguments) {
  if (std::string error = TooMany(arguments, 3); !error.empty()) return Fail(plan, error);
  const std::string target = arguments.size() == 3 ? TargetDirectory(arguments[2]) : ".";
  if (!IsDirectory(target)) return Fail(plan, "directory not found: " + target);
  plan.arguments = {"arc", "x", AbsolutePath(arguments[1])};
  plan.directory = target;
  return plan;
}

Plan PlanArcAdd(Plan plan, const std::vector<std::string>& arguments) {
  plan.arguments = {"arc", "a", Operand(arguments[1])};
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    // arc expands * and ? in the names it adds, and has no way to quote them.
    const std::string name = fs::path(arguments[i]).filename().string();
    if (name.find_first_of("*?") != std::string::npos) {
      return Fail(plan, "a name holding * or ? cannot be added: " + arguments[i]);
    }
    plan.arguments.push_back(Operand(arguments[i]));
  }
  return plan;
}

bool IsSwitchForm(const std::string& argument) {
  return argument.size() == 2 && argument[0] == '/' &&
         std::isalpha(static_cast<unsigned char>(argument[1]));
}

}  // namespace

Plan PlanPkunzip(const std::vector<std::string>& arguments) {
  Plan plan;
  plan.package = "unzip";
  if (arguments.empty()) return Fail(plan, "usage: PKUNZIP -v|-vm|-x|-e archive [directory]");
  const std::string key = Lower(arguments[0]);
  const bool view = key == "-v" || key == "-vm";
  const bool extract = key == "-x" || key == "-e";
  if (!view && !extract) {
    return Fail(plan, "unknown switch " + arguments[0] + " (use -v, -vm, -x or -e)");
  }
  if (std::string error = CheckArchive(arguments, false); !error.empty()) return Fail(plan, error);
  return view ? PlanUnzipView(plan, arguments) : PlanUnzipExtract(plan, arguments);
}

Plan PlanPkzip(const std::vector<std::string>& arguments) {
  Plan plan;
  plan.package = "zip";
  if (arguments.empty()) return Fail(plan, "usage: PKZIP -a archive file...");
  if (Lower(arguments[0]) != "-a") {
    return Fail(plan, "unknown switch " + arguments[0] + " (use -a)");
  }
  if (std::string error = CheckArchive(arguments, true); !error.empty()) return Fail(plan, error);
  if (std::string error = CheckFilesToAdd(arguments); !error.empty()) return Fail(plan, error);
  plan.arguments = {"zip", "-j", "-nw", Operand(arguments[1])};
  for (std::size_t i = 2; i < arguments.size(); ++i)
    plan.arguments.push_back(Operand(arguments[i]));
  return plan;
}

Plan PlanArc(const std::vector<std::string>& arguments) {
  Plan plan;
  plan.package = "arc";
  if (arguments.empty()) return Fail(plan, "usage: ARC v|l|x|e|a archive [directory|file...]");
  const std::string key = Lower(arguments[0]);
  const bool add = key == "a";
  if (key != "v" && key != "l" && key != "x" && key != "e" && !add) {
    return Fail(plan, "unknown command " + arguments[0] + " (use v, l, x, e or a)");
  }
  if (std::string error = CheckArchive(arguments, add); !error.empty()) return Fail(plan, error);
  if (add) {
    if (std::string error = CheckFilesToAdd(arguments); !error.empty()) return Fail(plan, error);
    return PlanArcAdd(plan, arguments);
  }
  if (key == "x" || key == "e") return PlanArcExtract(plan, arguments);
  if (std::string error = TooMany(arguments, 2); !error.empty()) return Fail(plan, error);
  plan.arguments = {"arc", key, Operand(arguments[1])};
  return plan;
}

Plan PlanScan(const std::vector<std::string>& arguments, const ScanDatabases& databases) {
  Plan plan;
  plan.package = "clamav";
  if (arguments.empty()) return Fail(plan, "usage: SCAN place... [/a] [/m]");
  std::vector<std::string> places;
  bool directory = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (i > 0 && IsSwitchForm(argument)) {
      const std::string key = Lower(argument);
      if (key != "/a" && key != "/m") {
        return Fail(plan, "unknown switch " + argument + " (use /a or /m)");
      }
    } else if (!Exists(argument)) {
      return Fail(plan, "not found: " + argument);
    } else {
      places.push_back(Operand(argument));
      directory = directory || IsDirectory(argument);
    }
  }
  plan.arguments = {"clamscan", "-r", "--exclude-dir=^/(proc|sys|dev)(/|$)"};
  if (!databases.chosen.empty()) {
    if (!Exists(databases.chosen)) return Fail(plan, "database not found: " + databases.chosen);
    plan.arguments.push_back("--database=" + databases.chosen);
  } else if (!HoldsClamDatabase(databases.system)) {
    return Fail(plan, "no ClamAV virus database; install clamav-freshclam to get one");
  }
  // A directory's listing shows only what is found and ends with a summary;
  // files are scanned one run each, and each is reported in one line with no
  // summary, so that a find stays on the screen above the next file's line.
  plan.arguments.push_back(directory ? "--infected" : "--no-summary");
  plan.arguments.insert(plan.arguments.end(), places.begin(), places.end());
  return plan;
}

bool HoldsClamDatabase(const std::string& directory) {
  static const std::set<std::string> kDatabaseExtensions = {
      ".cvd", ".cld", ".cud", ".hdb", ".hsb", ".ndb", ".ldb",  ".mdb", ".msb", ".cdb",
      ".idb", ".pdb", ".wdb", ".ftm", ".cbc", ".yar", ".yara", ".hdu", ".ndu", ".ldu"};
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    const std::string extension = Lower(entry.path().extension().string());
    if (kDatabaseExtensions.count(extension) != 0 && entry.is_regular_file(error)) return true;
  }
  return false;
}

}  // namespace tools
