// Where the session keeps its sections: the session name and the runtime folder (created with
// mode 0700 and checked to belong to us).
#pragma once

#include <string>

namespace vemo::ipc {

std::string SessionNameForSections();
// Empty (errno set) when the folder cannot be made safe.
std::string RuntimeFolderForSections();

}  // namespace vemo::ipc
