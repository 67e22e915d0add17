// CPhoneEdit: the phone view's edit control, in the scheme's colours with a Tahoma font; Escape goes
// to the view instead of the edit.
#pragma once

#include <mfc/edit.h>
#include <mfc/gdiobj.h>

class CPhoneEdit : public CEdit {
 public:
  CPhoneEdit();
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  void SetColours(COLORREF background, COLORREF text);
  // The colours and brush for the view's WM_CTLCOLOREDIT answer.
  HBRUSH CtlColor(CDC* dc) const;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);

 private:
  COLORREF m_crBack = RGB(0xFF, 0xFF, 0);
  COLORREF m_crText = 0;
  CBrush m_brBack;
  CFont m_font;
};
