// The video player's engine: one graph per entry, built by hand from the reader's streams.
#include <media_engine/graph_player.h>

#include <base/strings.h>
#include <controls/message_box.h>
#include <win/queue.h>
#include <win/window.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using vemo::media::Filter;
using vemo::media::FilterGraph;
using vemo::media::FilterRole;
using vemo::media::kUnitsPerSecond;
using vemo::media::OAFilterState;
using vemo::media::Pin;
using vemo::media::PIN_DIRECTION;
using vemo::media::PINDIR_INPUT;
using vemo::media::PINDIR_OUTPUT;
using vemo::media::REFERENCE_TIME;

namespace {

// LoadFilter does not use the name it is given; the role passed beside it decides which filter is
// made.
constexpr wchar_t kReaderLibrary[] = L"voFltFR.Dll";
constexpr wchar_t kVideoRendererLibrary[] = L"voFltVR.dll";
constexpr wchar_t kEqualizerLibrary[] = L"voFltEQ.dll";
constexpr wchar_t kAudioRendererLibrary[] = L"Quartz.dll";
constexpr long kWsChild = 0x40000000L;

// Prints only when VEMO_LOG is exactly "1"; a null path is shown as empty text.
void DebugLine(const wchar_t* path) {
  const char* flag = std::getenv("VEMO_LOG");
  if (flag == nullptr || std::strcmp(flag, "1") != 0) return;
  const std::string text = vemo::WideToUtf8(path != nullptr ? path : L"");
  std::fprintf(stderr, "CGraphPlayer::LoadFile: %s\n", text.c_str());
}

}  // namespace

CGraphPlayer::CGraphPlayer() = default;

CGraphPlayer::~CGraphPlayer() { ReleaseGraph(); }

// Both windows must be set before a list is loaded: SetupVideoWindow fails without them, even for
// a file with sound only.
void CGraphPlayer::SetWindows(HWND videoWindow, HWND notifyWindow) {
  video_window_ = videoWindow;
  notify_window_ = notifyWindow;
}

// Replaces the list and tries its first entry only; a failure is reported but not skipped. The
// message carries a pointer into paths_, so it can be read only while that list is in place.
HRESULT CGraphPlayer::SetPlayList(const std::vector<std::wstring>& paths) {
  ReleaseGraph();
  paths_ = paths;
  index_ = 0;
  const HRESULT hr = LoadFile(GetCurrentFile());
  if (FAILED(hr) && !paths_.empty() && notify_window_ != nullptr) {
    ::PostMessage(notify_window_, WM_FILE_FAILED, reinterpret_cast<WPARAM>(paths_[0].c_str()), 0);
  }
  return hr;
}

