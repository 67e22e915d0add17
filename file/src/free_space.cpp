/*
 * Answers from the installed hook when there is one and from the system otherwise, with one mutex
 * guarding the hook.
 */
#include "free_space.h"

#include <base/file.h>

#include <mutex>

namespace vemo::file {
namespace {

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

// Set only by tests; read under the lock.
DiskSpaceQuery& Hook() {
  static DiskSpaceQuery hook;
  return hook;
}

}  // namespace

bool QueryDiskSpace(const wchar_t* path, DiskSpace& space) {
  if (path == nullptr) return false;
  {
    std::lock_guard guard(HookLock());
    // The hook runs with the lock held, so it must not call QueryDiskSpace or replace itself.
    if (Hook()) return Hook()(path, space);
  }
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER totalFree{};
  if (!::GetDiskFreeSpaceExW(path, &available, &total, &totalFree)) return false;
  // Quotas can make this smaller than totalFree.
  space.freeBytes = available.QuadPart;
  space.totalBytes = total.QuadPart;
  return true;
}

void SetDiskSpaceQueryForTest(DiskSpaceQuery query) {
  std::lock_guard guard(HookLock());
  Hook() = std::move(query);
}

}  // namespace vemo::file
