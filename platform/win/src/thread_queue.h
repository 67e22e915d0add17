// The message queue of one thread, and the per-process state behind the windows of this process
// (window procedures, full texts, invalid regions, classes).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include "handle.h"
#include "wire.h"

namespace vemo::win {

class ThreadQueue;

// The result slot of a message sent from one thread of this process to another.
struct SendState {
  std::atomic<bool> done{false};
  LRESULT result = 0;
  std::weak_ptr<ThreadQueue> waiter;
};

struct QueuedMessage {
  MSG msg{};
  WireKind kind = WireKind::kPost;
  std::vector<std::byte> payload;          // data of a message from another process
  std::shared_ptr<SendState> local_reply;  // sender in this process waits on it
  std::uint32_t reply_tid = 0;             // sender in another process waits for a kReply
  std::uint64_t send_id = 0;
  bool from_other_process = false;
  bool own_payload = false;  // a message of this process whose data was copied like one from another
};

struct Timer {
  HandleNumber hwnd = 0;
  UINT_PTR id = 0;
  std::uint64_t interval_ms = 0;
  std::uint64_t due_ms = 0;
  TIMERPROC proc = nullptr;
};

// The message clock (timers, message times), which a test may fake.
std::uint64_t NowMs();
// Real time, for time-outs of waits.
std::uint64_t SteadyMs();
std::uint64_t NowUs();

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
 public:
  ThreadQueue(pid_t pid, std::uint32_t tid);
  ~ThreadQueue();
  bool Start();

  std::uint32_t tid() const { return tid_; }
  pid_t pid() const { return pid_; }

  // From any thread of this process.
  void Push(QueuedMessage message);
  // A posted message that goes ahead of every other posted one (the character of a key).
  void PushFront(QueuedMessage message);
  void Wake();

  // Owner thread only. -----------------------------------------------------------------------------
  // Takes in what waits on the socket and the display.
  void Pump();
  // Handles every queued sent message; returns whether one was handled.
  bool HandleSentMessages();
  bool Fetch(MSG* out, HWND filter, UINT min, UINT max, UINT remove);
  // Sleeps until something may have arrived or timeout_ms passed (-1: no limit). Extra descriptors
  // are polled too; their readiness is reported in `ready`.
  void Wait(int timeout_ms, const std::vector<int>& extra_fds = {}, std::vector<bool>* ready = nullptr);
  // The descriptors that become readable when something arrives, and the reset after a wait on them.
  std::vector<int> PollFds() const;
  void ClearWake();
  // Milliseconds to the next due timer, -1 without timers.
  int MsToNextTimer() const;
  bool HasMessages(DWORD mask);

  // Waits for the result of a message sent to another thread.
  LRESULT WaitForReply(const std::shared_ptr<SendState>& state, HandleNumber target, UINT flags, UINT timeout_ms,
                       bool* ok);
  std::uint64_t NewSendId() { return ++lastSendId_; }
  void ExpectReply(std::uint64_t id, const std::shared_ptr<SendState>& state);
  void ForgetReply(std::uint64_t id);

  // Quit, timers, paint.
  void PostQuit(int code);
  UINT_PTR SetTimer(HandleNumber hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
  bool KillTimer(HandleNumber hwnd, UINT_PTR id);
  void KillTimersOf(HandleNumber hwnd);
  void NeedsPaint(HandleNumber hwnd);
  bool IsTimerProc(HandleNumber hwnd, UINT_PTR id, TIMERPROC proc) const;

  // Input state of the thread.
  HandleNumber focus = 0;
  HandleNumber active = 0;
  int send_depth = 0;  // > 0 while a sent message from another thread is handled
  QueuedMessage* current_sent = nullptr;
  MSG last_msg{};

  // A forked child inherits the object of the thread that forked; it must not use its socket.
  void Abandon() { socket_.Abandon(); }

 private:
  void Accept(WireMessage&& wire);
  // Queues a message by its kind; the caller holds mutex_.
  void Enqueue(QueuedMessage message);
  // The first message of `queue` that passes the filter, taken out when `take`.
  bool TakeFirst(std::deque<QueuedMessage>& queue, MSG* out, HWND filter, UINT min, UINT max, bool take);
  void HandleSent(QueuedMessage& message);
  bool MatchesFilter(const MSG& msg, HWND filter, UINT min, UINT max) const;

  const pid_t pid_;
  const std::uint32_t tid_;
  QueueSocket socket_;
  int wakeFd_ = -1;

  std::mutex mutex_;  // guards the deques below against pushes from other threads
  std::deque<QueuedMessage> sent_;
  std::deque<QueuedMessage> posted_;
  // Mouse and key input, taken only once no posted message is left: what a handler posts while it
  // handles a press is seen before the release that was already waiting.
  std::deque<QueuedMessage> input_;
  std::map<std::uint64_t, std::weak_ptr<SendState>> replies_;  // cross-process sends awaiting kReply
  std::vector<HandleNumber> paint_;  // windows of this thread with an invalid region (owner thread only)

  bool quit_ = false;
  int quitCode_ = 0;
  std::vector<Timer> timers_;
  UINT_PTR nextTimerId_ = 0x7FFF0000;
  std::uint64_t lastSendId_ = 0;
  std::uint64_t lastPumpUs_ = 0;
};

// Whether a message from another process can be handled here: the system's messages whose
// parameters point at data are refused unless their data travels with them.
bool CarriesOnlyValues(UINT msg, bool sent);
// Answers a sent message (once; later calls do nothing).
void ReplyTo(QueuedMessage& message, LRESULT result);

// The calling thread's queue, made on first use.
ThreadQueue* CurrentQueue();
// The calling thread's queue if it has one already.
ThreadQueue* ExistingQueue();
// The queue of a thread of this process, if it has one.
std::shared_ptr<ThreadQueue> QueueOfThread(std::uint32_t tid);

struct ClassInfo {
  WNDCLASS wc{};
  std::wstring name;
};

struct WindowLocal {
  WNDPROC proc = nullptr;
  std::shared_ptr<ClassInfo> cls;
  std::wstring text;
  std::uint32_t tid = 0;
  bool has_invalid = false;
  bool erase = false;
  RECT invalid{};
  std::vector<std::byte> extra;  // cbWndExtra bytes (GetWindowLongPtr with index >= 0)
  HINSTANCE instance = nullptr;
  HBITMAP icons[2] = {nullptr, nullptr};  // ICON_SMALL, ICON_BIG
};

// Process-wide tables, guarded by one mutex. Window procedures are called with it released.
class ProcessState {
 public:
  static ProcessState& Get();
  std::mutex mutex;
  std::map<std::wstring, std::shared_ptr<ClassInfo>> classes;  // key: lower-case name
  std::map<HandleNumber, WindowLocal> windows;
  std::map<std::uint32_t, std::weak_ptr<ThreadQueue>> queues;
  int cursor_count = 0;

 private:
  ProcessState() : pid_(::getpid()) {}
  pid_t pid_;
};

// Calls the window procedure of a window of this process (0 when it has none here).
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Handles a message that arrived from another process: rebuilds pointers to its own copy of the
// data (WM_COPYDATA, WM_SETTEXT) before the window procedure runs.
LRESULT CallProcWithPayload(const MSG& msg, const std::vector<std::byte>& payload);
// Tells the display about the registry's view of a top-level window of this process.
void SyncBackend(HandleNumber hwnd);
void MarkInvalid(HandleNumber hwnd, const RECT* rect, bool erase);

}  // namespace vemo::win
