// The audio player's dialog side of the engine: files mode, the modes of Next, and the texts.
#include <media_engine/media_source.h>

#include <win/messages.h>

#include <cstdio>
#include <cstdlib>

CMediaSource::CMediaSource(IAudioEngineHost& host, const wchar_t* audioFolder)
    : host_(host), engine_(host, audioFolder) {}

// The engine gets the window too, but this class keeps its own copy because Next and GetPosition
// post scan messages to it directly.
void CMediaSource::SetNotifyWindow(HWND window) {
  notify_window_ = window;
  engine_.SetNotifyWindow(window);
}

void CMediaSource::SetFilesMode() { files_mode_ = true; }

// Leaving files mode turns the playback calls below into no-ops until SetFilesMode or a successful
// LoadFolder sets the flag again.
void CMediaSource::Clear() {
  engine_.Clear();
  files_mode_ = false;
}

// Returns 0 when the scan finds no track. The mode flag then keeps its old value, though in files
// mode the graph has already been released.
int CMediaSource::LoadFolder(const wchar_t* folder) {
  if (files_mode_) engine_.ReleaseGraph();
  if (engine_.ScanFolder(folder) == 0) return 0;
  files_mode_ = true;
  engine_.SelectTrack(0);
  return 1;
}

void CMediaSource::Next(int byButton) {
  if (!files_mode_) return;
  const PLAY_MODE mode = engine_.GetPlayMode();
  // The end of a track (byButton 0) moves on even within the start debounce, which is there for
  // quick taps only: a track shorter than it would otherwise never end.
  const bool byUser = byButton != 0;
  // Repeat-one holds for the natural end of a track; a press of the button falls through to
  // NextTrack and moves on.
  if (mode == PLAY_MODE_REPEAT_ONE && !byUser) {
    engine_.RestartTrack();
    return;
  }
  if (mode == PLAY_MODE_SHUFFLE) {
    ShufflePick(byUser);
    return;
  }
  engine_.NextTrack(byUser);
  // Index 0 after the step is read as the list having wrapped: with three tracks the index goes 0,
  // 1, 2, 0.
  if (engine_.GetIndex() == 0 && mode == PLAY_MODE_SCAN) {
    // Scan goes once through the list: the scan item's command switches it off.
    host_.PostMessage(notify_window_, WM_COMMAND, IDM_PLAY_SCAN, 0);
  }
}

void CMediaSource::Shuffle() { ShufflePick(true); }

void CMediaSource::ShufflePick(bool byUser) {
  if (!files_mode_) return;
  const int count = engine_.GetCount();
  if (count == 0) return;
  // The current track is drawn again until another comes up, so two tracks alternate. Without the
  // count test a single track would loop for ever, as its pick is 0 each time.
  int pick = std::rand() % count;
  while (pick == engine_.GetIndex() && count > 1) pick = std::rand() % count;
  engine_.SelectTrack(pick, byUser);
}

void CMediaSource::Prev() {
  if (files_mode_) engine_.PrevTrack();
}

int CMediaSource::Select(int index) { return files_mode_ ? engine_.SelectTrack(index) : 0; }

void CMediaSource::Play() {
  if (files_mode_) engine_.Play();
}

void CMediaSource::TogglePause() {
  if (files_mode_) engine_.TogglePause();
}

void CMediaSource::Stop() {
  if (files_mode_) engine_.StopAndWait();
}

void CMediaSource::Seek(int release, int percent) {
  if (files_mode_) engine_.SeekPercent(release, percent);
}

// This query also drives scan mode: seconds are whole, so from 8 on each call posts WM_PLAY_NEXT.
// Posting lets the call return the current track's position before the switch is handled.
int CMediaSource::GetPosition() {
  if (!files_mode_) return 0;
  const int seconds = engine_.GetPosition();
  if (engine_.GetPlayMode() == PLAY_MODE_SCAN && seconds > 7) {
    host_.PostMessage(notify_window_, WM_PLAY_NEXT, 0, 0);
  }
  return seconds;
}

int CMediaSource::GetDuration() { return files_mode_ ? engine_.GetDuration() : 0; }

// Gives 1 for playing, 0 for paused and 2 for everything else, including a source that is not in
// files mode.
int CMediaSource::GetState() const {
  if (!files_mode_) return 2;
  switch (engine_.GetState()) {
    case ENGINE_PLAYING: return 1;
    case ENGINE_PAUSED: return 0;
    default: return 2;
  }
}

int CMediaSource::GetIndex() const { return files_mode_ ? engine_.GetIndex() : -1; }

int CMediaSource::GetCount() const { return files_mode_ ? engine_.GetCount() : 0; }

// On a return of 0 the three strings are left as they were.
int CMediaSource::GetTrackTexts(std::wstring& title, std::wstring& artist, std::wstring& info) const {
  if (!files_mode_) return 0;
  const TRACK_INFO* track = engine_.GetCurrentTrack();
  if (track == nullptr) return 0;
  title = track->title;
  artist = track->artist;
  const wchar_t* type = track->type == AUDIO_TYPE_MP3   ? L"MP3"
                        : track->type == AUDIO_TYPE_WMA ? L"WMA"
                        : track->type == AUDIO_TYPE_WAV ? L"WAVE"
                                                        : L"N/A";
  wchar_t text[64];
  // The index counts from 0 and the text from 1, so the first of two MP3 tracks reads "MP3  1/2".
  std::swprintf(text, 64, L"%ls  %d/%d", type, engine_.GetIndex() + 1, engine_.GetCount());
  info = text;
  return 1;
}
