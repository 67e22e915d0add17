/*
 * Gathers the messages of one thread from other threads of the process, from its socket and from
 * the display, and hands them out by priority. Pump feeds datagrams to Accept, which queues
 * messages but acts on replies, invalidations and syncs at once; Fetch then picks the next
 * message, running sent ones on the way. Wait sleeps until a wake, the socket, the display or a
 * timer calls for attention. mutex_ guards the deques and is released before a window procedure
 * runs, since the procedure may push to the same queue. Start has to succeed before the queue can
 * be woken or reached.
 */
#include "thread_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <sys/clock.h>
#include <win/backend.h>

#include "process_id.h"
#include "registry.h"

namespace vemo::win {

namespace {

// Null selects the steady clock. A clock set here is used through the bare pointer, so it must
// outlive its use.
std::atomic<const Clock*> g_message_clock{nullptr};

}  // namespace

void UseMessageClock(const Clock* clock) { g_message_clock.store(clock); }

std::uint64_t SteadyMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::uint64_t NowMs() {
  if (const Clock* clock = g_message_clock.load()) {
    // The clock's ticks are 32-bit; carry their wraps into a 64-bit count.
    static std::mutex mutex;
    static std::uint32_t last = 0;
    static std::uint64_t high = 0;
    std::lock_guard lock(mutex);
    const std::uint32_t ticks = clock->TickCount();
    // A tick below the previous one means the counter wrapped: after 0xFFFFFFF0, a tick of 0x10
    // gives 0x100000010. The tick is read under the mutex, because a thread arriving late with an
    // older tick would look like a wrap.
    if (ticks < last) high += std::uint64_t{1} << 32;
    last = ticks;
    return high | ticks;
  }
  return SteadyMs();
}

std::uint64_t NowUs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

ThreadQueue::ThreadQueue(pid_t pid, std::uint32_t tid) : pid_(pid), tid_(tid) {}

ThreadQueue::~ThreadQueue() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool ThreadQueue::Start() {
  // Non-blocking, so that ClearWake on a counter of zero returns at once instead of hanging the
  // thread.
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return wakeFd_ >= 0 && socket_.Bind(tid_);
}

void ThreadQueue::Wake() {
  const std::uint64_t one = 1;
  // The counter adds up, so several wakes before the next read end in one wake-up. A write that
  // fails on a full counter loses nothing, as the descriptor is readable already.
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof(one));
}

void ThreadQueue::Enqueue(QueuedMessage message) {
  // Separate deques give Fetch its priorities; within one, messages keep their order of arrival,
  // apart from those of PushFront.
  switch (message.kind) {
    case WireKind::kSend:
    case WireKind::kSendNotify: sent_.push_back(std::move(message)); break;
    case WireKind::kInput: input_.push_back(std::move(message)); break;
    default: posted_.push_back(std::move(message)); break;
  }
}

void ThreadQueue::Push(QueuedMessage message) {
  {
    std::lock_guard lock(mutex_);
    Enqueue(std::move(message));
  }
  // Woken after the lock is released, so that the owner does not run straight into it.
  Wake();
}

void ThreadQueue::PushFront(QueuedMessage message) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_front(std::move(message));
  }
  Wake();
}

