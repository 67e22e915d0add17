/*
 * Fetches an item's text into a CString, emptying it when the length query fails.
 */
#include <mfc/listbox.h>

void CListBox::GetText(int i, CString& out) const {
  const int length = GetTextLen(i);
  if (length < 0) {
    out = CString();
    return;
  }
  GetText(i, out.GetBuffer(length));
  out.ReleaseBuffer(length);
}
