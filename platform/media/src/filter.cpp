// Filters by role: the elements each role adds to a graph, and the reader's streams as pins.
#include <media/filter.h>

#include "graph_state.h"

#include <base/strings.h>
#include <base/vpath.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace vemo::media {

namespace {

// How long the reader may take to tell the file's streams.
constexpr auto kStreamsTimeout = std::chrono::seconds(5);

// Splits the list at commas, strips spaces from both ends of each item and compares whole names,
// case included. "Audio EQ, File Reader" gives the items "Audio EQ" and "File Reader", while
// "Audio" alone matches no role.
bool RoleMissingOnPurpose(FilterRole role) {
  const char* value = std::getenv("VEMO_MEDIA_MISSING");
  if (value == nullptr) return false;
  const std::string name = WideToUtf8(RoleName(role));
  std::string_view list(value);
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item == name) return true;
    // No comma means this was the last item. npos + 1 wraps to 0, so going on would remove nothing
    // and loop for ever.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// For a blocking probe this answer keeps the pad blocked with its data waiting. The stream flows
// again only when the probe is removed, which EndOpenStreams does.
GstPadProbeReturn HoldStream(GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_OK; }

// Runs on a streaming thread when the decoder finds a stream. It puts a queue behind the new pad,
// blocks the queue's output and records both for Pins and EndOpenStreams. A reader that is in no
// graph has nowhere to put a queue, so the pad is left alone.
void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto* filter = static_cast<FilterImpl*>(data);
  std::lock_guard running(ReaderCallbackLock());
  GraphState* graph = filter->graph;
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC || graph == nullptr) return;
  GstElement* queue = gst_element_factory_make("queue", nullptr);
  if (queue == nullptr) return;
  // Unbounded in time and count; the byte bound only guards against a file that is all one stream.
  g_object_set(queue, "max-size-buffers", 0u, "max-size-time", guint64{0}, "max-size-bytes", 64u << 20, nullptr);
  // The factory hands out a floating reference. Sinking it first makes it the filter's own, and
  // the bin then adds another, so the queue outlives its removal from the pipeline until
  // ~FilterImpl lets it go.
  gst_object_ref_sink(queue);
  gst_bin_add(GST_BIN(graph->pipeline), queue);
  GstPad* input = gst_element_get_static_pad(queue, "sink");
  GstPad* output = gst_element_get_static_pad(queue, "src");
  gst_pad_link(pad, input);
  gst_object_unref(input);
  // Data waits at the queue's output until it is connected or given a dead end when the graph
  // starts.
  const gulong probe =
      gst_pad_add_probe(output,
                        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER |
                                                     GST_PAD_PROBE_TYPE_BUFFER_LIST),
                        HoldStream, nullptr, nullptr);
  // An element added to a pipeline that is already changing state does not follow by itself. The
  // block is set before this, so the queue cannot let a buffer out early.
  gst_element_sync_state_with_parent(queue);
  // The four lists grow together under the graph's mutex, since other code uses one index for the
  // pad, its type pad and its probe. The callback lock is already held here, so the order is
  // callback lock first, then mutex.
  std::lock_guard lock(graph->mutex);
  filter->streams.push_back(output);
  filter->stream_types.push_back(GST_PAD(gst_object_ref(pad)));
  filter->blocks.push_back(probe);
  filter->queues.push_back(queue);
}

// Sets the flag under the mutex that Load waits with, then wakes it. Setting it without the mutex
// could let the wake-up fall between Load's test and its sleep.
void OnNoMorePads(GstElement*, gpointer data) {
  auto* filter = static_cast<FilterImpl*>(data);
  std::lock_guard running(ReaderCallbackLock());
  if (filter->graph == nullptr) return;
  {
    std::lock_guard lock(filter->graph.load()->mutex);
    filter->streams_known = true;
  }
  filter->graph.load()->changed.notify_all();
}

bool CapsAreVideo(GstPad* pad) {
  // Current caps exist only once a format has been agreed on. Before that the pad is asked what it
  // could carry, and the first entry decides: "video/x-raw" and "video/x-h264" count as video,
  // "audio/x-raw" does not. Caps without entries, such as "any", count as not video.
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (caps == nullptr) caps = gst_pad_query_caps(pad, nullptr);
  bool video = false;
  if (caps != nullptr && gst_caps_get_size(caps) > 0) {
    const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    video = g_str_has_prefix(name, "video/");
  }
  if (caps != nullptr) gst_caps_unref(caps);
  return video;
}

GstElement* Keep(GstElement* element) { return GST_ELEMENT(gst_object_ref_sink(element)); }

}  // namespace

