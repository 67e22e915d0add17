/*
 * Runs the text-message screens of the phone: choosing a list, reading it from the engine, showing
 * a message, and replying, forwarding, editing, storing, sending or deleting. A screen opens the
 * next one by filling in that state's public members and then calling SetState, so the members act
 * as arguments and must be set first. Questions, number entry and contact picking work by
 * re-entry: a screen notes in action or step what it is waiting for, opens the helper screen, and
 * picks up the result in its own OnEnter. Reading and sending wait for a timer event, so that a
 * waiting screen is drawn first.
 */
#include "message_states.h"

#include <mfc/format.h>
#include <skins/vemo_skins.h>
#include <telephone/sms_pdu.h>

#include <algorithm>

#include "phone_states.h"
#include "phone_view.h"

namespace {

// Indexed by list number, so the order must match the lists opened from the menu: list 1 has title
// 231.
constexpr int kListNames[] = {230, 231, 232};
constexpr int kNumberChars = 30;

// A null return state is ignored and the current screen stays up.
void Back(CPhoneView& view, CState* to) {
  if (to) view.Machine().SetState(to);
}

// The name shown for a message's sender or recipient.
void LookUpCaller(CPhoneView& view, const std::wstring& number) {
  // A draft's placeholder number is not looked up. Type -1 tells CStateSmsSending::Draw that there
  // is no contact type, and m_strCallerNumber keeps its old value.
  if (number == SMS_NO_RECIPIENT) {
    view.m_strCallerName = Text(306);
    view.m_nCallerType = -1;
    return;
  }
  view.m_strCallerNumber = number;
  view.m_nCallerType = view.FindContactByNumber(number, view.m_strCallerName);
}

// A code point above 0xFFFF needs a surrogate pair in UTF-16. Where wchar_t has 32 bits, such a
// character is one element of the string but counts as two units here.
std::size_t Utf16Units(const std::wstring& text) {
  std::size_t units = 0;
  for (const wchar_t c : text) units += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
  return units;
}

}  // namespace

// left is in septets or units, while limit is in characters of the string, so limit loses only the
// extra cost of the wide ones: "a[" has length 2 and 3 septets, giving left 157 and limit 159.
// left can go negative: 100 plain letters and one Cyrillic letter give 70 - 101 = -31.
SMS_ROOM SmsRoom(const std::wstring& text) {
  const int length = static_cast<int>(text.size());
  if (CSmsPdu::IsGsm7(text)) {
    const int septets = static_cast<int>(CSmsPdu::Gsm7Length(text));
    return {static_cast<int>(CSmsPdu::kMaxSeptets) - septets,
            static_cast<int>(CSmsPdu::kMaxSeptets) - (septets - length)};
  }
  const int units = static_cast<int>(Utf16Units(text));
  return {static_cast<int>(CSmsPdu::kMaxUcs2Units) - units,
          static_cast<int>(CSmsPdu::kMaxUcs2Units) - (units - length)};
}

// A null number or text keeps what the edit screen held from its last visit; an empty string
// clears it. Setting stored to -1 makes a later save add a new draft, so opening an existing draft
// sets the members directly instead.
void EnterSmsEdit(CPhoneView& view, const std::wstring* number, const std::wstring* text, CState* returnState) {
  CStateSmsEdit& edit = *view.States().smsEdit();
  if (number) edit.number = *number;
  if (text) edit.text = *text;
  edit.stored = -1;
  edit.returnState = returnState;
  view.Machine().SetState(&edit);
}

void EnterSmsSending(CPhoneView& view, const std::wstring& number, const std::wstring& text, int sendMode,
                     CState* returnState) {
  // The strings are copied because the message goes out later, on the timer, when the caller's
  // strings may be gone.
  CStateSmsSending& sending = *view.States().smsSending();
  sending.number = number;
  sending.text = text;
  sending.sendMode = sendMode;
  sending.returnState = returnState;
  view.Machine().SetState(&sending);
}

// ---- The menu and the notice.

void CStateSms::OnEnter() {
  ResetList(5, row);
  Draw();
}

