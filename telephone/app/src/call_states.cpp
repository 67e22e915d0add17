/*
 * Takes the phone from starting the engine, through the idle screen and main menu, to the end of a
 * call. Whoever opens a screen fills the fields of its state object first and then calls SetState,
 * because OnEnter and Draw read them. Keys, timers and call events all reach the current screen's
 * OnEvent through the machine's Event. The caller's name and type are kept in the view, so
 * dialling, ringing and talking draw them the same way. Dialling and ringing report the end of a
 * call to the manager unless they lead to talking, which reports it when it is left.
 */
#include "call_states.h"

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <mfc/format.h>
#include <skins/vemo_skins.h>

#include "phone_states.h"
#include "phone_view.h"

namespace {

// Key events carry characters and function keys in the same int. Only codes that pass this test
// are cast to a character and typed, dialled or sent as a tone; a plus sign does not pass.
bool IsDialChar(int code) { return (code >= '0' && code <= '9') || code == '*' || code == '#'; }

// The phone-book menu from its first row, with nothing pending.
void OpenPhoneBook(CPhoneView& view, CState* returnState) {
  CStateContacter& book = *view.States().contacter();
  // The state object keeps its fields between visits, so the old row and action have to go before
  // SetState enters it.
  book.row = 0;
  book.action = -1;
  book.returnState = returnState;
  view.Machine().SetState(&book);
}

void TellManager(CPhoneView& view, DWORD code) { view.Host().SendAppMsg(APP_ID_MANAGER, APP_ID_TELEPHONE, code); }

// The caller's name with the icon of its number type, or centred without one when unknown.
void DrawCaller(CPhoneView& view, int row) {
  if (view.m_nCallerType >= 0) {
    // The shift keeps known types clear of the 0 used for centred text: type 0 is passed as 3,
    // type 2 as 5.
    view.DrawRow(row, view.m_strCallerName.c_str(), view.m_nCallerType + 3);
  } else {
    view.DrawRow(row, view.m_strCallerName.c_str(), 0);
  }
}

// Skin texts are formats a translator edits; the checked formatter never reads past its arguments.
std::wstring Formatted(int id, int first, int second) {
  return mfc::Format(std::wstring_view(CVemoSkins::GetString(id)), first, second);
}

}  // namespace

// The entry screen empties the edit box as it opens, so the character that opened it is sent once
// more after the switch. It then goes through that screen's OnEvent like the digits that follow.
// Sent before the switch, it would reach the old screen, which would open the entry again.
void EnterInputNumber(CPhoneView& view, wchar_t character, CState* returnState) {
  CStateInputNumber& entry = *view.States().inputNumber();
  entry.first = std::wstring(1, character);
  entry.returnState = returnState;
  view.Machine().SetState(&entry);
  view.SendKeyEvent(character);
}

// With a number, dial is set and the screen places the call from its deferred timer. With null the
// call is already under way, so the engine's number is only displayed and Dial must not run. The
// number is copied, so a caller may pass a local string, as the number entry does.
void EnterDialling(CPhoneView& view, const std::wstring* number, CState* returnState) {
  CStateDialling& dialling = *view.States().dialling();
  if (number) {
    dialling.number = *number;
    dialling.dial = true;
  } else {
    dialling.number = view.Engine().GetCallNumber();
    dialling.dial = false;
  }
  dialling.returnState = returnState;
  view.Machine().SetState(&dialling);
}

// Works out the length from the tick at which talking began: 125400 ms gives 125 seconds, shown as
// 2 and 5. The return screen also comes from the talking state, so both fields must still belong
// to the call that ended.
void ShowCallEnded(CPhoneView& view) {
  view.KillTimer(TIMER_CALL_CLOCK);
  const CStateTalking& talking = *view.States().talking();
  const int seconds = static_cast<int>((view.GetClock().TickCount() - talking.start) / 1000);
  ShowInfo(view, Formatted(310, seconds / 60, seconds % 60), INFO_TIMED, talking.returnState);
}

// ---- Start-up.

void CStateInitializing::OnEnter() {
  // Starting the engine waits for this timer, so that the Draw below can put its text on the
  // screen first.
  view_.SetTimer(TIMER_DEFERRED, 100);
  Draw();
}

