#include <unistd.h>

#include <array>
#include <cstring>

#include <win/dbt.h>
#include <win/input.h>
#include <win/queue.h>
#include <win/window.h>

#include "foreign.h"
#include "process_id.h"
#include "registry.h"
#include "text16.h"
#include "thread_queue.h"
#include "window_internal.h"

namespace vemo::win {
namespace {

// Lets a thread that waits for room in a full queue keep taking in what is sent to it.
void DrainOwnQueue(void* queue) { static_cast<ThreadQueue*>(queue)->Pump(); }

WireHeader MakeHeader(WireKind kind, HandleNumber hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WireHeader header = MakeWireHeader(kind, hwnd);
  header.message = msg;
  header.wparam = wparam;
  header.lparam = lparam;
  return header;
}

bool SendWire(std::uint32_t tid, const WireHeader& header, std::span<const std::byte> payload) {
  // Do not make a queue just to post; use the caller's one if it has it.
  ThreadQueue* own = ExistingQueue();
  return SendDatagram(tid, header, payload,
                      {.timeout_ms = kPostTimeoutMs, .drain = own ? DrainOwnQueue : nullptr, .drain_context = own});
}

bool Deliver(const Owner& owner, WireKind kind, HandleNumber hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (owner.pid == CurrentPid()) {
    auto queue = QueueOfThread(owner.tid);
    if (!queue) return false;
    QueuedMessage message;
    message.kind = kind;
    message.msg = MSG{HwndOf(hwnd), msg, wparam, lparam, static_cast<DWORD>(NowMs()), {}};
    queue->Push(std::move(message));
    return true;
  }
  return SendWire(owner.tid, MakeHeader(kind, hwnd, msg, wparam, lparam), {});
}

std::vector<HandleNumber> TopLevelWindows() {
  std::vector<HandleNumber> out;
  Registry::Lock lock(TheRegistry());
  for (const WindowRecord* record : lock.Children(0)) out.push_back(record->handle);
  return out;
}

// The device record of a WM_DEVICECHANGE as bytes; empty when the event carries none. False when
// the record is malformed.
bool MarshalDeviceRecord(WPARAM event, LPARAM lparam, std::vector<std::byte>* payload) {
  payload->clear();
  if (!DeviceEventHasRecord(event) || lparam == 0) return true;
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lparam);
  if (header->dbch_size < sizeof(DEV_BROADCAST_HDR) || header->dbch_size > kMaxDeviceRecordBytes) return false;
  payload->resize(header->dbch_size);
  std::memcpy(payload->data(), header, header->dbch_size);
  return true;
}

// The bytes a message takes to another process; false when it cannot go there.
bool Marshal(UINT msg, WPARAM wparam, LPARAM lparam, std::vector<std::byte>* payload) {
  if (msg == WM_DEVICECHANGE) return MarshalDeviceRecord(wparam, lparam, payload);
  if (msg == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (!copy || (copy->cbData && !copy->lpData)) return false;
    const std::uint64_t tag = copy->dwData;
    payload->resize(sizeof(tag) + copy->cbData);
    std::memcpy(payload->data(), &tag, sizeof(tag));
    if (copy->cbData) std::memcpy(payload->data() + sizeof(tag), copy->lpData, copy->cbData);
    return payload->size() <= kMaxPayload;
  }
  if (msg == WM_SETTEXT) {
    const auto* text = reinterpret_cast<LPCWSTR>(lparam);
    const std::size_t chars = text ? std::wcslen(text) + 1 : 1;
    payload->resize(chars * sizeof(wchar_t));
    if (text) std::memcpy(payload->data(), text, payload->size());
    return payload->size() <= kMaxPayload;
  }
  return true;
}

// Sends to a window of another thread (of this process or another); ok says whether a result came.
LRESULT SendAcross(const Owner& owner, HandleNumber hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT flags,
                   UINT timeout_ms, bool wait, bool* ok) {
  *ok = false;
  ThreadQueue* queue = CurrentQueue();
  if (!queue) return 0;
  if (owner.pid == CurrentPid()) {
    auto target = QueueOfThread(owner.tid);
    if (!target) return 0;
    QueuedMessage message;
    message.kind = wait ? WireKind::kSend : WireKind::kSendNotify;
    message.msg = MSG{HwndOf(hwnd), msg, wparam, lparam, static_cast<DWORD>(NowMs()), {}};
    // Data behind a pointer goes as a copy: a sender that times out or does not wait must not leave
    // the receiver a pointer into its stack.
    if (msg == WM_DEVICECHANGE || msg == WM_COPYDATA || msg == WM_SETTEXT) {
      if (!Marshal(msg, wparam, lparam, &message.payload)) return 0;
      message.own_payload = true;
    }
    std::shared_ptr<SendState> state;
    if (wait) {
      state = std::make_shared<SendState>();
      state->waiter = queue->weak_from_this();
      message.local_reply = state;
    }
    target->Push(std::move(message));
    if (!wait) {
      *ok = true;
      return 0;
    }
    return queue->WaitForReply(state, hwnd, flags, timeout_ms, ok);
  }
  std::vector<std::byte> payload;
  if (!Marshal(msg, wparam, lparam, &payload)) return 0;
  WireHeader header = MakeHeader(wait ? WireKind::kSend : WireKind::kSendNotify, hwnd, msg, wparam, lparam);
  header.payload_size = static_cast<std::uint32_t>(payload.size());
  auto state = std::make_shared<SendState>();
  if (wait) {
    header.send_id = queue->NewSendId();
    queue->ExpectReply(header.send_id, state);
  }
  if (!SendWire(owner.tid, header, payload)) {
    if (wait) queue->ForgetReply(header.send_id);
    return 0;
  }
  if (!wait) {
    *ok = true;
    return 0;
  }
  const LRESULT result = queue->WaitForReply(state, hwnd, flags, timeout_ms, ok);
  queue->ForgetReply(header.send_id);
  return result;
}

LRESULT SendTo(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT flags, UINT timeout_ms, bool wait, bool* ok) {
  *ok = false;
  const HandleNumber number = NumberOf(hwnd);
  if (IsForeign(number)) {
    // Nothing answers from another program: delivered is all a sender learns.
    *ok = DeliverToForeign(number, msg, wparam, lparam);
    return 0;
  }
  // No liveness probe of the owner here: a dead owner shows itself at its socket, and a wait for an
  // answer checks on the target now and then.
  const auto owner = OwnerForDelivery(number);
  if (!owner) return 0;
  if (owner->pid == CurrentPid() && owner->tid == GetCurrentThreadId()) {
    *ok = true;
    return CallProc(hwnd, msg, wparam, lparam);
  }
  if (owner->pid != CurrentPid() && (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)) {
    // The text cannot be written back across; the registry's copy answers instead.
    *ok = true;
    return msg == WM_GETTEXT ? GetWindowText(hwnd, reinterpret_cast<LPWSTR>(lparam), static_cast<int>(wparam))
                             : GetWindowTextLength(hwnd);
  }
  return SendAcross(*owner, number, msg, wparam, lparam, flags, timeout_ms, wait, ok);
}

}  // namespace

