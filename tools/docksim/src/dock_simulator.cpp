/*
 * A worker thread polls the master side of a pseudo-terminal and turns incoming bytes into checked
 * frames, which pass from OnBytes through HandleRequest to HandleGroup4. Answers go back through
 * Ack or Reply and WriteFrame, and between reads Tick moves the playback on and sends
 * notifications. Settings, status and recorded frames are shared with calling threads under
 * mutex_; it isn't recursive, so it must be released before anything is sent. writeMutex_
 * separately guards writes to the terminal and its closing.
 */
#include "docksim/dock_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vemo::docksim {
namespace {

constexpr std::uint16_t kAck = 0x0001;
constexpr std::uint8_t kOk = 0;
constexpr std::uint8_t kBadParameter = 2;
constexpr std::uint8_t kNotInMode = 4;
constexpr std::uint8_t kUnknown = 5;
constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

// Raw mode turns off echo, line editing and newline translation, which would otherwise alter
// binary frames. If the settings can't be read, the terminal stays as it is.
void MakeRaw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return;
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
}

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Highest byte first: 200000 (0x00030D40) goes out as 00 03 0D 40.
void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Too short an input reads as 0, which is also a valid index, so callers check the payload size
// themselves.
std::uint32_t Get32(const Bytes& in, std::size_t at) {
  if (in.size() < at + 4) return 0;
  return std::uint32_t{in[at]} << 24 | std::uint32_t{in[at + 1]} << 16 | std::uint32_t{in[at + 2]} << 8 | in[at + 3];
}

// The three bytes that open a group-4 payload: Group4(0x001D) gives 04 00 1D.
Bytes Group4(std::uint16_t command) {
  return {0x04, static_cast<std::uint8_t>(command >> 8), static_cast<std::uint8_t>(command & 0xFF)};
}

void SleepFor(std::chrono::microseconds span) {
  if (span.count() > 0) std::this_thread::sleep_for(span);
}

}  // namespace

std::uint8_t FrameChecksum(const Bytes& payload) {
  unsigned sum = static_cast<unsigned>(payload.size());
  for (auto b : payload) sum += b;
  // For payload 00 01 04 the sum is 3 + 5 = 8, so the checksum is F8. The outer mask turns 0x100
  // into 0 when the sum is already a multiple of 256.
  return static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF);
}

// The length has one byte on the wire, so the payload must not exceed 255 bytes; the text replies
// stay below that by cutting names at 200.
Bytes MakeFrame(const Bytes& payload) {
  Bytes frame;
  frame.reserve(payload.size() + 4);
  frame.push_back(0xFF);
  frame.push_back(0x55);
  frame.push_back(static_cast<std::uint8_t>(payload.size()));
  for (auto b : payload) frame.push_back(b);
  frame.push_back(FrameChecksum(payload));
  return frame;
}

// On failure master_ stays or becomes -1 and no thread starts, which is what IsReady reports.
DockSimulator::DockSimulator(Catalogue catalogue) : catalogue_(std::move(catalogue)), clock_(SteadyMs) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  char name[128];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  devicePath_ = name;
  // The dock keeps its own descriptor on the slave side, so a client closing the device doesn't
  // hang up the terminal and another can open it later.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ >= 0) MakeRaw(slave_);
  MakeRaw(master_);
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Started last, because Run uses the descriptors without a lock.
  thread_ = std::thread(&DockSimulator::Run, this);
}

DockSimulator::~DockSimulator() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    // Wakes poll in Run. The join must come before the descriptors are closed, or the thread could
    // still be polling them.
    [[maybe_unused]] const auto n = ::write(stopFd_, &one, sizeof one);
    thread_.join();
  }
  std::lock_guard lock(writeMutex_);
  for (int fd : {stopFd_, slave_, master_}) {
    if (fd >= 0) ::close(fd);
  }
}

// ---- scenario settings ----