void CStateInitializing::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_TIMER || event.code != TIMER_DEFERRED) return;
  // A window timer repeats until it is killed; left running, it could start the engine a second
  // time.
  view_.KillTimer(TIMER_DEFERRED);
  CBtPhone& engine = view_.Engine();
  const int result = engine.Start();
  engine.SetLinkParam(500);
  if (result != PHONE_START_OK) {
    // Set before the switch, because the failure screen draws its text from this code as soon as
    // it is entered.
    view_.States().failure()->errorCode = result;
    view_.Machine().SetState(view_.States().failure());
    return;
  }
  view_.RebuildCallerIndex();
  if (engine.GetState() == 7) {  // the module is in pairing mode
    // Returning here also skips the reconnect timer, which belongs to the path through the idle
    // screen.
    view_.Machine().SetState(view_.States().connectable());
    return;
  }
  view_.Machine().SetState(view_.States().main());
  // The engine cannot start the view's timer itself; it says when its start began a reconnect.
  if ((engine.GetModuleKind() == BT_KIND_A && !engine.IsConnected()) || engine.TakeReconnectStarted()) {
    // An unconnected BT_KIND_A module gets here without TakeReconnectStarted being called, since
    // || stops at the first true side. In the other cases that call alone decides.
    view_.StartReconnectTimer();
  }
}

void CStateInitializing::Draw() {
  view_.m_nRowCount = 0;
  view_.DrawWallpaper();
  view_.DrawCentreText(CVemoSkins::GetString(321));
  view_.SetSoftKeys(-1, -1);
  view_.Present();
}

// A retry goes back to the initializing screen, whose OnEnter arms the start timer again. The test
// for PHONE_START_NO_MODULE must stay in step with the one in Draw, so that a key without a label
// does nothing.
void CStateFailure::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_SOFT_RIGHT && errorCode != PHONE_START_NO_MODULE) {
    view_.Machine().SetState(view_.States().initializing());
  }
}

void CStateFailure::Draw() {
  view_.m_nRowCount = 0;
  view_.DrawWallpaper();
  view_.DrawCentreText(view_.Engine().GetStartErrorText(errorCode).c_str());
  // Without a module there is nothing to retry.
  view_.SetSoftKeys(-1, errorCode == PHONE_START_NO_MODULE ? -1 : 196);
  view_.Present();
}

// ---- Idle and the main menu.

void CStateMain::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_CALL) {
    EnterCallRegList(view_, CALL_LIST_DIALLED, this);
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    // From the idle screen the menu opens on its first row; coming back from a submenu it keeps
    // the row saved by OnLeave.
    view_.States().functionList()->row = 0;
    view_.Machine().SetState(view_.States().functionList());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT && !view_.Engine().IsConnected()) {
    // This branch has to stand before the plain right-key test below, which would otherwise open
    // the phone book without a connection.
    view_.States().connectable()->returnState = this;
    view_.Machine().SetState(view_.States().connectable());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    OpenPhoneBook(view_, this);
  } else if (IsDialChar(event.code)) {
    EnterInputNumber(view_, static_cast<wchar_t>(event.code), this);
  }
}

void CStateMain::Draw() {
  view_.m_nRowCount = 0;
  view_.DrawWallpaper();
  view_.DrawHeader(false);
  const std::wstring name = view_.Engine().GetDeviceName();
  view_.DrawCentreText(name.c_str());
  // The right label uses the same IsConnected test as OnEvent, so the text and the screen it opens
  // change together.
  view_.SetSoftKeys(64, view_.Engine().IsConnected() ? 215 : 316);
  view_.Present();
}

void CStateFunctionList::OnEnter() {
  view_.m_nTopRow = 0;
  view_.m_nVisibleRows = CPhoneView::kRows;
  // The message menu follows the Part's rows: its place moves with the music row.
  view_.m_nRowCount = (view_.Engine().SupportsMusic() ? 5 : 4) + 1;
  // The row count is also the record of whether music is offered: 6 with it, 5 without. OnEvent
  // and Draw test that number instead of asking the engine again, so the row drawn and the row
  // opened agree until the next entry.
  view_.m_nSelectedRow = row;
  view_.ClampTopRow();
  Draw();
}

void CStateFunctionList::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
    return;
  }
  if (event.type != PHONE_EVENT_KEY) return;
  CPhoneStates& states = view_.States();
  if (event.code == PHONE_KEY_HANGUP || event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(states.main());
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    switch (view_.m_nSelectedRow) {
      case 0: view_.Machine().SetState(states.bluetooth()); break;
      case 1: view_.Machine().SetState(states.callReg()); break;
      case 2: OpenPhoneBook(view_, this); break;
      case 3: view_.Machine().SetState(states.setting()); break;
      case 4:
        // With music, row 4 is music and row 5 messages. Without it, row 4 is messages and there
        // is no row 5.
        if (view_.m_nRowCount == 6) {
          view_.Machine().SetState(states.phoneMusic());
        } else {
          view_.Machine().SetState(states.sms());
        }
        break;
      case 5: view_.Machine().SetState(states.sms()); break;
      default: break;
    }
  }
}

