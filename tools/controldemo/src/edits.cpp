/*
 * Creates the four edit controls from one table that pairs each member with its id, place, style
 * and first text. A single loop then makes each window and fills it.
 */
#include "edits.h"

#include "layout.h"

namespace vemo::controldemo {
namespace {

// The reference lets the loop create the member itself, since a CEdit cannot be copied into the
// table.
struct EditSpec {
  CEdit& edit;
  int id;
  Box box;
  DWORD style;
  const wchar_t* text;
};

}  // namespace

bool Edits::Create(CWnd& parent) {
  const EditSpec specs[] = {
      {latin_, kIdEditLatin, kEditLatin, ES_LEFT | ES_AUTOHSCROLL, L"Latin text"},
      {hebrew_, kIdEditHebrew, kEditHebrew, ES_RIGHT | ES_AUTOHSCROLL,
       L"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"},
      {chinese_, kIdEditChinese, kEditChinese, ES_LEFT | ES_AUTOHSCROLL, L"\u4E2D\u6587\u6587\u672C"},
      {multi_, kIdEditMulti, kEditMulti, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
       L"A multi-line edit: its text wraps at the right edge.\r\nA second paragraph."},
  };
  // The first failure ends the loop, and the caller closes the dialog.
  for (const EditSpec& spec : specs) {
    if (!spec.edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | spec.style, spec.box.Rect(), &parent,
                          static_cast<UINT>(spec.id))) {
      return false;
    }
    spec.edit.SetWindowText(spec.text);
  }
  return true;
}

}  // namespace vemo::controldemo