void DockSimulator::SetClock(Clock clock) {
  std::lock_guard lock(mutex_);
  // Taken by the old clock before the swap and then used as the new base; otherwise the difference
  // between two unrelated clocks would count as playing time. With 5000 ms played and a new clock
  // at 0, the track stays at 5000. The clock is called with mutex_ held, so it must not call back
  // into methods that lock it.
  const std::uint32_t elapsed = ElapsedLocked();
  clock_ = std::move(clock);
  status_.elapsedMs = elapsed;
  startedAt_ = clock_();
  lastNotify_ = startedAt_;
}

void DockSimulator::SetCatalogue(Catalogue catalogue) {
  std::lock_guard lock(mutex_);
  // The playing and selected numbers are kept, and later lookups apply them to the new catalogue.
  catalogue_ = std::move(catalogue);
}

void DockSimulator::SetStopped() {
  std::lock_guard lock(mutex_);
  status_.state = PlayState::Stopped;
  status_.playingCategory = 0;
  status_.playingRecord = -1;
  status_.index = kNoIndex;
  status_.trackCount = 0;
  status_.elapsedMs = 0;
  selectedCategory_ = 0;
  selectedRecord_ = -1;
}

void DockSimulator::SetPlaying(int category, int record, std::uint32_t index, bool paused) {
  std::lock_guard lock(mutex_);
  status_.playingCategory = category;
  status_.playingRecord = record;
  // PlayListLocked reads the category and record just stored, so these must be set first. A pair
  // that names no record gives a track count of 0.
  const auto* list = PlayListLocked();
  status_.trackCount = list ? static_cast<std::uint32_t>(list->size()) : 0;
  StartTrackLocked(index);
  status_.state = paused ? PlayState::Paused : PlayState::Playing;
}

void DockSimulator::SetModes(std::uint8_t shuffle, std::uint8_t repeat) {
  std::lock_guard lock(mutex_);
  status_.shuffle = shuffle;
  status_.repeat = repeat;
}

DockStatus DockSimulator::Status() const {
  std::lock_guard lock(mutex_);
  DockStatus s = status_;
  // While playing, the stored elapsedMs is only the value at startedAt_, so the copy gets the time
  // worked out for this moment.
  s.elapsedMs = ElapsedLocked();
  return s;
}

void DockSimulator::SetNotifyPeriod(std::chrono::milliseconds period) {
  std::lock_guard lock(mutex_);
  notifyPeriod_ = period;
}

void DockSimulator::FailProbes(int count) {
  std::lock_guard lock(mutex_);
  // HandleGroup4 counts down positive values only, so a negative count goes on failing until it is
  // set again.
  probeFailures_ = count;
}
void DockSimulator::FailCommand(std::uint16_t command, int count) {
  // There is one slot: a second call replaces the earlier command and its remaining count.
  std::lock_guard lock(mutex_);
  failCommand_ = command;
  failCount_ = count;
}
void DockSimulator::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
}
void DockSimulator::SetReplyDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}
void DockSimulator::SetByteGap(std::chrono::milliseconds gap) {
  std::lock_guard lock(mutex_);
  byteGap_ = gap;
}
void DockSimulator::CorruptReplies(int count) {
  std::lock_guard lock(mutex_);
  corrupt_ = count;
}
void DockSimulator::SetGarbageBeforeReplies(Bytes garbage) {
  std::lock_guard lock(mutex_);
  garbage_ = std::move(garbage);
}
void DockSimulator::NotifyBeforeReplies(int count) {
  std::lock_guard lock(mutex_);
  notifyBefore_ = count;
}
void DockSimulator::SetBaud(unsigned baud) {
  std::lock_guard lock(mutex_);
  baud_ = baud;
}

