// Events, semaphores, waits and critical sections with Win32 names and semantics.
//
// Named events (CreateEvent with a name) are shared by every process of the session: each name
// opens or creates the same event. A named event stays set until a waiter takes it (auto-reset)
// or until it is reset (manual-reset), as long as any process holds it open. Its reset mode is
// fixed by whoever created it; a later CreateEvent of the same name opens it and the last error
// is ERROR_ALREADY_EXISTS.
#pragma once

#include <base/error.h>
#include <base/handle.h>
#include <base/wintypes.h>

#include <mutex>

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Sets and at once resets: wakes waiters that are blocked right now (one for auto-reset).
BOOL PulseEvent(HANDLE event);

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

#define CreateEvent CreateEventW
#define CreateSemaphore CreateSemaphoreW

// Recursive, like the device's: the owning thread may enter again and leaves as often.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);

namespace vemo {

// Holds a critical section for a scope.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
  ~CriticalSectionLock() { LeaveCriticalSection(&section_); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

// Waits for the handles and, at the same time, for extra descriptors to become readable.
// Returns WAIT_OBJECT_0 + i for handle i, WAIT_OBJECT_0 + count when an extra descriptor is
// readable (nothing is consumed from it), WAIT_TIMEOUT or WAIT_FAILED. Handles come first, in
// order, so an earlier signalled handle wins. This is the core of every wait, including the
// window layer's MsgWaitForMultipleObjects.
DWORD WaitForHandlesOrFds(DWORD count, const HANDLE* handles, BOOL waitAll, const int* extraFds, DWORD extraCount,
                          DWORD milliseconds);

}  // namespace vemo
