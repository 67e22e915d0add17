// The audio player's engine: the track list, the one graph and the start of a selected track.
#include <media_engine/audio_engine.h>

#include <base/file.h>
#include <base/strings.h>
#include <base/vpath.h>
#include <core/vemocore.h>
#include <file/file_system.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

using vemo::media::kUnitsPerSecond;
using vemo::media::OAFilterState;
using vemo::media::REFERENCE_TIME;

namespace {

// The audio folder and the folders above it, so that lists can be saved there.
void CreateFolders(const std::wstring& folder) {
  // CreateDirectoryW makes one level at a time, so each prefix of the path is tried from the top
  // down. For "\a\b" the prefixes are the empty one before the first backslash, which is skipped,
  // then "\a", then "\a\b".
  std::wstring path;
  std::size_t start = 0;
  while (start <= folder.size()) {
    const std::size_t slash = folder.find(L'\\', start);
    const std::size_t end = slash == std::wstring::npos ? folder.size() : slash;
    path = folder.substr(0, end);
    if (!path.empty() && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
      CreateDirectoryW(path.c_str(), nullptr);
    }
    if (slash == std::wstring::npos) break;
    start = slash + 1;
  }
}

}  // namespace

// The separator follows the kind of folder: one that starts with a slash is joined with a slash,
// any other with a backslash. "/music" and "a.mp3" give "/music/a.mp3", and a folder that already
// ends in either separator gets no second one.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  const wchar_t separator = !folder.empty() && folder.front() == L'/' ? L'/' : L'\\';
  if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + name;
  return folder + separator + name;
}

// A null folder means the "audio_path" setting, with kDefaultAudioFolder as the fallback value.
CAudioEngine::CAudioEngine(IAudioEngineHost& host, const wchar_t* audioFolder) : host_(host) {
  if (audioFolder != nullptr) {
    audio_folder_ = audioFolder;
  } else {
    wchar_t value[PARAM_TEXT_CHARS] = {};
    CVemoCore::GetStrParam(L"audio_path", value, PARAM_TEXT_CHARS, kDefaultAudioFolder);
    audio_folder_ = value;
  }
  // Trailing separators go, but the last character stays, so a root such as "\" does not become
  // empty.
  while (audio_folder_.size() > 1 && (audio_folder_.back() == L'\\' || audio_folder_.back() == L'/')) {
    audio_folder_.pop_back();
  }
  if (GetFileAttributesW(audio_folder_.c_str()) == INVALID_FILE_ATTRIBUTES) CreateFolders(audio_folder_);
}

CAudioEngine::~CAudioEngine() { ReleaseGraph(); }

// Keeps tracks_ and folded_paths_ in step. It does not look for duplicates itself; AddFileAt does
// that before it calls here.
void CAudioEngine::AppendTrack(const TRACK_INFO& info) {
  tracks_.push_back(info);
  std::wstring folded(info.path);
  vemo::FoldCase(folded);
  folded_paths_.insert(std::move(folded));
}

// Needed after tracks are erased: a path left behind in the set would make AddFileAt refuse the
// file later.
void CAudioEngine::RebuildIndex() {
  folded_paths_.clear();
  for (const TRACK_INFO& track : tracks_) {
    std::wstring folded(track.path);
    vemo::FoldCase(folded);
    folded_paths_.insert(std::move(folded));
  }
}

namespace {

// Marks a batch of additions: the skin is asked once, at the outermost call.
class Batch {
 public:
  // The depth is tested before it is raised, so just the outermost batch fetches the context and
  // nested ones reuse it.
  Batch(int& depth, TagContext& context) : depth_(depth) {
    if (depth_++ == 0) context = TagContext::Current();
  }
  ~Batch() { --depth_; }

 private:
  int& depth_;
};

}  // namespace

void CAudioEngine::AddFile(const wchar_t* path) {
  Batch batch(batch_depth_, tag_context_);
  AddFileAt(path, 0);
}

// The depth counts nested lists, not folders: a list entry goes to LoadPlayListAt one level
// deeper, and that calls back here for its own entries. Files of unknown type are dropped
// silently.
void CAudioEngine::AddFileAt(const wchar_t* path, int depth) {
  if (path == nullptr) return;
  const int type = GetAudioFileType(path);
  if (type == AUDIO_TYPE_OTHER) return;
  if (type == AUDIO_TYPE_LIST) {
    LoadPlayListAt(path, depth + 1);
    return;
  }
  std::wstring folded(path);
  vemo::FoldCase(folded);
  // Tested before GetTrackInfo, so a file already in the list costs no tag reading.
  if (folded_paths_.contains(folded)) return;
  TRACK_INFO info;
  if (GetTrackInfo(path, info, tag_context_) == 0) return;
  AppendTrack(info);
}