void CStateSms::OnEvent() {
  if (HandleListAndHangUp()) return;
  const int code = view_.Machine().Event().code;
  CPhoneStates& states = view_.States();
  if (code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(states.functionList());
  } else if (code == PHONE_KEY_SOFT_LEFT) {
    row = view_.m_nSelectedRow;
    if (row == 0) {
      // The number is cleared but the text is passed as null, so text left in the edit screen
      // reappears.
      const std::wstring none;
      EnterSmsEdit(view_, &none, nullptr, this);
    } else if (row <= 3) {
      // Menu rows 1 to 3 become lists 0 to 2.
      states.smsReceiving()->list = row - 1;
      states.smsReceiving()->returnState = this;
      view_.Machine().SetState(states.smsReceiving());
    } else {
      // Without this reset, a yes left in the info screen by another question could be taken as
      // consent to delete.
      states.smsDeleteAll()->action = -1;
      states.smsDeleteAll()->row = 0;
      view_.Machine().SetState(states.smsDeleteAll());
    }
  }
}

void CStateSms::Draw() {
  constexpr int kRows[] = {229, 230, 231, 232, 323};
  DrawMenu(209, kRows, 5);
}

void CStateSmsUnread::OnEnter() {
  view_.m_nRowCount = 0;
  Draw();
}

void CStateSmsUnread::OnEvent() {
  if (HandleListAndHangUp()) return;
  const int code = view_.Machine().Event().code;
  if (code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(view_.States().main());
  } else if (code == PHONE_KEY_SOFT_LEFT) {
    CStateSmsReceiving& receiving = *view_.States().smsReceiving();
    receiving.list = SMS_LIST_RECEIVED;
    // Leaving the list later leads to the main screen, not back to this notice.
    receiving.returnState = view_.States().main();
    view_.Machine().SetState(&receiving);
  }
}

void CStateSmsUnread::Draw() {
  view_.DrawWallpaper();
  view_.DrawHeader(false);
  view_.DrawCentreText(mfc::Format(std::wstring_view(Text(233)), view_.m_nUnreadMessages).c_str());
  view_.SetSoftKeys(208, 206);
  view_.Present();
}

// ---- Reading a list and showing it.

void CStateSmsReceiving::OnEnter() {
  view_.m_nRowCount = 0;
  // The engine is read 100 ms later, on the timer event, so the waiting text is drawn first. Keys
  // do nothing meanwhile, since OnEvent reacts to this timer alone.
  view_.SetTimer(TIMER_DEFERRED, 100);
  Draw();
}

void CStateSmsReceiving::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_TIMER || event.code != TIMER_DEFERRED) return;
  // The timer repeats until it is stopped, and a second event would start the reading again.
  view_.KillTimer(TIMER_DEFERRED);
  CBtPhone& engine = view_.Engine();
  if (list == SMS_LIST_RECEIVED) {
    engine.ReadSmsList(1);
    engine.ReadSmsList(0);
  } else {
    engine.ReadSmsList(list == SMS_LIST_SENT ? 1 : 2);
    view_.Host().Sleep(200);
  }
  CStateSmsList& shown = *view_.States().smsList();
  shown.list = list;
  shown.row = shown.top = 0;
  // The list inherits the return state, so leaving it skips this waiting screen.
  shown.returnState = returnState;
  view_.Machine().SetState(&shown);
}

void CStateSmsReceiving::Draw() {
  view_.FillBackground();
  view_.DrawHeader(false);
  view_.DrawCentreText(Text(239));
  view_.SetSoftKeys(-1, -1);
  view_.Present();
}

void CStateSmsList::OnEnter() {
  // The count is fetched on every entry, so a deletion made from the options shows on return.
  ResetList(view_.Engine().GetSmsCount(list), row, top);
  Draw();
}

