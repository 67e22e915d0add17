/*
 * Commands are queued on the LinkWorker and go out in call order. An exchange takes the same
 * queue; its result returns through Complete, a kLinkDoneMsg to the owner and RunCompletions,
 * which applies it on the window thread. Frames reach OnFrame on the reader thread, so channel_,
 * satType_ and the texts are touched only under data_, while band, state and banks belong to the
 * window thread and need no lock. Changes to the presets are written to the settings file at once.
 */
#include "stelmar/sat_tuner.h"

#include "link_worker.h"
#include "stelmar/sat_messages.h"

#include <base/atomic_file.h>
#include <base/vpath.h>
#include <util/charset.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace vemo::stelmar {
namespace {

using framelink::FrameBuffer;

// UTF-8 bytes as the receiver sends them, cut to what the fields hold when asked.
std::wstring DecodeText(const std::uint8_t* bytes, int length, bool cut) {
  if (length <= 0) return {};
  // One wide character per byte is enough, since UTF-8 never decodes to more characters than it
  // has bytes; the extra element holds the terminator.
  std::vector<wchar_t> out(static_cast<std::size_t>(length) + 1);
  CCharsetUtil::DecodeFromUTF8(bytes, length, out.data());
  std::wstring text(out.data());
  return cut ? CutToField(text) : text;
}

}  // namespace

// link_ is built from the parts_ member, not the parameter, so parts_ must stay declared before
// it. The port name remains in parts_ for Open.
CSatTuner::CSatTuner(SatTunerParts parts)
    : parts_(std::move(parts)), link_(std::move(parts_.link)), worker_(std::make_unique<LinkWorker>()) {}

CSatTuner::~CSatTuner() {
  // The order matters: the abort frees a job that waits for a reply, Finish runs the rest and
  // joins the thread, and only then can the link close with no job still using it.
  link_.AbortWaits();
  worker_->Finish();
  link_.Close();
}

void CSatTuner::SetOwner(ISatTunerHost* host) {
  // Until a host is set, posts, timers, loading and saving do nothing.
  host_ = host;
  link_.SetOwner(this);
}

void CSatTuner::Post(UINT message, WPARAM wParam) {
  if (host_) host_->PostToOwner(message, wParam);
}

void CSatTuner::Send(std::initializer_list<std::uint8_t> payload) {
  // The bytes are copied into a buffer that the job owns, because the initializer list is gone
  // before the link thread runs. The first byte counts those after it, as in {2, 0x1E, 1}.
  FrameBuffer request{};
  std::copy(payload.begin(), payload.end(), request.begin());
  worker_->Post([this, request] { link_.SendOnly(request); });
}

void CSatTuner::SendTune(int channel) { Send({4, 0x27, 1, 0, static_cast<std::uint8_t>(channel)}); }

void CSatTuner::Complete(std::function<void()> apply) {
  {
    std::lock_guard lock(completionsLock_);
    // Queued before the post, so the owner finds the result when the message arrives.
    completions_.push_back(std::move(apply));
  }
  Post(kLinkDoneMsg);
}

void CSatTuner::RunCompletions() {
  for (;;) {
    std::function<void()> apply;
    {
      std::lock_guard lock(completionsLock_);
      if (completions_.empty()) return;
      apply = std::move(completions_.front());
      completions_.pop_front();
    }
    // Runs outside the lock, so the link thread can queue further results meanwhile and a callback
    // may start new work. The loop drains the queue, so one message may apply several results and
    // a later one find none.
    apply();
  }
}

bool CSatTuner::WaitLinkIdle(std::chrono::milliseconds timeout) { return worker_->WaitIdle(timeout); }

void CSatTuner::Open() {
  // Opening is itself a job, so it runs ahead of the start-up commands queued below.
  worker_->Post([this] { link_.Open(parts_.portName); });
  Send({3, 0x35, 1, static_cast<std::uint8_t>(SatType())});
  Send({2, 0x1F, 1});
  state_ = SAT_IDLE;
  Send({3, 0x26, 1, 0});
  Post(kTunerReadyMsg);
}