// Stops the thread first, then closes the terminal. mutex_ is released before the join because the
// worker may need it to finish its current step. Setting the descriptors to -1 makes WriteBytes
// return without writing and keeps the destructor from closing them twice; stopFd_ is left to the
// destructor.
void DockSimulator::HangUp() {
  {
    std::lock_guard lock(mutex_);
    hungUp_ = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto n = ::write(stopFd_, &one, sizeof one);
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  std::lock_guard lock(writeMutex_);
  for (int* fd : {&slave_, &master_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

// ---- records ----

void DockSimulator::Record(bool fromDock, const Bytes& payload) {
  std::lock_guard lock(mutex_);
  frames_.push_back({std::chrono::steady_clock::now(), fromDock, payload});
  // Wakes WaitFor, which tests its condition again over the longer list.
  changed_.notify_all();
}

std::vector<FrameRecord> DockSimulator::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<Bytes> DockSimulator::Requests() const {
  std::lock_guard lock(mutex_);
  std::vector<Bytes> out;
  for (const auto& f : frames_) {
    if (!f.fromDock) out.push_back(f.payload);
  }
  return out;
}

namespace {
bool IsCommand(const Bytes& p, std::uint16_t command) {
  // The size test comes first, so short payloads are rejected before their bytes are read.
  return p.size() >= 3 && p[0] == 0x04 && (std::uint16_t{p[1]} << 8 | p[2]) == command;
}
std::size_t Count(const std::vector<FrameRecord>& frames, std::uint16_t command) {
  return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), [&](const FrameRecord& f) {
    return !f.fromDock && IsCommand(f.payload, command);
  }));
}
}  // namespace

std::size_t DockSimulator::CountRequests(std::uint16_t command) const { return Count(Frames(), command); }

std::size_t DockSimulator::CountModeRequests(std::uint8_t mode) const {
  const auto frames = Frames();
  return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), [&](const FrameRecord& f) {
    return !f.fromDock && f.payload.size() == 3 && f.payload[0] == 0 && f.payload[1] == 0x01 && f.payload[2] == mode;
  }));
}

bool DockSimulator::WaitFor(const std::function<bool(const std::vector<FrameRecord>&)>& done,
                            std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The condition is also tested on entry, so frames already recorded can satisfy it at once. It
  // runs with mutex_ held and must look only at the list it is given: calling Frames or Status
  // from it would deadlock.
  return changed_.wait_for(lock, limit, [&] { return done(frames_); });
}

bool DockSimulator::WaitForRequests(std::uint16_t command, std::size_t count, std::chrono::milliseconds limit) const {
  return WaitFor([&](const std::vector<FrameRecord>& f) { return Count(f, command) >= count; }, limit);
}

void DockSimulator::ClearFrames() {
  std::lock_guard lock(mutex_);
  frames_.clear();
}

// ---- the line ----

void DockSimulator::WriteBytes(const std::uint8_t* data, std::size_t size) {
  // Held for the whole call, so a frame passed in one piece can't be mixed with bytes from another
  // thread.
  std::lock_guard lock(writeMutex_);
  std::size_t done = 0;
  while (master_ >= 0 && done < size) {
    const ssize_t n = ::write(master_, data + done, size - done);
    if (n > 0) {
      // A terminal may accept only part of the data, so the loop carries on from there.
      // Interrupted and would-block writes are tried again; another error drops the rest.
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    }
  }
}

void DockSimulator::SendRaw(const Bytes& bytes) { WriteBytes(bytes.data(), bytes.size()); }

void DockSimulator::WriteFrame(const Bytes& payload, bool corrupt) {
  Bytes frame = MakeFrame(payload);
  // XOR with a non-zero value is certain to change the checksum: F8 becomes A2.
  if (corrupt) frame.back() = static_cast<std::uint8_t>(frame.back() ^ 0x5A);
  std::chrono::milliseconds gap;
  unsigned baud;
  {
    // The settings are copied so that the lock isn't held during the sleeps below, and because
    // Record takes it itself.
    std::lock_guard lock(mutex_);
    gap = byteGap_;
    baud = baud_;
  }
  // Recorded before the bytes go out, so a client that has seen the frame finds it in the records.
  // The record holds the plain payload even when the checksum is spoiled.
  Record(true, payload);
  if (gap.count() > 0) {
    for (auto b : frame) {
      WriteBytes(&b, 1);
      std::this_thread::sleep_for(gap);
    }
  } else {
    WriteBytes(frame.data(), frame.size());
  }
  // Ten bits per byte, counting start and stop bits: a 10-byte frame at 9600 baud takes 10 *
  // 10000000 / 9600 = 10416 microseconds.
  if (baud > 0) SleepFor(std::chrono::microseconds(frame.size() * 10'000'000ull / baud));
}