void ThreadQueue::Accept(WireMessage&& wire) {
  const WireHeader& h = wire.header;
  switch (h.kind) {
    case WireKind::kReply: {
      auto it = replies_.find(h.send_id);
      if (it == replies_.end()) return;  // the sender stopped waiting
      // The map holds only weak references; a sender that has dropped its state is skipped and the
      // entry still goes.
      if (auto state = it->second.lock()) {
        state->result = static_cast<LRESULT>(h.lparam);
        state->done = true;
      }
      replies_.erase(it);
      return;
    }
    case WireKind::kInvalidate: {
      RECT rect{};
      // A payload that is not exactly one RECT stands for the whole window.
      const bool whole = wire.payload.size() != sizeof(RECT);
      if (!whole) std::memcpy(&rect, wire.payload.data(), sizeof(rect));
      MarkInvalid(h.hwnd, whole ? nullptr : &rect, h.wparam != 0);
      return;
    }
    case WireKind::kSync: SyncBackend(h.hwnd); return;
    default: break;
  }
  QueuedMessage message;
  if (!CarriesOnlyValues(h.message, h.kind == WireKind::kSend || h.kind == WireKind::kSendNotify)) {
    // A pointer from another process means nothing here; answer a waiting sender and drop it.
    message.kind = h.kind;
    // Only the fields ReplyTo reads are filled in; for a message that was not a kSend it does
    // nothing.
    message.reply_tid = h.sender_tid;
    message.send_id = h.send_id;
    ReplyTo(message, 0);
    return;
  }
  message.kind = h.kind;
  message.msg.hwnd = HwndOf(h.hwnd);
  message.msg.message = h.message;
  message.msg.wParam = static_cast<WPARAM>(h.wparam);
  message.msg.lParam = static_cast<LPARAM>(h.lparam);
  message.msg.time = h.time;
  message.payload = std::move(wire.payload);
  message.reply_tid = h.sender_tid;
  message.send_id = h.send_id;
  // Sends HandleSent down the payload route, where pointers are rebuilt from the copied data.
  message.from_other_process = true;
  // Locked only from here on, so the cases above call the backend, mark windows and send replies
  // with the queue free.
  std::lock_guard lock(mutex_);
  Enqueue(std::move(message));
}

void ThreadQueue::Pump() {
  WireMessage wire;
  while (socket_.Receive(&wire)) Accept(std::move(wire));
  CurrentBackend().HandleEvents();
}

void ThreadQueue::HandleSent(QueuedMessage& message) {
  // Handling can nest: a procedure that sends a message itself may handle another one while it
  // waits. Each level keeps the outer message in its own frame and puts it back, so current_sent
  // names the innermost one.
  QueuedMessage* outer = current_sent;
  current_sent = &message;
  ++send_depth;
  const LRESULT result = message.from_other_process || message.own_payload
                             ? CallProcWithPayload(message.msg, message.payload)
                             : CallProc(message.msg.hwnd, message.msg.message, message.msg.wParam, message.msg.lParam);
  --send_depth;
  current_sent = outer;
  // Has no effect if the procedure has answered already, because the first answer changes the
  // message's kind.
  ReplyTo(message, result);
}

bool ThreadQueue::HandleSentMessages() {
  bool any = false;
  for (;;) {
    QueuedMessage message;
    {
      // The message is moved out and the lock dropped before it is handled, since the procedure
      // may push here or enter this loop again. Messages that arrive during handling are taken too
      // before the loop ends.
      std::lock_guard lock(mutex_);
      if (sent_.empty()) return any;
      message = std::move(sent_.front());
      sent_.pop_front();
    }
    HandleSent(message);
    any = true;
  }
}

bool CarriesOnlyValues(UINT msg, bool sent) {
  switch (msg) {
    case WM_SETTEXT:
    case WM_DEVICECHANGE:
    case WM_COPYDATA: return sent;  // their data travels with a sent message, never with a posted one
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_GETTEXT:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_NOTIFY:
    case WM_WINDOWPOSCHANGED:
    case WM_HELP: return false;
    // Unlisted messages pass with their parameters as bare numbers, so a system message whose
    // parameter is a pointer has to be listed above.
    default: return true;
  }
}

