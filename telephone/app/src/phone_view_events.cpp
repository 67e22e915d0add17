// The phone view's reactions to engine events, its own timers, Core commands, the caller lookup and
// the grouping of call lists.
#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <mfc/format.h>
#include <skins/vemo_skins.h>

#include "phone_states.h"
#include "phone_view.h"

namespace {

// Interval between reconnect attempts while they are still frequent.
constexpr UINT kReconnectMs = 10000;
constexpr UINT kReconnectSlowMs = 30000;
// OnReconnectTick compares the count before raising it, so the tick that finds 16 is the
// seventeenth. That comes about 170 s after StartReconnectTimer, and from then on the interval is
// 30 s.
constexpr int kReconnectFastTicks = 16;
constexpr UINT kCallerTimeoutMs = 15000;
constexpr UINT kWatchdogMs = 500;
constexpr DWORD kDownloadGiveUpMs = 30000;

}  // namespace

void CPhoneView::ShowMainWindow() {
  if (m_hMainWindow) ::SendMessage(m_hMainWindow, WM_PHONE_SHOW, 0, 0);
}

void CPhoneView::BeginCallScreen() {
  ShowMainWindow();
  m_host.SendAppMsg(APP_ID_MANAGER, APP_ID_TELEPHONE, CORE_CMD_CALL_START);
}

void CPhoneView::StartReconnectTimer() {
  // Kills any running timer and zeroes the count, so a new loss of connection starts again with
  // the 10 s phase, even if the timer had already slowed down.
  KillTimer(TIMER_RECONNECT);
  SetTimer(TIMER_RECONNECT, kReconnectMs);
  m_nReconnectTicks = 0;
}

