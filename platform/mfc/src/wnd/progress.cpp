#include "mfc/progress.h"

#include <controls/controls.h>

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class is registered when the controls library loads; asking again keeps the dependency
  // explicit.
  vemo::controls::RegisterStandardControls();
  return CWnd::Create(PROGRESS_CLASS, L"", style, rect, parent, id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  PBRANGE range;
  ::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  lower = range.iLow;
  upper = range.iHigh;
}
