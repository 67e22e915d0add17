/*
 * Runs the serial conversation with the MCU on up to three threads. Senders put text into a queue;
 * the writer sends the front slot, waits for an answer and repeats the text a limited number of
 * times before moving on. The reader collects bytes into lines, and the parser either sets the
 * event the writer waits for or returns a code, which is posted to the window. The third thread
 * forwards sound events to that window. Opening resets the shared queue and events before a thread
 * starts; closing closes them before the joins.
 */
#include "manager/mcu_link.h"

#include <core/core_cmd.h>
#include "manager/mcu_keywords.h"
#include "mcu_named_events.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <system_error>

namespace vemo::mcu {
namespace {

constexpr int kWriteTimeoutMs = 2000;
// Serves as the longest wait for data and as the pause after a failed read, which keeps a broken
// port from spinning the reader.
constexpr int kReaderIdleMs = 50;

// One step above normal where the system lets us; running at normal priority is no failure.
void RaiseThreadPriority() {
  const id_t tid = static_cast<id_t>(::gettid());
  // -1 is also a valid nice value, so errno is cleared first and tested afterwards to tell a
  // failure apart. A lower nice value means a higher priority.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, tid);
  if (errno == 0) ::setpriority(PRIO_PROCESS, tid, nice - 1);
}

bool IsRateLimited(DWORD code) {
  return code == CORE_CMD_MODE || code == CORE_CMD_FREQ_UP || code == CORE_CMD_FREQ_DOWN;
}

// Compares character codes, not numbers. A version line too short to hold the digit stores 0,
// which counts as low here as well.
bool IsVersionTwoOrLower(int digit) { return digit <= '2'; }

}  // namespace

// The parser's callback sets ack_, so an answer line seen on the reader thread ends the wait of
// the writer thread.
CMcuLink::CMcuLink(McuLinkParts parts)
    : parts_(std::move(parts)),
      clock_(parts_.clock != nullptr ? *parts_.clock : SystemMcuClock()),
      parser_(parts_.core, parts_.params, [this] { ack_.Set(); }) {
  if (!parts_.soundEvents) parts_.soundEvents = MakeNamedSoundEventSource;
}

// The threads run on this object's members, so they must be joined before any member is destroyed.
CMcuLink::~CMcuLink() { CloseMcuLink(); }

// Returns 0 when the link runs, -1 when the port does not open and -2 when a thread cannot be
// started. An open link is closed first, so no old thread uses the events while they are reset.
int CMcuLink::OpenMcuPort(std::string_view portName) {
  CloseMcuLink();
  serial::LineSettings settings;
  settings.baud = 19200;
  settings.dataBits = 8;
  settings.parity = serial::Parity::None;
  settings.stopBits = 1;
  settings.dtr = false;
  if (port_.Open(portName, settings) != serial::SerialStatus::Ok) return -1;

  // The last close left these closed; without the resets the new threads would find them so and
  // end at once.
  queue_.Reset();
  ack_.Reset();
  readerStop_.Reset();
  port_.ResetWake();
  collector_.Clear();
  soundEvents_ = parts_.soundEvents ? parts_.soundEvents() : nullptr;
  try {
    writer_ = std::thread(&CMcuLink::McuWriterThread, this);
    reader_ = std::thread(&CMcuLink::McuReaderThread, this);
    if (soundEvents_) soundThread_ = std::thread(&CMcuLink::SoundEventThread, this);
  } catch (const std::system_error&) {
    // Threads started before the failure are already running and must be joined: assigning to or
    // destroying a joinable std::thread ends the program.
    StopThreads();
    port_.Close();
    return -2;
  }
  // Set last, so that QueueMcuText refuses text until the threads that handle it exist.
  open_.store(true);
  return 0;
}

void CMcuLink::CloseMcuLink() {
  open_.store(false);
  StopThreads();
  port_.Close();
}

void CMcuLink::StopThreads() {
  // Everything a thread can wait on is closed first, so that each join returns promptly: the writer
  // in the middle of its re-sends, producers waiting for a slot, the reader between polls.
  queue_.Close();
  ack_.Close();
  readerStop_.Close();
  port_.WakeWaiters();
  if (soundEvents_) soundEvents_->Cancel();
  if (writer_.joinable()) writer_.join();
  if (reader_.joinable()) reader_.join();
  if (soundThread_.joinable()) soundThread_.join();
  soundEvents_.reset();
}

int CMcuLink::QueueMcuText(const char* text, int ackTimeoutMs) {
  if (!open_.load() || text == nullptr) return 0;
  // Looks one character past the limit, so that a text that is too long is refused and not cut. A
  // result of 1 means queued, not yet sent.
  const std::size_t length = ::strnlen(text, CMcuSendQueue::kMaxText + 1);
  if (length > CMcuSendQueue::kMaxText) return 0;
  const auto timeout = static_cast<std::uint32_t>(ackTimeoutMs < 0 ? 0 : ackTimeoutMs);
  return queue_.Push(std::string_view(text, length), timeout) ? 1 : 0;
}

// callAudio_ and naviMix_ keep the end of a call from switching off audio that navigation still
// uses. With version digit '2', a call start goes out as GA2 without touching naviMix_. If GA2 is
// then asked for directly, naviMix_ is set and the call end is not turned into GA0.
int CMcuLink::SendMcuCode(DWORD code, int ackTimeoutMs) {
  const int digit = parser_.VersionDigit();
  switch (code) {
    case CORE_CMD_CALL_START:
      callAudio_.store(true);
      if (IsVersionTwoOrLower(digit)) code = CORE_CMD_AUDIO_GA2;
      break;
    case CORE_CMD_CALL_END:
      // Tests and clears in one step, so a second call end, or one without a start, sends nothing.
      if (!callAudio_.exchange(false)) return 0;
      if (IsVersionTwoOrLower(digit) && !naviMix_.load()) code = CORE_CMD_AUDIO_GA0;
      break;
    case CORE_CMD_AUDIO_GA2:
      // Recorded even when the outside call holds back the command, because the end of a call
      // looks at this flag.
      naviMix_.store(true);
      if (outsideCall_.load()) return 0;
      break;
    case CORE_CMD_AUDIO_GA0: naviMix_.store(false); break;
    default:
      if (code >= CORE_CMD_D_TRIPLE_BASE && code <= CORE_CMD_D_TRIPLE_LAST && digit <= '0') return 0;
      break;
  }
  const auto text = McuCodeToText(code);
  if (!text) return 0;
  return QueueMcuText(text->c_str(), ackTimeoutMs);
}

int CMcuLink::SendMcuSoundValue(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "s:%04X\r\n", static_cast<unsigned>(value));
  return QueueMcuText(text, kAckTimeoutMs);
}