void CStateSmsList::OnEvent() {
  if (HandleListAndHangUp()) return;
  const int code = view_.Machine().Event().code;
  if (code == PHONE_KEY_SOFT_RIGHT) {
    Back(view_, returnState);
  } else if (code == PHONE_KEY_SOFT_LEFT && view_.m_nRowCount > 0) {
    // Saved so that coming back restores the cursor and the scroll position. row counts from the
    // start of the list, not from the top of the screen.
    row = view_.m_nSelectedRow;
    top = view_.m_nTopRow;
    CStateSmsView& message = *view_.States().smsView();
    message.list = list;
    message.index = row;
    message.returnState = this;
    view_.Machine().SetState(&message);
  }
}

void CStateSmsList::Draw() {
  view_.FillBackground();
  if (view_.m_nRowCount == 0) {
    view_.DrawTitle(Text(kListNames[list]), false);
    view_.DrawRow(1, Text(240), 0);
    view_.SetSoftKeys(-1, 206);
  } else {
    const std::wstring title = mfc::Format(std::wstring_view(L"%s(%d/%d)"), Text(kListNames[list]),
                                           view_.m_nSelectedRow + 1, view_.m_nRowCount);
    view_.DrawTitle(title.c_str(), false);
    // The loop stops at the rows that fit or at the end of the list: with 7 messages, 5 visible
    // rows and the top at 4, r runs from 0 to 2.
    for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
      const auto message = view_.Engine().GetSms(view_.m_nTopRow + r, list);
      // Status 0 to 3 is passed as 1 to 4, because 0 is what plain text rows pass.
      if (message) view_.DrawRow(r, message->text.c_str(), std::clamp(message->status, 0, 3) + 1);
    }
    view_.SetSoftKeys(list == SMS_LIST_UNSENT ? 164 : 207, 206);
  }
  view_.Present();
}

// ---- One message.

void CStateSmsView::OnEnter() {
  view_.m_nRowCount = 0;
  CBtPhone& engine = view_.Engine();
  if (const auto record = engine.GetSms(index, list)) message = *record;
  // Status 0 is an unread message. Opening it marks it in the engine and lowers the shared unread
  // count, which stops at zero; the local copy changes too, as it is handed on to the options.
  if (message.status == 0) {
    engine.MarkSmsRead(index, list);
    view_.m_nUnreadMessages = std::max(0, view_.m_nUnreadMessages - 1);
    message.status = 1;
  }
  // Sets the shared caller name that the options and details screens also draw without looking it
  // up themselves.
  LookUpCaller(view_, message.number);
  CPhoneEdit& edit = view_.Edit();
  edit.SetFont(&view_.LargeFont());
  edit.SetReadOnly(TRUE);
  view_.SetEditText(message.text);
  view_.PlaceEdit(false);
  view_.ShowEdit(true, false);
  Draw();
}

void CStateSmsView::OnLeave(CState*) {
  // The edit control is shared with screens that take typing, so it is made writable again.
  view_.Edit().SetReadOnly(FALSE);
  view_.ShowEdit(false, false);
}

void CStateSmsView::OnEvent() {
  if (HandleListAndHangUp()) return;
  const int code = view_.Machine().Event().code;
  if (code == PHONE_KEY_SOFT_RIGHT) {
    Back(view_, returnState);
  } else if (code == PHONE_KEY_SOFT_LEFT) {
    CStateSmsOptions& options = *view_.States().smsOptions();
    options.message = message;
    options.list = list;
    options.index = index;
    options.action = -1;
    options.row = 0;
    options.returnState = this;
    view_.Machine().SetState(&options);
  }
}

void CStateSmsView::Draw() {
  view_.FillBackground();
  view_.DrawTitle(view_.m_strCallerName.c_str(), false);
  view_.SetSoftKeys(45, 206);
  view_.Present();
}

