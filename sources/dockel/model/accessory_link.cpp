/*
 * Keeps a serial connection to a dock: a link thread repeats a mode request and a probe until the
 * dock answers, then reads notifications, while callers send requests over the same port. Requests
 * that need an answer go through Transact, which holds linkMutex_ from the write to the reply;
 * results are stored under stateMutex_ and handed out as copies. The locks nest in one order,
 * linkMutex_ outside stateMutex_, so stateMutex_ must be free before a request is sent. Open
 * starts the thread, and Close ends it before the port is shut.
 */
#include "dockel/accessory_link.h"

#include <core/core_cmd.h>

#include <algorithm>
#include <cstring>

namespace vemo::dockel {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kReadChunk = 1024;
// A peer that sends without end cannot make the buffer grow without bound.
constexpr std::size_t kMaxHeld = 4096;

}  // namespace

CAccessoryLink::CAccessoryLink(AccessoryLinkParts parts) : parts_(std::move(parts)) { rx_.reserve(kMaxHeld); }

CAccessoryLink::~CAccessoryLink() { Close(); }

void CAccessoryLink::SetParts(AccessoryLinkParts parts) { parts_ = std::move(parts); }

void CAccessoryLink::Post(UINT message, WPARAM wParam) const {
  if (parts_.post) parts_.post(message, wParam, 0);
}

// ---- transport ----

int CAccessoryLink::Open(const std::string& portName) {
  if (open_) return 0;
  serial::LineSettings line;
  line.baud = 19200;
  const serial::SerialStatus status = port_.Open(portName, line);
  if (status != serial::SerialStatus::Ok) {
    // The status decides the result: -1 when the port could not be opened, -2 for a failure after
    // that step.
    const bool openStep = serial::IsOpenFailure(status);
    port_.Close();
    return openStep ? -1 : -2;
  }
  port_.Purge(true, true);
  {
    std::lock_guard lock(linkMutex_);
    rx_.clear();
    held_ = 0;
  }
  closing_ = false;
  // Both flags are set before the thread starts: its loops test closing_, and Close() in the catch
  // below would return early without open_.
  open_ = true;
  try {
    thread_ = std::thread(&CAccessoryLink::LinkThread, this);
  } catch (const std::system_error&) {
    Close();
    return -3;
  }
  return 0;
}

void CAccessoryLink::Close() {
  if (!open_) return;
  // Whatever the link thread waits for ends now; the mode-2 request is then sent on a free lock.
  closing_ = true;
  port_.WakeWaiters();
  {
    // Taking the mutex closes the gap between the sleeper's test of closing_ and its wait; without
    // it the wake-up could fall into that gap and be lost.
    std::lock_guard lock(sleepMutex_);
    sleepWake_.notify_all();
  }
  // The join comes before linkMutex_ is taken, because the link thread may need that mutex to
  // finish. A thread cannot join itself, hence the id test for a call made from a callback on the
  // link thread.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  std::lock_guard lock(linkMutex_);
  // The last frame the dock hears: nothing of the link thread can follow it.
  const FrameRecord leave = ModeRequest(2);
  SettleHeld();
  // Goes through SendFrame directly, since SendOnly refuses to send once closing_ is set.
  if (SendFrame(leave.data()) > 0) ReadReply(nullptr, kSendOnlyReadMs);
  open_ = false;
  port_.Close();
  port_.ResetWake();
  rx_.clear();
  held_ = 0;
  std::lock_guard stateLock(stateMutex_);
  state_.linked = false;
  state_.notifications = false;
}

// Returns the bytes written or -1, and callers take 0 as a failure too. It locks nothing itself;
// the methods here call it with linkMutex_ held, so that two frames cannot mix on the line.
int CAccessoryLink::SendFrame(const std::uint8_t* record) {
  if (!record || !port_.IsOpen()) return -1;
  // The longest record has 255 payload bytes and makes a frame of 259.
  std::uint8_t frame[260];
  const std::size_t size = EncodeFrame(record, frame);
  const auto written = port_.Write(frame, size, 5000);
  return written < 0 ? -1 : static_cast<int>(written);
}

