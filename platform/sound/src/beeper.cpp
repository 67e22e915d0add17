/*
 * Plays a short tone on a worker thread. Beep only sets a flag under the mutex and wakes the
 * worker; Run clears the flag and lets PlayOnce build, play and destroy a pipeline with the mutex
 * released. Closing uses the same mutex and condition.
 */
#include "beeper.h"
#include "sink.h"

#include <gst/gst.h>

#include <cstdlib>
#include <string>

namespace vemo::sound {

namespace {

// A tenth of a second of 880 Hz: 5 buffers of 882 samples at 44.1 kHz.
constexpr char kTone[] =
    "audiotestsrc wave=sine freq=880 volume=0.4 num-buffers=5 samplesperbuffer=882 "
    "! audio/x-raw,format=S16LE,rate=44100,channels=1 ! audioconvert ! audioresample ! ";
// A sink that never finishes (a broken device) must not hold later beeps up for long.
constexpr GstClockTime kLongestBeep = 2 * GST_SECOND;

}  // namespace

Beeper& Beeper::Instance() {
  static Beeper beeper;
  return beeper;
}

Beeper::Beeper() {
  GError* error = nullptr;
  // Unlike gst_init, this reports failure instead of ending the process.
  available_ = gst_init_check(nullptr, nullptr, &error);
  if (error) g_error_free(error);
  if (available_) worker_ = std::thread([this] { Run(); });
}

Beeper::~Beeper() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  // Waits for a beep in progress; one still pending is dropped, because Run looks at closing_
  // first.
  if (worker_.joinable()) worker_.join();
}

bool Beeper::Beep() {
  if (!available_) return false;
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  wake_.notify_all();
  return true;
}

uint64_t Beeper::Played() const {
  std::lock_guard lock(mutex_);
  return played_;
}

void Beeper::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || closing_; });
    if (closing_) return;
    // Cleared before playing, so three requests during a tone lead to one more beep, not three.
    pending_ = false;
    lock.unlock();
    const bool played = PlayOnce();
    lock.lock();
    if (played) ++played_;
  }
}

bool Beeper::PlayOnce() {
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch((kTone + SinkDescription()).c_str(), &error);
  if (error) g_error_free(error);
  if (!pipeline) return false;
  bool played = false;
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, kLongestBeep, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    // A timeout gives no message and counts as not played.
    played = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
  }
  // An element must be back in the NULL state before its last reference goes.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return played;
}

}  // namespace vemo::sound
