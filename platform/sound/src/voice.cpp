#include "voice.h"

#include <optional>
#include <utility>

namespace vemo::sound {

namespace {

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
    : id_(id), file_(std::move(file)), pipeline_(pipeline), queue_(queue) {
  ObjectRef bus{gst_element_get_bus(pipeline_)};
  gst_bus_set_sync_handler(GST_BUS(bus.object), &Voice::OnBusMessage, this, nullptr);
}

Voice::~Voice() {
  handle_ = 0;
  // Stopping joins the streaming threads, so no message arrives after the hook is removed.
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  ObjectRef bus{gst_element_get_bus(pipeline_)};
  gst_bus_set_sync_handler(GST_BUS(bus.object), nullptr, nullptr, nullptr);
  gst_object_unref(pipeline_);
}

GstBusSyncReply Voice::OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  auto* self = static_cast<Voice*>(data);
  std::optional<BusEvent::Kind> kind;
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED:
      if (GST_MESSAGE_SRC(message) == GST_OBJECT(self->pipeline_)) {
        GstState before = GST_STATE_VOID_PENDING;
        GstState now = GST_STATE_VOID_PENDING;
        gst_message_parse_state_changed(message, &before, &now, nullptr);
        if (now == GST_STATE_PLAYING) kind = BusEvent::Kind::Playing;
      }
      break;
    case GST_MESSAGE_SEGMENT_DONE: kind = BusEvent::Kind::SegmentDone; break;
    case GST_MESSAGE_EOS: kind = BusEvent::Kind::EndOfStream; break;
    case GST_MESSAGE_ERROR:
      self->failed_ = true;
      kind = BusEvent::Kind::Error;
      break;
    default: break;
  }
  const int handle = self->handle_.load();
  if (kind && handle != 0) self->queue_.Push({self->id_, handle, *kind});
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
  handle_ = handle;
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
  handle_ = 0;
  looping_ = false;
  return rewound && !Failed();
}

}  // namespace vemo::sound
