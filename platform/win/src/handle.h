// Window handles carry their session-wide 32-bit number in the pointer value.
#pragma once

#include <cstdint>

#include <base/wintypes.h>

namespace vemo::win {

using HandleNumber = std::uint32_t;

inline HandleNumber NumberOf(HWND hwnd) { return static_cast<HandleNumber>(reinterpret_cast<std::uintptr_t>(hwnd)); }
inline HWND HwndOf(HandleNumber number) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number)); }

// Windows of other programs on the display carry the top bit and the display's id of the window;
// our own handles never set that bit, so the two can never be taken for each other.
constexpr HandleNumber kForeignTag = 0x80000000u;
inline bool IsForeign(HandleNumber number) { return (number & kForeignTag) != 0; }
inline std::uint32_t ForeignIdOf(HandleNumber number) { return number & ~kForeignTag; }
// 0 when the display's id does not fit beside the tag.
inline HandleNumber ForeignHandle(std::uint64_t id) {
  return id != 0 && id < kForeignTag ? kForeignTag | static_cast<HandleNumber>(id) : 0;
}

}  // namespace vemo::win
