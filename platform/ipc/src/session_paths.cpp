/*
 * Builds a session's runtime folder path from the environment, creating first the root and then
 * the session's folder inside it, both private to the effective user.
 */
#include "session_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vemo::ipc {
namespace {

bool MakePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return false;
  // lstat describes a symlink itself, so a link to a folder fails S_ISDIR here; an existing folder
  // with mode 0750 is refused rather than repaired.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

}  // namespace

std::string SessionNameForSections() {
  const char* session = std::getenv("VEMO_SESSION");
  return (session && *session) ? session : "default";
}

std::string RuntimeFolderForSections() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string root;
  if (runtime && *runtime) {
    root = std::string(runtime) + "/vemo";
  } else {
    root = "/tmp/vemo-" + std::to_string(::geteuid());
  }
  const std::string folder = root + "/" + SessionNameForSections();
  if (!MakePrivateFolder(root) || !MakePrivateFolder(folder)) return {};
  return folder;
}

}  // namespace vemo::ipc