void CStateFunctionList::OnLeave(CState*) { row = view_.m_nSelectedRow; }

void CStateFunctionList::Draw() {
  view_.FillBackground();
  view_.DrawTitle(CVemoSkins::GetString(64), false);
  const bool music = view_.m_nRowCount == 6;
  // r counts rows on the screen and row counts entries of the menu. The loop ends at whichever
  // comes first, the last visible row or the last entry.
  for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
    const int row = view_.m_nTopRow + r;
    constexpr int kRowTexts[] = {284, 223, 215, 228};
    // The first four texts are fixed. Row 4 gives 518 with music and 209 without; row 5 gives 209.
    const int text = row < 4 ? kRowTexts[row] : (music && row == 4 ? 518 : 209);
    view_.DrawRow(r, CVemoSkins::GetString(text), 0);
  }
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

// ---- A number typed on the idle screen.

void CStateInputNumber::OnEnter() {
  // The edit box belongs to the view and also serves the text-entry screen, so its limit, font,
  // contents and place are set again on each entry.
  CPhoneEdit& edit = view_.Edit();
  edit.SetLimitText(30);
  edit.SetFont(&view_.NormalFont());
  view_.SetEditText(L"");
  view_.PlaceEdit(false);
  view_.ShowEdit(true, false);
  Draw();
}

void CStateInputNumber::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_KEY) return;
  const std::wstring text = view_.EditText();
  switch (event.code) {
    case PHONE_KEY_CALL:
      // An empty entry is not dialled. The call returns to the idle screen, not to this one.
      if (!text.empty()) EnterDialling(view_, &text, view_.States().main());
      break;
    case PHONE_KEY_HANGUP: view_.Machine().SetState(view_.States().main()); break;
    case PHONE_KEY_SOFT_LEFT: EnterSaveNumber(view_, text, this); break;
    case PHONE_KEY_SOFT_RIGHT:
      view_.EditBackspace();
      // The box is read again because text still holds the contents from before the backspace.
      // Deleting the last character closes the screen at once: "5" becomes empty and the opener
      // comes back.
      if (view_.EditText().empty()) view_.Machine().SetState(returnState ? returnState : view_.States().main());
      break;
    default:
      if (IsDialChar(event.code)) {
        view_.MultiTap().TypeKey(view_.Edit().GetSafeHwnd(), static_cast<wchar_t>(event.code));
        view_.Edit().SetFocus();
      }
      break;
  }
}

// The box is shared, so it must be hidden here or it would stay over the next screen.
void CStateInputNumber::OnLeave(CState*) { view_.ShowEdit(false, false); }

void CStateInputNumber::Draw() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawHeader(false);
  view_.SetSoftKeys(197, 198);
  view_.Present();
}

// ---- Calls.

void CStateDialling::OnEnter() {
  // Dialling from a timer lets the screen appear before the engine is asked to call. A call begun
  // on the handset needs no timer.
  if (dial) view_.SetTimer(TIMER_DEFERRED, 100);
  view_.m_nRowCount = 0;
  view_.m_strCallerNumber = number;
  // The lookup fills in the name and returns the number type; DrawCaller takes a negative type as
  // an unknown caller.
  view_.m_nCallerType = view_.FindContactByNumber(number, view_.m_strCallerName);
  farEndRinging = false;
  audio = false;
  TellManager(view_, CORE_CMD_CALL_START);
  Draw();
}

void CStateDialling::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CStateMachine& machine = view_.Machine();
  if (event.type == PHONE_EVENT_TIMER && event.code == TIMER_DEFERRED) {
    // Killed before Dial, so that one visit to this screen places one call.
    view_.KillTimer(TIMER_DEFERRED);
    if (!view_.Engine().Dial(number)) ShowInfo(view_, CVemoSkins::GetString(307), INFO_TIMED, returnState);
  } else if (event.type == PHONE_EVENT_CALL && event.code == kCallEnded) {
    ShowInfo(view_, CVemoSkins::GetString(307), INFO_TIMED, returnState);
  } else if (event.type == PHONE_EVENT_CALL && event.code == kCallActive) {
    // Handing the return screen on lets the end of the conversation lead back to where the call
    // was started.
    view_.States().talking()->returnState = returnState;
    machine.SetState(view_.States().talking());
  } else if (event.type == PHONE_EVENT_KEY && (event.code == PHONE_KEY_HANGUP || event.code == PHONE_KEY_SOFT_RIGHT)) {
    // If hanging up fails, the screen stays as it is and the key can be pressed again.
    if (view_.Engine().HangUp()) {
      // An answered call has its end logged when the talking screen is left. This one never got
      // that far, so it is logged here.
      view_.Engine().LogCallEnd();
      machine.SetState(view_.States().main());
    }
  }
}

