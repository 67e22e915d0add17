/*
 * Creates the buttons and the static text one by one as visible children of the given window,
 * stopping at the first that fails, and then marks one check box and one radio button.
 */
#include "standard_controls.h"

#include "layout.h"

namespace vemo::controldemo {
namespace {

constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;

bool MakeButton(CButton& button, CWnd& parent, LPCWSTR text, DWORD style, const Box& box, int id) {
  return button.Create(text, kVisibleChild | style, box.Rect(), &parent, static_cast<UINT>(id)) != FALSE;
}

}  // namespace

bool StandardControls::Create(CWnd& parent) {
  // WS_GROUP opens a group at the first radio button and the static text opens the next, so just
  // the two radio buttons exclude each other.
  const bool made =
      MakeButton(push_, parent, L"Push", BS_PUSHBUTTON | WS_TABSTOP, kPush, kIdPush) &&
      MakeButton(checkOn_, parent, L"Check", BS_AUTOCHECKBOX | WS_TABSTOP, kCheckOn, kIdCheckOn) &&
      MakeButton(checkOff_, parent, L"Check", BS_AUTOCHECKBOX | WS_TABSTOP, kCheckOff, kIdCheckOff) &&
      MakeButton(radioOn_, parent, L"Radio", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, kRadioOn, kIdRadioOn) &&
      MakeButton(radioOff_, parent, L"Radio", BS_AUTORADIOBUTTON, kRadioOff, kIdRadioOff) &&
      static_.Create(L"Static text that wraps", kVisibleChild | SS_LEFT | WS_GROUP, kStatic.Rect(), &parent,
                     kIdStatic) &&
      // Made last, so that it lies below the controls it frames.
      MakeButton(group_, parent, L"Buttons", BS_GROUPBOX, kGroup, kIdGroup);
  if (!made) return false;
  // Set only once every window exists. SetCheck does not clear other radio buttons, so exactly one
  // of the pair is marked here.
  checkOn_.SetCheck(BST_CHECKED);
  radioOn_.SetCheck(BST_CHECKED);
  return true;
}

}  // namespace vemo::controldemo
