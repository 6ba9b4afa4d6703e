#include "testkit/newdirectory.h"

namespace testkit {

NewDirectoryState newDirectory;

}  // namespace testkit
