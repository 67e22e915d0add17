// The graph: one pipeline, its state calls, positions, events and the video window.
#include <media/media_graph.h>

#include "graph_state.h"

#include <base/strings.h>
#include <base/vpath.h>
#include <win/native.h>
#include <win/queue.h>

#include <gst/video/videooverlay.h>

#include <algorithm>
#include <string_view>

namespace vemo::media {

namespace {

// How long a start, a seek or a duration may wait for the graph to have its first data.
constexpr GstClockTime kPrerollTimeout = 3 * GST_SECOND;

// Hands the native window to whichever element in the renderer's bin can draw into one. A sink
// such as fakesink has no such element, and then nothing is done. The expose call asks the sink to
// draw its picture again in the window it was given.
void SetOverlay(GraphState& graph) {
  FilterImpl* renderer = graph.VideoRenderer();
  if (renderer == nullptr || graph.native_window == 0 || renderer->elements.empty()) return;
  GstElement* overlay = gst_bin_get_by_interface(GST_BIN(renderer->elements.front()), GST_TYPE_VIDEO_OVERLAY);
  if (overlay == nullptr) return;
  gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(overlay), static_cast<guintptr>(graph.native_window));
  gst_video_overlay_expose(GST_VIDEO_OVERLAY(overlay));
  gst_object_unref(overlay);
}

// The sink's native window covers the picture's place only, so the sink draws no bars of its own:
// the bars around the picture are the owner's own black, which nothing of an earlier picture of
// another size can stay in. Before the first place is known it covers the whole owner.
std::uint64_t AttachPicture(GraphState& graph) {
  if (graph.width <= 0 || graph.height <= 0) return win::AttachNativeWindow(graph.owner);
  // A RECT holds edges and not sizes: left 10 with width 320 gives right 330.
  const RECT part{static_cast<LONG>(graph.left), static_cast<LONG>(graph.top),
                  static_cast<LONG>(graph.left + graph.width), static_cast<LONG>(graph.top + graph.height)};
  return win::AttachNativeWindow(graph.owner, &part);
}

// A paused graph sends no new frame: the one on show is decoded again (a flushing seek to where
// it stands), so that it is drawn at once at the new size instead of the old frame cut or framed.
void RedrawStill(GraphState& graph) {
  if (graph.stopped || graph.pipeline == nullptr) return;
  GstState current = GST_STATE_VOID_PENDING;
  GstState pending = GST_STATE_VOID_PENDING;
  // A time-out of 0 asks without waiting. A playing graph soon draws a new frame by itself, and
  // one still changing state is left alone.
  if (gst_element_get_state(graph.pipeline, &current, &pending, 0) != GST_STATE_CHANGE_SUCCESS ||
      current != GST_STATE_PAUSED) {
    return;
  }
  gint64 position = 0;
  if (!gst_element_query_position(graph.pipeline, GST_FORMAT_TIME, &position) || position < 0) return;
  // The accurate flag brings back the same frame; without it the seek could land on a key frame
  // some way off.
  gst_element_seek_simple(graph.pipeline, GST_FORMAT_TIME,
                          static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), position);
}

// A sync handler runs at once on the thread that posted the message, often a streaming thread, so
// no main loop is needed. `data` is the GraphState, which must outlive the handler; ~FilterGraph
// unsets it for that reason.
GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  std::lock_guard running(ReaderCallbackLock());
  auto* graph = static_cast<GraphState*>(data);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS: graph->Post({EC_COMPLETE, 0, 0}); break;
    case GST_MESSAGE_ERROR: {
      // The lock ends with this block, because Post takes the same mutex, which is not recursive.
      // The flag is set before the wake-up, so a waiting Load sees the failure.
      std::lock_guard lock(graph->mutex);
      graph->failed = true;
    }
      graph->changed.notify_all();
      graph->Post({EC_ERRORABORT, static_cast<LONG_PTR>(E_FAIL), 0});
      break;
    default: break;
  }
  return GST_BUS_DROP;
}

bool IsStopped(GraphState& graph) { return graph.stopped; }

