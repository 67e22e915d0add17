/*
 * Supplies the behaviour screens inherit, with helpers for lists and menus, and two general
 * screens: a message, which may ask yes or no, and a text entry. ShowInfo and EnterEditText fill
 * the state object and then switch to it. The outcome stays in that object after the switch, as
 * answer for a message and as accepted and text for an entry. ResetList sets the view's row
 * numbers that DrawMenu later reads.
 */
#include "common_states.h"

#include <skins/vemo_skins.h>

#include "phone_states.h"
#include "phone_view.h"

// A screen without its own handler goes to start-up on the first event it gets, whatever the type.
void CState::OnEvent() { view_.Machine().SetState(view_.States().initializing()); }

void CState::Draw() { view_.Present(); }

// Returns false only for a key other than hang-up, so a caller that stops on true has just its own
// keys left to handle. A timer or call event gives true although nothing was done.
bool CState::HandleListAndHangUp() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
    return true;
  }
  if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(view_.States().main());
    return true;
  }
  return event.type != PHONE_EVENT_KEY;
}

void CState::ResetList(int count, int selected, int top) {
  view_.m_nRowCount = count;
  view_.m_nSelectedRow = selected;
  view_.m_nTopRow = top;
  view_.m_nVisibleRows = CPhoneView::kRows;
  // Comes last because it works on the numbers set above.
  view_.ClampTopRow();
}

void CState::DrawMenu(int titleId, const int* rowIds, int rows) {
  view_.FillBackground();
  view_.DrawTitle(Text(titleId), false);
  // The third limit keeps the index inside rowIds even if the view's row count is larger. With the
  // top at 2 and four ids, entries 2 and 3 go to screen rows 0 and 1.
  for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount && view_.m_nTopRow + r < rows;
       ++r) {
    view_.DrawRow(r, Text(rowIds[view_.m_nTopRow + r]), 0);
  }
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

void ShowInfo(CPhoneView& view, const std::wstring& text, int kind, CState* returnState) {
  CStateInfo& info = *view.States().info();
  info.text = text;
  info.kind = kind;
  info.returnState = returnState;
  view.Machine().SetState(&info);
}

void EnterEditText(CPhoneView& view, CStateEditText& entry, int titleId, int leftLabelId, const std::wstring& text,
                   int maxLength, int mode, CState* target, CState* returnState) {
  entry.titleId = titleId;
  entry.leftLabelId = leftLabelId;
  entry.text = text;
  entry.maxLength = maxLength;
  entry.mode = mode;
  entry.target = target;
  entry.returnState = returnState;
  view.Machine().SetState(&entry);
}

// ---- The message screen.

void CStateInfo::OnEnter() {
  // Starts as no, so a message closed by hang-up or by its timer never counts as a yes.
  answer = 0;
  if (kind == INFO_TIMED) view_.SetTimer(TIMER_INFO, 1000);
  Draw();
}

void CStateInfo::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CStateMachine& machine = view_.Machine();
  if (event.type == PHONE_EVENT_KEY) {
    if (event.code == PHONE_KEY_HANGUP) {
      machine.SetState(view_.States().main());
    } else if (event.code == PHONE_KEY_SOFT_LEFT || event.code == PHONE_KEY_SOFT_RIGHT) {
      // Stored before the switch, so the return screen can already read it on entry.
      answer = event.code == PHONE_KEY_SOFT_LEFT ? 1 : 0;
      if (returnState) machine.SetState(returnState);
    }
  } else if (event.type == PHONE_EVENT_TIMER && event.code == TIMER_INFO) {
    machine.SetState(returnState ? returnState : view_.States().main());
  } else if (event.type == PHONE_EVENT_LIST) {
    Draw();
  }
}

void CStateInfo::OnLeave(CState*) {
  // A return screen holds for one visit; ShowInfo has to give it each time.
  returnState = nullptr;
  view_.KillTimer(TIMER_INFO);
}

void CStateInfo::Draw() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawHeader(false);
  view_.DrawCentreText(text.c_str());
  if (kind == INFO_YES_NO) {
    view_.SetSoftKeys(104, 112);
  } else {
    // The labels are blank, yet either soft key still closes the message early if there is a
    // return screen.
    view_.SetSoftKeys(-1, -1);
  }
  view_.Present();
}

// ---- The entry screen.

void CStateEditText::OnEnter() {
  CPhoneEdit& edit = view_.Edit();
  edit.SetLimitText(static_cast<UINT>(maxLength));
  view_.SetEditText(text);
  edit.SetFont(&view_.NormalFont());
  view_.PlaceEdit(false);
  view_.ShowEdit(true, mode == EDIT_MODE_TEXT);
  accepted = 0;
  Draw();
}

void CStateEditText::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_KEY) return;
  CStateMachine& machine = view_.Machine();
  switch (event.code) {
    // Named so that it cannot reach the default branch, which types any code from 32 up.
    case PHONE_KEY_CALL: break;
    case PHONE_KEY_HANGUP: machine.SetState(view_.States().main()); break;
    case PHONE_KEY_SOFT_LEFT:
      // Tells a confirmed text from an abandoned one. An empty text is accepted too, so the target
      // must cope with it.
      accepted = 1;
      machine.SetState(target);
      break;
    case PHONE_KEY_SOFT_RIGHT:
      // One key does two jobs: with "ab" in the box two presses delete and the third goes back.
      if (!view_.EditText().empty()) {
        view_.EditBackspace();
      } else {
        machine.SetState(returnState);
      }
      break;
    default:
      if (event.code >= 32) {
        view_.MultiTap().TypeKey(view_.Edit().GetSafeHwnd(), static_cast<wchar_t>(event.code));
        view_.Edit().SetFocus();
      }
      break;
  }
}

void CStateEditText::OnLeave(CState*) {
  // Saved on every way out, including cancelling, so text alone does not show that it was
  // confirmed.
  text = view_.EditText();
  view_.ShowEdit(false, false);
}

void CStateEditText::Draw() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawTitle(CVemoSkins::GetString(titleId), mode == EDIT_MODE_TEXT);
  if (!view_.EditText().empty()) {
    view_.SetSoftKeys(leftLabelId, 198);
  } else {
    view_.SetSoftKeys(mode == EDIT_MODE_NUMBER ? 215 : -1, 206);
  }
  view_.Present();
}
