// One WAV file's pipeline: filesrc ! wavparse ! audioconvert ! audioresample ! <sink>.
//
// A voice is either idle (prerolled, paused at the start of the file, ready to play at once) or
// serving one play, identified by its handle. Its bus messages go, stamped with the handle of
// the play they belong to, to the mixer's queue; a message posted while the voice is idle, or for
// an earlier play, is therefore recognised as stale. All calls but the bus hook are made under the
// mixer's lock. The hook runs on GStreamer's threads and may still be running while the voice is
// deleted, so what it reads lives in a state of its own that GStreamer releases once no call is
// left.
#pragma once

#include "bus_events.h"

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace vemo::sound {

// What a cached pipeline was made from: a changed file is not played from an old pipeline.
struct FileStamp {
  std::filesystem::path path;
  std::filesystem::file_time_type modified;
  uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

class Voice {
 public:
  // Builds the pipeline for a file with the sink description; null when it cannot be built.
  static std::unique_ptr<Voice> Create(uint64_t id, FileStamp file, const std::string& sinkDescription,
                                       BusEventQueue& queue);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Pauses the pipeline and waits up to `timeout` for the first samples to reach the sink.
  bool Preroll(std::chrono::milliseconds timeout);

  // Starts a play from the start of the file; a looping play runs as repeated segments.
  bool Start(int handle, bool loop);
  // Seeks back to the start for the next turn of a looping play.
  bool Loop();
  // Ends the play: pauses, rewinds and prerolls again, and becomes idle. False when the pipeline
  // could not be rewound (it should then be thrown away).
  bool Rewind();

  uint64_t Id() const { return id_; }
  const FileStamp& File() const { return file_; }
  int Handle() const { return hook_->handle.load(); }
  bool IsIdle() const { return Handle() == 0; }
  bool IsLooping() const { return looping_; }
  bool Failed() const { return hook_->failed.load(); }
  // Whether the start of the current play was announced.
  bool Announced() const { return announced_; }
  void SetAnnounced() { announced_ = true; }
  std::chrono::steady_clock::time_point LastUsed() const { return lastUsed_; }

 private:
  // What the bus hook reads and writes.
  struct Hook {
    Hook(uint64_t voiceId, const GstElement* voicePipeline, BusEventQueue& events)
        : id(voiceId), pipeline(voicePipeline), queue(events) {}
    const uint64_t id;
    const GstElement* const pipeline;  // compared with a message's source, never used
    BusEventQueue& queue;              // the mixer's, which outlives every voice
    std::atomic<int> handle{0};
    std::atomic<bool> failed{false};
  };

  Voice(uint64_t id, FileStamp file, GstElement* pipeline, BusEventQueue& queue);
  static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer hook);

  const uint64_t id_;
  const FileStamp file_;
  GstElement* const pipeline_;
  const std::shared_ptr<Hook> hook_;
  bool looping_ = false;
  bool announced_ = false;
  std::chrono::steady_clock::time_point lastUsed_ = std::chrono::steady_clock::now();
};

}  // namespace vemo::sound