// Gives every stream of the readers that nobody connected a dead end, so the graph can start, and
// lets them flow.
void EndOpenStreams(GraphState& graph) {
  for (FilterImpl* filter : graph.filters) {
    if (filter->role != FilterRole::FileReader) continue;
    std::vector<std::pair<GstPad*, gulong>> open;
    {
      // The held streams are only collected under the mutex. Linking and unblocking happen after
      // it is released, since data that starts to flow can raise an error whose handler takes this
      // mutex.
      std::lock_guard lock(graph.mutex);
      for (std::size_t i = 0; i < filter->streams.size(); ++i) {
        if (filter->blocks[i] == 0) continue;
        open.emplace_back(GST_PAD(gst_object_ref(filter->streams[i])), filter->blocks[i]);
        // Marks the stream as released, so a later Run or Pause does not remove the probe twice.
        filter->blocks[i] = 0;
      }
    }
    for (auto& [pad, probe] : open) {
      if (!gst_pad_is_linked(pad)) {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        if (sink != nullptr) {
          // The dead end does not wait for the clock, and with async off it does not hold up the
          // pipeline's change to paused while it has no data.
          g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
          gst_bin_add(GST_BIN(graph.pipeline), sink);
          GstPad* input = gst_element_get_static_pad(sink, "sink");
          gst_pad_link(pad, input);
          gst_object_unref(input);
          gst_element_sync_state_with_parent(sink);
        }
      }
      // The block goes last, once the pad leads somewhere. Data released onto an unlinked pad
      // would come back as a not-linked error.
      gst_pad_remove_probe(pad, probe);
      gst_object_unref(pad);
    }
  }
}

// Only an outright failure is an error. A change that is still under way counts as S_OK, and
// GetState tells whether it has finished.
HRESULT MapChange(GstStateChangeReturn result) { return result == GST_STATE_CHANGE_FAILURE ? E_FAIL : S_OK; }

}  // namespace

FilterImpl* GraphState::VideoRenderer() const {
  for (FilterImpl* filter : filters) {
    if (filter->role == FilterRole::VideoRenderer) return filter;
  }
  return nullptr;
}

// The event is queued before the message is posted, so the window's thread finds it when it calls
// GetEvent. The window is called outside the mutex, with values copied together. Without a window
// the event is still queued.
void GraphState::Post(const GraphEvent& event) {
  HWND window = nullptr;
  UINT message = 0;
  LONG_PTR instance = 0;
  {
    std::lock_guard lock(mutex);
    events.push_back(event);
    window = notify_window;
    message = notify_message;
    instance = notify_instance;
  }
  if (window != nullptr) ::PostMessage(window, message, 0, instance);
}

std::unique_ptr<FilterGraph> FilterGraph::Create() {
  if (!InitMedia()) return nullptr;
  auto state = std::make_unique<GraphState>();
  state->pipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
  GstBus* bus = gst_element_get_bus(state->pipeline);
  { std::lock_guard published(ReaderCallbackLock()); }
  // The handler keeps a plain pointer to the state. Moving the unique_ptr into the FilterGraph
  // does not move the state, so the pointer stays valid.
  gst_bus_set_sync_handler(bus, OnBusMessage, state.get(), nullptr);
  gst_object_unref(bus);
  return std::unique_ptr<FilterGraph>(new FilterGraph(std::move(state)));
}

FilterGraph::FilterGraph(std::unique_ptr<GraphState> state) : state_(std::move(state)) {}

FilterGraph::~FilterGraph() {
  // Going to NULL stops the streaming threads before any element is taken out.
  gst_element_set_state(state_->pipeline, GST_STATE_NULL);
  for (FilterImpl* filter : state_->filters) {
    for (GstElement* element : filter->elements) gst_bin_remove(GST_BIN(state_->pipeline), element);
    for (GstElement* queue : filter->queues) gst_bin_remove(GST_BIN(state_->pipeline), queue);
    // Filters may outlive the graph. Clearing the pointer makes ~Filter skip its own removal,
    // which would otherwise reach into a destroyed state.
    filter->graph = nullptr;
  }
  GstBus* bus = gst_element_get_bus(state_->pipeline);
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(state_->pipeline);
  // Handlers that ran on streaming threads are done; their locks order that for the state's end.
  { std::lock_guard finished(ReaderCallbackLock()); }
}