// Handles one engine event. `current` is the screen at entry and does not follow a SetState made
// further down. The meaning of `data` depends on the code: for a number it is what TakeEventText
// turns into text, for a disconnection it picks the paired device.
void CPhoneView::OnPhoneEvent(int code, LPARAM data) {
  CStateMachine& machine = m_machine;
  CState* current = machine.Current();
  CPhoneStates& states = *m_pStates;
  switch (code) {
    case PHONE_EVENT_CALL_OVER:
    case 1:
      machine.Dispatch(PHONE_EVENT_CALL, kCallEnded);
      m_engine.LogCallEnd();
      break;
    case PHONE_EVENT_NEW_SMS:
      ShowMainWindow();
      ++m_nUnreadMessages;
      // During a ring or a call the message is only counted, so the call screen stays up.
      // Otherwise the unread screen opens; the silent setting holds back the tone but not the
      // screen.
      if (current != states.comingCall() && current != states.talking()) {
        if (!m_settings.silent) PlayRing(m_settings.smsTone, true, false);
        machine.SetState(states.smsUnread());
      }
      break;
    case PHONE_EVENT_NUMBER: {
      const std::wstring number = m_engine.TakeEventText(data);
      OnCallerNumber(number);
      m_engine.SetIncomingNumber(number);
      // Each report of the number restarts the 15 s, so OnCallerTimeout runs only once the reports
      // have stopped.
      KillTimer(TIMER_CALLER_ID);
      SetTimer(TIMER_CALLER_ID, kCallerTimeoutMs);
      break;
    }
    case 4: machine.SetState(states.initializing()); break;
    case PHONE_EVENT_CALL_ACTIVE:
      ShowMainWindow();
      // The dialling and coming-call screens make the move to the call themselves. From another
      // screen the talking screen is opened here, and if it is already up nothing changes.
      if (current == states.dialling() || current == states.comingCall()) {
        machine.Dispatch(PHONE_EVENT_CALL, kCallActive);
      } else if (current != states.talking()) {
        // Must be set before SetState, which runs the new screen's OnEnter at once.
        states.talking()->returnState = current;
        machine.SetState(states.talking());
      }
      break;
    case PHONE_EVENT_CONNECTED: {
      KillTimer(TIMER_RECONNECT);
      const std::wstring text = mfc::Format(std::wstring_view(CVemoSkins::GetString(329)), m_engine.GetDeviceName());
      ShowInfo(*this, text, INFO_TIMED, states.main());
      m_engine.OnDeviceConnected();
      break;
    }
    case PHONE_EVENT_DISCONNECTED:
    case PHONE_EVENT_CONNECTION_LOST: {
      // The receiving screen deals with the loss itself, so this path shows no message and starts
      // no reconnect timer.
      if (current == states.receivePhoneBook()) {
        states.receivePhoneBook()->OnDisconnected();
        m_nMissedCalls = 0;
        break;
      }
      if (code == PHONE_EVENT_DISCONNECTED && current == states.connectable()) {
        // A kind-300 module lets the connected phone go so that another can pair: the pairing screen stays.
        m_engine.OnDeviceDisconnected();
        m_nMissedCalls = 0;
        break;
      }
      // If no paired device is found for `data`, the message is still shown, with an empty name.
      const auto device = m_engine.GetPairedDevice(static_cast<int>(data));
      const std::wstring name = device ? device->name : std::wstring();
      ShowInfo(*this, mfc::Format(std::wstring_view(CVemoSkins::GetString(319)), name), INFO_TIMED, states.main());
      m_engine.OnDeviceDisconnected();
      // Only a lost connection is retried; after a plain disconnection the phone stays
      // disconnected until something else connects it.
      if (code == PHONE_EVENT_CONNECTION_LOST) StartReconnectTimer();
      m_nMissedCalls = 0;
      break;
    }
    case PHONE_EVENT_CALL_ON_HANDSET:
      // The call was not dialled from this program, so the dialling screen is entered without a
      // number; DoCall passes one.
      if (current != states.dialling() && current != states.talking()) EnterDialling(*this, nullptr, current);
      ShowMainWindow();
      break;
    case PHONE_EVENT_PAIRING:
      if (current == states.connectable()) states.connectable()->OnPairing();
      break;
    case PHONE_EVENT_REMOTE_NAME: RedrawState(); break;
    case PHONE_EVENT_CONTACT_PUSHED:
      // Only the first entry switches screens. Later ones find the receiving screen already up, so
      // its returnState keeps pointing to where the user came from.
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
        m_engine.StartPhoneAudio();
      }
      // Remembers that sound was on while dialling; the audio-off case below relies on it.
      if (m_engine.GetModuleKind() == BT_KIND_A && machine.Current() == states.dialling()) {
        states.dialling()->audio = true;
      }
      break;
    case PHONE_EVENT_AUDIO_OFF:
      m_engine.EndPhoneAudio();
      // With this module kind, sound that came on and went off again while dialling closes the
      // dialling screen. If `audio` was never set, the screen stays.
      if (m_engine.GetModuleKind() == BT_KIND_A && current == states.dialling() && states.dialling()->audio) {
        machine.SetState(states.main());
      }
      break;
    case PHONE_EVENT_SETUP_RELEASED:
      // Counts as the end of the call only while it is still ringing; on other screens the event
      // is ignored.
      if (current == states.comingCall()) {
        machine.Dispatch(PHONE_EVENT_CALL, kCallEnded);
        m_engine.LogCallEnd();
      }
      break;
    case PHONE_EVENT_INCOMING:
      OnCallerNumber(m_engine.TakeEventText(data));
      KillTimer(TIMER_CALLER_ID);
      SetTimer(TIMER_CALLER_ID, kCallerTimeoutMs);
      break;
    case PHONE_EVENT_DOWNLOAD_STARTED:
      // The start time is set before the timer runs, so the 30 s are counted from this download
      // and not from an earlier one.
      m_dwWatchdogStart = m_clock.TickCount();
      KillTimer(TIMER_DOWNLOAD_WATCHDOG);
      SetTimer(TIMER_DOWNLOAD_WATCHDOG, kWatchdogMs);
      break;
    case PHONE_EVENT_DOWNLOAD_FINISHED:
      // Despite its name, GiveUpDownload is also the normal ending: it clears the downloading
      // flag, marks the data as loaded and rebuilds the caller index.
      GiveUpDownload();
      KillTimer(TIMER_DOWNLOAD_WATCHDOG);
      break;
    // Progress restarts the 30 s, so a long download goes on as long as data keeps arriving.
    case PHONE_EVENT_DOWNLOAD_PROGRESS: m_dwWatchdogStart = m_clock.TickCount(); break;
    case PHONE_EVENT_MUSIC_PLAYING:
      // Music gets the sound path only while the phone window is in front and shows its music
      // screen.
      if (::GetForegroundWindow() == m_hMainWindow && current == states.phoneMusic()) {
        m_host.SendAppMsg(APP_ID_MANAGER, APP_ID_TELEPHONE, CORE_CMD_BT_MUSIC_ON);
        m_engine.StartPhoneAudio();
      }
      break;
    case PHONE_EVENT_MUSIC_STOPPED:
      m_host.SendAppMsg(APP_ID_MANAGER, APP_ID_TELEPHONE, CORE_CMD_BT_MUSIC_OFF);
      m_engine.EndPhoneAudio();
      break;
    default: break;
  }
}

