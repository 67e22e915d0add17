// CGraphPlayer: the video player's engine. It keeps a play list of paths and, for the current
// entry, builds a graph by hand from a file reader, a video renderer, an equaliser (files without
// video) and the audio renderer, runs it, and tells a notify window what happens by posted
// messages. All calls come from the window thread that owns the notify window.
#pragma once

#include <media/filter.h>
#include <media/media_graph.h>

#include <base/wintypes.h>

#include <memory>
#include <string>
#include <vector>

inline constexpr UINT WM_GRAPH_NOTIFY = 0x442;
inline constexpr UINT WM_PLAYLIST_END = 0x443;
// wParam: pointer to the current path (valid until the play list is replaced).
inline constexpr UINT WM_FILE_OPENED = 0x444;
// wParam: pointer to the path that failed (valid until the play list is replaced).
inline constexpr UINT WM_FILE_FAILED = 0x445;

inline constexpr wchar_t PLAYLIST_SEPARATOR = L'|';

// An event the graph may send that asks for the start of the list.
inline constexpr long EC_GRAPH_REWIND = 257;

class CGraphPlayer {
 public:
  CGraphPlayer();
  virtual ~CGraphPlayer();
  CGraphPlayer(const CGraphPlayer&) = delete;
  CGraphPlayer& operator=(const CGraphPlayer&) = delete;

  virtual void SetWindows(HWND videoWindow, HWND notifyWindow);
  // Replaces the play list and loads entry 0 (WM_FILE_FAILED with it on failure).
  virtual HRESULT SetPlayList(const std::vector<std::wstring>& paths);
  // The '|'-joined form: n separators give n + 1 entries.
  HRESULT SetPlayList(const wchar_t* joined);
  // The current entry's path; null without a play list.
  virtual const wchar_t* GetCurrentFile() const;
  virtual HRESULT Next();
  virtual HRESULT Prev();
  virtual HRESULT LoadFile(const wchar_t* path);
  virtual HRESULT Run();
  virtual HRESULT Pause();
  virtual HRESULT Stop();
  // Seconds, truncated; 0 without a graph or on failure.
  virtual int GetPosition();
  virtual int GetDuration();
  // 1 when set, 0 without a graph.
  virtual int SetPosition(int seconds);
  // 0 stopped, 1 paused, 2 running, -1 failure or no graph.
  virtual int GetState();
  // Drains the graph's events: 0 without a graph, else 1.
  virtual int HandleGraphEvents();
  virtual HRESULT FitVideoWindow();

  int GetCount() const { return static_cast<int>(paths_.size()); }
  int GetIndex() const { return index_; }
  // The graph of the current entry (for measurements), or null.
  const vemo::media::FilterGraph* Graph() const { return graph_.get(); }

 protected:
  HRESULT CreateGraph();
  HRESULT NewGraph();
  HRESULT ReleaseGraph();
  HRESULT LoadFilter(const wchar_t* library, vemo::media::FilterRole role,
                     std::unique_ptr<vemo::media::Filter>& filter);
  std::unique_ptr<vemo::media::Pin> FindPin(vemo::media::Filter& filter, vemo::media::PIN_DIRECTION direction, int n);
  std::unique_ptr<vemo::media::Pin> FindStreamPin(vemo::media::Filter& filter, vemo::media::PIN_DIRECTION direction,
                                                  bool video);
  HRESULT SetupVideoWindow();

 private:
  HRESULT BuildGraph(const wchar_t* path);
  // Loads entries from the current one on until one plays, at most once round the list; the
  // entries that fail are announced. The result of the last load.
  HRESULT AdvanceFrom(int index);

  HWND video_window_ = nullptr;
  HWND notify_window_ = nullptr;
  std::unique_ptr<vemo::media::FilterGraph> graph_;
  std::unique_ptr<vemo::media::Filter> file_reader_;
  std::unique_ptr<vemo::media::Filter> video_renderer_;
  std::unique_ptr<vemo::media::Filter> audio_renderer_;
  std::unique_ptr<vemo::media::Filter> audio_equalizer_;
  std::vector<std::wstring> paths_;
  int index_ = 0;
};

struct VideoPlace {
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;
};

// The inset of the next fit: 0 at the first fit of the process, then alternately 2 and 0 (it
// flips after each fit that reached the window).
int GetFitInset();
void FlipFitInset();
// The picture's place for a video of w x h in a window of W x H, keeping its aspect ratio, with
// the inset; false for an empty video size.
bool FitVideoPlace(long windowWidth, long windowHeight, long videoWidth, long videoHeight, int inset, VideoPlace& out);
