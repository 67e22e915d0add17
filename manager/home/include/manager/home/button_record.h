// The records that configure the launcher buttons of the home and menu screens, and where the
// buttons sit. The screens and their tests share these.
#pragma once

#include <base/wintypes.h>

#include <array>
#include <cstdint>

namespace vemo::home {

// A launcher button: the launcher function it runs (-1 hides it), the skin text of its caption,
// its skin image, its pressed/focus image (null for none) and the flag handed to the skin library.
struct ButtonRecord {
  std::int32_t function;
  std::int32_t stringId;
  const wchar_t* bitmap;
  const wchar_t* focusBitmap;
  std::int32_t flag;
};

inline constexpr int kFunctionHidden = -1;
inline constexpr int kFunctionDisplayOff = 27;
inline constexpr int kFunctionCloseMenu = 8;

inline constexpr UINT kFirstButtonId = 1002;

// Home screen: six buttons, ids 1002..1007.
inline constexpr std::array<RECT, 6> kHomeRects{{
    {45, 90, 325, 150},
    {475, 90, 755, 150},
    {45, 225, 325, 285},
    {475, 225, 755, 285},
    {45, 365, 325, 425},
    {475, 365, 755, 425},
}};
inline constexpr std::array<ButtonRecord, 6> kHomeRecords{{
    {1, 46, L"BB_MAGR_BTN_1", nullptr, 0},
    {4, 47, L"BB_MAGR_BTN_1", nullptr, 0},
    {2, 48, L"BB_MAGR_BTN_1", nullptr, 0},
    {3, 49, L"BB_MAGR_BTN_1", nullptr, 0},
    {38, 88, L"BB_MAGR_BTN_1", nullptr, 0},
    {20, 64, L"BB_MAGR_BTN_1", nullptr, 0},
}};
inline constexpr DWORD kHomeStyle = 0xC2;

// Menu screen: eight launcher buttons 1002..1009 and two bar buttons 1014, 1015.
inline constexpr std::array<RECT, 8> kMenuRects{{
    {10, 140, 170, 300},
    {170, 140, 330, 300},
    {330, 140, 480, 300},
    {480, 140, 640, 300},
    {640, 140, 800, 300},
    {10, 305, 170, 465},
    {170, 305, 330, 465},
    {330, 305, 480, 465},
}};
inline constexpr std::array<ButtonRecord, 8> kMenuRecords{{
    {26, 72, L"MAGR_BTN_BLUETOOTH", L"MAGR_BTN_BLUETOOTH_FOCUS", 0},
    {5, 62, L"MAGR_BTN_MP4", L"MAGR_BTN_MP4_FOCUS", 0},
    {31, 78, L"MAGR_BTN_Dockel", L"MAGR_BTN_Dockel_FOCUS", 0},
    {19, 516, L"MAGR_BTN_TV", L"MAGR_BTN_TV_FOCUS", 0},
    {21, 65, L"MAGR_BTN_FILES", L"MAGR_BTN_FILES_FOCUS", 0},
    {9, 61, L"MAGR_BTN_Jotterel", L"MAGR_BTN_Jotterel_FOCUS", 0},
    {12, 54, L"MAGR_BTN_GO", L"MAGR_BTN_GO_FOCUS", 0},
    {10, 45, L"MAGR_BTN_SET", L"MAGR_BTN_SET_FOCUS", 0},
}};
inline constexpr DWORD kMenuStyle = 0x1012;

inline constexpr UINT kMenuBarFirstId = 1014;
inline constexpr std::array<RECT, 2> kMenuBarRects{{
    {525, 25, 635, 65},
    {665, 25, 765, 65},
}};
// The display-off record's function is decided by the MCU version (MenuBarRecords).
inline constexpr std::array<ButtonRecord, 2> kMenuBarRecords{{
    {kFunctionDisplayOff, 73, L"MAGR_BTN_OFF_LCD", nullptr, 0},
    {kFunctionCloseMenu, 52, L"MAGR_BTN_RETURN", nullptr, 0},
}};
inline constexpr DWORD kMenuBarStyle = 0x2;

inline constexpr RECT kMenuTitleRect{120, 30, 520, 90};
inline constexpr int kMenuTitleStringId = 64;

// The bar records for an MCU version digit (the character of the version line, 0 before it came):
// the display-off button only from "2" up.
std::array<ButtonRecord, 2> MenuBarRecords(int mcuVersionDigit);

// The home icon chosen by a button's skin text id, or null.
const wchar_t* HomeIconName(int stringId);

}  // namespace vemo::home