void CSatTuner::Close() {
  SaveFile();
  state_ = SAT_OFF;
  // An exchange waiting for a silent receiver gives up, so that the shut-down goes out at once.
  link_.AbortWaits();
  worker_->Post([this] { link_.AbortWaits(); });
  Send({2, 0x21, 1});
  // Waits for the shut-down command to go out before the link closes. From here on the worker
  // drops new jobs, so later commands have no effect.
  worker_->Finish();
  link_.Close();
}

void CSatTuner::GetStatus(std::function<void()> then) {
  worker_->Post([this, then = std::move(then)]() mutable {
    FrameBuffer request{2, 0x1E, 1};
    FrameBuffer reply{};
    const bool arrived = link_.Transact(request, reply, kReplyTimeoutMs) == 1;
    // Completes even when no reply came, so the preset match and the callback still run, then with
    // the channel already held.
    Complete([this, reply, arrived, then = std::move(then)] {
      ApplyStatus(reply, arrived);
      if (then) then();
    });
  });
}

void CSatTuner::ApplyStatus(const FrameBuffer& reply, bool arrived) {
  int channel = 0;
  {
    std::lock_guard lock(data_);
    if (arrived && reply[1] == 0x1E && reply[0] >= 5) channel_ = reply[5];
    channel = channel_;
  }
  // Forgets the slot of the band being left, then takes the first match from the first bank on.
  // With channel 7 in bank 0 slot 1 and also in bank 2, the band becomes 0 even if it was 2.
  // Without a match the band stays and has no current slot.
  banks_.index[band_] = -1;
  for (int b = 0; b < kBankCount; ++b) {
    for (int s = 0; s < kSlotCount; ++s) {
      const SAT_PRESET& p = banks_.At(b, s);
      if (p.valid && p.channel == channel) {
        band_ = b;
        banks_.index[b] = s;
        offPreset_ = false;
        return;
      }
    }
  }
  offPreset_ = true;
}

void CSatTuner::RecallPreset(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  banks_.index[band_] = slot;
  state_ = SAT_IDLE;
  offPreset_ = false;
  const SAT_PRESET preset = banks_.At(band_, slot);
  SendTune(preset.channel);
  Send({2, 0x1E, 1});
  ClearTexts();
  RequestTexts();
  {
    // Puts the stored channel and texts in place without waiting for the receiver; frames that
    // come later replace them.
    std::lock_guard lock(data_);
    channel_ = preset.channel;
    category_ = preset.category;
    name_ = preset.name;
  }
  Post(kTuneChangedMsg);
}

void CSatTuner::SelectBand(int band) {
  if (band < 0 || band >= kBankCount) return;
  // Off a preset, changing the band only switches the bank and leaves the station playing.
  // Otherwise the bank's current slot, if it has one, is tuned.
  if (offPreset_) {
    band_ = band;
    banks_.index[band] = -1;
    Post(kStationInfoMsg, 1);
  } else {
    band_ = band;
    if (banks_.index[band] >= 0) {
      RecallPreset(banks_.index[band]);
    } else {
      Post(kStationInfoMsg, 1);
    }
  }
  Post(kRefreshAllMsg);
}

void CSatTuner::SetChannel(int channel) {
  SendTune(channel);
  {
    std::lock_guard lock(data_);
    // Keeps the same low byte that SendTune sends: 300 becomes 44 in both places.
    channel_ = channel & 0xFF;
  }
  RequestTexts();
  Send({2, 0x2A, 1});
  Send({2, 0x2B, 1});
  Post(kRefreshAllMsg);
}

// Leaves channel_ as it was, unlike SetChannel; a status reply or frame brings the new number.
void CSatTuner::TuneChannel(int channel) {
  SendTune(channel);
  ClearTexts();
  RequestTexts();
  if (host_) host_->SetOwnerTimer(kStatusTimer, kStatusTimerMs);
}

void CSatTuner::SeekUp() {
  offPreset_ = false;
  state_ = SAT_IDLE;
  Send({2, 0x23, 1});
  ClearTexts();
  RequestTexts();
  if (host_) host_->SetOwnerTimer(kStatusTimer, kStatusTimerMs);
}