const wchar_t* RoleName(FilterRole role) {
  switch (role) {
    case FilterRole::FileReader: return L"File Reader";
    case FilterRole::VideoRenderer: return L"Video Render";
    case FilterRole::AudioEqualizer: return L"Audio EQ";
    case FilterRole::AudioRenderer: return L"Audio Render";
  }
  return L"";
}

// The order matters: the elements stop first, then the signals are disconnected, then the callback
// lock is taken once to wait for a handler still running. Only after that may the pads and queues
// that a handler could touch be released.
FilterImpl::~FilterImpl() {
  for (GstElement* element : elements) gst_element_set_state(element, GST_STATE_NULL);
  if (decoder != nullptr) {
    if (pad_added != 0) g_signal_handler_disconnect(decoder, pad_added);
    if (no_more_pads != 0) g_signal_handler_disconnect(decoder, no_more_pads);
  }
  { std::lock_guard finished(ReaderCallbackLock()); }
  // GStreamer wants an element in the NULL state before its last reference goes.
  for (GstElement* queue : queues) gst_element_set_state(queue, GST_STATE_NULL);
  for (GstPad* pad : streams) gst_object_unref(pad);
  for (GstPad* pad : stream_types) gst_object_unref(pad);
  for (GstElement* queue : queues) gst_object_unref(queue);
  for (GstElement* element : elements) gst_object_unref(element);
}

// Returns a new reference that the caller must release, or null. The reader has no input, as its
// data comes from the file.
GstPad* FilterImpl::InputPad() const {
  if (role == FilterRole::FileReader || elements.empty()) return nullptr;
  return gst_element_get_static_pad(elements.front(), "sink");
}

// Only the equaliser passes data on through a fixed output. The reader's outputs are in its stream
// lists, and renderers end in a sink.
GstPad* FilterImpl::OutputPad() const {
  if (role != FilterRole::AudioEqualizer || elements.empty()) return nullptr;
  return gst_element_get_static_pad(elements.back(), "src");
}

PIN_DIRECTION Pin::Direction() const { return impl_->direction; }
bool Pin::IsVideo() const { return CapsAreVideo(impl_->types_pad != nullptr ? impl_->types_pad : impl_->pad); }
bool Pin::IsConnected() const { return gst_pad_is_linked(impl_->pad); }

Filter::Filter(FilterRole role, std::unique_ptr<FilterImpl> impl) : role_(role), impl_(std::move(impl)) {}

Filter::~Filter() {
  if (impl_->graph != nullptr) {
    // Owners release filters after their graph; a filter that goes first leaves it.
    for (auto it = impl_->graph.load()->filters.begin(); it != impl_->graph.load()->filters.end(); ++it) {
      if (*it == impl_.get()) {
        impl_->graph.load()->filters.erase(it);
        break;
      }
    }
    if (impl_->graph.load()->pipeline != nullptr) {
      gst_element_set_state(impl_->graph.load()->pipeline, GST_STATE_NULL);
      // The bin gives up only its own reference. The filter's references keep the elements alive
      // until ~FilterImpl, which runs after this body.
      for (GstElement* element : impl_->elements) gst_bin_remove(GST_BIN(impl_->graph.load()->pipeline), element);
      for (GstElement* queue : impl_->queues) gst_bin_remove(GST_BIN(impl_->graph.load()->pipeline), queue);
    }
    impl_->graph = nullptr;
  }
}

