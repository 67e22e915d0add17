/*
 * Turns a message for another program's window into a backend call, using the display's id taken
 * from the handle; the backend's answer tells whether anything was delivered.
 */
#include "foreign.h"

#include <win/backend.h>
#include <win/messages.h>

namespace vemo::win {

bool DeliverToForeign(HandleNumber hwnd, UINT msg, WPARAM wparam, LPARAM) {
  const std::uint32_t id = ForeignIdOf(hwnd);
  Backend& backend = CurrentBackend();
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: return backend.SendForeignKey(id, static_cast<UINT>(wparam), msg == WM_KEYDOWN);
    case WM_CHAR: return backend.SendForeignChar(id, static_cast<wchar_t>(wparam));
    case WM_CLOSE: return backend.CloseForeignWindow(id);
    default: return false;
  }
}

}  // namespace vemo::win