void CSatTuner::SeekDown() {
  offPreset_ = false;
  state_ = SAT_IDLE;
  Send({2, 0x22, 1});
  ClearTexts();
  RequestTexts();
  if (host_) host_->SetOwnerTimer(kStatusTimer, kStatusTimerMs);
}

void CSatTuner::StartScan() {
  state_ = SAT_SCAN;
  SendTune(SatType() == 0 ? 184 : 1);
  ClearTexts();
  RequestTexts();
  Post(kRefreshAllMsg);
}

// Sends the same code as SeekDown but leaves state_ alone and sets no timer.
void CSatTuner::ScanStep() {
  offPreset_ = false;
  Send({2, 0x22, 1});
  ClearTexts();
  RequestTexts();
  Post(kRefreshAllMsg);
}

void CSatTuner::QueryVersion() {
  state_ = SAT_QUERY;
  worker_->Post([this] {
    FrameBuffer request{2, 0x34, 1};
    FrameBuffer reply{};
    link_.TransactText(request, reply, kReplyTimeoutMs);
  });
}

void CSatTuner::GetVersion(std::function<void(std::wstring)> done) {
  worker_->Post([this, done = std::move(done)]() mutable {
    FrameBuffer request{2, 0x34, 1};
    FrameBuffer reply{};
    std::wstring text;
    // The text starts at byte 3, so its length is the count less 2: {5, 0x25, 1, '2', '.', '4'}
    // gives the three characters "2.4".
    if (link_.TransactText(request, reply, kReplyTimeoutMs) == 1 && reply[1] == 0x25 && reply[0] > 2) {
      text = DecodeText(reply.data() + 3, reply[0] - 2, false);
    }
    Complete([text = std::move(text), done = std::move(done)] {
      if (done) done(text);
    });
  });
}

// Only tells the receiver. The type held here changes through a status frame, SetSatTypeValue or
// LoadFile.
void CSatTuner::SetSatType(int type) { Send({3, 0x35, 1, static_cast<std::uint8_t>(type)}); }

void CSatTuner::RequestTexts() {
  for (std::uint8_t code : {0x2A, 0x2B, 0x2C, 0x2D}) Send({2, code, 1});
}

void CSatTuner::ClearTexts() {
  std::lock_guard lock(data_);
  name_.clear();
  category_.clear();
  artist_.clear();
  title_.clear();
}

void CSatTuner::NextPreset() { StepPreset(1); }
// On the ring of 24 slots, 23 steps forward are one step back: from slot 8 to 31 % 24 = 7.
void CSatTuner::PrevPreset() { StepPreset(23); }

void CSatTuner::StepPreset(int step) {
  const int total = kBankCount * kSlotCount;
  // Numbers the slots of all banks in one row. Without a current slot the index is -1, so in band
  // 1 this gives 5 and NextPreset starts at 6, the band's first slot.
  int p = band_ * kSlotCount + banks_.index[band_];
  // The last try can come back to the starting slot, so a lone preset is tuned again; with no
  // valid preset nothing changes.
  for (int tries = 0; tries < total; ++tries) {
    p = ((p + step) % total + total) % total;
    const SAT_PRESET& preset = banks_.At(p / kSlotCount, p % kSlotCount);
    if (!preset.valid) continue;
    band_ = p / kSlotCount;
    banks_.index[band_] = p % kSlotCount;
    SendTune(preset.channel);
    ClearTexts();
    RequestTexts();
    {
      std::lock_guard lock(data_);
      channel_ = preset.channel;
      category_ = preset.category;
      name_ = preset.name;
    }
    SaveFile();
    Post(kRefreshAllMsg);
    return;
  }
}