bool PostInputMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const auto owner = OwnerOf(NumberOf(hwnd));
  return owner && Deliver(*owner, WireKind::kInput, NumberOf(hwnd), msg, wparam, lparam);
}

}  // namespace vemo::win

using namespace vemo::win;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COPYDATA) return FALSE;  // its data would not survive the sender's return
  if (hwnd == nullptr) return PostThreadMessage(GetCurrentThreadId(), msg, wparam, lparam);
  if (hwnd == HWND_BROADCAST) {
    for (const HandleNumber top : TopLevelWindows()) PostMessage(HwndOf(top), msg, wparam, lparam);
    return TRUE;
  }
  if (IsForeign(NumberOf(hwnd))) return DeliverToForeign(NumberOf(hwnd), msg, wparam, lparam) ? TRUE : FALSE;
  const auto owner = OwnerForDelivery(NumberOf(hwnd));
  return owner && Deliver(*owner, WireKind::kPost, NumberOf(hwnd), msg, wparam, lparam) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COPYDATA) return FALSE;
  if (thread_id == GetCurrentThreadId()) CurrentQueue();  // posting to oneself makes the queue
  if (auto queue = QueueOfThread(thread_id)) {
    QueuedMessage message;
    message.kind = WireKind::kPostThread;
    message.msg = MSG{nullptr, msg, wparam, lparam, static_cast<DWORD>(NowMs()), {}};
    queue->Push(std::move(message));
    return TRUE;
  }
  // A thread of another process: its queue socket exists only while it has a queue.
  return SendWire(thread_id, MakeHeader(WireKind::kPostThread, 0, msg, wparam, lparam), {}) ? TRUE : FALSE;
}

