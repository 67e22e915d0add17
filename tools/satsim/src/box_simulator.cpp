#include "satsim/box_simulator.h"

#include <algorithm>

namespace vemo::satsim {
namespace {

std::vector<BoxTrack> Numbered(int count, const std::string& artist, const std::string& album, int seconds) {
  std::vector<BoxTrack> tracks;
  for (int i = 1; i <= count; ++i) tracks.push_back({"Song " + std::to_string(i), artist, album, seconds + i});
  return tracks;
}

void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// [L, type, prefix bytes, text]
Bytes TextPayload(std::uint8_t type, int prefix, const std::string& text) {
  Bytes p{0, type};
  for (int i = 0; i < prefix; ++i) p.push_back(static_cast<std::uint8_t>(0xA0 + i));
  p.insert(p.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(text.size(), 200)));
  p[0] = static_cast<std::uint8_t>(p.size() - 1);
  return p;
}

}  // namespace

BoxCatalogue DefaultBoxCatalogue() {
  BoxCatalogue c;
  c[1] = {{"Morning Drive", Numbered(10, "The Box Band", "Sunrise", 180)},
          {"Evening", Numbered(3, "", "", 200)},
          {"Nothing", {}}};
  for (int i = 1; i <= 12; ++i) c[2].push_back({"Singer " + std::to_string(i), Numbered(2, "Singer", "Hits", 150)});
  c[3] = {{"Album A", Numbered(5, "A", "Album A", 120)}, {"Album B", Numbered(6, "B", "Album B", 120)}};
  c[4] = {{"Pop", Numbered(4, "Various", "Pop", 100)}};
  return c;
}

BoxSimulator::BoxSimulator(BoxCatalogue catalogue) : catalogue_(std::move(catalogue)) {
  transport_.SetReceiver([this](std::span<const std::uint8_t> bytes) { OnBytes(bytes); });
  ticker_ = std::thread(&BoxSimulator::Ticker, this);
}

BoxSimulator::~BoxSimulator() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  ticker_.join();
  transport_.SetReceiver({});
}

void BoxSimulator::SetPresent(bool present) {
  std::lock_guard lock(mutex_);
  status_.present = present;
}

void BoxSimulator::SetIdle() {
  std::lock_guard lock(mutex_);
  status_.playing = status_.paused = false;
  status_.playingCategory = 0;
  status_.playingRecord = -1;
  status_.index = 0;
  status_.elapsedSeconds = 0;
}

void BoxSimulator::SetPlaying(int category, int record, int index, bool paused, int elapsedSeconds) {
  std::lock_guard lock(mutex_);
  status_.playingCategory = category;
  status_.playingRecord = record;
  status_.index = index;
  status_.playing = !paused;
  status_.paused = paused;
  status_.elapsedSeconds = elapsedSeconds;
  ++status_.marker;
}

void BoxSimulator::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
}

void BoxSimulator::SetStatusPeriod(std::chrono::milliseconds period) {
  std::lock_guard lock(mutex_);
  period_ = period;
  changed_.notify_all();
}

void BoxSimulator::StatusBeforeReplies(int count) {
  std::lock_guard lock(mutex_);
  statusBefore_ = count;
}

BoxStatus BoxSimulator::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

const std::vector<BoxTrack>* BoxSimulator::TracksLocked() const {
  const int c = status_.playingCategory;
  const int r = status_.playingRecord;
  if (c < 1 || c > 4 || r < 0 || static_cast<std::size_t>(r) >= catalogue_[c].size()) return nullptr;
  return &catalogue_[c][static_cast<std::size_t>(r)].tracks;
}

Bytes BoxSimulator::StatusLocked() const {
  const auto* tracks = TracksLocked();
  const int count = tracks ? static_cast<int>(tracks->size()) : 0;
  const BoxTrack* track = tracks && status_.index >= 0 && status_.index < count
                              ? &(*tracks)[static_cast<std::size_t>(status_.index)]
                              : nullptr;
  const int records =
      status_.category >= 1 && status_.category <= 4 ? static_cast<int>(catalogue_[status_.category].size()) : 0;
  Bytes p{16, 0x00, 0x00, static_cast<std::uint8_t>(status_.present ? 1 : 0)};
  Put16(p, status_.marker);
  Put16(p, static_cast<unsigned>(records));
  Put16(p, static_cast<unsigned>(status_.index));
  Put16(p, static_cast<unsigned>(count));
  p.push_back(static_cast<std::uint8_t>(status_.elapsedSeconds / 60));
  p.push_back(static_cast<std::uint8_t>(status_.elapsedSeconds % 60));
  p.push_back(static_cast<std::uint8_t>((status_.playing ? 1 : 0) | (status_.paused ? 2 : 0) |
                                        (status_.shuffle ? 4 : 0) | (status_.repeat ? 8 : 0)));
  const int length = track ? track->lengthSeconds : 0;
  p.push_back(static_cast<std::uint8_t>(length / 60));
  p.push_back(static_cast<std::uint8_t>(length % 60));
  return p;
}

Bytes BoxSimulator::StatusPayload() const {
  std::lock_guard lock(mutex_);
  return StatusLocked();
}