int CMcuLink::SendMcuDebugLine() {
  if (parts_.params == nullptr) return 0;
  const auto debug = parts_.params->GetString("debug");
  if (!debug || debug->empty() || debug->front() != 'i') return 0;
  // At most six characters follow the 'i': "i0102034" is sent as "i010203". A stored "i" alone is
  // sent as it is.
  const std::string text = "i" + debug->substr(1, 6);
  return QueueMcuText(text.c_str(), kDebugAckTimeoutMs);
}

void CMcuLink::HandleMcuLine(std::string_view line) {
  const DWORD code = parser_.ParseMcuFrame(line);
  if (code == 0) return;
  if (IsRateLimited(code)) {
    // The MCU repeats these while a key is held: one per 200 ms is enough.
    const std::uint32_t now = clock_.TickMs();
    // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFFF0 to 0x10 is 32 ms. The
    // limited codes share one time, so a frequency key right after MODE is dropped too.
    if (postedLimited_ && now - lastLimitedPost_ < kRateLimitMs) return;
    postedLimited_ = true;
    lastLimitedPost_ = now;
  }
  if (IMcuNotify* window = notify_.load()) window->PostMcuEvent(code);
}

void CMcuLink::McuWriterThread() {
  RaiseThreadPriority();
  while (const McuSendSlot* slot = queue_.Front()) {
    for (int send = 0; send < kMaxSends; ++send) {
      // Cleared before the write, so that an answer left over from an earlier send does not count
      // for this one.
      ack_.Clear();
      port_.Write(slot->text, slot->length, kWriteTimeoutMs);
      const auto result = ack_.WaitFor(std::chrono::milliseconds(slot->ackTimeoutMs));
      if (result == CClosableEvent::Wait::Closed) return;
      if (result == CClosableEvent::Wait::Set) break;
    }
    // The slot is given back only after the last send, since the text is written straight from the
    // queue's memory. A text that got no answer is dropped here.
    queue_.Pop();
  }
}

void CMcuLink::McuReaderThread() {
  RaiseThreadPriority();
  const auto onLine = [this](std::string_view line) { HandleMcuLine(line); };
  for (;;) {
    const std::span<char> space = collector_.FreeSpace();
    const std::ptrdiff_t count = port_.Read(space.data(), space.size());
    if (count > 0) {
      collector_.Commit(static_cast<std::size_t>(count), onLine);
      continue;
    }
    // Zero bytes means nothing has arrived yet, so the port is polled; a negative count is an
    // error and goes straight to the pause below.
    const serial::WaitResult waited = count < 0 ? serial::WaitResult::Failed : port_.WaitReadable(kReaderIdleMs);
    if (waited == serial::WaitResult::Woken) return;
    if (waited == serial::WaitResult::Failed &&
        readerStop_.WaitFor(std::chrono::milliseconds(kReaderIdleMs)) == CClosableEvent::Wait::Closed) {
      return;
    }
  }
}

void CMcuLink::SoundEventThread() {
  RaiseThreadPriority();
  while (const auto event = soundEvents_->Wait()) {
    // The actions belong to the window thread; it does them when the post arrives.
    if (IMcuNotify* window = notify_.load()) window->PostSoundEvent(*event);
  }
}

}  // namespace vemo::mcu