// Drains what the port has ready, in at most eight chunks per call, so a peer that keeps sending
// cannot hold the caller here. False means the read failed; bytes gathered earlier stay in rx_.
bool CAccessoryLink::ReadAvailable() {
  for (int reads = 0; reads < 8; ++reads) {
    if (rx_.size() + kReadChunk > kMaxHeld) {
      // Keep the newest bytes: an unread flood is older than anything a request waits for.
      const std::size_t drop = rx_.size() + kReadChunk - kMaxHeld;
      rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(std::min(drop, rx_.size())));
      // held_ counts bytes at the front of rx_, so it shrinks with them. With 3500 bytes buffered,
      // 3500 + 1024 - 4096 = 428 are dropped, and a held_ of 500 becomes 72.
      held_ -= std::min(held_, drop);
    }
    const std::size_t old = rx_.size();
    rx_.resize(old + kReadChunk);
    const auto n = port_.Read(rx_.data() + old, kReadChunk);
    // Cuts the buffer back to the bytes really read; a negative result restores the old size.
    rx_.resize(old + static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0)));
    if (n < 0) return false;
    // A chunk that was not filled means the port is drained for now.
    if (n < static_cast<std::ptrdiff_t>(kReadChunk)) return true;
  }
  return true;
}

// Draws the line between old and new input just before a request is written. Whole frames are used
// up here, notifications acted on and late answers dropped; the incomplete tail that remains is
// counted in held_, so ReadReply can tell that a frame starting there is older than the request.
void CAccessoryLink::SettleHeld() {
  ReadAvailable();
  const std::size_t used = ParseNotifications(rx_.data(), rx_.size());
  rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(used));
  held_ = rx_.size();
}

// Waits for a frame that can answer the current request and copies it to reply, returning 1, or 0
// on timeout, a bad checksum, a failed port or closing. With a null reply it does not wait at all:
// it drains the port once and ignores timeoutMs.
int CAccessoryLink::ReadReply(std::uint8_t* reply, int timeoutMs) {
  if (!port_.IsOpen()) return 0;
  if (!reply) return ReadAvailable() ? 1 : 0;
  auto last = Clock::now();
  while (true) {
    bool got = false;
    bool bad = false;
    // The callbacks return true to go on and false to stop. A new notification also stops the scan
    // and is handed to Transact. A damaged new frame ends the wait at once, as it may have been
    // the answer; one that began in the held bytes is passed over.
    const std::size_t used = SplitFrames(
        rx_.data(), rx_.size(),
        [&](const std::uint8_t* record, std::size_t start) {
          // A frame that began before the request went out, or of another group, cannot answer it.
          if (start < held_ || (record[1] != requestGroup_ && !IsNotification(record))) {
            if (IsNotification(record)) OnNotification(record);
            return true;
          }
          std::memcpy(reply, record, record[0] + 1u);
          got = true;
          return false;
        },
        [&](const std::uint8_t*, std::size_t start) {
          if (start < held_) return true;
          bad = true;
          return false;
        });
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(used));
    held_ -= std::min(held_, used);
    // Tested before closing_, so an answer already in the buffer is still delivered during
    // Close().
    if (got) return 1;
    if (bad) return 0;
    if (closing_) return 0;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last).count();
    const int remaining = timeoutMs - static_cast<int>(waited);
    if (remaining <= 0) return 0;
    // Close() wakes this wait through WakeWaiters, so a long timeout does not delay it.
    if (port_.WaitReadable(remaining) != serial::WaitResult::Readable) return 0;
    const std::size_t before = rx_.size();
    if (!ReadAvailable()) return 0;
    // The timeout measures silence, not total time: new bytes restart it, so a reply that trickles
    // in is not cut off. A wake-up without bytes leaves the deadline as it was.
    if (rx_.size() != before) last = Clock::now();
  }
}

// Answers are matched by group and not by command number, which is why SettleHeld has to clear
// late answers first. A return of 1 means that something answered; a refusal by the dock counts
// too, and Ask or the caller must look for it.
int CAccessoryLink::Transact(const std::uint8_t* request, std::uint8_t* reply, int timeoutMs) {
  if (!request || !reply) return 0;
  std::lock_guard lock(linkMutex_);
  if (!port_.IsOpen() || closing_) return 0;
  SettleHeld();
  // The group is the first payload byte; a request without payload uses 0.
  requestGroup_ = request[0] >= 1 ? request[1] : 0;
  if (SendFrame(request) <= 0) return 0;
  if (!ReadReply(reply, timeoutMs)) return 0;
  if (IsNotification(reply)) {
    // The dock spoke first; its news is taken and the answer read after it.
    OnNotification(reply);
    // This read gets the full timeout again, so one transaction can take longer than timeoutMs.
    return ReadReply(reply, timeoutMs);
  }
  return 1;
}