void BoxSimulator::Send(const Bytes& payload) { transport_.Write(EncodeFrame(payload)); }

void BoxSimulator::SendStatus() { Send(StatusPayload()); }

void BoxSimulator::SendRaw(const Bytes& bytes) { transport_.Write(bytes); }

std::vector<ReceivedFrame> BoxSimulator::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t BoxSimulator::CountCode(std::uint8_t code) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(received_.begin(), received_.end(), [&](const ReceivedFrame& f) { return f.Code() == code; }));
}

bool BoxSimulator::WaitForCode(std::uint8_t code, std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(received_.begin(), received_.end(),
                                                  [&](const ReceivedFrame& f) { return f.Code() == code; })) >= count;
  });
}

void BoxSimulator::ClearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

void BoxSimulator::OnBytes(std::span<const std::uint8_t> bytes) {
  for (const ReceivedFrame& frame : collector_.Feed(bytes)) {
    {
      std::lock_guard lock(mutex_);
      received_.push_back(frame);
      changed_.notify_all();
    }
    if (frame.checksumOk) Handle(frame);
  }
}

void BoxSimulator::Handle(const ReceivedFrame& frame) {
  const Bytes& p = frame.payload;
  if (p.size() < 3) return;
  const std::uint8_t code = p[1];
  const unsigned record16 = p.size() >= 5 ? (unsigned{p[3]} << 8 | p[4]) : 0;
  std::vector<Bytes> out;
  {
    std::lock_guard lock(mutex_);
    if (silent_) return;
    const auto* tracks = TracksLocked();
    const int count = tracks ? static_cast<int>(tracks->size()) : 0;
    const auto textReply = [&](Bytes reply) {
      if (statusBefore_ > 0) {
        --statusBefore_;
        out.push_back(StatusLocked());
      }
      out.push_back(std::move(reply));
    };
    switch (code) {
      case 0x00: out.push_back(StatusLocked()); break;
      case 0x01:
        if (count > 0) {
          status_.playing = true;
          status_.paused = false;
        }
        break;
      case 0x02:
        if (status_.playing) {
          status_.playing = false;
          status_.paused = true;
        }
        break;
      case 0x04:
      case 0x05:
        if (count > 0) {
          status_.index = code == 0x04 ? (status_.index + 1) % count : (status_.index + count - 1) % count;
          status_.elapsedSeconds = 0;
          ++status_.marker;
        }
        break;
      case 0x08: selected_ = static_cast<int>(record16); break;
      case 0x09:
        if (status_.category >= 1 && selected_ < static_cast<int>(catalogue_[status_.category].size())) {
          status_.playingCategory = status_.category;
          status_.playingRecord = selected_;
          status_.index = 0;
          status_.elapsedSeconds = 0;
          ++status_.marker;
          const bool any = TracksLocked() && !TracksLocked()->empty();
          status_.playing = any;
          status_.paused = false;
        }
        break;
      case 0x0A: {
        const int c = status_.category;
        if (c >= 1 && c <= 4 && record16 < catalogue_[c].size()) {
          textReply(TextPayload(1, 4, catalogue_[c][record16].name));
        }
        break;
      }
      case 0x0C: {
        const int c = status_.playingCategory;
        const int r = status_.playingRecord;
        const std::string name = c >= 1 && c <= 4 && r >= 0 && static_cast<std::size_t>(r) < catalogue_[c].size()
                                     ? catalogue_[c][static_cast<std::size_t>(r)].name
                                     : std::string();
        textReply(TextPayload(3, 4, name));
        break;
      }
      case 0x0D:
      case 0x0E:
      case 0x0F: {
        const BoxTrack* t =
            tracks && status_.index < count ? &(*tracks)[static_cast<std::size_t>(status_.index)] : nullptr;
        const std::string text = !t ? std::string() : code == 0x0D ? t->title : code == 0x0E ? t->artist : t->album;
        textReply(TextPayload(static_cast<std::uint8_t>(code - 0x0D + 4), 6, text));
        break;
      }
      case 0x10: status_.shuffle = true; break;
      case 0x11: status_.shuffle = false; break;
      case 0x12: status_.repeat = true; break;
      case 0x13: status_.repeat = false; break;
      default:
        if (code >= 0x81 && code <= 0x84) status_.category = code - 0x80;
        break;
    }
  }
  for (const Bytes& payload : out) Send(payload);
}

// The playing time runs on in whole seconds; a status frame goes out every period.
void BoxSimulator::Ticker() {
  auto lastSecond = std::chrono::steady_clock::now();
  auto lastStatus = lastSecond;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    changed_.wait_for(lock, std::chrono::milliseconds(50));
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSecond >= std::chrono::seconds(1)) {
      lastSecond = now;
      if (status_.playing) ++status_.elapsedSeconds;
    }
    if (period_.count() > 0 && now - lastStatus >= period_ && !silent_) {
      lastStatus = now;
      const Bytes status = StatusLocked();
      lock.unlock();
      Send(status);
      lock.lock();
    }
  }
}

}  // namespace vemo::satsim
