// Kernel objects behind HANDLE values: events, semaphores, processes, open files, find searches.
//
// A HANDLE is the address of a live object in this process's handle table. Waiting code holds a
// strong reference while it waits, so closing a handle on another thread never frees an object
// that is being waited on. Unknown or closed handles are refused with ERROR_INVALID_HANDLE.
#pragma once

#include <base/wintypes.h>

#include <memory>

namespace vemo {

class KernelObject {
 public:
  KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
  virtual ~KernelObject();

  // A descriptor that poll() reports readable while the object is signalled; -1 when the object
  // can never be waited on (files, searches).
  virtual int PollFd() const { return -1; }

  // Takes the signal if the object is signalled: consumes an auto-reset event or one semaphore
  // count; manual-reset events and ended processes stay signalled. True when it was signalled.
  virtual bool TryAcquire() { return false; }

  // Gives back what a successful TryAcquire took; used when a wait for all objects has to back
  // out after taking some of them.
  virtual void UndoAcquire() {}
};

void SetInvalidHandleError();

// Enters an object in the handle table and returns its handle (never null).
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (last error ERROR_INVALID_HANDLE) for a closed or foreign one.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

// The object behind a handle when it is of type T, else null (ERROR_INVALID_HANDLE).
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
  if (!object) SetInvalidHandleError();
  return object;
}

}  // namespace vemo

// Removes the handle from the table; the object goes when its last user lets go.
BOOL CloseHandle(HANDLE handle);

namespace vemo {

// Owns a handle and closes it when it goes.
struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace vemo

// The pollable descriptor of a handle (readable while signalled), or -1.
int HandlePollFd(HANDLE handle);

// Takes the handle's signal if it is signalled (see KernelObject::TryAcquire).
bool HandleTryAcquire(HANDLE handle);
