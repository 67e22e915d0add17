// The sounds of one process: a set of voices (pipelines), the idle ones kept prerolled as a
// cache, and one worker thread that acts on what their buses report.
#pragma once

#include "bus_events.h"
#include "voice.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace vemo::sound {

class Mixer {
 public:
  // The process's mixer, made on first use and stopped when the process ends.
  static Mixer& Instance();

  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Starts a file (virtual or host path); the play's handle, or 0.
  int Play(std::wstring_view path, bool loop);
  // Stops a play; false when the handle is not playing.
  bool Stop(int handle);

 private:
  Mixer();
  ~Mixer();
  using VoiceList = std::vector<std::unique_ptr<Voice>>;

  void RunBusWorker();
  void OnBusEvent(const BusEvent& event);
  // Ends a play that was started: announces the end and keeps the voice idle, or drops it.
  void Finish(VoiceList::iterator voice, bool keep);
  // Drops the least recently used idle voices beyond the cache's size.
  void TrimCache();
  VoiceList::iterator OldestIdleVoice();
  int NextHandle();

  bool available_ = false;
  BusEventQueue events_;
  std::mutex mutex_;
  VoiceList voices_;    // under mutex_
  int lastHandle_ = 0;  // under mutex_
  std::atomic<uint64_t> lastVoiceId_{0};
  std::thread worker_;
};

}  // namespace vemo::sound