// Returns the number of tracks added, subfolders included. The record of visited folders lives for
// one call, so a later scan walks the same folders again.
int CAudioEngine::ScanFolder(const wchar_t* folder) {
  if (folder == nullptr) return 0;
  std::wstring start(folder);
  while (start.size() > 1 && (start.back() == L'\\' || start.back() == L'/')) start.pop_back();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
  Batch batch(batch_depth_, tag_context_);
  return ScanFolderAt(start, 0, seen);
}

int CAudioEngine::ScanFolderAt(const std::wstring& folder, int depth,
                               std::vector<std::pair<std::uint64_t, std::uint64_t>>& seen) {
  // A link back to a folder already walked would make the walk endless; each folder is walked
  // once, and the depth is bounded too.
  if (depth > kMaxScanDepth) return 0;
  // A folder is known by its device and inode numbers, so two different paths to the same folder
  // count as one.
  if (const auto host = vemo::ResolveAnyPath(folder)) {
    struct stat status {};
    if (::stat(host->c_str(), &status) == 0) {
      const std::pair<std::uint64_t, std::uint64_t> id(status.st_dev, status.st_ino);
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) return 0;
      seen.push_back(id);
    }
  }
  const std::wstring pattern = JoinPath(folder, L"*.*");
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    const std::wstring path = JoinPath(folder, data.cFileName);
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // The leading dot rules out "." and "..", and with them every folder whose name starts with
      // a dot.
      if (data.cFileName[0] != L'.') count += ScanFolderAt(path, depth + 1, seen);
      continue;
    }
    const int type = GetAudioFileType(path.c_str());
    // A scan takes MP3 and WMA only; WAV files and play lists come in through AddFile.
    if (type != AUDIO_TYPE_MP3 && type != AUDIO_TYPE_WMA) continue;
    TRACK_INFO info;
    if (GetTrackInfo(path.c_str(), info, tag_context_) == 0) continue;
    AppendTrack(info);
    ++count;
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return count;
}

// The erased entries shift the rest of the vector, and the path set is built anew so that a
// removed file can be added again when it is back.
void CAudioEngine::RemoveMissing() {
  std::erase_if(tracks_, [](const TRACK_INFO& track) { return CFileSystem::FindFile(track.path) == 0; });
  RebuildIndex();
}

void CAudioEngine::Clear() {
  ReleaseGraph();
  tracks_.clear();
  folded_paths_.clear();
  index_ = 0;
  state_ = ENGINE_STOPPED;
  start_pending_ = false;
}

// The entry is copied out; on a bad index `out` is left as it was.
int CAudioEngine::GetTrack(int index, TRACK_INFO& out) const {
  if (index < 0 || index >= GetCount()) return 0;
  out = tracks_[static_cast<std::size_t>(index)];
  return 1;
}

// The pointer goes into tracks_, so it holds only until the list changes.
const TRACK_INFO* CAudioEngine::GetCurrentTrack() const {
  if (index_ < 0 || index_ >= GetCount()) return nullptr;
  return &tracks_[static_cast<std::size_t>(index_)];
}

// The window is detached before the stop, so that stopping a graph about to be destroyed does not
// send it notifications. Without a graph, state_ stays as it is.
void CAudioEngine::ReleaseGraph() {
  if (!graph_) return;
  graph_->SetNotifyWindow(nullptr, 0, 0);
  Stop();
  graph_.reset();
}

// Nothing is opened here. The old graph is paused, the index moves at once for the display, and a
// timer leaves the costly work to StartTrack. A user's request soon after the last start is
// refused with 0, while selecting the track already playing counts as success.
int CAudioEngine::SelectTrack(int index, bool byUser) {
  if (index < 0 || index >= GetCount()) return 0;
  if (byUser && host_.TickCount() - last_start_ < start_debounce_) return 0;
  if (index == index_ && state_ == ENGINE_PLAYING) return 1;
  if (graph_) graph_->Pause();
  start_pending_ = true;
  index_ = index;
  PublishMediaInfo();
  // Restarting the timer lets a quick run of selections end in one start, that of the last index
  // chosen.
  host_.KillTimer(notify_window_, IDT_START_TRACK);
  host_.SetTimer(notify_window_, IDT_START_TRACK, START_DELAY_MS);
  host_.PrepareGraphs();
  return 1;
}