void CStateSmsOptions::OnEnter() {
  CPhoneStates& states = view_.States();
  ResetList(4, row);
  // Back from the yes/no question. The list screen's row is the same message as index, because the
  // list sets both when it opens one. The list follows, as the message is gone.
  if (action == 0 && states.info()->answer == 1) {
    action = -1;
    view_.Engine().DeleteSms(states.smsList()->row, list);
    ShowInfo(view_, Text(296), INFO_TIMED, states.smsList());
    return;
  }
  CStateEditText& numberEntry = *states.numberEntry();
  // numberEntry also serves the edit options, so target tells whose answer this is, and clearing
  // accepted keeps it from being used twice.
  if (action == 2 && numberEntry.accepted && numberEntry.target == this) {
    numberEntry.accepted = 0;
    action = -1;
    EnterSmsSending(view_, numberEntry.text, message.text, 0, returnState);
    return;
  }
  // On a first visit, a refusal or a cancelled entry, nothing is pending any more.
  action = -1;
  Draw();
}

void CStateSmsOptions::OnEvent() {
  if (HandleListAndHangUp()) return;
  const int code = view_.Machine().Event().code;
  CPhoneStates& states = view_.States();
  if (code == PHONE_KEY_SOFT_RIGHT) {
    Back(view_, returnState);
    return;
  }
  if (code != PHONE_KEY_SOFT_LEFT) return;
  row = view_.m_nSelectedRow;
  const std::wstring empty;
  // Reply keeps the number and clears the text; forward does the opposite. Null instead of an
  // empty string would leave the edit screen's old contents.
  const auto reply = [&] { EnterSmsEdit(view_, &message.number, &empty, this); };
  const auto forward = [&] { EnterSmsEdit(view_, &empty, &message.text, this); };
  const auto details = [&] {
    states.smsDetail()->message = message;
    states.smsDetail()->returnState = this;
    view_.Machine().SetState(states.smsDetail());
  };
  if (row == 0) {
    // Set before the question opens, since OnEnter needs it to recognise the answer.
    action = 0;
    ShowInfo(view_, Text(301), INFO_YES_NO, this);
    return;
  }
  // What rows 1 to 3 do depends on the list, so these branches must agree with the table in Draw:
  // row 2 sends a draft but forwards a received or sent message.
  if (list == SMS_LIST_RECEIVED) {
    if (row == 1) reply();
    if (row == 2) forward();
    if (row == 3) details();
  } else if (list == SMS_LIST_SENT) {
    if (row == 1) EnterSmsSending(view_, message.number, message.text, 0, returnState);
    if (row == 2) forward();
    if (row == 3) details();
  } else {
    if (row == 1) {
      CStateSmsEdit& edit = *states.smsEdit();
      edit.number = message.number == SMS_NO_RECIPIENT ? L"" : message.number;
      edit.text = message.text;
      // Makes a later save overwrite this draft instead of adding another.
      edit.stored = index;
      edit.returnState = this;
      view_.Machine().SetState(&edit);
    } else if (row == 2) {
      action = 2;
      const std::wstring number = message.number == SMS_NO_RECIPIENT ? L"" : message.number;
      EnterEditText(view_, *states.numberEntry(), 237, 210, number, kNumberChars, EDIT_MODE_NUMBER, this, this);
    } else if (row == 3) {
      forward();
    }
  }
}

void CStateSmsOptions::Draw() {
  view_.FillBackground();
  view_.DrawTitle(view_.m_strCallerName.c_str(), false);
  constexpr int kRows[3][4] = {{212, 314, 211, 213}, {212, 210, 211, 213}, {212, 164, 210, 211}};
  for (int r = 0; r < 4; ++r) view_.DrawRow(r, Text(kRows[std::clamp(list, 0, 2)][r]), 0);
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

// ---- Writing.

void CStateSmsEdit::OnEnter() {
  view_.m_nRowCount = 0;
  CPhoneEdit& edit = view_.Edit();
  edit.SetFont(&view_.LargeFont());
  edit.SetReadOnly(FALSE);
  // max keeps a negative limit from turning into a huge number in the conversion to UINT.
  edit.SetLimitText(static_cast<UINT>(std::max(0, SmsRoom(text).limit)));
  view_.SetEditText(text);
  view_.PlaceEdit(false);
  view_.ShowEdit(true, true);
  Draw();
}

void CStateSmsEdit::OnLeave(CState*) {
  // The options screen sends and stores this member, not the contents of the shared control, so
  // the text must be taken out here.
  text = view_.EditText();
  view_.ShowEdit(false, false);
}

void CStateSmsEdit::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_EDIT) {
    // The limit follows the text: a character outside the GSM alphabet brings it down to 70.
    view_.Edit().SetLimitText(static_cast<UINT>(std::max(0, SmsRoom(view_.EditText()).limit)));
    return;
  }
  if (HandleListAndHangUp()) return;
  if (event.code == PHONE_KEY_SOFT_RIGHT) {
    // The right key deletes while there is text and leaves the screen only once the edit is empty.
    if (!view_.EditText().empty()) {
      view_.EditBackspace();
    } else {
      Back(view_, returnState);
    }
  } else if (event.code == PHONE_KEY_SOFT_LEFT && !view_.EditText().empty()) {
    CStateSmsEditOptions& options = *view_.States().smsEditOptions();
    options.returnState = this;
    options.step = -1;
    options.row = 0;
    options.stored = stored;
    view_.Machine().SetState(&options);
  }
}