// Null gives an empty list, but empty text gives one empty entry, and a separator at the end adds
// an empty last entry.
HRESULT CGraphPlayer::SetPlayList(const wchar_t* joined) {
  std::vector<std::wstring> paths;
  if (joined != nullptr) {
    std::wstring_view rest(joined);
    while (true) {
      const std::size_t bar = rest.find(PLAYLIST_SEPARATOR);
      paths.emplace_back(rest.substr(0, bar));
      if (bar == std::wstring_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
  }
  return SetPlayList(paths);
}

// The text belongs to paths_ and is valid until the list is replaced.
const wchar_t* CGraphPlayer::GetCurrentFile() const {
  if (paths_.empty() || index_ < 0 || index_ >= GetCount()) return nullptr;
  return paths_[static_cast<std::size_t>(index_)].c_str();
}

// Wraps from the last entry to the first. Unlike AdvanceFrom it tries just one entry, and returns
// the failure if that does not load. A list of fewer than two entries gives S_FALSE and is left
// playing.
HRESULT CGraphPlayer::Next() {
  if (GetCount() < 2) return S_FALSE;
  // A graph that failed to build has nothing to stop; the list still moves on.
  const HRESULT hr = Stop();
  if (FAILED(hr) && hr != E_POINTER) return hr;
  index_ = index_ + 1 >= GetCount() ? 0 : index_ + 1;
  return LoadFile(GetCurrentFile());
}

HRESULT CGraphPlayer::Prev() {
  if (GetCount() < 2) return S_FALSE;
  const HRESULT hr = Stop();
  if (FAILED(hr) && hr != E_POINTER) return hr;
  index_ = index_ - 1 < 0 ? GetCount() - 1 : index_ - 1;
  return LoadFile(GetCurrentFile());
}

// Keeps a graph that exists already; NewGraph releases the old one first, so each file starts with
// a fresh graph.
HRESULT CGraphPlayer::CreateGraph() {
  if (graph_) return S_OK;
  graph_ = FilterGraph::Create();
  return graph_ ? S_OK : E_FAIL;
}

HRESULT CGraphPlayer::NewGraph() {
  ReleaseGraph();
  const HRESULT hr = CreateGraph();
  if (SUCCEEDED(hr) && graph_) return S_OK;
  ::MessageBoxW(nullptr, L"Create GraphBuild failed!", L"Error", MB_OK);
  return FAILED(hr) ? hr : E_FAIL;
}

HRESULT CGraphPlayer::ReleaseGraph() {
  if (!graph_) return S_OK;
  // The graph goes away: it is stopped without the rewind, which would wait for a graph still
  // starting.
  graph_->Stop();
  // Each filter leaves the graph before it is destroyed, and the graph goes last, so it never
  // holds a filter that is gone.
  for (auto* filter : {&audio_renderer_, &video_renderer_, &audio_equalizer_, &file_reader_}) {
    if (*filter) {
      graph_->RemoveFilter(**filter);
      filter->reset();
    }
  }
  graph_.reset();
  return S_OK;
}

HRESULT CGraphPlayer::LoadFilter(const wchar_t*, FilterRole role, std::unique_ptr<Filter>& filter) {
  // Each role's elements stand for the filter library of that name; a role that cannot be made
  // here is a library that does not load.
  filter.reset();
  return Filter::Create(role, filter);
}

std::unique_ptr<Pin> CGraphPlayer::FindPin(Filter& filter, PIN_DIRECTION direction, int n) {
  return filter.FindPin(direction, n);
}

// Picks by kind of stream instead of by position: the first matching pin is returned as a copy, or
// null when the file has no such stream.
std::unique_ptr<Pin> CGraphPlayer::FindStreamPin(Filter& filter, PIN_DIRECTION direction, bool video) {
  for (Pin& pin : filter.Pins(direction)) {
    if (pin.IsVideo() == video) return std::make_unique<Pin>(pin);
  }
  return nullptr;
}

// A failed build leaves its partial graph in place until the next load or release. WM_FILE_OPENED
// tells that the graph was built; it is posted even when the run then fails, and the run's result
// is what is returned.
HRESULT CGraphPlayer::LoadFile(const wchar_t* path) {
  if (NewGraph() != S_OK) return E_FAIL;
  DebugLine(path);
  const HRESULT hr = BuildGraph(path);
  if (FAILED(hr)) return hr;
  const HRESULT run = Run();
  if (!paths_.empty() && notify_window_ != nullptr) {
    ::PostMessage(notify_window_, WM_FILE_OPENED, reinterpret_cast<WPARAM>(GetCurrentFile()), 0);
  }
  return run;
}

// Connects reader to video renderer for the picture. Sound goes straight to the audio renderer
// when there is a picture, and through the equalizer when there is none. A stream that is absent
// is skipped, but a present one whose renderer cannot be made or connected fails the whole build.
HRESULT CGraphPlayer::BuildGraph(const wchar_t* path) {
  HRESULT hr = LoadFilter(kReaderLibrary, FilterRole::FileReader, file_reader_);
  if (hr != S_OK || !file_reader_) return E_POINTER;
  graph_->AddFilter(*file_reader_, L"File Reader");
  if (path == nullptr || FAILED(file_reader_->Load(path))) return E_FAIL;

  // Asked for after Load, because the streams depend on the file.
  std::unique_ptr<Pin> videoPin = FindStreamPin(*file_reader_, PINDIR_OUTPUT, true);
  std::unique_ptr<Pin> audioPin = FindStreamPin(*file_reader_, PINDIR_OUTPUT, false);

  if (videoPin) {
    LoadFilter(kVideoRendererLibrary, FilterRole::VideoRenderer, video_renderer_);
    if (!video_renderer_) return E_POINTER;
    graph_->AddFilter(*video_renderer_, L"Video Render");
    std::unique_ptr<Pin> input = FindPin(*video_renderer_, PINDIR_INPUT, 0);
    if (!input) return E_FAIL;
    hr = graph_->ConnectDirect(*videoPin, *input);
    if (FAILED(hr)) return hr;
    // The vendor renderer's mode call (1001, 1) has nothing to set on this renderer.
  }

  if (audioPin) {
    if (!videoPin) {
      LoadFilter(kEqualizerLibrary, FilterRole::AudioEqualizer, audio_equalizer_);
      // The equalizer is optional: if it cannot be made, audioPin is still the reader's pin and is
      // connected directly below.
      if (audio_equalizer_) {
        graph_->AddFilter(*audio_equalizer_, L"Audio EQ");
        std::unique_ptr<Pin> input = FindPin(*audio_equalizer_, PINDIR_INPUT, 0);
        if (!input) return E_FAIL;
        hr = graph_->ConnectDirect(*audioPin, *input);
        if (FAILED(hr)) return hr;
        // From here audioPin is the equalizer's output, so the renderer code below serves both
        // routes.
        audioPin = FindPin(*audio_equalizer_, PINDIR_OUTPUT, 0);
        if (!audioPin) return E_FAIL;
      }
    }
    LoadFilter(kAudioRendererLibrary, FilterRole::AudioRenderer, audio_renderer_);
    if (!audio_renderer_) return E_POINTER;
    graph_->AddFilter(*audio_renderer_, L"Audio Render");
    std::unique_ptr<Pin> input = FindPin(*audio_renderer_, PINDIR_INPUT, 0);
    if (!input) return E_FAIL;
    hr = graph_->ConnectDirect(*audioPin, *input);
    if (FAILED(hr)) return hr;
  }

  // Comes last because it needs the video renderer in the graph and the size of the connected
  // video.
  hr = SetupVideoWindow();
  if (FAILED(hr)) return hr;
  return S_OK;
}

// Any success code, S_FALSE included, is returned as S_OK.
HRESULT CGraphPlayer::Run() {
  if (!graph_) return E_POINTER;
  const HRESULT hr = graph_->Run();
  return FAILED(hr) ? hr : S_OK;
}

HRESULT CGraphPlayer::Pause() {
  if (!graph_) return E_POINTER;
  const HRESULT hr = graph_->Pause();
  return FAILED(hr) ? hr : S_OK;
}

// Rewinds first, so the next Run begins at the start. E_POINTER means there is no graph, which
// Next and Prev let pass.
HRESULT CGraphPlayer::Stop() {
  if (!graph_) return E_POINTER;
  graph_->SetCurrentPosition(0);
  return graph_->Stop();
}

// Whole seconds, rounded down; 0 also stands for no graph or a failed query.
int CGraphPlayer::GetPosition() {
  REFERENCE_TIME position = 0;
  if (!graph_ || FAILED(graph_->GetCurrentPosition(&position))) return 0;
  return static_cast<int>(position / kUnitsPerSecond);
}

int CGraphPlayer::GetDuration() {
  REFERENCE_TIME duration = 0;
  if (!graph_ || FAILED(graph_->GetDuration(&duration))) return 0;
  return static_cast<int>(duration / kUnitsPerSecond);
}

int CGraphPlayer::SetPosition(int seconds) {
  if (!graph_) return 0;
  // The cast comes before the multiplication so that it is done in 64 bits. The result of the seek
  // is not passed on: the method returns 1 whenever there is a graph.
  graph_->SetCurrentPosition(static_cast<REFERENCE_TIME>(seconds) * kUnitsPerSecond);
  return 1;
}

// Waits up to a second for a state change to settle, then gives 0 stopped, 1 paused, 2 running, or
// -1 when there is no graph or no answer in time.
int CGraphPlayer::GetState() {
  if (!graph_) return -1;
  OAFilterState state = vemo::media::State_Stopped;
  if (FAILED(graph_->GetState(1000, &state))) return -1;
  switch (state) {
    case vemo::media::State_Stopped: return 0;
    case vemo::media::State_Paused: return 1;
    case vemo::media::State_Running: return 2;
  }
  return -1;
}

// Tries each entry once, starting at `index` and wrapping: with three entries and index 2 the
// order is 2, 0, 1. It stops at the first that loads, and index_ stays there.
HRESULT CGraphPlayer::AdvanceFrom(int index) {
  const int count = GetCount();
  HRESULT hr = E_FAIL;
  for (int tried = 0; tried < count; ++tried) {
    index_ = (index + tried) % count;
    hr = LoadFile(GetCurrentFile());
    if (SUCCEEDED(hr)) return hr;
    if (notify_window_ != nullptr) {
      ::PostMessage(notify_window_, WM_FILE_FAILED, reinterpret_cast<WPARAM>(GetCurrentFile()), 0);
    }
  }
  // Every entry failed once: the list ends rather than trying the same files again and again.
  if (notify_window_ != nullptr) ::PostMessage(notify_window_, WM_PLAYLIST_END, 0, 0);
  return hr;
}

// Takes the waiting events without blocking and returns 1 when there was a graph, even if no event
// was waiting. A playback error is handled like the normal end, so a broken file does not hold up
// the list.
int CGraphPlayer::HandleGraphEvents() {
  if (!graph_) return 0;
  long code = 0;
  LONG_PTR param1 = 0;
  LONG_PTR param2 = 0;
  // A load below replaces the graph, so the events of the old graph end there.
  while (graph_ && SUCCEEDED(graph_->GetEvent(&code, &param1, &param2, 0))) {
    graph_->FreeEventParams(code, param1, param2);
    if (code == vemo::media::EC_COMPLETE || code == vemo::media::EC_ERRORABORT) {
      if (paths_.empty()) {
        if (notify_window_ != nullptr) ::PostMessage(notify_window_, WM_PLAYLIST_END, 0, 0);
      } else if (paths_.size() == 1) {
        // A single entry repeats: Stop rewinds it and Run starts it again in the same graph.
        Stop();
        Run();
      } else {
        AdvanceFrom(index_ + 1 >= GetCount() ? 0 : index_ + 1);
        break;
      }
    } else if (code == EC_GRAPH_REWIND) {
      SetPosition(0);
      if (notify_window_ != nullptr) ::PostMessage(notify_window_, WM_PLAYLIST_END, 0, 0);
    }
  }
  return 1;
}

HRESULT CGraphPlayer::SetupVideoWindow() {
  if (!graph_) return E_POINTER;
  if (video_window_ == nullptr || notify_window_ == nullptr) return E_FAIL;
  // Set before the check for a renderer, since files with sound only need the end-of-play events
  // too.
  graph_->SetNotifyWindow(notify_window_, WM_GRAPH_NOTIFY, 0);
  if (!video_renderer_) return S_OK;
  if (!graph_->HasVideoRenderer()) return E_FAIL;
  graph_->PutMessageDrain(video_window_);
  graph_->PutOwner(video_window_);
  // The style's result decides the outcome; a failed fit does not make the load fail.
  const HRESULT hr = graph_->PutWindowStyle(kWsChild);
  FitVideoWindow();
  return hr;
}

namespace {
// One value for the whole process, as the renderer's window is one.
int g_fit_inset = 0;
}  // namespace

int GetFitInset() { return g_fit_inset; }
// Alternates between 0 and 2, so two fits in a row into the same window ask for slightly different
// places.
void FlipFitInset() { g_fit_inset = g_fit_inset == 0 ? 2 : 0; }

// Scales the video to the largest size that fits with its proportions kept, and centres it. The
// shapes are compared by cross-multiplying in 64 bits, which avoids fractions and overflow. A
// 1920x1080 video in an 800x600 window has 1,152,000 > 864,000, so the full width is used: 800x450
// at left 0, top 75. With an inset of 2 that becomes 798x448 at 2, 77. A video without a size
// gives false and leaves `out` alone.
bool FitVideoPlace(long windowWidth, long windowHeight, long videoWidth, long videoHeight, int inset, VideoPlace& out) {
  if (videoWidth <= 0 || videoHeight <= 0) return false;
  long width = 0;
  long height = 0;
  if (static_cast<long long>(windowHeight) * videoWidth > static_cast<long long>(windowWidth) * videoHeight) {
    width = windowWidth;
    height = static_cast<long>(static_cast<long long>(windowWidth) * videoHeight / videoWidth);
  } else {
    width = static_cast<long>(static_cast<long long>(windowHeight) * videoWidth / videoHeight);
    height = windowHeight;
  }
  out.left = inset + (windowWidth - width) / 2;
  out.top = inset + (windowHeight - height) / 2;
  out.width = width - inset;
  out.height = height - inset;
  return true;
}

HRESULT CGraphPlayer::FitVideoWindow() {
  if (!graph_ || video_window_ == nullptr) return E_POINTER;
  RECT client{};
  ::GetClientRect(video_window_, &client);
  const long windowWidth = client.right - client.left;
  const long windowHeight = client.bottom - client.top;
  if (!graph_->HasVideoRenderer()) return E_POINTER;
  // Done before the size is asked for, so the cursor is hidden even when the fit fails below.
  graph_->HideCursor(true);
  long videoWidth = 0;
  long videoHeight = 0;
  if (FAILED(graph_->GetVideoSize(&videoWidth, &videoHeight))) return E_POINTER;
  VideoPlace place;
  if (!FitVideoPlace(windowWidth, windowHeight, videoWidth, videoHeight, GetFitInset(), place)) return E_FAIL;
  const HRESULT hr = graph_->SetWindowPosition(place.left, place.top, place.width, place.height);
  // Flipped only after the window has moved, so a failed fit is tried again with the same inset.
  if (SUCCEEDED(hr)) FlipFitInset();
  return hr;
}
