// Where the home screen's pieces sit, and the numbers of Manager's main window. The window and its
// tests share these.
#pragma once

#include <base/wintypes.h>

namespace vemo::manager {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

inline constexpr UINT kManagerDialogId = 102;
inline constexpr const wchar_t* kManagerTitle = L"MAGR";
inline constexpr const wchar_t* kVersionText = L"V1.25.9";
inline constexpr RECT kVersionRect{610, 0, 790, 20};
inline constexpr RECT kTemperatureRect{340, 110, 460, 150};

// The icon area of a home button face (90 px), and where its text begins or ends.
inline constexpr int kIconLeft = 10;
inline constexpr int kIconRight = 100;
inline constexpr int kTextInset = 120;

inline constexpr UINT kFirstHomeId = 1002;
inline constexpr UINT kLastHomeId = 1007;
inline constexpr UINT kLastCommandId = 1013;

// Timers of the main window that the window itself handles.
inline constexpr UINT kLateStartTimer = 101;
inline constexpr UINT kLateStartMs = 100;
inline constexpr UINT kRestoreTimer = 112;
inline constexpr UINT kRestoreMs = 2000;

// Hot keys and the MCU event codes they post.
struct HotKey {
  int id;
  UINT modifiers;
  UINT vk;
  DWORD code;
};

// Manager's own message for a named sound event (wParam the event), posted by the link's thread.
inline constexpr UINT WM_MCU_SOUND = 0x427;
// Manager's own messages that run a menu function and open File's browser (wParam its flags) on the
// main window, outside the handler of the window that asked for them.
inline constexpr UINT WM_RUN_FUNCTION = 0x428;
inline constexpr UINT WM_SHOW_BROWSER = 0x429;
// Manager's own message, posted by the first paint of the home screen, that starts the phone and
// the timers of the start-up.
inline constexpr UINT WM_BOOT_START = 0x42A;
// Manager's own message that selects a program as source again (wParam its app id) once the
// sources ended for it have had time to close.
inline constexpr UINT WM_SOURCE_RETRY = 0x42B;

// The device-sound files in the home folder ("%s\%s.wav").
inline constexpr const wchar_t* kPluginSound = L"Plugin";
inline constexpr const wchar_t* kPlugoutSound = L"Plugout";

// The line Manager writes on its standard output once the home screen has been painted whole; the
// start script and the tests wait for it.
inline constexpr const char* kHomePaintedLine = "Manager: home painted";

}  // namespace vemo::manager
