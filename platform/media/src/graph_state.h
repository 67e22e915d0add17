// The inner parts of graphs and filters, shared by their implementation files.
#pragma once

#include <media/filter.h>
#include <media/media_graph.h>

#include <gst/gst.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vemo::media {

// Held by our handlers while they run on streaming threads (the readers' pads, the bus, the audio
// probe); taken by the window thread when it hands a graph or a reader over and when it lets one
// go, so that their memory passes between the threads under a lock of ours (the streaming
// threads are GStreamer's, whose own hand-overs the race checker cannot see).
std::recursive_mutex& ReaderCallbackLock();

// Starts GStreamer once per process; false when it cannot start.
bool InitMedia();

// The element description of a sink setting (VEMO_AUDIO_SINK, VEMO_VIDEO_SINK) or its default.
std::string SinkDescription(const char* variable, const char* fallback);
// A bin from a description with ghost pads for its open ends, or null when an element is missing.
GstElement* MakeBin(const std::string& description, const char* name);

struct PinImpl {
  GstPad* pad = nullptr;        // one reference held
  GstPad* types_pad = nullptr;  // where the media type is read, when not `pad`; one reference
  PIN_DIRECTION direction = PINDIR_INPUT;
  FilterImpl* owner = nullptr;
  ~PinImpl() {
    if (pad != nullptr) gst_object_unref(pad);
    if (types_pad != nullptr) gst_object_unref(types_pad);
  }
};

struct GraphEvent {
  long code = 0;
  LONG_PTR param1 = 0;
  LONG_PTR param2 = 0;
};

struct FilterImpl {
  FilterRole role = FilterRole::FileReader;
  // Elements this filter adds to a graph, in stream order; one reference each.
  std::vector<GstElement*> elements;
  GstElement* source = nullptr;   // the reader's filesrc
  GstElement* decoder = nullptr;  // the reader's decodebin
  GstElement* fit = nullptr;      // the video renderer's capsfilter
  GstElement* sink = nullptr;     // the renderer's sink element (inside the bin)
  // Set and cleared on the window thread, read by the reader's callbacks on streaming threads.
  std::atomic<GraphState*> graph{nullptr};
  std::wstring name;
  // The reader's streams as announced: each goes into a queue of its own whose output is held
  // back (blocked) until the graph starts, so the reader never waits on one stream while another
  // still has nothing (a demuxer would stop there for good).
  std::vector<GstPad*> streams;       // the queues' outputs; under graph->mutex; one reference each
  std::vector<GstPad*> stream_types;  // the reader's own pads, which carry the types first
  std::vector<gulong> blocks;         // probe ids, parallel to streams (0: released)
  std::vector<GstElement*> queues;    // in the graph while the reader is; one reference each
  bool streams_known = false;         // under graph->mutex
  gulong pad_added = 0;
  gulong no_more_pads = 0;

  ~FilterImpl();
  GstPad* InputPad() const;
  GstPad* OutputPad() const;
};

struct GraphState {
  GstElement* pipeline = nullptr;
  GstElement* player = nullptr;  // the self-building player of RenderFile
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<GraphEvent> events;  // under mutex
  HWND notify_window = nullptr;   // under mutex
  UINT notify_message = 0;        // under mutex
  LONG_PTR notify_instance = 0;   // under mutex
  bool failed = false;            // under mutex: an error since the last load
  std::vector<FilterImpl*> filters;
  std::vector<GstElement*> dead_ends;  // fakesinks of streams nobody took
  bool stopped = true;
  // Video window.
  HWND owner = nullptr;
  std::uint64_t native_window = 0;
  long left = 0, top = 0, width = 0, height = 0;
  // Measurements.
  std::atomic<bool> audio_armed{false};
  std::atomic<std::int64_t> first_audio_ns{-1};

  FilterImpl* VideoRenderer() const;
  void Post(const GraphEvent& event);
  void ArmAudioProbe();
};

// Follows the first buffers that reach an audio sink pad.
void WatchAudioSink(GraphState& graph, GstElement* sinkBin);

}  // namespace vemo::media