int CAccessoryLink::SendOnly(const std::uint8_t* request) {
  if (!request) return 0;
  std::lock_guard lock(linkMutex_);
  if (!port_.IsOpen() || closing_) return 0;
  SettleHeld();
  if (SendFrame(request) <= 0) return 0;
  // Does not wait for an answer; one that comes later is dropped by the next SettleHeld or
  // PollOnce.
  return ReadReply(nullptr, kSendOnlyReadMs);
}

// Acts on the notifications among the whole frames and skips the others, good or damaged. Returns
// the bytes used up, which the caller must erase, or the same notifications would be handled
// again.
std::size_t CAccessoryLink::ParseNotifications(const std::uint8_t* bytes, std::size_t count) {
  if (!bytes) return 0;
  return SplitFrames(
      bytes, count,
      [this](const std::uint8_t* record, std::size_t) {
        if (IsNotification(record)) OnNotification(record);
        return true;
      },
      [](const std::uint8_t*, std::size_t) { return true; });
}

void CAccessoryLink::OnNotification(const std::uint8_t* record) {
  std::uint32_t value = 0;
  // Offset 1 skips the kind byte and reads indexes 5 to 8, which IsNotification has guaranteed.
  ReadParam32(record, 1, value);
  {
    std::lock_guard lock(stateMutex_);
    state_.elapsedMs = CapTime(value);
  }
  // Posted after stateMutex_ is released, so a receiver can read the state at once. linkMutex_ is
  // still held, so the callback runs inside the transaction or poll.
  Post(WM_PLAYER_NOTIFY, record[4] == kNotifyTrackChanged ? 1 : 0);
}

int CAccessoryLink::EnableNotifications() {
  {
    std::lock_guard lock(stateMutex_);
    if (state_.notifications) return 1;
  }
  FrameRecord reply{};
  const FrameRecord request = Group4Request(0x0026, {1});
  if (!Transact(request.data(), reply.data(), kRequestTimeoutMs)) return 0;
  std::lock_guard lock(stateMutex_);
  state_.notifications = true;
  return 1;
}

// Gives up after three tries or when closing starts, and clears the flag even if the dock never
// agreed. Later calls then send nothing until notifications are enabled again.
void CAccessoryLink::DisableNotifications() {
  {
    std::lock_guard lock(stateMutex_);
    if (!state_.notifications) return;
  }
  const FrameRecord request = Group4Request(0x0026, {0});
  for (int attempt = 0; attempt < 3 && !closing_; ++attempt) {
    FrameRecord reply{};
    if (Transact(request.data(), reply.data(), kDisableTimeoutMs) && !IsFailureAck(reply.data())) break;
  }
  std::lock_guard lock(stateMutex_);
  state_.notifications = false;
}

// ---- link thread ----

bool CAccessoryLink::SleepUnlessClosing(std::chrono::milliseconds span) {
  // wait_for returns the predicate's value, so the result is true when the whole span passed and
  // false as soon as closing_ is set.
  std::unique_lock lock(sleepMutex_);
  return !sleepWake_.wait_for(lock, span, [this] { return closing_.load(); });
}

// The result of SendOnly is ignored: a failed write shows up as a failed probe, and the round is
// repeated after the pause.
void CAccessoryLink::LinkThread() {
  const FrameRecord enter = ModeRequest(4);
  while (true) {
    SendOnly(enter.data());
    if (!SleepUnlessClosing(1000ms)) return;
    if (ProbeDevice()) break;
  }
  {
    std::lock_guard lock(stateMutex_);
    // Has to precede PlayPause(), which does nothing while the link is not up.
    state_.linked = true;
  }
  if (parts_.toManager) parts_.toManager(CORE_CMD_ACCESSORY_ON);
  RequestTrackCount();
  RefreshTrackInfo();
  PlayPause();
  bool stopped;
  {
    std::lock_guard lock(stateMutex_);
    stopped = state_.playState == PLAY_STATE_STOPPED;
  }
  // RefreshPlayStatus stores STOPPED before it asks, so a status that could not be read also leads
  // here.
  if (stopped) SelectAndPlay(1, 0);
  while (!closing_) PollOnce();
}

