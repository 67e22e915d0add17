// The message box: a modal window centred on the screen with a caption, the text wrapped to its
// width and one or two buttons. It runs a nested message loop with its owner disabled and returns
// the id of the button chosen. Enter chooses the default button (the focused one when the focus
// is on a button), Esc the No or Cancel button (OK in a box with OK alone).
//
// With nobody to answer (tests, headless runs), the environment variable VEMO_MESSAGE_BOX_ANSWER
// answers at once without showing anything: "ok", "cancel", "yes" or "no" (any case). A word the
// box does not offer counts as Esc.
#pragma once

#include <base/wintypes.h>
#include <win/dialog.h>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_TYPEMASK = 0x000F;
// The second button is the default one.
constexpr UINT MB_DEFBUTTON2 = 0x0100;

// IDOK, IDCANCEL, IDYES or IDNO; 0 when the box could not be shown.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}

namespace vemo::controls {

// The class name of the message box window, for finding it.
inline constexpr wchar_t kMessageBoxClass[] = L"VemoMessageBox";

}  // namespace vemo::controls