void DockSimulator::SendNotification(std::uint8_t kind, std::uint32_t value) {
  Bytes p = Group4(0x0027);
  p.push_back(kind);
  Put32(p, value);
  WriteFrame(p, false);
}

void DockSimulator::Reply(Bytes payload) {
  std::chrono::milliseconds delay;
  Bytes garbage;
  bool corrupt = false;
  bool notify = false;
  std::uint32_t elapsed = 0;
  {
    std::lock_guard lock(mutex_);
    // A silent dock returns before the counters below, so suppressed replies don't use up pending
    // corruptions or notifications.
    if (silent_) return;
    delay = delay_;
    garbage = garbage_;
    if (corrupt_ > 0) {
      --corrupt_;
      corrupt = true;
    }
    if (notifyBefore_ > 0) {
      --notifyBefore_;
      notify = true;
      elapsed = ElapsedLocked();
    }
  }
  // The delay comes first, then the garbage, the notification and the answer. All of it happens on
  // a copy of the settings, since SendNotification and WriteFrame lock mutex_ again.
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
  if (!garbage.empty()) SendRaw(garbage);
  if (notify) SendNotification(4, elapsed);
  WriteFrame(payload, corrupt);
}

void DockSimulator::Ack(std::uint16_t command, std::uint8_t status) {
  Bytes p = Group4(kAck);
  p.push_back(status);
  p.push_back(static_cast<std::uint8_t>(command >> 8));
  p.push_back(static_cast<std::uint8_t>(command & 0xFF));
  Reply(std::move(p));
}

void DockSimulator::Run() {
  std::uint8_t buffer[512];
  while (true) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    // The 10 ms limit lets Tick run while the line is idle, so playback and notifications don't
    // depend on incoming requests.
    const int ready = ::poll(fds, 2, 10);
    if (ready < 0 && errno != EINTR) break;
    // The event is not read back, so it stays set. Checking it before the terminal means no
    // further request is taken once a stop was asked for.
    if (fds[1].revents & POLLIN) break;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) OnBytes(buffer, static_cast<std::size_t>(n));
    }
    Tick();
  }
}

// Bytes arrive in arbitrary pieces, so they gather in inbound_ and `at` marks how far they are
// used up. Only the calls made from Run touch inbound_, hence no lock.
void DockSimulator::OnBytes(const std::uint8_t* data, std::size_t size) {
  inbound_.insert(inbound_.end(), data, data + size);
  std::size_t at = 0;
  while (true) {
    while (at + 1 < inbound_.size() && !(inbound_[at] == 0xFF && inbound_[at + 1] == 0x55)) ++at;
    if (at + 3 > inbound_.size()) break;
    const std::size_t length = inbound_[at + 2];
    // A frame takes length + 4 bytes: FF 55, the length and the checksum, so a 3-byte payload
    // needs 7. An incomplete one stays in the buffer until more arrives.
    if (at + length + 4 > inbound_.size()) break;
    Bytes payload(inbound_.begin() + static_cast<std::ptrdiff_t>(at + 3),
                  inbound_.begin() + static_cast<std::ptrdiff_t>(at + 3 + length));
    if (FrameChecksum(payload) != inbound_[at + 3 + length]) {
      ++at;  // not a frame after all: look again from the next byte
      continue;
    }
    at += length + 4;
    unsigned baud;
    {
      std::lock_guard lock(mutex_);
      baud = baud_;
    }
    // Waits out the time the request would spend on the line before recording it, so its time
    // stamp is that of its last byte.
    if (baud > 0) SleepFor(std::chrono::microseconds((length + 4) * 10'000'000ull / baud));
    Record(false, payload);
    HandleRequest(payload);
  }
  // Removes handled frames and skipped noise together. A single leftover byte is kept, as it may
  // be the FF of a frame whose 55 is still to come.
  inbound_.erase(inbound_.begin(), inbound_.begin() + static_cast<std::ptrdiff_t>(std::min(at, inbound_.size())));
}

