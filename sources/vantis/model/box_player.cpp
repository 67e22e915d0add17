/*
 * Controls a player box over a serial frame link and keeps a copy of its state for the user
 * interface. Once the link is open, its thread repeats a status request until the box reports a
 * player, resumes or starts playback, then polls the port. Status records pass through ParseStatus
 * and ApplyStatus into state_, and the owner is told by a posted message. Commands and text
 * requests use the same link from the caller's thread, so stateMutex_ guards the shared state and
 * is released before any traffic or post.
 */
#include "vantis/box_player.h"

#include <core/core_cmd.h>
#include <framelink/frame_split.h>
#include <util/charset.h>

#include <cstring>
#include <span>
#include <thread>
#include <vector>

namespace vemo::vantis {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kStatus = 0x00;
constexpr std::uint8_t kPlay = 0x01;
constexpr std::uint8_t kPause = 0x02;
constexpr std::uint8_t kNext = 0x04;
constexpr std::uint8_t kPrev = 0x05;
constexpr std::uint8_t kSelect = 0x08;
constexpr std::uint8_t kPlaySelection = 0x09;
constexpr std::uint8_t kRecordName = 0x0A;
constexpr std::uint8_t kSelectedName = 0x0C;
// RefreshTrackInfo counts on from this code, so 0x0D, 0x0E and 0x0F fetch title, artist and album
// in that order.
constexpr std::uint8_t kTitle = 0x0D;
// The category number is added to this base: category 2 is selected with 0x82.
constexpr std::uint8_t kCategoryBase = 0x80;
// Two start bytes, the length byte, 16 bytes counted by it and the checksum: 2 + 1 + 16 + 1.
constexpr std::size_t kStatusFrameSize = 20;

// The high byte comes first: 0x01, 0x2C gives 300.
unsigned Get16(const std::uint8_t* p) { return unsigned{p[0]} << 8 | p[1]; }

// The least length of 16 lets callers read up to reply[16] as status data.
bool IsStatusReply(const FrameBuffer& reply) { return reply[0] >= 16 && reply[1] == 0x00; }

}  // namespace

// The record starts at its length byte, not at the FF 55 before it. When the length or type is
// wrong, out is left untouched.
bool DecodeStatusRecord(const std::uint8_t* r, BOX_STATUS& out) {
  if (!r || r[0] != 16 || r[1] != 0) return false;
  out.present = r[3] != 0;
  out.marker = static_cast<std::uint16_t>(Get16(r + 4));
  out.recordCount = static_cast<std::uint16_t>(Get16(r + 6));
  out.index = static_cast<std::uint16_t>(Get16(r + 8));
  out.trackCount = static_cast<std::uint16_t>(Get16(r + 10));
  // Minutes and seconds arrive in separate bytes: 3 and 7 become 187.
  out.elapsedSeconds = r[12] * 60u + r[13];
  out.flags = r[14];
  out.lengthSeconds = r[15] * 60u + r[16];
  return true;
}

bool DecodeStatusFrame(const std::uint8_t* f, std::size_t size, BOX_STATUS& out) {
  if (!f || size < kStatusFrameSize || f[0] != 0xFF || f[1] != 0x55) return false;
  // The record fills f[2] to f[18], which puts its checksum at f[19]; bytes after that are
  // ignored.
  if (f[2] != 16 || framelink::RecordSum(f + 2) != f[19]) return false;
  return DecodeStatusRecord(f + 2, out);
}

// The text starts skip bytes after the type byte and ends at the record's end or at the first zero
// byte, whichever comes first. With a length byte of 13 and a skip of 6 it occupies bytes 8 to 13,
// six in all. A negative skip or a record too short for any text gives an empty string.
std::wstring ReplyText(const FrameBuffer& reply, int skip) {
  const int from = 2 + skip;
  const int length = reply[0] + 1 - from;
  if (skip < 0 || length <= 0) return {};
  const std::uint8_t* begin = reply.data() + from;
  std::size_t n = static_cast<std::size_t>(length);
  if (const void* zero = std::memchr(begin, 0, n))
    n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - begin);
  if (n == 0) return {};
  // UTF-8 needs at least one byte for a character, so n + 1 places hold the text and leave a zero
  // to end it.
  std::vector<wchar_t> out(n + 1, L'\0');
  CCharsetUtil::DecodeFromUTF8(begin, static_cast<int>(n), out.data());
  return std::wstring(out.data());
}

