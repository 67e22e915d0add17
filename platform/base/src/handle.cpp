#include <base/error.h>
#include <base/handle.h>

#include <mutex>
#include <unordered_map>

namespace vemo {

KernelObject::~KernelObject() = default;

namespace {

// The process's handle table. A handle is the address of its object, which is unique while the
// object lives; the table holds the owning reference until CloseHandle.
class HandleTable {
 public:
  HANDLE Add(std::shared_ptr<KernelObject> object) {
    HANDLE handle = object.get();
    std::lock_guard lock(mutex_);
    objects_[handle] = std::move(object);
    return handle;
  }

  std::shared_ptr<KernelObject> Find(HANDLE handle) {
    std::lock_guard lock(mutex_);
    const auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
  }

  std::shared_ptr<KernelObject> Remove(HANDLE handle) {
    std::lock_guard lock(mutex_);
    const auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    auto object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> objects_;
};

HandleTable& Table() {
  // Never destroyed: handles may still be closed by static destructors of other libraries.
  static auto* table = new HandleTable;
  return *table;
}

}  // namespace

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) { return Table().Add(std::move(object)); }

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  auto object = handle ? Table().Find(handle) : nullptr;
  if (!object) SetInvalidHandleError();
  return object;
}

}  // namespace vemo

BOOL CloseHandle(HANDLE handle) {
  // The object is released outside the table's lock: destructors may take other locks.
  auto object = handle ? vemo::Table().Remove(handle) : nullptr;
  if (!object) {
    vemo::SetInvalidHandleError();
    return FALSE;
  }
  return TRUE;
}

int HandlePollFd(HANDLE handle) {
  const auto object = vemo::LookupHandle(handle);
  return object ? object->PollFd() : -1;
}

bool HandleTryAcquire(HANDLE handle) {
  const auto object = vemo::LookupHandle(handle);
  return object && object->TryAcquire();
}
