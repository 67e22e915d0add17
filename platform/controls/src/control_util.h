// Small pieces the control classes share: the colours of the classic look they paint with, and
// the readings of a window's style, client area and a mouse message's point.
#pragma once

#include <base/wintypes.h>
#include <win/window.h>

namespace vemo::controls {

inline constexpr COLORREF kFace = RGB(192, 192, 192);
inline constexpr COLORREF kLight = RGB(255, 255, 255);
inline constexpr COLORREF kShadow = RGB(128, 128, 128);
inline constexpr COLORREF kDark = RGB(0, 0, 0);
inline constexpr COLORREF kGrayText = RGB(128, 128, 128);
// A scroll bar's track, behind its thumb.
inline constexpr COLORREF kTrack = RGB(224, 224, 224);

// A second tap on the same row within this time is a double tap.
inline constexpr DWORD kDoubleTapMs = 500;

// What a list row adds to the height of its line of text.
inline constexpr int kRowPadding = 8;

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

inline POINT PointOf(LPARAM lparam) {
  return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

inline RECT Client(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client;
}

inline void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

}  // namespace vemo::controls