// The frame link with the box's parser and the player's thread.
class CBoxPlayer::Link : public framelink::CSerialLink {
 public:
  Link(CBoxPlayer& player, framelink::SerialLinkParts parts) : CSerialLink(std::move(parts)), player_(player) {}
  // Closed here, while the overrides of this class are still in place; in the base destructor a
  // virtual call would no longer reach ReaderLoop or ParseFrames.
  ~Link() override { Close(); }

  std::size_t ParseFrames(const std::uint8_t* bytes, std::size_t count) override {
    return player_.ParseStatus(bytes, count);
  }
  // Frames an exchange passed over while it waited for its reply: a status among them is applied.
  void OnUnsolicited(std::span<const std::uint8_t> record) override { player_.ApplyStatus(record.data()); }
  using CSerialLink::Lock;

  // Waits on the port without the lock (exchanges go ahead meanwhile), then reads and parses.
  void PollOnce() {
    const serial::WaitResult wait = Port().WaitReadable(kReaderPollMs);
    if (Closing()) return;
    // Without this pause a port whose wait fails at once would make LinkThread spin.
    if (wait == serial::WaitResult::Failed || wait == serial::WaitResult::Woken) {
      player_.SleepUnlessClosing(std::chrono::milliseconds(kReaderPollMs));
      return;
    }
    auto lock = Lock();
    // The port may have been closed between the wait and the lock, so its state is checked again
    // under the lock.
    if (Port().IsOpen()) ReadAndParseLocked();
  }
  bool Ending() const { return Closing(); }

 protected:
  void ReaderLoop() override { player_.LinkThread(); }

 private:
  CBoxPlayer& player_;
};

CBoxPlayer::CBoxPlayer(BoxPlayerParts parts) : post_(std::move(parts.post)), toManager_(std::move(parts.toManager)) {
  framelink::SerialLinkParts linkParts;
  linkParts.port = std::move(parts.port);
  link_ = std::make_unique<Link>(*this, std::move(linkParts));
}

CBoxPlayer::~CBoxPlayer() {
  closing_ = true;
  sleepWake_.notify_all();
  link_->Close();
}

// Call this before Open: the link thread uses both functions and no lock guards them.
void CBoxPlayer::SetOwner(std::function<void(UINT, WPARAM, LPARAM)> post, std::function<void(DWORD)> toManager) {
  post_ = std::move(post);
  toManager_ = std::move(toManager);
}

void CBoxPlayer::Post(UINT message, WPARAM wParam) const {
  if (post_) post_(message, wParam, 0);
}

// Clearing closing_ allows a player to be opened again after Close; otherwise the first
// SleepUnlessClosing would end the new thread. A result of 0 does not mean linked yet: LinkThread
// sets that later.
int CBoxPlayer::Open(const std::string& portName) {
  closing_ = false;
  return link_->Open(portName);
}

// The pauses go out first because they need the open link. Only linked is cleared at the end; the
// other fields of state_ keep their last values.
void CBoxPlayer::Close() {
  SendOnly(Request(kPause));
  SendOnly(Request(kPause));
  closing_ = true;
  {
    // A sleeper holds this mutex from its check of closing_ until it waits, so the notification
    // cannot fall between the two and be lost.
    std::lock_guard lock(sleepMutex_);
    sleepWake_.notify_all();
  }
  link_->Close();
  std::lock_guard lock(stateMutex_);
  state_.linked = false;
}

// Returns true when the whole span has passed, and false as soon as the player or its link is
// closing.
bool CBoxPlayer::SleepUnlessClosing(std::chrono::milliseconds span) {
  std::unique_lock lock(sleepMutex_);
  return !sleepWake_.wait_for(lock, span, [this] { return closing_.load() || link_->Ending(); });
}

FrameBuffer CBoxPlayer::Request(std::uint8_t command) {
  FrameBuffer r{};
  framelink::CSerialLink::BuildRequest3(r, command, 0x00);
  return r;
}

