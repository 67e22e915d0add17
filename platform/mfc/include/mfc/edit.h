// CEdit: a CWnd on the platform's "EDIT" control, with its messages as member functions.
#pragma once

#include <controls/edit.h>
#include <mfc/wnd.h>

class CEdit : public CWnd {
 public:
  using CWnd::Create;
  // An edit child of parent; WS_CHILD is implied.
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The most characters typing or ReplaceSel may bring the text to; 0 lifts the limit.
  void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
  void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
  UINT GetLimitText() const { return static_cast<UINT>(Send(EM_GETLIMITTEXT)); }

  // start -1 drops the selection; end -1 runs to the end of the text.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE) {
    SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
  }
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const { return static_cast<DWORD>(Send(EM_GETSEL)); }
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
  }

  int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
  int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
  BOOL LineScroll(int lines, int chars = 0) {
    return static_cast<BOOL>(SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines));
  }
  void ScrollCaret() { SendMessage(EM_SCROLLCARET); }

  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  BOOL GetModify() const { return static_cast<BOOL>(Send(EM_GETMODIFY)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
  BOOL CanUndo() const { return static_cast<BOOL>(Send(EM_CANUNDO)); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }

 private:
  LRESULT Send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return ::SendMessage(m_hWnd, msg, wparam, lparam);
  }
};