HRESULT FilterGraph::AddFilter(Filter& filter, const wchar_t* name) {
  FilterImpl& impl = filter.Impl();
  // A filter belongs to one graph at a time; it must be removed before it can be added again, even
  // to the same graph.
  if (impl.graph != nullptr) return E_UNEXPECTED;
  for (GstElement* element : impl.elements) {
    if (!gst_bin_add(GST_BIN(state_->pipeline), element)) return E_FAIL;
  }
  // Elements are linked once they share their parent.
  if (impl.source != nullptr && impl.decoder != nullptr && !gst_element_link(impl.source, impl.decoder)) return E_FAIL;
  if (name != nullptr) impl.name = name;
  // What the callbacks will read is handed to the streaming threads through the callbacks' lock.
  { std::lock_guard published(ReaderCallbackLock()); }
  // Set before the elements start below, because the reader's callbacks ignore streams while this
  // is null.
  impl.graph = state_.get();
  state_->filters.push_back(&impl);
  if (impl.role == FilterRole::AudioRenderer) WatchAudioSink(*state_, impl.elements.front());
  // The pipeline may already be paused or playing, and new elements do not catch up by themselves.
  // The audio sink is watched before this, so its first buffer is not missed.
  for (GstElement* element : impl.elements) gst_element_sync_state_with_parent(element);
  if (impl.role == FilterRole::VideoRenderer) SetOverlay(*state_);
  return S_OK;
}

HRESULT FilterGraph::RemoveFilter(Filter& filter) {
  FilterImpl& impl = filter.Impl();
  if (impl.graph != state_.get()) return VFW_E_NOT_FOUND;
  // Filters leave a graph that has stopped streaming.
  gst_element_set_state(state_->pipeline, GST_STATE_NULL);
  // The next Run or Pause then counts as a start from stopped and arms the audio measurement
  // again.
  state_->stopped = true;
  for (GstElement* element : impl.elements) gst_bin_remove(GST_BIN(state_->pipeline), element);
  for (GstElement* queue : impl.queues) gst_bin_remove(GST_BIN(state_->pipeline), queue);
  std::erase(state_->filters, &impl);
  impl.graph = nullptr;
  return S_OK;
}

// Both filters must be in this graph. A pin holds its pad by reference but its owner by plain
// pointer, so the filters must still exist when this is called.
HRESULT FilterGraph::ConnectDirect(Pin& output, Pin& input) {
  PinImpl& from = output.Impl();
  PinImpl& to = input.Impl();
  if (from.direction != PINDIR_OUTPUT || to.direction != PINDIR_INPUT) return E_INVALIDARG;
  if (from.owner == nullptr || to.owner == nullptr || from.owner->graph != state_.get() ||
      to.owner->graph != state_.get()) {
    return VFW_E_NOT_FOUND;
  }
  // Fails when the formats have nothing in common or when either pad is already linked.
  if (gst_pad_link(from.pad, to.pad) != GST_PAD_LINK_OK) return VFW_E_CANNOT_CONNECT;
  // The reader's streams stay held until the graph starts, so that no data reaches a filter
  // whose own output is not connected yet.
  return S_OK;
}

