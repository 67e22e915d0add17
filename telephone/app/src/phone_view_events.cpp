// The phone view's reactions to engine events, its own timers, Core commands, the caller lookup and
// the grouping of call lists.
#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <mfc/format.h>
#include <skins/vemo_skins.h>

#include "phone_states.h"
#include "phone_view.h"

namespace {

constexpr UINT kReconnectMs = 10000;
constexpr UINT kReconnectSlowMs = 30000;
constexpr int kReconnectFastTicks = 16;
constexpr UINT kCallerTimeoutMs = 15000;
constexpr UINT kWatchdogMs = 500;
constexpr DWORD kDownloadGiveUpMs = 30000;

}  // namespace

void CPhoneView::ShowMainWindow() {
  if (mainWindow_) ::SendMessage(mainWindow_, WM_PHONE_SHOW, 0, 0);
}

void CPhoneView::BeginCallScreen() {
  ShowMainWindow();
  host_.SendAppMsg(APP_ID_MANAGER, APP_ID_TELEPHONE, CORE_CMD_CALL_START);
}

void CPhoneView::StartReconnectTimer() {
  KillTimer(TIMER_RECONNECT);
  SetTimer(TIMER_RECONNECT, kReconnectMs);
  reconnectTicks_ = 0;
}

void CPhoneView::OnPhoneEvent(int code, LPARAM data) {
  CStateMachine& machine = machine_;
  CState* current = machine.Current();
  CPhoneStates& states = *states_;
  switch (code) {
    case PHONE_EVENT_CALL_OVER:
    case 1:
      machine.Dispatch(PHONE_EVENT_CALL, kCallEnded);
      engine_.LogCallEnd();
      break;
    case PHONE_EVENT_NEW_SMS:
      ShowMainWindow();
      ++unreadMessages;
      if (current != states.comingCall() && current != states.talking()) {
        if (!settings_.silent) PlayRing(settings_.smsTone, true, false);
        machine.SetState(states.smsUnread());
      }
      break;
    case PHONE_EVENT_NUMBER: {
      const std::wstring number = engine_.TakeEventText(data);
      OnCallerNumber(number);
      engine_.SetIncomingNumber(number);
      KillTimer(TIMER_CALLER_ID);
      SetTimer(TIMER_CALLER_ID, kCallerTimeoutMs);
      break;
    }
    case 4: machine.SetState(states.initializing()); break;
    case PHONE_EVENT_CALL_ACTIVE:
      ShowMainWindow();
      if (current == states.dialling() || current == states.comingCall()) {
        machine.Dispatch(PHONE_EVENT_CALL, kCallActive);
      } else if (current != states.talking()) {
        states.talking()->returnState = current;
        machine.SetState(states.talking());
      }
      break;
    case PHONE_EVENT_CONNECTED: {
      KillTimer(TIMER_RECONNECT);
      const std::wstring text = mfc::Format(std::wstring_view(CVemoSkins::GetString(329)), engine_.GetDeviceName());
      ShowInfo(*this, text, INFO_TIMED, states.main());
      engine_.OnDeviceConnected();
      break;
    }
    case PHONE_EVENT_DISCONNECTED:
    case PHONE_EVENT_CONNECTION_LOST: {
      if (current == states.receivePhoneBook()) {
        states.receivePhoneBook()->OnDisconnected();
        missedCalls = 0;
        break;
      }
      const auto device = engine_.GetPairedDevice(static_cast<int>(data));
      const std::wstring name = device ? device->name : std::wstring();
      ShowInfo(*this, mfc::Format(std::wstring_view(CVemoSkins::GetString(319)), name), INFO_TIMED, states.main());
      engine_.OnDeviceDisconnected();
      if (code == PHONE_EVENT_CONNECTION_LOST) StartReconnectTimer();
      missedCalls = 0;
      break;
    }
    case PHONE_EVENT_CALL_ON_HANDSET:
      if (current != states.dialling() && current != states.talking()) EnterDialling(*this, nullptr, current);
      ShowMainWindow();
      break;
    case PHONE_EVENT_PAIRING:
      if (current == states.connectable()) states.connectable()->OnPairing();
      break;
    case PHONE_EVENT_REMOTE_NAME: RedrawState(); break;
    case PHONE_EVENT_CONTACT_PUSHED:
      if (current != states.receivePhoneBook()) {
        states.receivePhoneBook()->returnState = current;
        machine.SetState(states.receivePhoneBook());
      }
      states.receivePhoneBook()->OnEntryReceived();
      break;
    case PHONE_EVENT_PAIRED_LIST_DONE:
      if (current == states.bluetoothDevice()) RedrawState();
      break;
    case PHONE_EVENT_FAR_END_RINGING:
      if (current == states.dialling()) states.dialling()->OnFarEndRinging();
      break;
    case PHONE_EVENT_AUDIO_ON:
      if (current == states.dialling() || current == states.comingCall() || current == states.talking()) {
        engine_.StartPhoneAudio();
      }
      if (engine_.GetModuleKind() == BT_KIND_A && machine.Current() == states.dialling()) {
        states.dialling()->audio = true;
      }
      break;
    case PHONE_EVENT_AUDIO_OFF:
      engine_.EndPhoneAudio();
      if (engine_.GetModuleKind() == BT_KIND_A && current == states.dialling() && states.dialling()->audio) {
        machine.SetState(states.main());
      }
      break;
    case PHONE_EVENT_SETUP_RELEASED:
      if (current == states.comingCall()) {
        machine.Dispatch(PHONE_EVENT_CALL, kCallEnded);
        engine_.LogCallEnd();
      }
      break;
    case PHONE_EVENT_INCOMING:
      OnCallerNumber(engine_.TakeEventText(data));
      KillTimer(TIMER_CALLER_ID);
      SetTimer(TIMER_CALLER_ID, kCallerTimeoutMs);
      break;
    case PHONE_EVENT_DOWNLOAD_STARTED:
      watchdogStart_ = clock_.TickCount();
      KillTimer(TIMER_DOWNLOAD_WATCHDOG);
      SetTimer(TIMER_DOWNLOAD_WATCHDOG, kWatchdogMs);
      break;
    case PHONE_EVENT_DOWNLOAD_FINISHED:
      GiveUpDownload();
      KillTimer(TIMER_DOWNLOAD_WATCHDOG);
      break;
    case PHONE_EVENT_DOWNLOAD_PROGRESS: watchdogStart_ = clock_.TickCount(); break;
    case PHONE_EVENT_MUSIC_PLAYING:
      if (::GetForegroundWindow() == mainWindow_ && current == states.phoneMusic()) {
        host_.SendAppMsg(APP_ID_MANAGER, APP_ID_TELEPHONE, CORE_CMD_BT_MUSIC_ON);
        engine_.StartPhoneAudio();
      }
      break;
    case PHONE_EVENT_MUSIC_STOPPED:
      host_.SendAppMsg(APP_ID_MANAGER, APP_ID_TELEPHONE, CORE_CMD_BT_MUSIC_OFF);
      engine_.EndPhoneAudio();
      break;
    default: break;
  }
}