void CSatTuner::OnFrame(std::span<const std::uint8_t> payload) {
  if (payload.size() < 2) return;
  const int length = payload[0];
  const std::uint8_t* d = payload.data();  // d[n] is the n-th payload byte, d[1] the code
  switch (payload[1]) {
    case 0x1E:
      if (length >= 10) {  // a short status frame carries no channel
        std::lock_guard lock(data_);
        channel_ = d[5];
        satType_ = d[10];
      }
      return;
    case 0x21: {
      // The count includes the code and two more bytes before the text, so {3, 0x21, 1, 32} has no
      // text and gets the default. The frames below carry one byte more, hence 5 and 4.
      std::wstring text = DecodeText(d + 4, length - 3, true);
      if (text.empty()) text = L"No Station Type";
      {
        std::lock_guard lock(data_);
        category_ = std::move(text);
      }
      // Posted after the lock is released, because the accessors take the same lock, which is not
      // recursive.
      Post(kStationInfoMsg, 1);
      return;
    }
    case 0x22:
    case 0x23:
    case 0x24: {
      static constexpr const wchar_t* kDefaults[] = {L"No Station Name", L"No Artist Name", L"No Music Name"};
      const int which = payload[1] - 0x22;
      std::wstring text = DecodeText(d + 5, length - 4, true);
      if (text.empty()) text = kDefaults[which];
      {
        std::lock_guard lock(data_);
        (which == 0 ? name_ : which == 1 ? artist_ : title_) = std::move(text);
      }
      Post(which == 0 ? kStationInfoMsg : kMusicInfoMsg, 1);
      return;
    }
    default: return;
  }
}

int CSatTuner::Channel() const {
  std::lock_guard lock(data_);
  return channel_;
}

int CSatTuner::SatType() const {
  std::lock_guard lock(data_);
  return satType_;
}

void CSatTuner::SetSatTypeValue(int type) {
  std::lock_guard lock(data_);
  satType_ = type;
}

std::wstring CSatTuner::StationName() const {
  std::lock_guard lock(data_);
  return name_;
}
std::wstring CSatTuner::Category() const {
  std::lock_guard lock(data_);
  return category_;
}
std::wstring CSatTuner::Artist() const {
  std::lock_guard lock(data_);
  return artist_;
}
std::wstring CSatTuner::Title() const {
  std::lock_guard lock(data_);
  return title_;
}

const SAT_PRESET* CSatTuner::CurrentPreset() const {
  const int index = banks_.index[band_];
  return index >= 0 && index < kSlotCount ? &banks_.At(band_, index) : nullptr;
}

SatSettings CSatTuner::Settings() const {
  SatSettings s;
  {
    std::lock_guard lock(data_);
    s.satType = satType_;
    s.channel = static_cast<std::uint8_t>(channel_);
  }
  s.band = band_;
  s.banks = banks_;
  return s;
}

void CSatTuner::SaveFile() {
  if (!host_) return;
  const auto bytes = WriteSatIni(Settings());
  SaveVirtualFileAtomically(host_->SatIniPath(), bytes);  // a failed save keeps the file as it was
}

void CSatTuner::LoadFile() {
  if (!host_) return;
  const auto path = ResolveAnyPath(host_->SatIniPath());
  if (!path) return;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return;
  const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Starts from the current values, so whatever a shortened file lacks stays as it is; a file with
  // a foreign magic changes nothing.
  SatSettings s = Settings();
  if (!ReadSatIni(std::as_bytes(std::span<const char>(raw)), s)) return;
  {
    std::lock_guard lock(data_);
    satType_ = s.satType;
    channel_ = s.channel;
  }
  band_ = s.band;
  banks_ = s.banks;
}

void CSatTuner::StorePreset(int slot) {
  if (slot < 0 || slot >= kSlotCount || band_ < 0 || band_ >= kBankCount) return;
  banks_.index[band_] = slot;
  SAT_PRESET& p = banks_.At(band_, slot);
  {
    // One lock over all three reads keeps the reader thread from changing the channel or a text
    // between them.
    std::lock_guard lock(data_);
    p.channel = static_cast<std::uint8_t>(channel_);
    p.SetName(name_);
    p.SetCategory(category_);
  }
  p.valid = 1;
  SaveFile();
}

bool CSatTuner::DeletePreset() {
  const int index = banks_.index[band_];
  if (index < 0 || index >= kSlotCount) return false;
  // Clearing valid is enough for saving, stepping and the status match to pass the slot over; the
  // old channel and texts stay in the record until it is overwritten.
  banks_.At(band_, index).valid = 0;
  banks_.index[band_] = -1;
  SaveFile();
  return true;
}

void CSatTuner::DeleteAllPresets() {
  banks_.ClearAll();
  SaveFile();
}

}  // namespace vemo::stelmar