// Mode requests are answered in either mode, while group-4 ones must first pass the extended-mode
// check. Empty payloads, other groups and group-4 payloads without a full command are dropped
// without a reply.
void DockSimulator::HandleRequest(const Bytes& payload) {
  if (payload.empty()) return;
  if (payload[0] == 0x00) {
    if (payload.size() >= 3 && payload[1] == 0x01) {
      {
        std::lock_guard lock(mutex_);
        if (payload[2] == 4) status_.extendedMode = true;
        if (payload[2] == 2) {
          status_.extendedMode = false;
          // Leaving the extended mode also ends notifications; entering it again needs a new
          // 0x0026 to get them back.
          status_.notifications = false;
        }
      }
      Reply({0x00, 0x02, kOk, 0x01});
    }
    return;
  }
  if (payload[0] != 0x04 || payload.size() < 3) return;
  const std::uint16_t command = static_cast<std::uint16_t>(payload[1] << 8 | payload[2]);
  if (!Status().extendedMode) {
    Ack(command, kNotInMode);
    return;
  }
  HandleGroup4(command, payload);
}

// Null when nothing has been chosen or the numbers don't fit the catalogue. The pointer leads into
// catalogue_, so it may be used only while mutex_ is held: SetCatalogue can replace the lists.
const std::vector<Track>* DockSimulator::PlayListLocked() const {
  const int c = status_.playingCategory;
  const int r = status_.playingRecord;
  if (c < 1 || c > 4 || r < 0 || static_cast<std::size_t>(r) >= catalogue_.categories[c].size()) return nullptr;
  return &catalogue_.categories[c][static_cast<std::size_t>(r)].tracks;
}

std::uint32_t DockSimulator::ElapsedLocked() const {
  if (status_.state != PlayState::Playing) return status_.elapsedMs;
  const std::int64_t now = clock_();
  // With elapsedMs 3000, startedAt_ 10000 and the clock at 12500 this gives 5500. A clock that has
  // gone backwards adds nothing.
  return static_cast<std::uint32_t>(status_.elapsedMs + std::max<std::int64_t>(0, now - startedAt_));
}

// Rewinds to the start of a track and restarts the notify period; state and track count are left
// to the caller.
void DockSimulator::StartTrackLocked(std::uint32_t index) {
  status_.index = index;
  status_.elapsedMs = 0;
  startedAt_ = clock_();
  lastNotify_ = startedAt_;
}