// Called directly, not through OnEvent. The flag changes the status text from 220 to 338, and
// OnEnter clears it for the next call.
void CStateDialling::OnFarEndRinging() {
  view_.BeginCallScreen();
  farEndRinging = true;
  Draw();
}

void CStateDialling::OnLeave(CState* next) {
  // The user may hang up within the first 100 ms; the pending dial must then not fire on another
  // screen.
  view_.KillTimer(TIMER_DEFERRED);
  // When talking comes next the call goes on, and that screen sends CORE_CMD_CALL_END itself.
  // Sending it here too would report the end while the call is still running.
  if (next != view_.States().talking()) TellManager(view_, CORE_CMD_CALL_END);
}

void CStateDialling::Draw() {
  view_.FillBackground();
  view_.DrawHeader(false);
  view_.DrawRow(1, CVemoSkins::GetString(farEndRinging ? 338 : 220), 0);
  DrawCaller(view_, 2);
  view_.SetSoftKeys(-1, 199);
  view_.Present();
}

void CStateComingCall::OnEnter() {
  view_.m_nRowCount = 0;
  view_.BeginCallScreen();
  step = 0;
  // Each tick redraws the screen, and Draw moves the ring text on by one step.
  view_.SetTimer(TIMER_RING, 300);
  if (!view_.Settings().silent) view_.PlayRing(view_.Settings().ringTone, false, true);
  Draw();
}

void CStateComingCall::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CStateMachine& machine = view_.Machine();
  CBtPhone& engine = view_.Engine();
  if (event.type == PHONE_EVENT_KEY && (event.code == PHONE_KEY_CALL || event.code == PHONE_KEY_SOFT_LEFT)) {
    if (engine.Answer()) {
      view_.States().talking()->returnState = returnState;
      machine.SetState(view_.States().talking());
    } else {
      machine.SetState(returnState ? returnState : view_.States().main());
    }
  } else if (event.type == PHONE_EVENT_KEY && (event.code == PHONE_KEY_HANGUP || event.code == PHONE_KEY_SOFT_RIGHT)) {
    // BT_KIND_B rejects the call and leaves without looking at a result. Other kinds leave only
    // once HangUp succeeds, otherwise the ringing screen stays.
    if (engine.GetModuleKind() == BT_KIND_B) {
      engine.Reject();
      machine.SetState(view_.States().main());
    } else if (engine.HangUp()) {
      machine.SetState(view_.States().main());
    }
    // Runs for both kinds, and also when HangUp has failed.
    engine.EndPhoneAudio();
  } else if (event.type == PHONE_EVENT_TIMER && event.code == TIMER_RING) {
    Draw();
  } else if (event.type == PHONE_EVENT_CALL && event.code == kCallEnded) {
    // A call that ends while this screen is still ringing was not answered, so it counts as
    // missed.
    ++view_.m_nMissedCalls;
    CStateMissingCall* missed = view_.States().missingCall();
    // The call may have rung over the missed-call screen itself. Storing that screen as its own
    // return screen would make its right soft key lead nowhere, so the earlier one is kept.
    if (returnState != missed) missed->returnState = returnState;
    machine.SetState(missed);
  } else if (event.type == PHONE_EVENT_CALL && event.code == kCallActive) {
    // The call became active without a key on this screen, so Answer was not called and the engine
    // is told here.
    engine.MarkCallActive();
    view_.States().talking()->returnState = returnState;
    machine.SetState(view_.States().talking());
  }
}

void CStateComingCall::OnLeave(CState* next) {
  view_.KillTimer(TIMER_RING);
  // Stopping the ring here covers every way out: answered, refused, missed or taken up elsewhere.
  view_.StopRing();
  if (next != view_.States().talking()) TellManager(view_, CORE_CMD_CALL_END);
}

void CStateComingCall::Draw() {
  view_.FillBackground();
  view_.DrawHeader(false);
  const std::wstring ring = std::wstring(static_cast<std::size_t>(step), L'(') + CVemoSkins::GetString(202) +
                            std::wstring(static_cast<std::size_t>(step), L')');
  // Steps run from 0 to 4 and start again, so at 300 ms a tick the cycle lasts 1.5 seconds. At
  // step 2 the text stands between two opening and two closing brackets. Any redraw moves it on,
  // not just the timer's.
  step = (step + 1) % 5;
  view_.DrawRow(1, ring.c_str(), 0);
  DrawCaller(view_, 2);
  view_.SetSoftKeys(203, 204);
  view_.Present();
}