void ReplyTo(QueuedMessage& message, LRESULT result) {
  if (message.kind != WireKind::kSend) return;
  message.kind = WireKind::kSendNotify;  // answered once only
  if (message.local_reply) {
    // The result is written before done: the waiting thread reads it as soon as it sees done set,
    // and in the other order could return the initial 0.
    message.local_reply->result = result;
    message.local_reply->done = true;
    // The wake ends the waiter's poll early; without it the answer would be noticed only when the
    // current slice of its wait runs out.
    if (auto waiter = message.local_reply->waiter.lock()) waiter->Wake();
    return;
  }
  if (message.reply_tid == 0) return;
  WireHeader reply = MakeWireHeader(WireKind::kReply);
  reply.send_id = message.send_id;
  reply.lparam = result;
  // A sender that has gone cannot be answered; nothing else to do then.
  SendDatagram(message.reply_tid, reply, {}, {.timeout_ms = kNoticeTimeoutMs});
}

bool ThreadQueue::MatchesFilter(const MSG& msg, HWND filter, UINT min, UINT max) const {
  // Both limits are inclusive, and 0 with 0 switches the range off.
  if (!(min == 0 && max == 0) && (msg.message < min || msg.message > max)) return false;
  if (filter == nullptr) return true;
  if (filter == HWND_THREAD_ONLY) return msg.hwnd == nullptr;
  return msg.hwnd == filter;
}

// The caller holds mutex_. Messages the filter rejects keep their place in the queue.
bool ThreadQueue::TakeFirst(std::deque<QueuedMessage>& queue, MSG* out, HWND filter, UINT min, UINT max, bool take) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!MatchesFilter(it->msg, filter, min, max)) continue;
    *out = it->msg;
    if (take) queue.erase(it);
    return true;
  }
  return false;
}

// The order of the platform: sent messages (handled here, never returned), posted messages, the
// quit, input, paint, timers.
bool ThreadQueue::Fetch(MSG* out, HWND filter, UINT min, UINT max, UINT remove) {
  // While messages are waiting here anyway, looking at the socket again within a few tens of
  // microseconds only costs a system call per message; what arrives meanwhile waits that long.
  bool have_queued;
  {
    std::lock_guard lock(mutex_);
    have_queued = !posted_.empty() || !input_.empty();
  }
  const std::uint64_t now_us = NowUs();
  // With a message queued and the last pump 30 microseconds ago the socket is skipped. With
  // nothing queued it is read regardless, so that a message waiting there is not reported as
  // absent.
  if (!have_queued || now_us - lastPumpUs_ > 50) {
    lastPumpUs_ = now_us;
    Pump();
  }
  // Runs before the deques are examined, so what these procedures post can be returned by this
  // same call.
  HandleSentMessages();
  const bool take = (remove & PM_REMOVE) != 0;
  {
    std::lock_guard lock(mutex_);
    if (TakeFirst(posted_, out, filter, min, max, take)) return true;
  }
  const MSG quit{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, 0, {}};
  // The quit belongs to the thread, so a filter for one window hides it. The window test is done
  // here and MatchesFilter checks only the range.
  if (quit_ && (filter == nullptr || filter == HWND_THREAD_ONLY) && MatchesFilter(quit, nullptr, min, max)) {
    *out = quit;
    if (take) quit_ = false;
    return true;
  }
  std::vector<HandleNumber> paint;
  {
    std::lock_guard lock(mutex_);
    if (TakeFirst(input_, out, filter, min, max, take)) return true;
    // Copied so that mutex_ is not held while the process mutex is taken below.
    paint = paint_;
  }
  for (const HandleNumber hwnd : paint) {
    bool invalid = false;
    {
      auto& process = ProcessState::Get();
      std::lock_guard lock(process.mutex);
      auto it = process.windows.find(hwnd);
      // has_invalid decides; paint_ only lists candidates. A window validated or destroyed since
      // it was listed is dropped from the list here.
      invalid = it != process.windows.end() && it->second.has_invalid;
    }
    if (!invalid) {
      std::lock_guard lock(mutex_);
      paint_.erase(std::remove(paint_.begin(), paint_.end(), hwnd), paint_.end());
      continue;
    }
    const MSG msg{HwndOf(hwnd), WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), {}};
    if (!MatchesFilter(msg, filter, min, max)) continue;
    *out = msg;  // stays until the window is validated
    return true;
  }
  const std::uint64_t now = NowMs();
  Timer* due = nullptr;
  for (auto& timer : timers_) {
    if (timer.due_ms > now) continue;
    const MSG msg{HwndOf(timer.hwnd), WM_TIMER, timer.id, 0, 0, {}};
    if (!MatchesFilter(msg, filter, min, max)) continue;
    // The timer overdue longest wins, so one with a short interval cannot starve the others; on a
    // tie the earlier entry does.
    if (!due || timer.due_ms < due->due_ms) due = &timer;
  }
  if (due) {
    *out = MSG{HwndOf(due->hwnd), WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now), {}};
    // Counted from now, so missed ticks are not made up: a timer due at 100 with interval 50,
    // fetched at 270, gives one message and is next due at 320.
    if (take) due->due_ms = now + due->interval_ms;
    return true;
  }
  return false;
}

