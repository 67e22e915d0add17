// CListBox: the list box control ("LISTBOX") through its messages.
#pragma once

#include <controls/listbox.h>
#include <mfc/wnd.h>

// Turns list box calls into messages sent to the window in m_hWnd and hands back the control's
// answers unchecked, LB_ERR included. The control holds the items; this object keeps no copy. The
// window must exist first, through Create or one of CWnd's binding methods.
class CListBox : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
  }

  int AddString(LPCWSTR text) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  int InsertString(int at, LPCWSTR text) {
    // An index of -1 appends the text, and unlike LB_ADDSTRING this message does not sort.
    return Send(LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  }
  int DeleteString(UINT i) { return Send(LB_DELETESTRING, i, 0); }
  void ResetContent() { Send(LB_RESETCONTENT, 0, 0); }
  int GetCount() const { return Send(LB_GETCOUNT, 0, 0); }
  int GetCurSel() const { return Send(LB_GETCURSEL, 0, 0); }
  // Passing -1 clears the selection, and the control then answers LB_ERR although nothing failed.
  int SetCurSel(int i) { return Send(LB_SETCURSEL, static_cast<WPARAM>(i), 0); }
  int GetText(int i, LPWSTR out) const {
    // No capacity is sent, so out needs room for GetTextLen(i) characters and the terminating
    // null.
    return Send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(out));
  }
  void GetText(int i, CString& out) const;
  int GetTextLen(int i) const { return Send(LB_GETTEXTLEN, static_cast<WPARAM>(i), 0); }
  DWORD_PTR GetItemData(int i) const {
    // Bypasses Send, whose cast to int would cut a pointer stored as item data to its low 32 bits.
    return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  }
  int SetItemData(int i, DWORD_PTR data) {
    return Send(LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(data));
  }
  int GetTopIndex() const { return Send(LB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int i) { return Send(LB_SETTOPINDEX, static_cast<WPARAM>(i), 0); }
  int GetItemRect(int i, LPRECT rect) const {
    return Send(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(rect));
  }
  int GetItemHeight(int) const { return Send(LB_GETITEMHEIGHT, 0, 0); }
  // The index is ignored, and only the low 16 bits of the height are sent: 65546 would arrive as
  // 10.
  int SetItemHeight(int, UINT height) { return Send(LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(height), 0)); }
  int FindStringExact(int start, LPCWSTR text) const {
    return Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
  }

 private:
  int Send(UINT msg, WPARAM wparam, LPARAM lparam) const {
    return static_cast<int>(::SendMessage(m_hWnd, msg, wparam, lparam));
  }
};