void CPhoneView::OnCoreCommand(DWORD code, LPARAM value) {
  switch (code) {
    case CORE_CMD_EXIT:
      engine_.Shutdown();
      if (mainWindow_) ::PostMessage(mainWindow_, WM_CLOSE, 0, 0);
      break;
    case CORE_CMD_PHONE_SUSPEND:
      if (!engine_.IsSuspended()) {
        engine_.Suspend();
        machine_.SetState(states_->initializing());
      }
      host_.SendAppMsg(APP_ID_MANAGER, static_cast<int>(value), CORE_CMD_PHONE_SUSPENDED);
      break;
    case CORE_CMD_PHONE_RESUME:
      engine_.Resume();
      machine_.SetState(states_->initializing());
      break;
    case CORE_CMD_TEL_END: OnKeypad(PHONE_KEY_HANGUP); break;
    default: break;
  }
}

void CPhoneView::DoCall(const std::wstring& number) {
  EnterDialling(*this, &number, machine_.Current());
  ShowMainWindow();
}

int CPhoneView::FindContactByNumber(const std::wstring& number, std::wstring& nameOut) const {
  return callers_.Find(number, nameOut);
}

int CPhoneView::OnCallerNumber(const std::wstring& number) {
  CState* current = machine_.Current();
  const bool inCall = current == states_->comingCall() || current == states_->talking();
  if (inCall && number.empty()) return 0;
  callerNumber = number;
  callerType = FindContactByNumber(number, callerName);
  if (inCall) {
    RedrawState();
    return 1;
  }
  states_->comingCall()->returnState = current;
  machine_.SetState(states_->comingCall());
  return 1;
}