HRESULT FilterGraph::RenderFile(const wchar_t* path) {
  if (path == nullptr) return E_POINTER;
  // The player is never taken out again, even when its file fails later in this call. Another file
  // needs a new graph.
  if (state_->player != nullptr) return E_UNEXPECTED;
  const auto host = ResolveAnyPath(std::wstring_view(path));
  if (!host) return VFW_E_NOT_FOUND;
  GstElement* player = gst_element_factory_make("playbin", nullptr);
  if (player == nullptr) return REGDB_E_CLASSNOTREG;
  GstElement* sink = MakeBin(SinkDescription("VEMO_AUDIO_SINK", "autoaudiosink"), "Audio Render");
  if (sink == nullptr) {
    gst_object_unref(gst_object_ref_sink(player));
    return REGDB_E_CLASSNOTREG;
  }
  WatchAudioSink(*state_, sink);
  gchar* uri = gst_filename_to_uri(host->c_str(), nullptr);
  // These flags replace the player's defaults. With the audio bit alone it builds no video or
  // subtitle output, so a film plays as sound only.
  constexpr guint kAudioOnly = 0x2;
  g_object_set(player, "uri", uri, "audio-sink", sink, "flags", kAudioOnly, nullptr);
  g_free(uri);
  gst_bin_add(GST_BIN(state_->pipeline), player);
  state_->player = player;
  {
    // Cleared before the pipeline starts, since an error can arrive from another thread before the
    // state call returns.
    std::lock_guard lock(state_->mutex);
    state_->failed = false;
  }
  state_->stopped = true;
  // Armed before pausing, because the first buffer already reaches the sink while the graph is
  // getting ready.
  state_->ArmAudioProbe();
  if (gst_element_set_state(state_->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
    return VFW_E_CANNOT_RENDER;
  }
  // Pausing usually finishes on other threads. If it is still unfinished after three seconds, no
  // sound has arrived in time and the file counts as unplayable.
  const GstStateChangeReturn result = gst_element_get_state(state_->pipeline, nullptr, nullptr, kPrerollTimeout);
  if (result == GST_STATE_CHANGE_FAILURE || result == GST_STATE_CHANGE_ASYNC) return VFW_E_CANNOT_RENDER;
  std::lock_guard lock(state_->mutex);
  // An error message can arrive although the state change itself succeeded, so the flag has the
  // last word.
  return state_->failed ? VFW_E_CANNOT_RENDER : S_OK;
}

HRESULT FilterGraph::Run() {
  // Only a start from stopped arms the measurement here; resuming from a pause keeps the earlier
  // time.
  if (state_->stopped) state_->ArmAudioProbe();
  // Streams are released before the state change. While they are held, the sinks get no data and
  // could not finish it.
  EndOpenStreams(*state_);
  state_->stopped = false;
  return MapChange(gst_element_set_state(state_->pipeline, GST_STATE_PLAYING));
}

HRESULT FilterGraph::Pause() {
  if (state_->stopped) state_->ArmAudioProbe();
  EndOpenStreams(*state_);
  state_->stopped = false;
  return MapChange(gst_element_set_state(state_->pipeline, GST_STATE_PAUSED));
}

HRESULT FilterGraph::Stop() {
  // Stopped keeps the first data at hand (paused underneath), so the next start is quick.
  state_->stopped = true;
  // The pipeline ends up in the same state as after Pause, so the `stopped` flag alone tells the
  // two apart.
  return MapChange(gst_element_set_state(state_->pipeline, GST_STATE_PAUSED));
}

HRESULT FilterGraph::StopWhenReady() { return Stop(); }

// Maps the pipeline's state together with the `stopped` flag. After Stop the pipeline is paused
// and the flag is set, giving State_Stopped; after Pause the flag is clear, giving State_Paused. A
// playing pipeline gives State_Running whatever the flag says.
HRESULT FilterGraph::GetState(long timeoutMs, OAFilterState* state) {
  if (state == nullptr) return E_POINTER;
  GstState current = GST_STATE_NULL;
  GstState pending = GST_STATE_VOID_PENDING;
  // A negative time-out waits without limit, 0 only looks, and 250 waits up to 250 ms.
  const GstClockTime timeout = timeoutMs < 0 ? GST_CLOCK_TIME_NONE : static_cast<GstClockTime>(timeoutMs) * GST_MSECOND;
  const GstStateChangeReturn result = gst_element_get_state(state_->pipeline, &current, &pending, timeout);
  if (result == GST_STATE_CHANGE_FAILURE) return E_FAIL;
  GstState shown = current;
  // While a change is under way the current state may be a step in between, so the target is
  // reported.
  if (result == GST_STATE_CHANGE_ASYNC) shown = GST_STATE_TARGET(state_->pipeline);
  if (shown == GST_STATE_PLAYING) {
    *state = State_Running;
  } else if (shown == GST_STATE_PAUSED && !IsStopped(*state_)) {
    *state = State_Paused;
  } else {
    *state = State_Stopped;
  }
  return result == GST_STATE_CHANGE_ASYNC ? VFW_S_STATE_INTERMEDIATE : S_OK;
}

HRESULT FilterGraph::GetCurrentPosition(REFERENCE_TIME* position) {
  if (position == nullptr) return E_POINTER;
  gint64 nanoseconds = 0;
  // GStreamer counts in nanoseconds and callers in units of 100 ns: 1.5 s is 1,500,000,000 ns and
  // comes out as 15,000,000. The query fails while the graph has no position yet.
  if (!gst_element_query_position(state_->pipeline, GST_FORMAT_TIME, &nanoseconds) || nanoseconds < 0) {
    return E_FAIL;
  }
  *position = nanoseconds / 100;
  return S_OK;
}

HRESULT FilterGraph::SetCurrentPosition(REFERENCE_TIME position) {
  if (position < 0) position = 0;
  // A seek needs a graph that has its first data, so this waits up to three seconds for it. Only a
  // failed state change is refused here; if the wait merely runs out, the seek is still tried.
  if (gst_element_get_state(state_->pipeline, nullptr, nullptr, kPrerollTimeout) == GST_STATE_CHANGE_FAILURE) {
    return E_FAIL;
  }
  // Flushing drops the data already queued, so the new place is heard at once. The accurate flag
  // asks for the exact time and not a nearby key frame. 15,000,000 units become 1,500,000,000 ns.
  if (!gst_element_seek_simple(state_->pipeline, GST_FORMAT_TIME,
                               static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                               position * 100)) {
    return E_FAIL;
  }
  state_->ArmAudioProbe();
  return S_OK;
}

HRESULT FilterGraph::GetDuration(REFERENCE_TIME* duration) {
  if (duration == nullptr) return E_POINTER;
  // The length is often unknown until the first data has been read, hence the wait. Its result is
  // not used, as the query below fails by itself when there is no length.
  gst_element_get_state(state_->pipeline, nullptr, nullptr, kPrerollTimeout);
  gint64 nanoseconds = 0;
  if (!gst_element_query_duration(state_->pipeline, GST_FORMAT_TIME, &nanoseconds) || nanoseconds < 0) {
    return E_FAIL;
  }
  *duration = nanoseconds / 100;
  return S_OK;
}

HRESULT FilterGraph::SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) {
  // The three values change together under the mutex, so Post cannot pair a new window with an old
  // message. Events queued earlier are not announced again.
  std::lock_guard lock(state_->mutex);
  state_->notify_window = window;
  state_->notify_message = message;
  state_->notify_instance = instance;
  return S_OK;
}

