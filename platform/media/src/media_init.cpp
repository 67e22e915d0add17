/*
 * Starts GStreamer, loads its audio plugins ahead of use, builds named bins from text and times
 * the first audio buffer. PrepareAudioDecoders goes through InitMedia, while MakeBin leaves
 * initialisation to its caller. For timing, WatchAudioSink puts a probe on a sink bin,
 * ArmAudioProbe arms it through atomics in GraphState, and the next buffer stores its time and
 * disarms it.
 */
#include "graph_state.h"

#include <cstdlib>
#include <mutex>

namespace vemo::media {

std::recursive_mutex& ReaderCallbackLock() {
  static std::recursive_mutex lock;
  return lock;
}

// A failed first attempt is remembered too: later calls return the same result without trying
// again.
bool InitMedia() {
  static std::once_flag once;
  static bool available = false;
  std::call_once(once, [] {
    GError* error = nullptr;
    available = gst_init_check(nullptr, nullptr, &error);
    if (error != nullptr) g_error_free(error);
  });
  return available;
}

bool PrepareAudioDecoders() {
  if (!InitMedia()) return false;
  constexpr GstElementFactoryListType kKinds[] = {
      GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO,
      GST_ELEMENT_FACTORY_TYPE_PARSER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO,
      GST_ELEMENT_FACTORY_TYPE_DEMUXER,
  };
  for (const GstElementFactoryListType kind : kKinds) {
    GList* factories = gst_element_factory_list_get_elements(kind, GST_RANK_MARGINAL);
    for (GList* item = factories; item != nullptr; item = item->next) {
      GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(item->data));
      if (loaded != nullptr) gst_object_unref(loaded);
    }
    gst_plugin_feature_list_free(factories);
  }
  return true;
}

// A variable set to an empty string counts as unset.
std::string SinkDescription(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return fallback;
  return value;
}

GstElement* MakeBin(const std::string& description, const char* name) {
  GError* error = nullptr;
  GstElement* bin =
      gst_parse_bin_from_description_full(description.c_str(), TRUE, nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &error);
  if (error != nullptr) {
    g_error_free(error);
    if (bin != nullptr) gst_object_unref(bin);
    return nullptr;
  }
  if (bin == nullptr) return nullptr;
  gst_object_set_name(GST_OBJECT(bin), name);
  return bin;
}

namespace {

GstPadProbeReturn OnAudioBuffer(GstPad*, GstPadProbeInfo*, gpointer data) {
  auto* graph = static_cast<GraphState*>(data);
  std::lock_guard running(ReaderCallbackLock());
  if (graph->audio_armed.exchange(false)) {
    // GLib's clock gives microseconds, so 2500 is stored as 2500000 ns.
    graph->first_audio_ns.store(static_cast<std::int64_t>(g_get_monotonic_time()) * 1000);
  }
  return GST_PAD_PROBE_OK;
}

}  // namespace

void WatchAudioSink(GraphState& graph, GstElement* sinkBin) {
  GstPad* pad = gst_element_get_static_pad(sinkBin, "sink");
  if (pad == nullptr) return;
  // The probe keeps a bare pointer, so graph must outlive it.
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, OnAudioBuffer, &graph, nullptr);
  gst_object_unref(pad);
}

void GraphState::ArmAudioProbe() {
  // Reset comes before arming; the other way round, -1 could overwrite a time just stored.
  first_audio_ns.store(-1);
  audio_armed.store(true);
}

}  // namespace vemo::media
