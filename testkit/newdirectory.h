#pragma once
// The make-directory texts shared by the make-directory command and the error
// trap's new-name repair.
#include <string>

namespace testkit {

struct NewDirectoryState {
  std::string NewDirectoryParent;  // the directory the new one is made in, ends in "\"
  std::string NewDirectoryName;    // the name typed
  std::string NewDirectoryPath;    // NewDirectoryParent + NewDirectoryName
};
extern NewDirectoryState newDirectory;

}  // namespace testkit