// Takes the oldest event and does not wait, whatever time-out is given. One call takes one event,
// so a caller repeats it until E_ABORT. The pointers are checked before anything is removed, so a
// bad call loses no event.
HRESULT FilterGraph::GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long) {
  if (code == nullptr || param1 == nullptr || param2 == nullptr) return E_POINTER;
  std::lock_guard lock(state_->mutex);
  if (state_->events.empty()) return E_ABORT;
  const GraphEvent event = state_->events.front();
  state_->events.pop_front();
  *code = event.code;
  *param1 = event.param1;
  *param2 = event.param2;
  return S_OK;
}

// Event parameters are plain numbers here, so there is nothing to release.
HRESULT FilterGraph::FreeEventParams(long, LONG_PTR, LONG_PTR) { return S_OK; }

bool FilterGraph::HasVideoRenderer() const { return state_->VideoRenderer() != nullptr; }

// Compares the whole name, case included. It is the name given to AddFilter, or the role's own
// name when that was null.
bool FilterGraph::HasFilter(const wchar_t* name) const {
  if (name == nullptr) return false;
  return std::any_of(state_->filters.begin(), state_->filters.end(),
                     [&](const FilterImpl* filter) { return filter->name == name; });
}

// The renderer must be added first. A null owner clears the native window, and SetOverlay then
// does nothing.
HRESULT FilterGraph::PutOwner(HWND owner) {
  if (!HasVideoRenderer()) return E_NOINTERFACE;
  state_->owner = owner;
  state_->native_window = owner != nullptr ? AttachPicture(*state_) : 0;
  SetOverlay(*state_);
  return S_OK;
}

