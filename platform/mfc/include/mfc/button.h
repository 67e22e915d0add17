// CButton: the class library's object over a window of the platform's "BUTTON" class. An
// owner-drawn button draws itself: the parent's WM_DRAWITEM comes back to its DrawItem.
#pragma once

#include <controls/button.h>
#include <mfc/wnd.h>

class CButton : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  CButton() = default;

  // A child button with the given caption, style (BS_ kind and window styles) and id.
  BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // BST_ bits: check state, BST_PUSHED while pressed, BST_FOCUS with the focus.
  UINT GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
  // Shows the button pressed (TRUE) or released, as a press would, without clicking.
  void SetState(BOOL pressed) { ::SendMessage(m_hWnd, BM_SETSTATE, pressed ? 1 : 0, 0); }
  int GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
  void SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
  // The BS_ kind of the button (the low bits of its window style).
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & BS_TYPEMASK); }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw ? 1 : 0); }

  // Draws an owner-drawn button; the default draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

  BOOL OnChildNotify(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
};