// Opens and plays the track at index_. An empty list or a failed graph creation just clears the
// pending flag.
void CAudioEngine::StartTrack() {
  ReleaseGraph();
  graph_ = host_.CreateGraph();
  const TRACK_INFO* track = GetCurrentTrack();
  if (!graph_ || track == nullptr) {
    start_pending_ = false;
    return;
  }
  // Milliseconds during which SelectTrack refuses user requests and SeekPercent ignores drags
  // after a start.
  start_debounce_ = track->type == AUDIO_TYPE_WMA ? 1000 : 500;
  start_pending_ = false;
  last_start_ = host_.TickCount();

  if (FAILED(graph_->RenderFile(track->path))) {
    graph_.reset();
    state_ = ENGINE_STOPPED;
    // A whole list that will not play ends here instead of going round for ever.
    if (++failed_starts_ >= GetCount()) {
      // With three unplayable tracks, the first two failures skip on and the third arrives here.
      // The count is cleared so that the next selection gets a full round again.
      failed_starts_ = 0;
      return;
    }
    // The skip is not held back by the time since the start that failed.
    index_ = (index_ + 1) % GetCount();
    start_pending_ = true;
    PublishMediaInfo();
    host_.KillTimer(notify_window_, IDT_START_TRACK);
    host_.SetTimer(notify_window_, IDT_START_TRACK, START_DELAY_MS);
    return;
  }
  // Only failures in a row count, so one good start clears them.
  failed_starts_ = 0;
  graph_->SetNotifyWindow(notify_window_, WM_AUDIO_GRAPH_NOTIFY, 0);

  // If the length is not known yet this stays 0, and GetDuration asks again later.
  duration_ = 0;
  graph_->GetDuration(&duration_);
  if (resume_seconds_ > 0) ApplyResume();
  // Stamped again because rendering may take long; the debounce time then counts from the start of
  // playback.
  last_start_ = host_.TickCount();
  Play();
}

// The graph is run and paused first so that it is cued when the seek arrives, with up to 500 ms
// for the pause to settle. Clearing resume_seconds_ makes the saved place apply to one start only.
void CAudioEngine::ApplyResume() {
  graph_->Run();
  graph_->Pause();
  OAFilterState state = vemo::media::State_Stopped;
  graph_->GetState(500, &state);
  graph_->SetCurrentPosition(static_cast<REFERENCE_TIME>(resume_seconds_) * kUnitsPerSecond);
  resume_seconds_ = 0;
}

// The test for an empty list also guards the remainder below from a division by zero.
void CAudioEngine::NextTrack(bool byUser) {
  if (tracks_.empty()) return;
  SelectTrack((index_ + 1) % GetCount(), byUser);
}

// Rewinds in place and leaves the play state alone; only when the seek fails is the graph stopped
// and run again.
void CAudioEngine::RestartTrack() {
  if (!graph_) return;
  if (FAILED(graph_->SetCurrentPosition(0))) {
    Stop();
    Play();
  }
}

void CAudioEngine::PrevTrack() {
  if (tracks_.empty()) return;
  SelectTrack(index_ - 1 < 0 ? GetCount() - 1 : index_ - 1);
}

// state_ changes only when the graph accepts the run, so a failed Play keeps the former state.
HRESULT CAudioEngine::Play() {
  if (!graph_) return E_NOINTERFACE;
  const HRESULT hr = graph_->Run();
  if (SUCCEEDED(hr)) state_ = ENGINE_PLAYING;
  return hr;
}

void CAudioEngine::Pause() {
  if (state_ != ENGINE_PLAYING || !graph_) return;
  graph_->Pause();
  state_ = ENGINE_PAUSED;
}

void CAudioEngine::Stop() {
  if (graph_) graph_->Stop();
  state_ = ENGINE_STOPPED;
}

void CAudioEngine::TogglePause() {
  if (state_ == ENGINE_PAUSED) {
    Play();
  } else if (state_ == ENGINE_PLAYING) {
    Pause();
  }
}

void CAudioEngine::StopAndWait() {
  Stop();
  if (!graph_) return;
  OAFilterState state = vemo::media::State_Stopped;
  graph_->GetState(500, &state);
  graph_->StopWhenReady();
}

