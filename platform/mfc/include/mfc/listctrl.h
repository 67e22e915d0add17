// CListCtrl: the list view control ("SysListView32") through its messages.
#pragma once

#include <controls/listview.h>
#include <mfc/imagelist.h>
#include <mfc/wnd.h>

// Turns list view calls into messages sent to the window in m_hWnd; items, states and colours live
// in the control, with no copy here. The window must exist first, through Create or CWnd's binding
// methods. Send returns the full LRESULT and each caller narrows it to the type it needs. The
// short InsertItem forms choose a mask and call the seven-argument one.
class CListCtrl : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
  }

  // The list never takes the image lists over: whoever made them frees them.
  HIMAGELIST SetImageList(CImageList* list, int kind) {
    // A null list sends a null handle, which takes the control's current list away. The result is
    // the previous list's raw handle, which may still belong to a CImageList.
    return reinterpret_cast<HIMAGELIST>(Send(LVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                                             reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr)));
  }
  // The handle is only lent: attaching it to a CImageList would destroy the list when that object
  // goes.
  HIMAGELIST GetImageList(int kind) const {
    return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, static_cast<WPARAM>(kind), 0));
  }

  int GetItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT, 0, 0)); }
  int InsertItem(const LVITEM* item) {
    return static_cast<int>(Send(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
  }
  // The mask names only the text, so the zeros for state, image and param are placeholders, not
  // values to store.
  int InsertItem(int at, LPCWSTR text) { return InsertItem(LVIF_TEXT, at, text, 0, 0, 0, 0); }
  int InsertItem(int at, LPCWSTR text, int image) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, at, text, 0, 0, image, 0);
  }
  int InsertItem(UINT mask, int at, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM param);
  BOOL DeleteItem(int i) { return static_cast<BOOL>(Send(LVM_DELETEITEM, static_cast<WPARAM>(i), 0)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(Send(LVM_DELETEALLITEMS, 0, 0)); }

  // The caller sets mask, iItem and iSubItem beforehand; to fetch text, pszText and cchTextMax
  // must describe a buffer as well.
  BOOL GetItem(LVITEM* item) const { return static_cast<BOOL>(Send(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL SetItem(const LVITEM* item) { return static_cast<BOOL>(Send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
  CString GetItemText(int i, int subItem) const;
  int GetItemText(int i, int subItem, LPWSTR out, int capacity) const;
  BOOL SetItemText(int i, int subItem, LPCWSTR text);
  DWORD_PTR GetItemData(int i) const;
  BOOL SetItemData(int i, DWORD_PTR data);
  BOOL SetItemState(int i, UINT state, UINT mask);
  UINT GetItemState(int i, UINT mask) const {
    return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(i), static_cast<LPARAM>(mask)));
  }
  // The search begins after start, so -1 includes the first item. To walk all matches, pass each
  // result back as start until -1 comes back.
  int GetNextItem(int start, int flags) const {
    return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags)));
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(Send(LVM_GETSELECTEDCOUNT, 0, 0)); }

  BOOL EnsureVisible(int i, BOOL partialOk) {
    return static_cast<BOOL>(Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), partialOk));
  }
  BOOL GetItemRect(int i, LPRECT rect, UINT part) const;
  // The caller fills in pt in client coordinates; the control writes flags and iItem, and the
  // result is the item's index or -1.
  int HitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  int HitTest(POINT point, UINT* flags = nullptr) const;
  BOOL Arrange(UINT code) { return static_cast<BOOL>(Send(LVM_ARRANGE, code, 0)); }
  // A negative cx is sign-extended into WPARAM, so its low 32 bits still hold the signed distance.
  BOOL Scroll(SIZE by) { return static_cast<BOOL>(Send(LVM_SCROLL, static_cast<WPARAM>(by.cx), by.cy)); }
  CSize SetIconSpacing(int cx, int cy);

  COLORREF GetBkColor() const { return static_cast<COLORREF>(Send(LVM_GETBKCOLOR, 0, 0)); }
  BOOL SetBkColor(COLORREF c) { return static_cast<BOOL>(Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(Send(LVM_GETTEXTCOLOR, 0, 0)); }
  BOOL SetTextColor(COLORREF c) { return static_cast<BOOL>(Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c))); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(Send(LVM_GETTEXTBKCOLOR, 0, 0)); }
  BOOL SetTextBkColor(COLORREF c) { return static_cast<BOOL>(Send(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c))); }

 private:
  // Not narrowed to int as in CListBox, because GetImageList and SetImageList carry handles that
  // need the full width.
  LRESULT Send(UINT msg, WPARAM wparam, LPARAM lparam) const { return ::SendMessage(m_hWnd, msg, wparam, lparam); }
};
