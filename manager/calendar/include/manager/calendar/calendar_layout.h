// Where the calendar panel and its texts sit. The panel and its tests share these boxes.
#pragma once

#include <base/wintypes.h>

namespace vemo::calendar {

inline constexpr int kPanelX = 10;
inline constexpr int kPanelY = 15;
inline constexpr int kPanelWidth = 780;
inline constexpr int kPanelHeight = 150;

// In panel coordinates.
inline constexpr RECT kDateRect{200, 0, 565, 30};
inline constexpr RECT kDateRectHebrew{200, 0, 570, 30};
inline constexpr RECT kSecondLineRect{150, 30, 565, 60};
inline constexpr RECT kClockRect{565, 0, 700, 60};

inline constexpr COLORREF kDefaultTextColour = 0xDCDCDC;
inline constexpr COLORREF kHolidayColourDay = 0xFF00FF;    // kind 3
inline constexpr COLORREF kHolidayColourMajor = 0x3232FF;  // kind 4

// The owner's timer that ticks the clock.
inline constexpr UINT_PTR kCalendarTimerId = 401;
inline constexpr UINT kCalendarTickMs = 10000;

}  // namespace vemo::calendar
