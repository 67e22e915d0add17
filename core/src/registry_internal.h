// Registry operations on a given section, for the process watcher, which keeps working on the
// section it started with.
#pragma once

#include "coredata.h"

#include <base/wintypes.h>

namespace vemo::core {

void SetAppStatusIn(CoreData& data, int id, unsigned long status);
int SendAppMsgIn(CoreData& data, int id, int lParam, unsigned long code);

inline bool IsAppId(int id) { return id >= 0 && id < APP_ID_COUNT; }

inline HWND WindowFromNumber(std::uint32_t number) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
}
inline std::uint32_t NumberOfWindow(HWND window) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}
inline HANDLE HandleFromValue(std::uint64_t value) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}
inline std::uint64_t ValueOfHandle(HANDLE handle) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace vemo::core