// The value is sent high byte first, 300 as 0x01, 0x2C. Bits above the lower 16 are dropped.
FrameBuffer CBoxPlayer::Request16(std::uint8_t command, unsigned value) {
  FrameBuffer r{};
  framelink::CSerialLink::BuildRequest5(r, command, 0x00, static_cast<std::uint8_t>((value >> 8) & 0xFF),
                                        static_cast<std::uint8_t>(value & 0xFF));
  return r;
}

int CBoxPlayer::TransactStatus(const FrameBuffer& request, FrameBuffer& reply, int timeoutMs) {
  return link_->Exchange(request, reply, timeoutMs, [](std::uint8_t type) { return type == 0x00; });
}

// Accepts whatever is not a status, so the caller must still compare reply[1] with the type it
// asked for.
int CBoxPlayer::TransactReply(const FrameBuffer& request, FrameBuffer& reply, int timeoutMs) {
  return link_->Exchange(request, reply, timeoutMs, [](std::uint8_t type) { return type != 0x00; });
}

int CBoxPlayer::SendOnly(const FrameBuffer& request) {
  return link_->SendOnly(std::span<const std::uint8_t>(request.data(), request.size()));
}

// ---- the link thread ----

void CBoxPlayer::LinkThread() {
  if (!link_->IsOpen()) return;
  if (toManager_) toManager_(CORE_CMD_ACCESSORY_ON);
  FrameBuffer reply{};
  // A reply alone is not enough: byte 3 must also be nonzero, the field DecodeStatusRecord stores
  // as present. Otherwise the request is repeated after a second, until closing.
  while (true) {
    reply.fill(0);
    if (TransactStatus(Request(kStatus), reply, kTimeoutMs) && IsStatusReply(reply) && reply[3] != 0) break;
    if (!SleepUnlessClosing(1000ms)) return;
  }
  // Play goes before the second status request, so a box with something to resume reports it in
  // the two low flag bits.
  SendOnly(Request(kPlay));
  reply.fill(0);
  const bool answered = TransactStatus(Request(kStatus), reply, kTimeoutMs) && IsStatusReply(reply);
  if (!(answered && (reply[14] & 0x03) != 0)) {
    // Nothing to resume: the first record of the first category.
    SendOnly(Request(kCategoryBase + 1));
    SendOnly(Request16(kSelect, 0));
    SendOnly(Request16(kPlaySelection, 0));
    SendOnly(Request(kPlay));
  }
  RefreshTrackInfo();
  {
    // Set only after the texts were asked for. Until then PlayPause, NextTrack, PrevTrack and
    // SendModeCommand return at once and cannot mix with the start-up sequence.
    std::lock_guard lock(stateMutex_);
    state_.linked = true;
  }
  Post(WM_PLAYER_REDRAW, kRedrawInfo);
  while (!closing_ && !link_->Ending()) link_->PollOnce();
}

// Returns the number of bytes used up; the caller keeps the rest and passes it again with the next
// read. Of a 20-byte frame cut after 11 bytes, none are used.
std::size_t CBoxPlayer::ParseStatus(const std::uint8_t* bytes, std::size_t count) {
  if (!bytes) return 0;
  return framelink::SplitFrames(
      bytes, count,
      [this](const std::uint8_t* record, std::size_t) {
        ApplyStatus(record);
        return true;
      },
      [](const std::uint8_t*, std::size_t) { return true; });
}

void CBoxPlayer::ApplyStatus(const std::uint8_t* record) {
  BOX_STATUS s;
  if (!DecodeStatusRecord(record, s)) return;
  bool changed = false;
  {
    std::lock_guard lock(stateMutex_);
    state_.elapsedSeconds = s.elapsedSeconds;
    state_.lengthSeconds = s.lengthSeconds;
    state_.trackCount = s.trackCount;
    state_.index = s.index;
    state_.recordCount = s.recordCount;
    // Either value alone counts as a change: the same index with a marker going from 1 to 2 posts
    // 1. A new elapsed time by itself posts 0.
    if (s.index != lastIndex_ || s.marker != lastMarker_) {
      lastIndex_ = s.index;
      lastMarker_ = s.marker;
      changed = true;
    }
    state_.shuffle = (s.flags >> 2) & 1;
    state_.repeat = (s.flags >> 3) & 1;
    state_.playing = s.flags & 1;
    // Keeps the bit in its place, so paused is 0 or 2, while the three flags above are 0 or 1.
    // Test it for nonzero.
    state_.paused = s.flags & 2;
  }
  // Posted with the lock released, so a handler that calls GetState finds stateMutex_ free.
  Post(WM_PLAYER_NOTIFY, changed ? 1 : 0);
}