// Carries out commands from Core. For a suspend request `value` is the id of the application that
// gets the reply.
void CPhoneView::OnCoreCommand(DWORD code, LPARAM value) {
  switch (code) {
    case CORE_CMD_EXIT:
      m_engine.Shutdown();
      ::PostQuitMessage(0);  // ends the phone window's loop, and with it the program
      break;
    case CORE_CMD_PHONE_SUSPEND:
      // A repeated request does not suspend again but is still answered, so the sender is not left
      // waiting.
      if (!m_engine.IsSuspended()) {
        m_engine.Suspend();
        m_machine.SetState(m_pStates->initializing());
      }
      m_host.SendAppMsg(APP_ID_MANAGER, static_cast<int>(value), CORE_CMD_PHONE_SUSPENDED);
      break;
    case CORE_CMD_PHONE_RESUME:
      m_engine.Resume();
      m_machine.SetState(m_pStates->initializing());
      break;
    case CORE_CMD_TEL_END: OnKeypad(PHONE_KEY_HANGUP); break;
    default: break;
  }
}

void CPhoneView::DoCall(const std::wstring& number) {
  EnterDialling(*this, &number, m_machine.Current());
  ShowMainWindow();
}

int CPhoneView::FindContactByNumber(const std::wstring& number, std::wstring& nameOut) const {
  return m_callers.Find(number, nameOut);
}

// Stores the number with its contact name and type, then shows it. Returns 0 only if an empty
// number arrives during a ring or call, where the number already known is kept; outside a call an
// empty number still opens the coming-call screen.
int CPhoneView::OnCallerNumber(const std::wstring& number) {
  CState* current = m_machine.Current();
  const bool inCall = current == m_pStates->comingCall() || current == m_pStates->talking();
  if (inCall && number.empty()) return 0;
  m_strCallerNumber = number;
  m_nCallerType = FindContactByNumber(number, m_strCallerName);
  if (inCall) {
    RedrawState();
    return 1;
  }
  // Number, name and type are already stored here, because SetState runs the coming-call screen's
  // OnEnter immediately.
  m_pStates->comingCall()->returnState = current;
  m_machine.SetState(m_pStates->comingCall());
  return 1;
}

// Fills m_groups from one of the engine's call lists, with names looked up in the caller index.
// Pointers obtained earlier from GetCallGroup are no longer valid afterwards.
void CPhoneView::BuildCallGroups(int list) {
  std::vector<CALL_RECORD> calls;
  const int count = m_engine.GetCallCount(list);
  // Without the lower bound of 0, a negative count would turn into a huge size.
  calls.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    if (auto call = m_engine.GetCallEntry(i, list)) calls.push_back(std::move(*call));
  }
  m_groups = GroupCalls(calls, [this](const std::wstring& number) {
    std::wstring name;
    FindContactByNumber(number, name);
    return name;
  });
}