void CStateTalking::OnEnter() {
  start = view_.GetClock().TickCount();
  dtmf.clear();
  // Two ticks a second keep the displayed time from lagging by much more than half a second.
  view_.SetTimer(TIMER_CALL_CLOCK, 500);
  view_.BeginCallScreen();
  entered = start;
  view_.m_nRowCount = 0;
  Draw();
}

void CStateTalking::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CBtPhone& engine = view_.Engine();
  if (event.type == PHONE_EVENT_KEY) {
    if (event.code == PHONE_KEY_HANGUP || event.code == PHONE_KEY_SOFT_RIGHT) {
      // The length is shown only once the engine has hung up; after a failure the call screen and
      // its clock carry on.
      if (engine.HangUp()) ShowCallEnded(view_);
    } else if (event.code == PHONE_KEY_SOFT_LEFT) {
      // The press that answered the call must not also move its audio.
      if (view_.GetClock().TickCount() - entered > 500) engine.TransferAudio();
    } else if (IsDialChar(event.code)) {
      engine.SendDtmf(static_cast<wchar_t>(event.code));
      dtmf.push_back(static_cast<wchar_t>(event.code));
      Draw();
    }
  } else if ((event.type == PHONE_EVENT_TIMER && event.code == TIMER_CALL_CLOCK) || event.type == PHONE_EVENT_LIST) {
    Draw();
  } else if (event.type == PHONE_EVENT_CALL && event.code == kCallEnded) {
    ShowCallEnded(view_);
  }
}

// Leaving this screen counts as the end of the call: it is logged and the manager is told,
// whatever screen comes next. Code that switches away during a conversation would therefore report
// an end too early.
void CStateTalking::OnLeave(CState*) {
  view_.KillTimer(TIMER_CALL_CLOCK);
  view_.Engine().LogCallEnd();
  TellManager(view_, CORE_CMD_CALL_END);
}

void CStateTalking::Draw() {
  view_.FillBackground();
  view_.DrawHeader(true);
  const int seconds = static_cast<int>((view_.GetClock().TickCount() - start) / 1000);
  const std::wstring time = Formatted(221, seconds / 60, seconds % 60);
  view_.DrawRow(1, time.c_str(), 0);
  DrawCaller(view_, 2);
  view_.DrawRow(4, dtmf.c_str(), -2);
  view_.SetSoftKeys(339, 199);
  view_.Present();
}

void CStateMissingCall::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(view_.States().main());
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    EnterCallRegList(view_, CALL_LIST_MISSED, view_.States().main());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(returnState ? returnState : view_.States().main());
  }
}

void CStateMissingCall::Draw() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawHeader(false);
  // Formatted passes two numbers, while this text gets just the count, so the formatter is called
  // directly.
  const std::wstring text = mfc::Format(std::wstring_view(CVemoSkins::GetString(222)), view_.m_nMissedCalls);
  view_.DrawRow(1, text.c_str(), 0);
  view_.SetSoftKeys(208, 206);
  view_.Present();
}

void CStatePhoneMusic::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_KEY) return;
  CBtPhone& engine = view_.Engine();
  // The command numbers do not follow the order of the keys: previous is 1, next 2, play 3 and
  // stop 4.
  switch (event.code) {
    case PHONE_KEY_HANGUP: view_.Machine().SetState(view_.States().main()); break;
    case PHONE_KEY_SOFT_RIGHT: view_.Machine().SetState(view_.States().functionList()); break;
    case PHONE_KEY_MUSIC_PLAY: engine.MusicControl(3); break;
    case PHONE_KEY_MUSIC_PREV: engine.MusicControl(1); break;
    case PHONE_KEY_MUSIC_STOP: engine.MusicControl(4); break;
    case PHONE_KEY_MUSIC_NEXT: engine.MusicControl(2); break;
    default: break;
  }
}

void CStatePhoneMusic::Draw() {
  CBtPhone& engine = view_.Engine();
  // Drawing has an effect on sound here. While music plays and the main window is in front, every
  // redraw tells the manager and starts the phone's audio; behind another window it leaves the
  // audio alone.
  if (engine.IsMusicPlaying() && ::GetForegroundWindow() == view_.MainWindow()) {
    TellManager(view_, CORE_CMD_BT_MUSIC_ON);
    engine.StartPhoneAudio();
  }
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawTitle(CVemoSkins::GetString(518), false);
  view_.SetSoftKeys(-1, 206);
  view_.DrawMusicButtons();
  view_.Present();
}
