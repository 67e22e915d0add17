/*
 * Holds an exclusive flock on a per-name file in the session's runtime folder for the object's
 * lifetime; if the folder, the open or the lock fails, fd_ stays empty and the destructor has
 * nothing to unlock.
 */
#include <ipc/named_lock.h>

#include <base/error.h>
#include <ipc/session.h>

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <string>

namespace vemo {

NamedLock::NamedLock(std::string_view name) {
  const auto folder = RuntimeDir();
  if (folder.empty()) return;
  const auto path = folder / ("lock." + EncodeObjectName(name));
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) {
    SetLastError(ErrorFromErrno(errno));
    return;
  }
  while (flock(fd.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      SetLastError(ErrorFromErrno(errno));
      return;
    }
  }
  fd_ = std::move(fd);
}

NamedLock::~NamedLock() {
  if (fd_) flock(fd_.Get(), LOCK_UN);
}

}  // namespace vemo
