// CComboBox: the drop-down list control ("COMBOBOX") through its messages.
#pragma once

#include <controls/combobox.h>
#include <mfc/wnd.h>

// Calls become CB_ messages to m_hWnd, so the control itself holds the items, selection and item
// data, and the window must exist first.
class CComboBox : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
  }

  int AddString(LPCWSTR text) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  // An index of -1 appends. Unlike AddString, this does not sort, even in a CBS_SORT box.
  int InsertString(int at, LPCWSTR text) {
    return Send(CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  }
  int DeleteString(UINT i) { return Send(CB_DELETESTRING, i, 0); }
  void ResetContent() { Send(CB_RESETCONTENT, 0, 0); }
  int GetCount() const { return Send(CB_GETCOUNT, 0, 0); }
  int GetCurSel() const { return Send(CB_GETCURSEL, 0, 0); }
  // -1 clears the selection. The program gets no CBN_SELCHANGE for a selection set this way.
  int SetCurSel(int i) { return Send(CB_SETCURSEL, static_cast<WPARAM>(i), 0); }
  // out needs room for GetLBTextLen(i) + 1 characters, as the control writes a terminator and is
  // told no size.
  int GetLBText(int i, LPWSTR out) const {
    return Send(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(out));
  }
  void GetLBText(int i, CString& out) const;
  int GetLBTextLen(int i) const { return Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0); }
  // Bypasses Send, whose int result would cut a pointer-sized value in half on 64-bit.
  DWORD_PTR GetItemData(int i) const {
    return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  }
  int SetItemData(int i, DWORD_PTR data) {
    return Send(CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(data));
  }
  void ShowDropDown(BOOL show = TRUE) { Send(CB_SHOWDROPDOWN, static_cast<WPARAM>(show), 0); }
  BOOL GetDroppedState() const { return Send(CB_GETDROPPEDSTATE, 0, 0); }
  void GetDroppedControlRect(LPRECT rect) const { Send(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }

 private:
  int Send(UINT msg, WPARAM wparam, LPARAM lparam) const {
    return static_cast<int>(::SendMessage(m_hWnd, msg, wparam, lparam));
  }
};