// Accepted without effect; the result only tells whether there is a video renderer.
HRESULT FilterGraph::PutMessageDrain(HWND) { return HasVideoRenderer() ? S_OK : E_NOINTERFACE; }
HRESULT FilterGraph::PutWindowStyle(long) { return HasVideoRenderer() ? S_OK : E_NOINTERFACE; }
// The display hides its pointer everywhere already.
HRESULT FilterGraph::HideCursor(bool) { return HasVideoRenderer() ? S_OK : E_NOINTERFACE; }

HRESULT FilterGraph::SetWindowPosition(long left, long top, long width, long height) {
  FilterImpl* renderer = state_->VideoRenderer();
  if (renderer == nullptr) return E_NOINTERFACE;
  if (width <= 0 || height <= 0) return E_INVALIDARG;
  // Compared before the new size is stored. A picture that only moves keeps its frame, so the seek
  // in RedrawStill is spared.
  const bool resized = width != state_->width || height != state_->height;
  state_->left = left;
  state_->top = top;
  state_->width = width;
  state_->height = height;
  if (renderer->fit != nullptr) {
    // Asks the scaler for exactly this size. Fixing square pixels matters: otherwise it could meet
    // the size by changing the pixels' shape, and the picture would look stretched.
    GstCaps* caps =
        gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, static_cast<int>(width), "height", G_TYPE_INT,
                            static_cast<int>(height), "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    g_object_set(renderer->fit, "caps", caps, nullptr);
    // The filter holds its own reference to the caps, so ours is released.
    gst_caps_unref(caps);
  }
  // The stored place is used here, so the fields must be set first. The window comes before the
  // redraw, which then draws into the new area.
  if (state_->owner != nullptr) state_->native_window = AttachPicture(*state_);
  SetOverlay(*state_);
  if (resized) RedrawStill(*state_);
  return S_OK;
}

// Gives back the values last set, or zeros before the first SetWindowPosition; the window itself
// is not asked.
HRESULT FilterGraph::GetWindowPosition(long* left, long* top, long* width, long* height) const {
  if (!HasVideoRenderer()) return E_NOINTERFACE;
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = state_->left;
  *top = state_->top;
  *width = state_->width;
  *height = state_->height;
  return S_OK;
}

// Reads the format at the renderer's input, before its scaler, so the fitted size does not show.
// It tries the input, then the pad linked to it, then the decoder's pad behind the queue, as the
// first two may have no format while the stream is held back. When no size is found the result is
// 0 by 0 with S_OK, so callers must check for zero.
HRESULT FilterGraph::GetVideoSize(long* width, long* height) const {
  FilterImpl* renderer = state_->VideoRenderer();
  if (renderer == nullptr) return E_NOINTERFACE;
  if (width == nullptr || height == nullptr) return E_POINTER;
  GstPad* input = renderer->InputPad();
  if (input == nullptr) return E_FAIL;
  GstCaps* caps = gst_pad_get_current_caps(input);
  GstPad* peer = gst_pad_get_peer(input);
  if (caps == nullptr && peer != nullptr) caps = gst_pad_get_current_caps(peer);
  if (caps == nullptr && peer != nullptr) {
    // The reader's own pad behind the stream's queue.
    for (FilterImpl* filter : state_->filters) {
      // The reader's lists can still grow on a streaming thread, so they are read under the mutex.
      std::lock_guard lock(state_->mutex);
      for (std::size_t i = 0; i < filter->streams.size() && caps == nullptr; ++i) {
        if (filter->streams[i] == peer) caps = gst_pad_get_current_caps(filter->stream_types[i]);
      }
    }
  }
  gst_object_unref(input);
  if (peer != nullptr) gst_object_unref(peer);
  int w = 0;
  int h = 0;
  if (caps != nullptr) {
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    gst_structure_get_int(structure, "width", &w);
    gst_structure_get_int(structure, "height", &h);
    gst_caps_unref(caps);
  }
  *width = w;
  *height = h;
  return S_OK;
}

std::optional<std::int64_t> FilterGraph::FirstAudioBufferTime() const {
  // The time starts at -1, so a negative value means that no buffer has been seen.
  const std::int64_t value = state_->first_audio_ns.load();
  if (value < 0) return std::nullopt;
  return value;
}

}  // namespace vemo::media
