// Window handles carry their session-wide 32-bit number in the pointer value.
#pragma once

#include <cstdint>

#include <base/wintypes.h>

namespace vemo::win {

using HandleNumber = std::uint32_t;

inline HandleNumber NumberOf(HWND hwnd) {
  return static_cast<HandleNumber>(reinterpret_cast<std::uintptr_t>(hwnd));
}
inline HWND HwndOf(HandleNumber number) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number)); }

}  // namespace vemo::win