// Works out the answer under the lock as either a status in ackStatus or a payload in `reply`,
// then unlocks and sends it.
void DockSimulator::HandleGroup4(std::uint16_t command, const Bytes& p) {
  std::unique_lock lock(mutex_);
  const auto* list = PlayListLocked();
  const auto trackAt = [&](std::uint32_t index) -> const Track* {
    if (!list || index >= list->size()) return nullptr;
    return &(*list)[index];
  };
  Bytes reply;
  std::uint8_t ackStatus = 0xFF;  // 0xFF: no acknowledgement, `reply` instead
  // Handled before the switch, so a request made to fail leaves the dock's state unchanged.
  if (failCount_ > 0 && command == failCommand_) {
    --failCount_;
    lock.unlock();
    Ack(command, kBadParameter);
    return;
  }
  switch (command) {
    case 0x0012:
      if (probeFailures_ != 0) {
        if (probeFailures_ > 0) --probeFailures_;
        ackStatus = kBadParameter;
        break;
      }
      reply = Group4(0x0013);
      reply.push_back(1);
      reply.push_back(12);
      break;
    case 0x0016:
      selectedCategory_ = 0;
      selectedRecord_ = -1;
      ackStatus = kOk;
      break;
    case 0x0017: {
      // Three bytes of group and command, one of category and four of record make 8. A shorter
      // request gets category -1 and fails the range test, which comes first so that the array
      // isn't indexed with it.
      const int category = p.size() >= 8 ? p[3] : -1;
      const std::uint32_t record = Get32(p, 4);
      if (category < 1 || category > 4 || record >= catalogue_.categories[category].size()) {
        ackStatus = kBadParameter;
        break;
      }
      // This only remembers the choice; what is playing goes on until 0x0028 takes it over.
      selectedCategory_ = category;
      selectedRecord_ = static_cast<int>(record);
      ackStatus = kOk;
      break;
    }
    case 0x0018: {
      const int category = p.size() >= 4 ? p[3] : -1;
      if (category < 1 || category > 4) {
        ackStatus = kBadParameter;
        break;
      }
      reply = Group4(0x0019);
      Put32(reply, static_cast<std::uint32_t>(catalogue_.categories[category].size()));
      break;
    }
    case 0x001A: {
      // Twelve bytes are required, though the last four are not read: a reply carries one record
      // whatever they hold.
      const int category = p.size() >= 12 ? p[3] : -1;
      const std::uint32_t first = Get32(p, 4);
      if (category < 1 || category > 4 || first >= catalogue_.categories[category].size()) {
        ackStatus = kBadParameter;
        break;
      }
      reply = Group4(0x001B);
      Put32(reply, first);
      const std::string& name = catalogue_.categories[category][first].name;
      // With the name cut at 200 bytes the payload is at most 3 + 4 + 200 = 207, which fits the
      // length byte.
      reply.insert(reply.end(), name.begin(),
                   name.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(name.size(), 200)));
      break;
    }
    case 0x001C: {
      reply = Group4(0x001D);
      const Track* t = trackAt(status_.index);
      Put32(reply, t ? t->lengthMs : 0);
      Put32(reply, ElapsedLocked());
      reply.push_back(static_cast<std::uint8_t>(status_.state));
      break;
    }
    case 0x001E:
      reply = Group4(0x001F);
      Put32(reply, list ? status_.index : kNoIndex);
      break;
    case 0x0020:
    case 0x0022:
    case 0x0024: {
      // A short request and an index past the list both end as a null track and get the same
      // failure.
      const Track* t = p.size() >= 7 ? trackAt(Get32(p, 3)) : nullptr;
      if (!t) {
        ackStatus = kBadParameter;
        break;
      }
      // The answer's number is one above the request's: 0x0022 gives 0x0023.
      reply = Group4(static_cast<std::uint16_t>(command + 1));
      const std::string& text = command == 0x0020 ? t->title : command == 0x0022 ? t->artist : t->album;
      reply.insert(reply.end(), text.begin(),
                   text.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(text.size(), 200)));
      break;
    }
    case 0x0026:
      status_.notifications = p.size() >= 4 && p[3] != 0;
      // The first time notification comes a full period after this request, not at once.
      lastNotify_ = clock_();
      ackStatus = kOk;
      break;
    case 0x0028:
      if (selectedCategory_ == 0) {
        ackStatus = kBadParameter;
        break;
      }
      status_.playingCategory = selectedCategory_;
      status_.playingRecord = selectedRecord_;
      // Looked up again because the playing record has just changed. A record without tracks is
      // still acknowledged as a success, but leaves the dock stopped with no index.
      list = PlayListLocked();
      status_.trackCount = list ? static_cast<std::uint32_t>(list->size()) : 0;
      if (status_.trackCount == 0) {
        status_.state = PlayState::Stopped;
        status_.index = kNoIndex;
      } else {
        StartTrackLocked(0);
        status_.state = PlayState::Playing;
      }
      ackStatus = kOk;
      break;
    case 0x0029:
      if (status_.state == PlayState::Playing) {
        // Must come before the state changes: once paused, ElapsedLocked returns the stored value
        // and the time since startedAt_ would be lost.
        status_.elapsedMs = ElapsedLocked();
        status_.state = PlayState::Paused;
      } else if (status_.state == PlayState::Paused || (list && !list->empty())) {
        if (status_.index >= status_.trackCount) StartTrackLocked(0);
        // Counting starts again from now, so the time spent paused is not added to the track.
        startedAt_ = clock_();
        status_.state = PlayState::Playing;
      }
      ackStatus = kOk;
      break;
    case 0x002C:
      reply = Group4(0x002D);
      reply.push_back(status_.shuffle);
      break;
    case 0x002E:
      if (p.size() < 4 || p[3] > 2) {
        ackStatus = kBadParameter;
        break;
      }
      status_.shuffle = p[3];
      ackStatus = kOk;
      break;
    case 0x002F:
      reply = Group4(0x0030);
      reply.push_back(status_.repeat);
      break;
    case 0x0031:
      if (p.size() < 4 || p[3] > 2) {
        ackStatus = kBadParameter;
        break;
      }
      status_.repeat = p[3];
      ackStatus = kOk;
      break;
    case 0x0035:
      reply = Group4(0x0036);
      Put32(reply, status_.trackCount);
      break;
    case 0x0037: {
      const std::uint32_t index = Get32(p, 3);
      // The size is tested as well because Get32 gives 0 for a short request, and index 0 may well
      // exist.
      if (p.size() < 7 || !trackAt(index)) {
        ackStatus = kBadParameter;
        break;
      }
      const bool paused = status_.state == PlayState::Paused;
      StartTrackLocked(index);
      // A paused dock jumps to the track and stays paused; a stopped one starts playing.
      if (!paused) status_.state = PlayState::Playing;
      ackStatus = kOk;
      break;
    }
    default: ackStatus = kUnknown; break;
  }
  // Ack and Reply lock mutex_ themselves, so sending with it held would deadlock.
  lock.unlock();
  if (ackStatus != 0xFF) {
    Ack(command, ackStatus);
  } else {
    Reply(std::move(reply));
  }
}

