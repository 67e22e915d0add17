/*
 * Copies a list entry's text into a string, emptied on negative length.
 */
#include <mfc/combobox.h>

void CComboBox::GetLBText(int i, CString& out) const {
  const int length = GetLBTextLen(i);
  if (length < 0) {
    out = CString();
    return;
  }
  GetLBText(i, out.GetBuffer(length));
  out.ReleaseBuffer(length);
}
