#include "mfc/static.h"

#include <controls/controls.h>

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class normally exists once the controls library is loaded; asking again costs nothing and
  // keeps a program that links it only through us from losing it.
  if (!vemo::controls::RegisterStandardControls()) return FALSE;
  return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}
