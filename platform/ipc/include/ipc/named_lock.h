// A lock shared by the processes of a session, for work that one process at a time must do
// (saving a file that several programs write). It is an flock on a file in the runtime folder,
// so a process that dies while holding it releases it. Two NamedLock objects of one name also
// exclude each other within one process (each opens the file anew).
#pragma once

#include <base/unique_fd.h>

#include <string_view>

namespace vemo {

class NamedLock {
 public:
  // Blocks until the lock is held; Held() is false when the lock file could not be opened.
  explicit NamedLock(std::string_view name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  bool Held() const { return fd_.Valid(); }

 private:
  UniqueFd fd_;
};

}  // namespace vemo
