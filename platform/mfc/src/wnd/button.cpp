#include "mfc/button.h"

#include <controls/controls.h>

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class is registered when the controls library loads; asking again costs nothing and keeps
  // the dependency explicit.
  vemo::controls::RegisterStandardControls();
  return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (msg != WM_DRAWITEM || !lparam) return CWnd::OnChildNotify(msg, wparam, lparam, result);
  auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lparam);
  if (item->CtlType != ODT_BUTTON || item->hwndItem != m_hWnd) return FALSE;
  DrawItem(item);
  if (result) *result = TRUE;
  return TRUE;
}
