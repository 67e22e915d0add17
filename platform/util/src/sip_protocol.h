// What the keyboard calls and the keyboard program say to each other within a session.
#pragma once

#include <base/wintypes.h>
#include <win/messages.h>

namespace vemo::sip {

// The class of the keyboard window; the calls find the keyboard by it.
inline constexpr const wchar_t* kWindowClass = L"VemoSipKeyboard";
// Set by the keyboard program once its window exists, so that a starter waits for it.
inline constexpr const wchar_t* kReadyEvent = L"VemoSipReady";
// The program's file name, next to the utility library (VEMO_SIP_PROGRAM overrides the path).
inline constexpr const char* kProgramName = "vemo-sip";

// Sent to the keyboard window; each returns non-zero when the keyboard is shown afterwards.
constexpr UINT kShowForLanguage = WM_APP + 0x51;  // wParam: the language id
constexpr UINT kShowNext = WM_APP + 0x52;
constexpr UINT kHide = WM_APP + 0x53;

}  // namespace vemo::sip
