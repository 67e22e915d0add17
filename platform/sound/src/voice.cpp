#include "voice.h"

#include <mutex>
#include <optional>
#include <utility>

namespace vemo::sound {

namespace {

// Orders the hand-over of a hook between the thread that installs it and GStreamer's threads that
// call it: GStreamer passes it on under locks of its own, which a race detector cannot see.
std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

// Drops a full reference at the end of the scope.
struct ObjectRef {
  gpointer object;
  ~ObjectRef() {
    if (object) gst_object_unref(object);
  }
};

}  // namespace

std::unique_ptr<Voice> Voice::Create(uint64_t id, FileStamp file, const std::string& sinkDescription,
                                     BusEventQueue& queue) {
  // The file's path is set as a property, never written into the description.
  const std::string description = "filesrc name=source ! wavparse ! audioconvert ! audioresample ! " + sinkDescription;
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (pipeline) gst_object_ref_sink(pipeline);
  if (error) {
    g_error_free(error);
    if (pipeline) gst_object_unref(pipeline);
    return nullptr;
  }
  if (!pipeline) return nullptr;
  GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
  if (!GST_IS_PIPELINE(pipeline) || !source) {
    if (source) gst_object_unref(source);
    gst_object_unref(pipeline);
    return nullptr;
  }
  g_object_set(source, "location", file.path.c_str(), nullptr);
  gst_object_unref(source);
  return std::unique_ptr<Voice>(new Voice(id, std::move(file), pipeline, queue));
}

Voice::Voice(uint64_t id, FileStamp file, GstElement* pipeline, BusEventQueue& queue)
    : id_(id), file_(std::move(file)), pipeline_(pipeline), hook_(std::make_shared<Hook>(id, pipeline, queue)) {
  { std::lock_guard published(HookLock()); }
  ObjectRef bus{gst_element_get_bus(pipeline_)};
  // The bus keeps its own share of the hook's state and lets go of it when the hook is removed and
  // no call of it is running any more.
  gst_bus_set_sync_handler(GST_BUS(bus.object), &Voice::OnBusMessage, new std::shared_ptr<Hook>(hook_),
                           [](gpointer share) {
                             std::lock_guard handedOver(HookLock());
                             delete static_cast<std::shared_ptr<Hook>*>(share);
                           });
}

Voice::~Voice() {
  hook_->handle = 0;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  ObjectRef bus{gst_element_get_bus(pipeline_)};
  gst_bus_set_sync_handler(GST_BUS(bus.object), nullptr, nullptr, nullptr);
  gst_object_unref(pipeline_);
}

GstBusSyncReply Voice::OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  std::lock_guard handedOver(HookLock());
  Hook* self = static_cast<std::shared_ptr<Hook>*>(data)->get();
  std::optional<BusEvent::Kind> kind;
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED:
      if (GST_MESSAGE_SRC(message) == reinterpret_cast<const GstObject*>(self->pipeline)) {
        GstState before = GST_STATE_VOID_PENDING;
        GstState now = GST_STATE_VOID_PENDING;
        gst_message_parse_state_changed(message, &before, &now, nullptr);
        if (now == GST_STATE_PLAYING) kind = BusEvent::Kind::Playing;
      }
      break;
    case GST_MESSAGE_SEGMENT_DONE: kind = BusEvent::Kind::SegmentDone; break;
    case GST_MESSAGE_EOS: kind = BusEvent::Kind::EndOfStream; break;
    case GST_MESSAGE_ERROR:
      self->failed = true;
      kind = BusEvent::Kind::Error;
      break;
    default: break;
  }
  const int handle = self->handle.load();
  if (kind && handle != 0) self->queue.Push({self->id, handle, *kind});
  return GST_BUS_DROP;
}

bool Voice::Preroll(std::chrono::milliseconds timeout) {
  if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
  GstState state = GST_STATE_VOID_PENDING;
  const auto result =
      gst_element_get_state(pipeline_, &state, nullptr, static_cast<GstClockTime>(timeout.count()) * GST_MSECOND);
  // A live sink does not preroll; it is ready as soon as it is paused.
  const bool ready = result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL;
  return ready && state == GST_STATE_PAUSED && !Failed();
}

bool Voice::Start(int handle, bool loop) {
  looping_ = loop;
  announced_ = false;
  lastUsed_ = std::chrono::steady_clock::now();
  hook_->handle = handle;
  // An idle voice already sits prerolled at the start; a loop needs a segment seek so that each
  // turn ends with segment-done instead of end-of-stream.
  if (loop && !gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                       static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_SEGMENT), 0)) {
    return false;
  }
  return gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool Voice::Loop() { return gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, GST_SEEK_FLAG_SEGMENT, 0); }

bool Voice::Rewind() {
  lastUsed_ = std::chrono::steady_clock::now();
  const bool paused = gst_element_set_state(pipeline_, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
  const bool rewound = paused && gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
  // Only now: whatever the old play posted before the flush carries its handle and is ignored.
  hook_->handle = 0;
  looping_ = false;
  return rewound && !Failed();
}

}  // namespace vemo::sound
