/*
 * Gives an edit control its own font and colours and passes Escape up to its parent, which gets
 * the control's brush from CtlColor.
 */
#include "phone_edit.h"

#include <win/messages.h>

CPhoneEdit::CPhoneEdit() {
  m_brBack.CreateSolidBrush(m_crBack);
  m_font.CreateFont(28, 0, 0, 0, 400, 0, 0, 0, GB2312_CHARSET, 0, 0, ANTIALIASED_QUALITY, FF_SWISS, L"Tahoma");
}

const CMessageMap& CPhoneEdit::GetThisMessageMap() {
  static const CMessageMap map{&CEdit::GetThisMessageMap(), {On::KeyDown<&CPhoneEdit::OnKeyDown>()}};
  return map;
}

BOOL CPhoneEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CEdit::Create(style, rect, parent, id)) return FALSE;
  SetFont(&m_font);
  return TRUE;
}

void CPhoneEdit::SetColours(COLORREF background, COLORREF text) {
  m_crBack = background;
  m_crText = text;
  // A handle that CtlColor returned earlier stops being valid here.
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(background);
  // Colours may be set before the window exists; there is nothing to repaint then.
  if (GetSafeHwnd()) Invalidate();
}

HBRUSH CPhoneEdit::CtlColor(CDC* dc) const {
  dc->SetTextColor(m_crText);
  dc->SetBkColor(m_crBack);
  return m_brBack;
}

void CPhoneEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_ESCAPE) {
    // Posted, so the parent handles the key after this handler has returned.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  CEdit::OnKeyDown(key, repeat, flags);
}