// Waits on the port (no lock held, so requests go ahead meanwhile), then reads and scans under the
// lock. An incomplete frame stays for the next read; a failed port is tried again after a pause.
void CAccessoryLink::PollOnce() {
  const serial::WaitResult ready = port_.WaitReadable(1000);
  if (closing_) return;
  if (ready == serial::WaitResult::Failed) {
    // A failed port may report at once; without this pause the loop would spin.
    SleepUnlessClosing(50ms);
    return;
  }
  if (ready != serial::WaitResult::Readable) return;
  std::lock_guard lock(linkMutex_);
  if (!ReadAvailable()) return;
  const std::size_t used = ParseNotifications(rx_.data(), rx_.size());
  rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(used));
  // No request is pending here, and the next one recounts the leftover bytes in SettleHeld.
  held_ = 0;
}

// ---- requests ----

bool CAccessoryLink::Ask(const FrameRecord& request, FrameRecord& reply, bool ackFails, int timeoutMs) {
  // Callers pass an uninitialised record; clearing it keeps an old length byte from making stale
  // data look valid. With ackFails false, a refusal still returns true and the caller must judge
  // the reply.
  reply.fill(0);
  if (!Transact(request.data(), reply.data(), timeoutMs)) return false;
  return !(ackFails && IsFailureAck(reply.data()));
}

int CAccessoryLink::ProbeDevice() {
  FrameRecord reply;
  return Ask(Group4Request(0x0012), reply, true) ? 1 : 0;
}

int CAccessoryLink::RequestTrackCount() {
  FrameRecord reply;
  std::uint32_t count = 0;
  if (!Ask(Group4Request(0x0035), reply, true) || !ReadParam32(reply.data(), 0, count)) return 0;
  std::lock_guard lock(stateMutex_);
  state_.trackCount = count;
  return 1;
}

// Returns 1 for a refusal too; the result says only that the dock answered.
int CAccessoryLink::SetCurrentTrack(std::uint32_t index) {
  FrameRecord reply;
  return Ask(Group4Request32(0x0037, index), reply, false) ? 1 : 0;
}

int CAccessoryLink::ResetSelection() {
  FrameRecord reply;
  return Ask(Group4Request(0x0016), reply, false) ? 1 : 0;
}

int CAccessoryLink::GetShuffle() {
  FrameRecord reply;
  if (!Ask(Group4Request(0x002C), reply, true) || reply[0] < 4) return 0;
  std::lock_guard lock(stateMutex_);
  state_.shuffle = reply[4];
  return 1;
}

int CAccessoryLink::GetRepeat() {
  FrameRecord reply;
  if (!Ask(Group4Request(0x002F), reply, true) || reply[0] < 4) return 0;
  std::lock_guard lock(stateMutex_);
  state_.repeat = reply[4];
  return 1;
}

void CAccessoryLink::RefreshTrackInfo() {
  FrameRecord reply;
  std::uint32_t index = 0;
  if (!Ask(Group4Request(0x001E), reply, true) || !ReadParam32(reply.data(), 0, index)) return;
  {
    std::lock_guard lock(stateMutex_);
    state_.index = index;
  }
  // This index names no track: it is stored, but the texts stay as they were and no titles are
  // requested.
  if (index == 0xFFFFFFFF) return;
  if (!Ask(Group4Request32(0x0020, index), reply, true)) {
    {
      std::lock_guard lock(stateMutex_);
      state_.title.clear();
      state_.artist.clear();
      state_.album.clear();
    }
    Post(WM_PLAYER_REDRAW, kRedrawInfo);
    return;
  }
  {
    std::lock_guard lock(stateMutex_);
    state_.title = ReadText(reply.data(), 4);
  }
  // Artist and album fail only on the line; a refusal from the dock leaves the text empty.
  if (!Ask(Group4Request32(0x0022, index), reply, false)) return;
  {
    std::lock_guard lock(stateMutex_);
    state_.artist = IsFailureAck(reply.data()) ? std::wstring() : ReadText(reply.data(), 4);
  }
  if (!Ask(Group4Request32(0x0024, index), reply, false)) return;
  {
    std::lock_guard lock(stateMutex_);
    state_.album = IsFailureAck(reply.data()) ? std::wstring() : ReadText(reply.data(), 4);
  }
  Post(WM_PLAYER_REDRAW, kRedrawInfo);
}

