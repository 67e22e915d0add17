// CProgressCtrl: the class library's object over a window of the platform's progress bar class.
#pragma once

#include <controls/progress.h>
#include <mfc/wnd.h>

class CProgressCtrl : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  CProgressCtrl() = default;

  // A child progress bar with the given style (PBS_ and window styles) and id.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetRange(short lower, short upper) {
    ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
  }
  void SetRange32(int lower, int upper) {
    ::SendMessage(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
  }
  void GetRange(int& lower, int& upper) const;
  int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
  // Each returns the previous position.
  int SetPos(int pos) { return Send(PBM_SETPOS, static_cast<WPARAM>(pos)); }
  int OffsetPos(int delta) { return Send(PBM_DELTAPOS, static_cast<WPARAM>(delta)); }
  int StepIt() { return Send(PBM_STEPIT, 0); }
  // The previous step.
  int SetStep(int step) { return Send(PBM_SETSTEP, static_cast<WPARAM>(step)); }
  // CLR_DEFAULT restores the default colour; the previous colour is returned.
  COLORREF SetBarColor(COLORREF color) {
    return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color)));
  }
  COLORREF SetBkColor(COLORREF color) {
    return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
  }

 private:
  int Send(UINT msg, WPARAM wparam) { return static_cast<int>(::SendMessage(m_hWnd, msg, wparam, 0)); }
};