void CPhoneView::BuildCallGroups(int list) {
  std::vector<CALL_RECORD> calls;
  const int count = engine_.GetCallCount(list);
  calls.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    if (auto call = engine_.GetCallEntry(i, list)) calls.push_back(std::move(*call));
  }
  groups_ = GroupCalls(calls, [this](const std::wstring& number) {
    std::wstring name;
    FindContactByNumber(number, name);
    return name;
  });
}

CALL_GROUP* CPhoneView::GetCallGroup(int index) {
  if (index < 0 || index >= GetCallGroupCount()) return nullptr;
  return &groups_[static_cast<std::size_t>(index)];
}

void CPhoneView::OnTimer(UINT_PTR id) {
  switch (id) {
    case TIMER_PHONE_REFRESH: RedrawState(); break;
    case TIMER_INFO:
    case TIMER_DEFERRED:
    case TIMER_RING:
    case TIMER_CALL_CLOCK: machine_.Dispatch(PHONE_EVENT_TIMER, static_cast<int>(id)); break;
    case TIMER_RECONNECT: OnReconnectTick(); break;
    case TIMER_CALLER_ID: OnCallerTimeout(); break;
    case TIMER_DOWNLOAD_WATCHDOG: OnDownloadWatchdog(); break;
    case TIMER_MESSAGE_POLL:
      // New messages are announced on the AT channel; it is read while the line is idle.
      if (engine_.GetState() == 1) engine_.GetAtChannel().PollUnsolicited();
      break;
    default: CWnd::OnTimer(id); break;
  }
}

void CPhoneView::OnReconnectTick() {
  if (engine_.IsConnected() || !engine_.Reconnect()) KillTimer(TIMER_RECONNECT);
  if (reconnectTicks_++ == kReconnectFastTicks) SetTimer(TIMER_RECONNECT, kReconnectSlowMs);
}

void CPhoneView::OnCallerTimeout() {
  KillTimer(TIMER_CALLER_ID);
  // A ring no longer reported for 15 s ended unanswered.
  if (machine_.Current() == states_->comingCall() && mainWindow_) {
    ::PostMessage(mainWindow_, WM_PHONE_EVENT, PHONE_EVENT_CALL_OVER, 0);
  }
}

void CPhoneView::OnDownloadWatchdog() {
  CState* current = machine_.Current();
  // The lists that grow with a download refresh their row count.
  if (current == states_->callRegList() || current == states_->contacterSearch()) {
    machine_.Dispatch(PHONE_EVENT_TIMER, TIMER_DOWNLOAD_WATCHDOG);
  }
  if (current == states_->talking() || current == states_->dialling() || current == states_->comingCall()) {
    watchdogStart_ = clock_.TickCount();  // a call pauses the watchdog
    return;
  }
  if (clock_.TickCount() - watchdogStart_ > kDownloadGiveUpMs) {
    GiveUpDownload();
    KillTimer(TIMER_DOWNLOAD_WATCHDOG);
  }
}

void CPhoneView::GiveUpDownload() {
  if (engine_.IsContactsDownloading()) {
    engine_.SetContactsDownloading(false);
    engine_.MarkPhoneContactsLoaded();
    RebuildCallerIndex();
  } else if (engine_.IsCallListDownloading()) {
    const int list = engine_.GetDownloadingList();
    engine_.SetCallListDownloading(false, list);
    engine_.SetCallListDownloaded(list, engine_.GetCallCount(list) > 0);
  }
}

void CPhoneView::RebuildCallerIndex() {
  std::vector<CONTACT_RECORD> contacts;
  const int count = engine_.GetContactCount();
  contacts.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    if (auto contact = engine_.GetContact(i)) contacts.push_back(std::move(*contact));
  }
  callers_.Build(contacts);
}