// Stores STOPPED first so that a failed query does not leave an old playing state behind.
// Notifications then follow the new state: off when stopped, on when playing, unchanged otherwise.
void CAccessoryLink::RefreshPlayStatus() {
  {
    std::lock_guard lock(stateMutex_);
    state_.playState = PLAY_STATE_STOPPED;
  }
  FrameRecord reply;
  std::uint32_t length = 0;
  std::uint32_t elapsed = 0;
  // The reply needs 12 bytes: 3 for group and command, 4 for length, 4 for elapsed time and 1 for
  // the state at index 12. This also rejects short acks, so ackFails can be false.
  if (!Ask(Group4Request(0x001C), reply, false) || !ReadParam32(reply.data(), 0, length) ||
      !ReadParam32(reply.data(), 4, elapsed) || reply[0] < 12) {
    return;
  }
  PLAY_STATE play;
  {
    std::lock_guard lock(stateMutex_);
    state_.lengthMs = CapTime(length);
    state_.elapsedMs = CapTime(elapsed);
    state_.playState = reply[12];
    play = state_.playState;
  }
  GetShuffle();
  GetRepeat();
  if (play == PLAY_STATE_STOPPED) {
    DisableNotifications();
  } else if (play == PLAY_STATE_PLAYING) {
    EnableNotifications();
  }
  Post(WM_PLAYER_REDRAW, kRedrawStatus);
}

bool CAccessoryLink::IsLinked() const {
  std::lock_guard lock(stateMutex_);
  return state_.linked;
}

void CAccessoryLink::PlayPause() {
  if (!IsLinked()) return;
  DisableNotifications();
  FrameRecord reply;
  if (!Ask(Group4Request(0x0029, {0x01}), reply, false)) return;
  RefreshPlayStatus();
}

void CAccessoryLink::PrevTrack() {
  if (!IsLinked()) return;
  DisableNotifications();
  std::uint32_t next;
  {
    std::lock_guard lock(stateMutex_);
    next = PrevIndex(state_.index, state_.trackCount);
  }
  // The target was computed under stateMutex_, but the request goes out after its release, as the
  // lock order demands.
  SetCurrentTrack(next);
  RefreshTrackInfo();
  RefreshPlayStatus();
}

void CAccessoryLink::NextTrack() {
  if (!IsLinked()) return;
  DisableNotifications();
  std::uint32_t next;
  {
    std::lock_guard lock(stateMutex_);
    next = NextIndex(state_.index, state_.trackCount);
  }
  SetCurrentTrack(next);
  RefreshTrackInfo();
  RefreshPlayStatus();
}

// Reads the mode back from the dock instead of storing the requested one, so state_ shows what the
// dock really uses. Notifications are then set by the last known play state.
void CAccessoryLink::SetShuffle(std::uint8_t mode) {
  if (!IsLinked()) return;
  DisableNotifications();
  FrameRecord reply;
  if (!Ask(Group4Request(0x002E, {mode}), reply, false)) return;
  GetShuffle();
  PLAY_STATE play;
  {
    std::lock_guard lock(stateMutex_);
    play = state_.playState;
  }
  if (play == PLAY_STATE_STOPPED) DisableNotifications();
  if (play == PLAY_STATE_PLAYING) EnableNotifications();
}

void CAccessoryLink::SetRepeat(std::uint8_t mode) {
  if (!IsLinked()) return;
  DisableNotifications();
  FrameRecord reply;
  if (!Ask(Group4Request(0x0031, {mode}), reply, false)) return;
  GetRepeat();
  PLAY_STATE play;
  {
    std::lock_guard lock(stateMutex_);
    play = state_.playState;
  }
  if (play == PLAY_STATE_STOPPED) DisableNotifications();
  if (play == PLAY_STATE_PLAYING) EnableNotifications();
}

