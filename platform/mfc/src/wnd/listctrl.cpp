/*
 * Wraps the list view's messages in typed calls. The methods pack their arguments into an LVITEM
 * or a similar structure, send it to the control and unpack the answer. The CString form of
 * GetItemText relies on the raw buffer form, and the item data calls go through GetItem and
 * SetItem.
 */
#include <mfc/listctrl.h>

#include <vector>

int CListCtrl::InsertItem(UINT mask, int at, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM param) {
  LVITEM item;
  item.mask = mask;
  item.iItem = at;
  item.pszText = const_cast<LPWSTR>(text);
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = param;
  return InsertItem(&item);
}

// The control reports how many characters it copied, not how many there were, so a full buffer is
// the sign of a cut text.
CString CListCtrl::GetItemText(int i, int subItem) const {
  // Grows the buffer until the text fits with room to spare.
  for (int capacity = 256;; capacity *= 4) {
    std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\0');
    const int length = GetItemText(i, subItem, buffer.data(), capacity);
    // A count of capacity - 1 could be a cut text, so it is not accepted: at 256, a length of 254
    // returns, while 255 leads to another try with 1024.
    if (length < capacity - 1) return CString(buffer.data(), length);
  }
}

int CListCtrl::GetItemText(int i, int subItem, LPWSTR out, int capacity) const {
  LVITEM item;
  item.iSubItem = subItem;
  item.pszText = out;
  item.cchTextMax = capacity;
  return static_cast<int>(Send(LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int i, int subItem, LPCWSTR text) {
  LVITEM item;
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(Send(LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
}

// A result of 0 means either a failed query or a stored value of 0; callers cannot tell them
// apart.
DWORD_PTR CListCtrl::GetItemData(int i) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = i;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int i, DWORD_PTR data) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = i;
  item.lParam = static_cast<LPARAM>(data);
  return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int i, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return static_cast<BOOL>(Send(LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::GetItemRect(int i, LPRECT rect, UINT part) const {
  if (!rect) return FALSE;
  // LVM_GETITEMRECT reads the wanted part from left before it overwrites the rectangle with the
  // answer.
  rect->left = static_cast<LONG>(part);
  return static_cast<BOOL>(Send(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::HitTest(POINT point, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  const int i = HitTest(&info);
  if (flags) *flags = info.flags;
  return i;
}

CSize CListCtrl::SetIconSpacing(int cx, int cy) {
  const auto old =
      static_cast<DWORD>(Send(LVM_SETICONSPACING, 0, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy))));
  // The answer is the previous spacing, packed with the horizontal value in the low word and the
  // vertical one in the high word.
  return CSize(LOWORD(old), HIWORD(old));
}