// The playing time moves on by the clock: a finished track gives way to the next as the repeat mode
// says, and the notifications go out while they are on.
void DockSimulator::Tick() {
  std::vector<Bytes> out;
  {
    std::lock_guard lock(mutex_);
    if (hungUp_ || status_.state != PlayState::Playing) return;
    const auto* list = PlayListLocked();
    if (!list || status_.index >= list->size()) return;
    const std::uint32_t length = (*list)[status_.index].lengthMs;
    // A track of length 0 has no end and goes on until a request or a setting changes it.
    if (length > 0 && ElapsedLocked() >= length) {
      std::uint32_t next = status_.index;
      if (status_.repeat != 1) ++next;
      // After index 11 of 12 tracks, repeat 2 goes back to 0 and repeat 0 stops with the index
      // still at 11. Repeat 1 stays on its own track and doesn't reach this point.
      if (next >= list->size()) {
        if (status_.repeat == 2) {
          next = 0;
        } else {
          status_.state = PlayState::Stopped;
          status_.elapsedMs = 0;
          next = status_.index;
        }
      }
      StartTrackLocked(next);
      if (status_.notifications) {
        Bytes p = Group4(0x0027);
        p.push_back(1);
        Put32(p, next);
        out.push_back(std::move(p));
      }
    } else if (status_.notifications && clock_() - lastNotify_ >= notifyPeriod_.count()) {
      // The next period counts from now rather than from when this one was due, so a late tick
      // doesn't cause a burst of notifications.
      lastNotify_ = clock_();
      Bytes p = Group4(0x0027);
      p.push_back(4);
      Put32(p, ElapsedLocked());
      out.push_back(std::move(p));
    }
  }
  // Sent after the lock is released, as WriteFrame takes it. Going past Reply means silence, reply
  // delay, garbage and corruption don't affect these frames.
  for (const auto& p : out) WriteFrame(p, false);
}

}  // namespace vemo::docksim
