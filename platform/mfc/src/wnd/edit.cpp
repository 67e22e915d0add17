#include <mfc/edit.h>

#include <controls/controls.h>

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class comes with the controls library; make sure it is there even when nothing else of
  // the library was used yet.
  if (!vemo::controls::RegisterStandardControls()) return FALSE;
  return CWnd::Create(WC_EDIT, L"", style | WS_CHILD, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD from = 0, to = 0;
  Send(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = static_cast<int>(from);
  end = static_cast<int>(to);
}