int ThreadQueue::MsToNextTimer() const {
  if (timers_.empty()) return -1;
  const std::uint64_t now = NowMs();
  std::uint64_t next = UINT64_MAX;
  for (const auto& timer : timers_) next = std::min(next, timer.due_ms);
  // Capped so that the difference fits the int that poll takes.
  return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 1u << 30));
}

void ThreadQueue::Wait(int timeout_ms, const std::vector<int>& extra_fds, std::vector<bool>* ready) {
  const int timer = MsToNextTimer();
  // The shorter limit wins, and a negative timeout_ms gives way to any timer: 200 with a timer due
  // in 50 waits 50.
  if (timer >= 0 && (timeout_ms < 0 || timer < timeout_ms)) timeout_ms = timer;
  std::vector<pollfd> fds;
  fds.push_back({wakeFd_, POLLIN, 0});
  fds.push_back({socket_.fd(), POLLIN, 0});
  const int display = CurrentBackend().EventFd();
  // Added even when negative, which poll ignores, so that the extra descriptors start at index 3.
  fds.push_back({display, POLLIN, 0});
  for (const int fd : extra_fds) fds.push_back({fd, POLLIN, 0});
  int rc;
  do {
    rc = ::poll(fds.data(), fds.size(), timeout_ms);
  } while (rc < 0 && errno == EINTR);
  // Only the wake counter is reset here; data on the socket and the display stays for the next
  // Pump.
  if (fds[0].revents & POLLIN) {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof(count));
  }
  if (ready) {
    ready->assign(extra_fds.size(), false);
    for (std::size_t i = 0; i < extra_fds.size(); ++i) (*ready)[i] = (fds[3 + i].revents & POLLIN) != 0;
  }
}

std::vector<int> ThreadQueue::PollFds() const {
  std::vector<int> fds{wakeFd_, socket_.fd()};
  const int display = CurrentBackend().EventFd();
  // Left out when negative, unlike in Wait, since no position in this list is fixed.
  if (display >= 0) fds.push_back(display);
  return fds;
}

void ThreadQueue::ClearWake() {
  std::uint64_t count;
  [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof(count));
}

// Looks without taking: sent messages stay queued and no window procedure of theirs runs here.
bool ThreadQueue::HasMessages(DWORD mask) {
  Pump();
  {
    std::lock_guard lock(mutex_);
    if ((mask & QS_SENDMESSAGE) && !sent_.empty()) return true;
    if ((mask & QS_POSTMESSAGE) && !posted_.empty()) return true;
    if ((mask & (QS_INPUT | QS_HOTKEY)) && !input_.empty()) return true;
    if ((mask & QS_PAINT) && !paint_.empty()) return true;
  }
  // The quit is a flag and in no deque, so it is reported along with the posted messages.
  if ((mask & QS_POSTMESSAGE) && quit_) return true;
  return (mask & QS_TIMER) && MsToNextTimer() == 0;
}