void PostQuitMessage(int exit_code) {
  if (ThreadQueue* queue = CurrentQueue()) queue->PostQuit(exit_code);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  bool ok;
  if (hwnd == HWND_BROADCAST) {
    for (const HandleNumber top : TopLevelWindows())
      SendTo(HwndOf(top), msg, wparam, lparam, SMTO_NORMAL, INFINITE, true, &ok);
    return 0;
  }
  return SendTo(hwnd, msg, wparam, lparam, SMTO_NORMAL, INFINITE, true, &ok);
}

LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT flags, UINT timeout_ms,
                           DWORD_PTR* result) {
  bool ok;
  if (hwnd == HWND_BROADCAST) {
    // Each top-level window gets its own time-out, so one hung program delays the others only by that.
    for (const HandleNumber top : TopLevelWindows())
      SendTo(HwndOf(top), msg, wparam, lparam, flags, timeout_ms, true, &ok);
    if (result) *result = 0;
    return TRUE;
  }
  const LRESULT value = SendTo(hwnd, msg, wparam, lparam, flags, timeout_ms, true, &ok);
  if (ok && result) *result = static_cast<DWORD_PTR>(value);
  return ok ? TRUE : FALSE;
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  bool ok;
  SendTo(hwnd, msg, wparam, lparam, SMTO_NORMAL, INFINITE, false, &ok);
  return ok ? TRUE : FALSE;
}

BOOL InSendMessage() {
  ThreadQueue* queue = CurrentQueue();
  return queue && queue->send_depth > 0 ? TRUE : FALSE;
}

BOOL ReplyMessage(LRESULT result) {
  ThreadQueue* queue = CurrentQueue();
  if (!queue || !queue->current_sent || queue->current_sent->kind != WireKind::kSend) return FALSE;
  ReplyTo(*queue->current_sent, result);
  return TRUE;
}

UINT RegisterWindowMessage(LPCWSTR name) {
  if (!name) return 0;
  Registry* registry = Registry::Get();
  return registry ? registry->RegisterMessage(name) : 0;
}

namespace {

// Key states follow the key messages as the thread takes them, as on the platform: a key counts as
// down from the moment its WM_KEYDOWN is retrieved.
thread_local std::array<BYTE, 256> t_key_state{};

void NoteKeyState(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return;
  BYTE& state = t_key_state[msg.wParam & 0xFF];
  if (msg.message == WM_KEYUP) {
    state &= static_cast<BYTE>(~0x80);
  } else {
    if (!(state & 0x80)) state ^= 0x01;
    state |= 0x80;
  }
}

}  // namespace

