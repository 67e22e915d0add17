// Media graphs over GStreamer, in the terms of the filter-graph calls the players make.
//
// A graph is one pipeline. It either holds filters added by hand (a file reader, renderers, an
// equaliser: see filter.h) and connected pin to pin, or, after RenderFile, a player that builds
// itself for the file (audio only). Times are in 100 ns units. Graph events (the end of the
// stream: EC_COMPLETE, an error: EC_ERRORABORT) are queued and announced by posting the message
// given to SetNotifyWindow; the window's thread takes them with GetEvent(0).
//
// Sinks come from the settings VEMO_AUDIO_SINK (default autoaudiosink) and VEMO_VIDEO_SINK
// (default ximagesink, drawing into the owner window's native child window); a setting may carry
// properties ("fakesink sync=true").
#pragma once

#include <media/hresult.h>

#include <base/wintypes.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace vemo::media {

using REFERENCE_TIME = std::int64_t;
inline constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;

enum OAFilterState : long { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

inline constexpr long EC_COMPLETE = 1;
inline constexpr long EC_ERRORABORT = 3;

// What the audio player needs of a graph that builds itself; the tests of players put a fake in
// its place.
class IMediaGraph {
 public:
  virtual ~IMediaGraph() = default;

  // Builds the graph for the file, audio only, and waits (bounded) until it can play: a file that
  // cannot be opened or has no audio fails here.
  virtual HRESULT RenderFile(const wchar_t* path) = 0;

  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  // Stops and rewinds nothing; the position stays where it was.
  virtual HRESULT Stop() = 0;
  virtual HRESULT StopWhenReady() = 0;
  // VFW_S_STATE_INTERMEDIATE with the target state while a change is still under way after the
  // time-out.
  virtual HRESULT GetState(long timeoutMs, OAFilterState* state) = 0;

  virtual HRESULT GetCurrentPosition(REFERENCE_TIME* position) = 0;
  virtual HRESULT SetCurrentPosition(REFERENCE_TIME position) = 0;
  virtual HRESULT GetDuration(REFERENCE_TIME* duration) = 0;

  // A null window stops the announcements.
  virtual HRESULT SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) = 0;
  // E_ABORT when no event is queued (the time-out is accepted; events are queued already when
  // announced).
  virtual HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs) = 0;
  virtual HRESULT FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) = 0;
};

// Starts the media system and loads the plugins of every audio decoder, audio parser and demuxer
// that a graph building itself may try. The first graph of a process otherwise waits for them,
// which costs several times what building it costs. Blocks for that time: a player calls it from
// a thread of its own while it sets up. False when the media system cannot start.
bool PrepareAudioDecoders();

class Filter;
class Pin;
struct GraphState;

class FilterGraph final : public IMediaGraph {
 public:
  // A new empty graph, or null when the media system cannot start.
  static std::unique_ptr<FilterGraph> Create();
  ~FilterGraph() override;
  FilterGraph(const FilterGraph&) = delete;
  FilterGraph& operator=(const FilterGraph&) = delete;

  // ---- Building by hand.
  HRESULT AddFilter(Filter& filter, const wchar_t* name);
  HRESULT RemoveFilter(Filter& filter);
  // Links an output pin to an input pin as they stand (no converter in between).
  HRESULT ConnectDirect(Pin& output, Pin& input);

  // ---- IMediaGraph.
  HRESULT RenderFile(const wchar_t* path) override;
  HRESULT Run() override;
  HRESULT Pause() override;
  HRESULT Stop() override;
  HRESULT StopWhenReady() override;
  HRESULT GetState(long timeoutMs, OAFilterState* state) override;
  HRESULT GetCurrentPosition(REFERENCE_TIME* position) override;
  HRESULT SetCurrentPosition(REFERENCE_TIME position) override;
  HRESULT GetDuration(REFERENCE_TIME* duration) override;
  HRESULT SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) override;
  HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs) override;
  HRESULT FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) override;

  // ---- The video window of the graph's video renderer (E_NOINTERFACE without one).
  // The owner is the window the picture is drawn into (its native child window).
  HRESULT PutOwner(HWND owner);
  HRESULT PutMessageDrain(HWND drain);
  HRESULT PutWindowStyle(long style);
  HRESULT HideCursor(bool hide);
  // The picture's place in the owner's client area; the picture is scaled to the size.
  HRESULT SetWindowPosition(long left, long top, long width, long height);
  HRESULT GetWindowPosition(long* left, long* top, long* width, long* height) const;
  // The size of the video as the file gives it.
  HRESULT GetVideoSize(long* width, long* height) const;
  bool HasVideoRenderer() const;
  // True when a filter of that name was added and not removed.
  bool HasFilter(const wchar_t* name) const;

  // The monotonic time (ns, CLOCK_MONOTONIC) at which the first audio buffer reached the audio
  // sink since the last Run, Pause from stopped, or seek; for measurements.
  std::optional<std::int64_t> FirstAudioBufferTime() const;

  GraphState& State() { return *state_; }

 private:
  explicit FilterGraph(std::unique_ptr<GraphState> state);
  std::unique_ptr<GraphState> state_;
};

}  // namespace vemo::media