void CAccessoryLink::LoadCategory(int category) {
  if (category < 0 || category >= kCategoryCount) return;
  DisableNotifications();
  ResetSelection();
  FrameRecord reply;
  std::uint32_t count = 0;
  if (!Ask(Group4Request(0x0018, {static_cast<std::uint8_t>(category)}), reply, false) ||
      !ReadParam32(reply.data(), 0, count)) {
    return;
  }
  {
    std::lock_guard lock(stateMutex_);
    auto& entry = categories_[static_cast<std::size_t>(category)];
    if (entry.loaded) return;
    entry = DB_CATEGORY{};
  }
  if (count == 0) return;
  std::vector<DB_RECORD> records;
  // The count comes from the line, so it only limits the first allocation to 4096 entries; a
  // longer list still grows.
  records.reserve(std::min<std::uint32_t>(count, 4096));
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each name costs one round trip, asking for a single record from index i. A reply of exactly
    // 7 bytes passes and gives an empty name.
    if (closing_ || !Ask(Group4Request(0x001A, static_cast<std::uint8_t>(category), i, 1), reply, true) ||
        reply[0] < 7) {
      return;  // the entry stays cleared and unloaded: the next load asks again
    }
    records.push_back({1, static_cast<int>(i), -1, ReadText(reply.data(), 8)});
  }
  // The list is built outside the lock and moved in whole, so GetCategory cannot return half of
  // it.
  std::lock_guard lock(stateMutex_);
  auto& entry = categories_[static_cast<std::size_t>(category)];
  entry.records = std::move(records);
  entry.count = static_cast<int>(count);
  entry.loaded = 1;
}

void CAccessoryLink::SelectAndPlay(int category, int record) {
  if (category < 0 || category >= kCategoryCount || record < 0) return;
  {
    std::lock_guard lock(stateMutex_);
    // Selecting the same record again sends nothing.
    if (state_.lastCategory == category && state_.lastRecord == record) return;
  }
  DisableNotifications();
  ResetSelection();
  FrameRecord reply;
  std::uint32_t count = 0;
  const auto cat = static_cast<std::uint8_t>(category);
  if (!Ask(Group4Request(0x0018, {cat}), reply, true) || !ReadParam32(reply.data(), 0, count)) return;
  {
    std::lock_guard lock(stateMutex_);
    categories_[cat].count = static_cast<int>(count);
  }
  if (count == 0) return;
  if (!Ask(Group4Request(0x0017, cat, static_cast<std::uint32_t>(record)), reply, false)) return;
  {
    std::lock_guard lock(stateMutex_);
    // Remembered once the selection is answered, so an earlier failure leaves the same choice open
    // for another try.
    state_.lastCategory = category;
    state_.lastRecord = record;
  }
  if (!Ask(Group4Request32(0x0028, 0xFFFFFFFF), reply, false)) return;
  if (!Ask(Group4Request(0x001A, cat, static_cast<std::uint32_t>(record), 1), reply, true) || reply[0] < 7) return;
  {
    std::lock_guard lock(stateMutex_);
    state_.recordName = ReadText(reply.data(), 8);
  }
  RequestTrackCount();
  {
    std::lock_guard lock(stateMutex_);
    auto& records = categories_[cat].records;
    // The records are empty until LoadCategory has filled them, so the track count is noted only
    // for a loaded entry.
    if (static_cast<std::size_t>(record) < records.size()) {
      records[static_cast<std::size_t>(record)].value = static_cast<int>(state_.trackCount);
    }
  }
  Post(WM_PLAYER_REDRAW, kRedrawInfo);
  RefreshTrackInfo();
  RefreshPlayStatus();
}

// ---- copies for the screens ----

ACCESSORY_STATE CAccessoryLink::GetState() const {
  std::lock_guard lock(stateMutex_);
  return state_;
}

// Copies everything under one lock, so the fields belong to the same moment.
PANEL_STATE CAccessoryLink::GetPanelState() const {
  std::lock_guard lock(stateMutex_);
  PANEL_STATE p;
  p.linked = state_.linked;
  p.playState = state_.playState;
  p.shuffle = state_.shuffle;
  p.repeat = state_.repeat;
  p.index = state_.index;
  p.trackCount = state_.trackCount;
  p.length = state_.lengthMs;
  p.elapsed = state_.elapsedMs;
  p.title = state_.title;
  p.artist = state_.artist;
  p.album = state_.album;
  p.recordName = state_.recordName;
  return p;
}

DB_CATEGORY CAccessoryLink::GetCategory(int category) const {
  if (category < 0 || category >= kCategoryCount) return {};
  std::lock_guard lock(stateMutex_);
  return categories_[static_cast<std::size_t>(category)];
}

}  // namespace vemo::dockel