void CStateSmsEdit::Draw() {
  view_.FillBackground();
  // Read from the control, because the text member is not updated while the user types.
  const std::wstring current = view_.EditText();
  const std::wstring title = mfc::Format(std::wstring_view(Text(234)), SmsRoom(current).left);
  view_.DrawTitle(title.c_str(), true);
  if (current.empty()) {
    view_.SetSoftKeys(-1, 206);
  } else {
    view_.SetSoftKeys(45, 198);
  }
  view_.Present();
}

void CStateSmsEditOptions::OnEnter() {
  CPhoneStates& states = view_.States();
  CStateEditText& numberEntry = *states.numberEntry();
  CStateSmsEdit& edit = *states.smsEdit();
  ResetList(3, row);
  // An accepted number leads to sending. An accepted but empty one opens the contact search
  // instead, with step 1 awaiting the pick.
  if (step == 0 && numberEntry.accepted && numberEntry.target == this) {
    numberEntry.accepted = 0;
    step = 1;
    if (!numberEntry.text.empty()) {
      step = -1;
      EnterSmsSending(view_, numberEntry.text, edit.text, sendMode, returnState);
    } else {
      EnterContactSearch(view_, 0, SEARCH_PICK_NUMBER, true, this, &numberEntry);
    }
    return;
  }
  CStateContacterDetail& detail = *states.contacterDetail();
  // The picked number goes back into the number entry, so step returns to 0 and the branch above
  // takes over once it is accepted.
  if (step == 1 && detail.picked && detail.target == this) {
    detail.picked = 0;
    step = 0;
    EnterEditText(view_, numberEntry, 237, 210, detail.number, kNumberChars, EDIT_MODE_NUMBER, this, this);
    return;
  }
  step = -1;
  Draw();
}

void CStateSmsEditOptions::OnEvent() {
  if (HandleListAndHangUp()) return;
  const int code = view_.Machine().Event().code;
  CPhoneStates& states = view_.States();
  if (code == PHONE_KEY_SOFT_RIGHT) {
    Back(view_, returnState);
    return;
  }
  if (code != PHONE_KEY_SOFT_LEFT) return;
  row = view_.m_nSelectedRow;
  CStateSmsEdit& edit = *states.smsEdit();
  if (row <= 1) {
    // The row doubles as the send mode, so the first two entries must keep their order.
    step = 0;
    sendMode = row;
    EnterEditText(view_, *states.numberEntry(), 237, 210, edit.number, kNumberChars, EDIT_MODE_NUMBER, this, this);
    return;
  }
  ShowInfo(view_, Text(298), INFO_WAIT, this);
  // Paints the waiting notice now, before the engine call holds up the message loop.
  view_.UpdateWindow();
  bool stored = false;
  // this-> is needed because the local result hides the member. The two calls report differently:
  // an update succeeds with non-zero, storing with zero or more.
  if (this->stored >= 0) {
    stored = view_.Engine().UpdateStoredSms(this->stored, edit.text) != 0;
  } else {
    stored = view_.Engine().StoreSms(edit.text, SMS_NO_RECIPIENT) >= 0;
  }
  ShowInfo(view_, Text(stored ? 299 : 300), INFO_TIMED, returnState);
}

