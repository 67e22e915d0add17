#include "mixer.h"

#include "announce.h"
#include "sink.h"
#include "wav_header.h"

#include <base/vpath.h>

#include <gst/gst.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace vemo::sound {

namespace {

// Idle pipelines kept prerolled: enough for the twelve key tones, the click and a ring tone.
constexpr size_t kMaxIdleVoices = 16;
// All pipelines of the process, playing or idle; a play beyond this fails.
constexpr size_t kMaxVoices = 32;
constexpr std::chrono::milliseconds kPrerollTimeout{2000};

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  std::error_code error;
  FileStamp stamp{file, std::filesystem::last_write_time(file, error), 0};
  if (error) return std::nullopt;
  stamp.size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  return stamp;
}

}  // namespace

Mixer& Mixer::Instance() {
  static Mixer mixer;
  return mixer;
}

Mixer::Mixer() {
  GError* error = nullptr;
  available_ = gst_init_check(nullptr, nullptr, &error);
  if (error) g_error_free(error);
  if (available_) worker_ = std::thread([this] { RunBusWorker(); });
}

Mixer::~Mixer() {
  events_.Close();
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(mutex_);
  // Whoever mixes our voice in must not wait for an end that would never come.
  for (const auto& voice : voices_) {
    if (!voice->IsIdle()) AnnounceSoundEnd();
  }
  voices_.clear();
}

int Mixer::NextHandle() {
  lastHandle_ = lastHandle_ == std::numeric_limits<int>::max() ? 1 : lastHandle_ + 1;
  return lastHandle_;
}

int Mixer::Play(std::wstring_view path, bool loop) {
  if (!available_ || path.empty()) return 0;
  const auto file = ResolveAnyPath(path);
  if (!file || !ReadWavHeader(*file)) return 0;
  const auto stamp = StampOf(*file);
  if (!stamp) return 0;

  {
    std::lock_guard lock(mutex_);
    // A file that changed since its pipelines were made is played afresh; an idle pipeline that
    // failed is of no more use.
    std::erase_if(voices_, [&](const auto& voice) {
      return voice->IsIdle() && (voice->Failed() || (voice->File().path == stamp->path && !(voice->File() == *stamp)));
    });
    const auto cached = std::find_if(voices_.begin(), voices_.end(),
                                     [&](const auto& voice) { return voice->IsIdle() && voice->File() == *stamp; });
    if (cached != voices_.end()) {
      const int handle = NextHandle();
      if ((*cached)->Start(handle, loop)) return handle;
      voices_.erase(cached);
    }
  }

  // A new pipeline is prerolled outside the lock, so sounds already playing are not held up.
  const uint64_t id = ++lastVoiceId_;
  auto voice = Voice::Create(id, *stamp, SinkDescription(), events_);
  if (!voice || !voice->Preroll(kPrerollTimeout)) return 0;

  std::lock_guard lock(mutex_);
  if (voices_.size() >= kMaxVoices) {
    const auto oldest = OldestIdleVoice();
    if (oldest == voices_.end()) return 0;  // all of them are playing
    voices_.erase(oldest);
  }
  const int handle = NextHandle();
  if (!voice->Start(handle, loop)) return 0;
  voices_.push_back(std::move(voice));
  TrimCache();
  return handle;
}

bool Mixer::Stop(int handle) {
  if (!available_ || handle == 0) return false;
  std::lock_guard lock(mutex_);
  const auto voice =
      std::find_if(voices_.begin(), voices_.end(), [handle](const auto& v) { return v->Handle() == handle; });
  if (voice == voices_.end()) return false;
  Finish(voice, true);
  return true;
}

void Mixer::Finish(VoiceList::iterator voice, bool keep) {
  const bool rewound = keep && (*voice)->Rewind();
  AnnounceSoundEnd();
  if (rewound) {
    TrimCache();
  } else {
    voices_.erase(voice);
  }
}

void Mixer::TrimCache() {
  auto idle = std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->IsIdle(); });
  for (; static_cast<size_t>(idle) > kMaxIdleVoices; --idle) voices_.erase(OldestIdleVoice());
}

Mixer::VoiceList::iterator Mixer::OldestIdleVoice() {
  auto oldest = voices_.end();
  for (auto voice = voices_.begin(); voice != voices_.end(); ++voice) {
    if ((*voice)->IsIdle() && (oldest == voices_.end() || (*voice)->LastUsed() < (*oldest)->LastUsed())) {
      oldest = voice;
    }
  }
  return oldest;
}

void Mixer::RunBusWorker() {
  while (const auto event = events_.Pop()) OnBusEvent(*event);
}

void Mixer::OnBusEvent(const BusEvent& event) {
  std::lock_guard lock(mutex_);
  const auto voice =
      std::find_if(voices_.begin(), voices_.end(), [&](const auto& v) { return v->Id() == event.voiceId; });
  // Messages of a pipeline that is gone, or of a play that already ended, are stale.
  if (voice == voices_.end() || (*voice)->Handle() != event.handle) return;
  switch (event.kind) {
    case BusEvent::Kind::Playing:
      if (!(*voice)->Announced()) {
        (*voice)->SetAnnounced();
        AnnounceSoundStart();
      }
      break;
    case BusEvent::Kind::SegmentDone:
      if (!(*voice)->IsLooping()) {
        Finish(voice, true);
      } else if (!(*voice)->Loop()) {
        Finish(voice, false);
      }
      break;
    case BusEvent::Kind::EndOfStream: Finish(voice, true); break;
    case BusEvent::Kind::Error: Finish(voice, false); break;
  }
}

}  // namespace vemo::sound