// Has to be called before the Pump that reads the reply, or Accept finds no entry and drops it.
// The caller keeps the state alive.
void ThreadQueue::ExpectReply(std::uint64_t id, const std::shared_ptr<SendState>& state) { replies_[id] = state; }

void ThreadQueue::ForgetReply(std::uint64_t id) { replies_.erase(id); }

LRESULT ThreadQueue::WaitForReply(const std::shared_ptr<SendState>& state, HandleNumber target, UINT flags,
                                  UINT timeout_ms, bool* ok) {
  // Real time, because a faked message clock that stands still would never let the wait time out.
  const std::uint64_t start = SteadyMs();
  std::uint64_t target_checked = start;
  bool first = true;
  for (;;) {
    // Right after sending the answer cannot be here yet; the wait below notices it arriving.
    if (!first) Pump();
    first = false;
    // Serving sent messages while waiting lets two threads that send to each other both finish;
    // SMTO_BLOCK gives that up.
    if (!(flags & SMTO_BLOCK)) HandleSentMessages();
    if (state->done) {
      *ok = true;
      return state->result;
    }
    const std::uint64_t now = SteadyMs();
    if (now - target_checked >= 200) {
      // The owner of the target may have died while we wait.
      if (!IsWindow(HwndOf(target))) break;
      target_checked = now;
    }
    int wait = 200;
    if (timeout_ms != INFINITE) {
      const std::uint64_t spent = now - start;
      if (spent >= timeout_ms) break;
      // Slices of at most 200 ms let the check of the target run again. With a time-out of 500 and
      // 450 spent, the last slice is 50.
      wait = static_cast<int>(std::min<std::uint64_t>(wait, timeout_ms - spent));
    }
    Wait(wait);
  }
  *ok = false;
  return 0;
}

void ThreadQueue::PostQuit(int code) {
  // Kept as a flag so that Fetch can hold it back behind posted messages; a second call before it
  // is fetched just replaces the code.
  quit_ = true;
  quitCode_ = code;
  Wake();
}

UINT_PTR ThreadQueue::SetTimer(HandleNumber hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd == 0) {
    // Without a window, an id counts only if this thread already has such a timer, which is then
    // reset; otherwise a new id is drawn from the counter.
    const bool known = id != 0 && std::any_of(timers_.begin(), timers_.end(),
                                              [&](const Timer& t) { return t.hwnd == 0 && t.id == id; });
    if (!known) id = ++nextTimerId_;
  }
  const std::uint64_t due = NowMs() + elapse;
  for (auto& timer : timers_) {
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.interval_ms = elapse;
      timer.due_ms = due;
      timer.proc = proc;
      // A result of 0 would read as failure, so id 0 is reported as 1. The timer itself keeps id
      // 0, and KillTimer must be given that.
      return id == 0 ? 1 : id;
    }
  }
  timers_.push_back(Timer{hwnd, id, elapse, due, proc});
  return id == 0 ? 1 : id;
}

bool ThreadQueue::KillTimer(HandleNumber hwnd, UINT_PTR id) {
  const auto before = timers_.size();
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return timers_.size() != before;
}

// Fetch puts the procedure's address into lParam; this tells whether such an address still belongs
// to a timer that is set, which fails once the timer is killed or given another procedure.
bool ThreadQueue::IsTimerProc(HandleNumber hwnd, UINT_PTR id, TIMERPROC proc) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

void ThreadQueue::KillTimersOf(HandleNumber hwnd) {
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void ThreadQueue::NeedsPaint(HandleNumber hwnd) {
  {
    std::lock_guard lock(mutex_);
    // A window already listed needs no second wake, as its entry stays until Fetch finds it valid.
    if (std::find(paint_.begin(), paint_.end(), hwnd) != paint_.end()) return;
    paint_.push_back(hwnd);
  }
  Wake();
}

}  // namespace vemo::win
