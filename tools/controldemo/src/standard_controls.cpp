#include "standard_controls.h"

#include <controls/controls.h>

#include "layout.h"

namespace vemo::controldemo {
namespace {

bool Make(CWnd& control, CWnd& parent, LPCWSTR cls, LPCWSTR text, DWORD style, const Box& box, int id) {
  return control.Create(cls, text, WS_CHILD | WS_VISIBLE | style, box.Rect(), &parent, static_cast<UINT>(id)) != FALSE;
}

}  // namespace

bool StandardControls::Create(CWnd& parent) {
  bool made = Make(push_, parent, WC_BUTTON, L"Push", BS_PUSHBUTTON | WS_TABSTOP, kPush, kIdPush) &&
              Make(check_on_, parent, WC_BUTTON, L"Check", BS_AUTOCHECKBOX | WS_TABSTOP, kCheckOn, kIdCheckOn) &&
              Make(check_off_, parent, WC_BUTTON, L"Check", BS_AUTOCHECKBOX | WS_TABSTOP, kCheckOff, kIdCheckOff) &&
              Make(radio_on_, parent, WC_BUTTON, L"Radio", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, kRadioOn,
                   kIdRadioOn) &&
              Make(radio_off_, parent, WC_BUTTON, L"Radio", BS_AUTORADIOBUTTON, kRadioOff, kIdRadioOff) &&
              Make(static_, parent, WC_STATIC, L"Static text that wraps", SS_LEFT | WS_GROUP, kStatic, kIdStatic) &&
              // Made last, so that it lies below the controls it frames.
              Make(group_, parent, WC_BUTTON, L"Buttons", BS_GROUPBOX, kGroup, kIdGroup);
  if (!made) return false;
  check_on_.SendMessage(BM_SETCHECK, BST_CHECKED);
  radio_on_.SendMessage(BM_SETCHECK, BST_CHECKED);
  return true;
}

}  // namespace vemo::controldemo