void CStateSmsEditOptions::Draw() {
  view_.FillBackground();
  view_.DrawTitle(Text(45), false);
  view_.DrawRow(0, Text(210), 0);
  view_.DrawRow(1, Text(235), 0);
  view_.DrawRow(2, Text(197), 0);
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

// ---- Sending.

void CStateSmsSending::OnEnter() {
  view_.m_nRowCount = 0;
  // As with reading a list, the work is put off until this screen has been drawn.
  view_.SetTimer(TIMER_DEFERRED, 100);
  LookUpCaller(view_, number);
  Draw();
}

void CStateSmsSending::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_TIMER || event.code != TIMER_DEFERRED) return;
  view_.KillTimer(TIMER_DEFERRED);
  const bool sent = view_.Engine().SendSms(text, number, sendMode == 1) != 0;
  ShowInfo(view_, Text(sent ? 308 : 309), INFO_TIMED, returnState);
}

void CStateSmsSending::Draw() {
  view_.FillBackground();
  view_.DrawHeader(false);
  view_.DrawCentreText(Text(238));
  // A contact type is shifted by 3, so type 1 is passed as 4; without a contact type, -1 is
  // passed.
  if (view_.m_nCallerType >= 0) {
    view_.DrawRow(3, view_.m_strCallerName.c_str(), view_.m_nCallerType + 3);
  } else {
    view_.DrawRow(3, view_.m_strCallerName.c_str(), -1);
  }
  view_.SetSoftKeys(-1, -1);
  view_.Present();
}

// ---- Details and deleting.

void CStateSmsDetail::OnEvent() {
  if (HandleListAndHangUp()) return;
  if (view_.Machine().Event().code == PHONE_KEY_SOFT_RIGHT) Back(view_, returnState);
}

void CStateSmsDetail::Draw() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawTitle(Text(241), false);
  view_.DrawRow(0, Text(message.status == 3 ? 322 : 242), -1);
  view_.DrawRow(1, view_.m_strCallerName.c_str(), -1);
  // Leaves the number out when the name line already shows it.
  if (message.number != view_.m_strCallerName) view_.DrawRow(2, message.number.c_str(), -1);
  view_.DrawRow(3, Text(243), -1);
  view_.DrawRow(4, message.time.c_str(), -1);
  view_.SetSoftKeys(-1, 206);
  view_.Present();
}

void CStateSmsDeleteAll::OnEnter() {
  ResetList(4, row);
  if (action != -1 && view_.States().info()->answer == 1) {
    CBtPhone& engine = view_.Engine();
    if (action == 0) {
      // Index -1 stands for a whole list. Choice 0 goes through the three lists, while choice 3
      // empties list 2.
      for (int list = 0; list < 3; ++list) engine.DeleteSms(-1, list);
    } else {
      engine.DeleteSms(-1, action - 1);
    }
    // Cleared before the notice, which returns to this screen: a yes still held there could
    // otherwise start the deletion again.
    action = -1;
    ShowInfo(view_, Text(296), INFO_TIMED, this);
    return;
  }
  action = -1;
  Draw();
}

void CStateSmsDeleteAll::OnEvent() {
  if (HandleListAndHangUp()) return;
  const int code = view_.Machine().Event().code;
  if (code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(view_.States().sms());
  } else if (code == PHONE_KEY_SOFT_LEFT) {
    action = row = view_.m_nSelectedRow;
    constexpr int kWhat[] = {209, 230, 231, 232};
    ShowInfo(view_, mfc::Format(std::wstring_view(Text(325)), Text(kWhat[action])), INFO_YES_NO, this);
  }
}

void CStateSmsDeleteAll::Draw() {
  constexpr int kRows[] = {324, 230, 231, 232};
  DrawMenu(248, kRows, 4);
}