// Called repeatedly during a drag, with `release` non-zero on the last call. The first call notes
// the graph's state and pauses it; the release puts that state back, and a graph that was paused
// simply stays paused.
void CAudioEngine::SeekPercent(int release, int percent) {
  if (!graph_) return;
  if (host_.TickCount() - last_start_ < start_debounce_) return;
  if (no_drag_) {
    OAFilterState state = vemo::media::State_Stopped;
    graph_->GetState(10, &state);
    drag_saved_state_ = state;
    graph_->Pause();
    no_drag_ = false;
  }
  // Multiplied before dividing, to keep the precision: 50 percent of 1,800,000,000 units (180 s)
  // is 900,000,000, or 90 s.
  graph_->SetCurrentPosition(duration_ * percent / 100);
  if (release != 0) {
    if (drag_saved_state_ == vemo::media::State_Stopped) {
      graph_->Stop();
    } else if (drag_saved_state_ == vemo::media::State_Running) {
      graph_->Run();
    }
    no_drag_ = true;
  }
}

// Besides reading the position, this sets a graph going again that should be playing but is not
// running. While a start is pending it returns 0 and leaves the graph paused by SelectTrack alone.
int CAudioEngine::GetPosition() {
  if (!graph_) return 0;
  if (state_ == ENGINE_PLAYING) {
    OAFilterState state = vemo::media::State_Stopped;
    graph_->GetState(10, &state);
    if (state != vemo::media::State_Running) {
      if (start_pending_) return 0;
      // A drag holds the graph paused on purpose.
      if (no_drag_) graph_->Run();
    }
  }
  if (start_pending_) return 0;
  REFERENCE_TIME position = 0;
  if (FAILED(graph_->GetCurrentPosition(&position))) return 0;
  // Positions count 100-nanosecond units, 10,000 to the millisecond: 125,000,000 becomes 12,500
  // ms, returned as 12 whole seconds.
  const long long milliseconds = static_cast<long long>(static_cast<double>(position) * 0.0001);
  return static_cast<int>(milliseconds / 1000);
}

// Returns -1 while a start is pending, which callers can tell from 0, a length not known.
int CAudioEngine::GetDuration() {
  if (start_pending_) return -1;
  // Some files (MP3 without a length header) tell their length only once they play.
  if (duration_ <= 0 && graph_) graph_->GetDuration(&duration_);
  const long long milliseconds = static_cast<long long>(static_cast<double>(duration_) * 0.0001);
  return static_cast<int>(milliseconds / 1000);
}

void CAudioEngine::HandleGraphEvents() {
  if (!graph_) return;
  long code = 0;
  LONG_PTR param1 = 0;
  LONG_PTR param2 = 0;
  while (graph_ && SUCCEEDED(graph_->GetEvent(&code, &param1, &param2, 0))) {
    graph_->FreeEventParams(code, param1, param2);
    if (code != vemo::media::EC_COMPLETE) continue;
    // A single track is rewound in the same graph. Otherwise the next track is asked for by a
    // posted message, so the graph is not replaced inside this loop.
    if (GetCount() == 1) {
      RestartTrack();
    } else {
      host_.PostMessage(notify_window_, WM_PLAY_NEXT, 0, 0);
    }
  }
}

// Choosing the mode that is already on switches back to normal.
void CAudioEngine::SetPlayMode(PLAY_MODE mode) {
  if (tracks_.empty()) return;
  if (mode_ == mode) {
    mode_ = PLAY_MODE_NORMAL;
    return;
  }
  mode_ = mode;
  if (mode_ == PLAY_MODE_SHUFFLE) SeedShuffle();
}

void CAudioEngine::SeedShuffle() { std::srand(host_.TickCount()); }

MEDIA_INFO CAudioEngine::MakeMediaInfo(int index, int count, int type) {
  MEDIA_INFO info{};
  std::string text = "No files";
  const char* tag = "MP3";
  if (count > 0 && index >= 0 && index < count) {
    text = "Trk " + std::to_string(index + 1);
    tag = type == AUDIO_TYPE_MP3 ? "MP3" : type == AUDIO_TYPE_WMA ? "WMA" : type == AUDIO_TYPE_WAV ? "WAV" : "";
  }
  // The structure starts zeroed and one byte is held back, so the text stays terminated even when
  // cut. Index 4 reads "Trk 5".
  text.copy(info.text, sizeof info.text - 1);
  std::string(tag).copy(info.type, sizeof info.type - 1);
  return info;
}

void CAudioEngine::PublishMediaInfo() {
  const TRACK_INFO* track = GetCurrentTrack();
  const MEDIA_INFO info = MakeMediaInfo(index_, GetCount(), track != nullptr ? track->type : AUDIO_TYPE_OTHER);
  // The host gets the raw bytes of MEDIA_INFO, so a change to its layout changes what is
  // published.
  host_.PublishMediaInfo(reinterpret_cast<const unsigned char*>(&info), sizeof info);
}