// Empties `out` first, so a failed call leaves no filter behind. The new filter belongs to no
// graph until AddFilter.
HRESULT Filter::Create(FilterRole role, std::unique_ptr<Filter>& out) {
  out.reset();
  if (!InitMedia() || RoleMissingOnPurpose(role)) return REGDB_E_CLASSNOTREG;
  auto impl = std::make_unique<FilterImpl>();
  impl->role = role;
  impl->name = RoleName(role);
  switch (role) {
    case FilterRole::FileReader: {
      GstElement* source = gst_element_factory_make("filesrc", nullptr);
      GstElement* decoder = gst_element_factory_make("decodebin", nullptr);
      if (source == nullptr || decoder == nullptr) {
        // An element that was never put into a bin still has its floating reference. Sinking it
        // and then releasing it frees the element.
        if (source != nullptr) gst_object_unref(gst_object_ref_sink(source));
        if (decoder != nullptr) gst_object_unref(gst_object_ref_sink(decoder));
        return REGDB_E_CLASSNOTREG;
      }
      impl->source = Keep(source);
      impl->decoder = Keep(decoder);
      impl->elements = {impl->source, impl->decoder};
      // The handlers get the FilterImpl itself, whose address stays the same when the unique_ptr
      // moves into the Filter. The ids are kept so that ~FilterImpl can disconnect them.
      impl->pad_added = g_signal_connect(impl->decoder, "pad-added", G_CALLBACK(OnPadAdded), impl.get());
      impl->no_more_pads = g_signal_connect(impl->decoder, "no-more-pads", G_CALLBACK(OnNoMorePads), impl.get());
      break;
    }
    case FilterRole::VideoRenderer: {
      // The sink neither scales nor keeps a place in its window, so the picture is scaled here to
      // the size the fit asks for. A new size is asked for while frames of the old one are on their
      // way: those still pass (delayed), instead of failing the negotiation and ending the stream.
      const std::string description = "videoconvert ! videoscale ! capsfilter name=fit caps-change-mode=delayed ! " +
                                      SinkDescription("VEMO_VIDEO_SINK", "ximagesink");
      GstElement* bin = MakeBin(description, "Video Render");
      if (bin == nullptr) return REGDB_E_CLASSNOTREG;
      impl->elements = {Keep(bin)};
      impl->fit = gst_bin_get_by_name(GST_BIN(bin), "fit");
      if (impl->fit != nullptr) gst_object_unref(impl->fit);  // the bin keeps it
      break;
    }
    case FilterRole::AudioEqualizer: {
      GstElement* bin = MakeBin("audioconvert ! equalizer-10bands", "Audio EQ");
      if (bin == nullptr) return REGDB_E_CLASSNOTREG;
      impl->elements = {Keep(bin)};
      break;
    }
    case FilterRole::AudioRenderer: {
      const std::string description =
          "audioconvert ! audioresample ! " + SinkDescription("VEMO_AUDIO_SINK", "autoaudiosink");
      GstElement* bin = MakeBin(description, "Audio Render");
      if (bin == nullptr) return REGDB_E_CLASSNOTREG;
      impl->elements = {Keep(bin)};
      break;
    }
  }
  out.reset(new Filter(role, std::move(impl)));
  return S_OK;
}

std::vector<Pin> Filter::Pins(PIN_DIRECTION direction) const {
  std::vector<Pin> pins;
  // Takes over the pad references passed in, which PinImpl releases later. A null pad adds
  // nothing, so a renderer asked for outputs gives an empty list.
  auto add = [&](GstPad* pad, GstPad* types = nullptr) {
    if (pad == nullptr) return;
    auto impl = std::make_shared<PinImpl>();
    impl->pad = pad;
    impl->types_pad = types;
    impl->direction = direction;
    impl->owner = impl_.get();
    pins.emplace_back(std::move(impl));
  };
  if (direction == PINDIR_INPUT) {
    add(impl_->InputPad());
  } else if (role_ == FilterRole::FileReader) {
    // The stream lists are guarded by the graph's mutex, so a reader outside a graph shows no
    // outputs.
    if (impl_->graph == nullptr) return pins;
    std::lock_guard lock(impl_->graph.load()->mutex);
    for (std::size_t i = 0; i < impl_->streams.size(); ++i) {
      // Extra references let a pin outlive the filter's own lists.
      add(GST_PAD(gst_object_ref(impl_->streams[i])), GST_PAD(gst_object_ref(impl_->stream_types[i])));
    }
  } else {
    add(impl_->OutputPad());
  }
  return pins;
}

// Pins are numbered in the order the streams were announced. With one video and one audio stream,
// n = 0 and n = 1 give pins and n = 2 gives null. The copy shares its PinImpl, so the pad stays
// valid after the vector is gone.
std::unique_ptr<Pin> Filter::FindPin(PIN_DIRECTION direction, int n) const {
  std::vector<Pin> pins = Pins(direction);
  if (n < 0 || n >= static_cast<int>(pins.size())) return nullptr;
  return std::make_unique<Pin>(pins[static_cast<std::size_t>(n)]);
}

HRESULT Filter::Load(const wchar_t* path) {
  if (role_ != FilterRole::FileReader) return E_NOINTERFACE;
  GraphState* graph = impl_->graph;
  if (graph == nullptr || path == nullptr) return E_UNEXPECTED;
  const auto host = ResolveAnyPath(std::wstring_view(path));
  if (!host) return E_FAIL;
  g_object_set(impl_->source, "location", host->c_str(), nullptr);
  {
    // Both flags are reset before the state change, because callbacks on other threads may set
    // them before that call returns.
    std::lock_guard lock(graph->mutex);
    graph->failed = false;
    impl_->streams_known = false;
  }
  if (gst_element_set_state(graph->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return E_FAIL;
  std::unique_lock lock(graph->mutex);
  // Waits for the streams to be announced and not for the paused state, which renderers may be
  // unable to reach while the streams are held back. An error ends the wait early. A file that
  // announces no stream fails too.
  const bool done =
      graph->changed.wait_for(lock, kStreamsTimeout, [&] { return impl_->streams_known || graph->failed; });
  if (!done || graph->failed || impl_->streams.empty()) return E_FAIL;
  return S_OK;
}

}  // namespace vemo::media
