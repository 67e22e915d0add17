// The layout of the "coredata" section that every process of the session shares. Only plain values:
// window numbers, handle values, UTF-16 text; never a pointer.
#pragma once

#include <core/coretypes.h>

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace vemo::core {

struct AppEntry {
  std::uint32_t status;
  std::uint32_t mainWindow;     // session-wide window number
  std::uint64_t processHandle;  // HANDLE value, meaningful only in the owner process
  std::uint64_t threadHandle;
  std::uint32_t processId;
  std::uint32_t watch;
  std::uint64_t ownerToken;  // which process holds the handles (ProcessToken of that process)
};

struct PARAM_INFO {
  char16_t name[PARAM_NAME_CHARS];
  std::int32_t type;
  std::int32_t length;
  std::uint8_t value[PARAM_VALUE_BYTES];
};

struct CoreData {
  AppEntry apps[APP_ID_COUNT];
  char16_t homePath[CORE_PATH_CHARS];
  char16_t traceText[CORE_TRACE_CHARS];
  std::uint32_t traceWindow;
  std::uint32_t watcherFlag;
  PARAM_INFO params[PARAM_SLOT_COUNT];
  char16_t paramFilePath[CORE_PATH_CHARS];
};
static_assert(std::is_trivially_copyable_v<CoreData>);
static_assert(std::is_standard_layout_v<CoreData>);

// The section of this session, mapped on first use and zeroed when this is its first user.
CoreData& Shared();

// Every registry word is one store and one load, seen whole by other processes.
template <typename T>
T Load(const T& field) {
  return std::atomic_ref<T>(const_cast<T&>(field)).load();
}
template <typename T>
void Store(T& field, T value) {
  std::atomic_ref<T>(field).store(value);
}

// A number that names this process for as long as it lives (unlike a pid, never reused).
std::uint64_t ProcessToken();

}  // namespace vemo::core