// ---- sequences ----

void CBoxPlayer::RefreshStatus() {
  // Nothing waits for the answer here; it reaches ApplyStatus through the poll loop or a later
  // exchange.
  SendOnly(Request(kStatus));
  Post(WM_PLAYER_REDRAW, kRedrawStatus);
}

void CBoxPlayer::RefreshTrackInfo() {
  std::wstring texts[3];
  bool complete = true;
  for (int i = 0; i < 3; ++i) {
    const std::uint8_t command = static_cast<std::uint8_t>(kTitle + i);
    const std::uint8_t type = static_cast<std::uint8_t>(4 + i);
    FrameBuffer reply{};
    bool ok = TransactReply(Request(command), reply, kTimeoutMs) != 0;
    // A reply of another type may belong to an earlier request, so the question is put once more.
    // A timeout is not retried.
    if (ok && reply[1] != type) ok = TransactReply(Request(command), reply, kTimeoutMs) != 0 && reply[1] == type;
    if (!ok) {
      if (i == 0) {
        // No title: all three texts go empty and the lines are redrawn.
        std::lock_guard lock(stateMutex_);
        state_.title.clear();
        state_.artist.clear();
        state_.album.clear();
      }
      // A missing title still causes a redraw, to show the emptied lines. If artist or album
      // fails, the texts already stored stay and no redraw is posted.
      complete = i == 0;
      break;
    }
    texts[i] = ReplyText(reply, 6);
    std::lock_guard lock(stateMutex_);
    (i == 0 ? state_.title : i == 1 ? state_.artist : state_.album) = texts[i];
  }
  if (complete) Post(WM_PLAYER_REDRAW, kRedrawInfo);
}

bool CBoxPlayer::IsLinked() const {
  std::lock_guard lock(stateMutex_);
  return state_.linked;
}

void CBoxPlayer::PlayPause() {
  if (!IsLinked()) return;
  // Decided by the last status applied, not by a fresh one from the box.
  SendOnly(Request(IsPlaying() != 0 ? kPause : kPlay));
  RefreshStatus();
}

void CBoxPlayer::NextTrack() {
  if (!IsLinked()) return;
  SendOnly(Request(kNext));
  RefreshTrackInfo();
  RefreshStatus();
}

void CBoxPlayer::PrevTrack() {
  if (!IsLinked()) return;
  SendOnly(Request(kPrev));
  RefreshTrackInfo();
  RefreshStatus();
}

// Changes nothing in state_ itself; shuffle and repeat follow when the box's status arrives.
void CBoxPlayer::SendModeCommand(std::uint8_t command) {
  if (!IsLinked()) return;
  SendOnly(Request(command));
  SendOnly(Request(kStatus));
}

void CBoxPlayer::LoadCategory(int category) {
  if (category < 0 || category >= kCategoryCount) return;
  {
    std::lock_guard lock(stateMutex_);
    if (categories_[static_cast<std::size_t>(category)].loaded) return;
  }
  SendOnly(Request(static_cast<std::uint8_t>(kCategoryBase + category)));
  int count = 0;
  // A count of zero is asked for again, up to four times in all.
  for (int attempt = 0; attempt < 4 && count == 0 && !closing_; ++attempt) {
    FrameBuffer reply{};
    if (TransactStatus(Request(kStatus), reply, kTimeoutMs) && IsStatusReply(reply)) {
      count = static_cast<int>(Get16(reply.data() + 6));
    }
  }
  {
    std::lock_guard lock(stateMutex_);
    categories_[static_cast<std::size_t>(category)] = DB_CATEGORY{};
  }
  if (count == 0) return;
  // Collected outside the lock and moved in at the end, so GetCategory sees an empty entry or a
  // complete one, never half a list.
  std::vector<DB_RECORD> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    FrameBuffer reply{};
    const FrameBuffer request = Request16(kRecordName, static_cast<unsigned>(i));
    bool ok = !closing_ && TransactReply(request, reply, kTimeoutMs) != 0;
    if (ok && reply[1] != 1) ok = TransactReply(request, reply, kTimeoutMs) != 0 && reply[1] == 1;
    if (!ok) return;  // the entry stays empty and unloaded: the next load asks again
    records.push_back({1, i, -1, ReplyText(reply, 4)});
  }
  std::lock_guard lock(stateMutex_);
  auto& entry = categories_[static_cast<std::size_t>(category)];
  entry.records = std::move(records);
  entry.count = count;
  entry.loaded = 1;
}