// Null for an index outside the groups. The pointer leads into m_groups, so use it before the next
// BuildCallGroups.
CALL_GROUP* CPhoneView::GetCallGroup(int index) {
  if (index < 0 || index >= GetCallGroupCount()) return nullptr;
  return &m_groups[static_cast<std::size_t>(index)];
}

void CPhoneView::OnTimer(UINT_PTR id) {
  switch (id) {
    case TIMER_PHONE_REFRESH: RedrawState(); break;
    // These four belong to the screens: the current one receives the timer id as the event's code.
    case TIMER_INFO:
    case TIMER_DEFERRED:
    case TIMER_RING:
    case TIMER_CALL_CLOCK: m_machine.Dispatch(PHONE_EVENT_TIMER, static_cast<int>(id)); break;
    case TIMER_RECONNECT: OnReconnectTick(); break;
    case TIMER_CALLER_ID: OnCallerTimeout(); break;
    case TIMER_DOWNLOAD_WATCHDOG: OnDownloadWatchdog(); break;
    case TIMER_MESSAGE_POLL:
      // New messages are announced on the AT channel; it is read while the line is idle.
      if (m_engine.GetState() == 1) m_engine.GetAtChannel().PollUnsolicited();
      break;
    default: CWnd::OnTimer(id); break;
  }
}

void CPhoneView::OnReconnectTick() {
  // Reconnect is tried only while there is no connection; if it returns false, the retries stop.
  if (m_engine.IsConnected() || !m_engine.Reconnect()) KillTimer(TIMER_RECONNECT);
  if (m_nReconnectTicks++ == kReconnectFastTicks) SetTimer(TIMER_RECONNECT, kReconnectSlowMs);
}

void CPhoneView::OnCallerTimeout() {
  // Windows timers repeat, so this one is stopped to act once per ring.
  KillTimer(TIMER_CALLER_ID);
  // A ring no longer reported for 15 s ended unanswered.
  if (m_machine.Current() == m_pStates->comingCall() && m_hMainWindow) {
    ::PostMessage(m_hMainWindow, WM_PHONE_EVENT, PHONE_EVENT_CALL_OVER, 0);
  }
}

void CPhoneView::OnDownloadWatchdog() {
  CState* current = m_machine.Current();
  // The lists that grow with a download refresh their row count.
  if (current == m_pStates->callRegList() || current == m_pStates->contacterSearch()) {
    m_machine.Dispatch(PHONE_EVENT_TIMER, TIMER_DOWNLOAD_WATCHDOG);
  }
  if (current == m_pStates->talking() || current == m_pStates->dialling() || current == m_pStates->comingCall()) {
    m_dwWatchdogStart = m_clock.TickCount();  // a call pauses the watchdog
    return;
  }
  // Checked every 500 ms, so a stalled download ends at most about half a second after the 30 s
  // are over.
  if (m_clock.TickCount() - m_dwWatchdogStart > kDownloadGiveUpMs) {
    GiveUpDownload();
    KillTimer(TIMER_DOWNLOAD_WATCHDOG);
  }
}

// Ends the download in progress, contacts before a call list, and keeps what has arrived. Does
// nothing if neither is running.
void CPhoneView::GiveUpDownload() {
  if (m_engine.IsContactsDownloading()) {
    m_engine.SetContactsDownloading(false);
    m_engine.MarkPhoneContactsLoaded();
    // Until this runs, lookups still use the contacts from the previous build.
    RebuildCallerIndex();
  } else if (m_engine.IsCallListDownloading()) {
    // Read before the flag is cleared, so both calls below name the same list.
    const int list = m_engine.GetDownloadingList();
    m_engine.SetCallListDownloading(false, list);
    // A list that brought no entries is not marked as downloaded, whereas contacts are marked
    // loaded whatever their number.
    m_engine.SetCallListDownloaded(list, m_engine.GetCallCount(list) > 0);
  }
}

void CPhoneView::RebuildCallerIndex() {
  std::vector<CONTACT_RECORD> contacts;
  const int count = m_engine.GetContactCount();
  contacts.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    if (auto contact = m_engine.GetContact(i)) contacts.push_back(std::move(*contact));
  }
  m_callers.Build(contacts);
}