SHORT GetKeyState(int vk) {
  const BYTE state = t_key_state[static_cast<unsigned>(vk) & 0xFF];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (!msg) return -1;
  if (hwnd && hwnd != HWND_THREAD_ONLY && !IsWindow(hwnd)) return -1;
  ThreadQueue* queue = CurrentQueue();
  if (!queue) return -1;
  while (!queue->Fetch(msg, hwnd, filter_min, filter_max, PM_REMOVE)) queue->Wait(-1);
  queue->last_msg = *msg;
  NoteKeyState(*msg);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (!msg) return FALSE;
  ThreadQueue* queue = CurrentQueue();
  if (!queue || !queue->Fetch(msg, hwnd, filter_min, filter_max, remove)) return FALSE;
  if (remove & PM_REMOVE) {
    queue->last_msg = *msg;
    NoteKeyState(*msg);
  }
  return TRUE;
}

BOOL WaitMessage() {
  ThreadQueue* queue = CurrentQueue();
  if (!queue) return FALSE;
  while (!queue->HasMessages(QS_ALLINPUT)) queue->Wait(-1);
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue* queue = CurrentQueue();
  if (!queue) return 0;
  DWORD present = 0;
  // Input is told as a whole: the queue does not tell mouse and keys apart.
  for (const DWORD kind : {QS_SENDMESSAGE, QS_POSTMESSAGE, QS_INPUT, QS_HOTKEY, QS_PAINT, QS_TIMER}) {
    if ((flags & kind) && queue->HasMessages(flags & kind)) present |= flags & kind;
  }
  return (present << 16) | present;
}

DWORD GetMessageTime() {
  ThreadQueue* queue = CurrentQueue();
  return queue ? queue->last_msg.time : 0;
}

LPARAM GetMessageExtraInfo() { return 0; }

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  const UINT vk = static_cast<UINT>(msg->wParam);
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  wchar_t ch = 0;
  if (vk >= '0' && vk <= '9') {
    ch = shift ? L")!@#$%^&*("[vk - '0'] : static_cast<wchar_t>(vk);
  } else if (vk >= 'A' && vk <= 'Z') {
    const bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
    ch = static_cast<wchar_t>(upper ? vk : vk - 'A' + 'a');
  } else if (vk == VK_SPACE) {
    ch = L' ';
  } else if (vk == VK_RETURN) {
    ch = L'\r';
  } else if (vk == VK_BACK) {
    ch = L'\b';
  } else if (vk == VK_TAB) {
    ch = L'\t';
  } else if (vk == VK_ESCAPE) {
    ch = 0x1B;
  }
  if (!ch) return FALSE;
  // The character is the next message the thread gets, ahead of what was posted meanwhile, so
  // that keys and characters posted by another program keep their order.
  ThreadQueue* queue = CurrentQueue();
  if (queue && OwnedByCallingThread(NumberOf(msg->hwnd))) {
    QueuedMessage message;
    message.msg = MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam, static_cast<DWORD>(NowMs()), {}};
    queue->PushFront(std::move(message));
    return TRUE;
  }
  return PostMessage(msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  ThreadQueue* queue = CurrentQueue();
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // Only a callback of one of our own timers is called: a posted WM_TIMER carries a number from
    // who knows where.
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (queue && queue->IsTimerProc(NumberOf(msg->hwnd), msg->wParam, proc)) {
      proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(NowMs()));
    }
    return 0;
  }
  if (!msg->hwnd) return 0;
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd && !OwnedByCallingThread(NumberOf(hwnd))) return 0;
  ThreadQueue* queue = CurrentQueue();
  return queue ? queue->SetTimer(NumberOf(hwnd), id, elapse_ms, proc) : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  ThreadQueue* queue = CurrentQueue();
  return queue && queue->KillTimer(NumberOf(hwnd), id) ? TRUE : FALSE;
}

DWORD GetTickCount() { return static_cast<DWORD>(NowMs()); }

BOOL RunModalLoop(const std::function<bool()>& keep_running, const std::function<bool(MSG&)>& pre_translate) {
  MSG msg;
  while (keep_running()) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A sent message handled by the peek may have ended the loop.
      if (keep_running()) WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      return FALSE;
    }
    if (pre_translate && pre_translate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return TRUE;
}