void CBoxPlayer::SelectAndPlay(int category, int record) {
  if (category < 0 || category >= kCategoryCount || record < 0) return;
  {
    std::lock_guard lock(stateMutex_);
    // Choosing the same record again sends nothing, so playback is not restarted.
    if (state_.lastCategory == category && state_.lastRecord == record) return;
  }
  SendOnly(Request(static_cast<std::uint8_t>(kCategoryBase + category)));
  SendOnly(Request16(kSelect, static_cast<unsigned>(record)));
  SendOnly(Request16(kPlaySelection, 0));
  // Requested before the name, so that its answer can be applied while the name exchange waits and
  // trackCount is up to date when stored below.
  SendOnly(Request(kStatus));
  {
    std::lock_guard lock(stateMutex_);
    state_.lastCategory = category;
    state_.lastRecord = record;
  }
  FrameBuffer reply{};
  if (!TransactReply(Request(kSelectedName), reply, kTimeoutMs)) return;
  {
    std::lock_guard lock(stateMutex_);
    // The old name goes as soon as the box answers, even with the wrong type; if the second try
    // fails too, it stays empty.
    state_.recordName.clear();
  }
  if (reply[1] != 3 && (!TransactReply(Request(kSelectedName), reply, kTimeoutMs) || reply[1] != 3)) return;
  {
    std::lock_guard lock(stateMutex_);
    state_.recordName = ReplyText(reply, 4);
    auto& records = categories_[static_cast<std::size_t>(category)].records;
    // The list is empty if this category was never loaded.
    if (static_cast<std::size_t>(record) < records.size()) {
      records[static_cast<std::size_t>(record)].value = state_.trackCount;
    }
  }
  RefreshTrackInfo();
  RefreshStatus();
}

// ---- copies ----

std::uint8_t CBoxPlayer::IsShuffle() const {
  std::lock_guard lock(stateMutex_);
  // Close leaves the flag standing, so without a link the answer is forced to 0.
  return state_.linked ? state_.shuffle : 0;
}
std::uint8_t CBoxPlayer::IsRepeat() const {
  std::lock_guard lock(stateMutex_);
  return state_.linked ? state_.repeat : 0;
}
std::uint8_t CBoxPlayer::IsPlaying() const {
  std::lock_guard lock(stateMutex_);
  return state_.playing;
}
std::uint8_t CBoxPlayer::IsPaused() const {
  std::lock_guard lock(stateMutex_);
  return state_.paused;
}

BOX_STATE CBoxPlayer::GetState() const {
  std::lock_guard lock(stateMutex_);
  return state_;
}

PANEL_STATE CBoxPlayer::GetPanelState() const {
  // One lock for all the fields, so the panel does not get the title of one moment with the artist
  // of another update's copy.
  std::lock_guard lock(stateMutex_);
  PANEL_STATE p;
  p.linked = state_.linked;
  p.playing = state_.playing;
  p.paused = state_.paused;
  p.shuffle = state_.shuffle;
  p.repeat = state_.repeat;
  p.index = static_cast<std::uint32_t>(state_.index);
  p.trackCount = static_cast<std::uint32_t>(state_.trackCount);
  p.length = state_.lengthSeconds;
  p.elapsed = state_.elapsedSeconds;
  p.title = state_.title;
  p.artist = state_.artist;
  p.album = state_.album;
  p.recordName = state_.recordName;
  return p;
}

DB_CATEGORY CBoxPlayer::GetCategory(int category) const {
  if (category < 0 || category >= kCategoryCount) return {};
  std::lock_guard lock(stateMutex_);
  // A copy, which stays valid while LoadCategory replaces the entry.
  return categories_[static_cast<std::size_t>(category)];
}

}  // namespace vemo::vantis
