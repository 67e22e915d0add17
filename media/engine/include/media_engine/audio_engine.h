// CAudioEngine: the audio player's track list, its one graph, the play modes and the play-list
// files. Everything runs on the window thread of the notify window.
#pragma once

#include <media_engine/audio_engine_host.h>
#include <media_engine/track_info.h>

#include <media/media_graph.h>

#include <base/wintypes.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

inline constexpr UINT WM_AUDIO_GRAPH_NOTIFY = 0x8001;
inline constexpr UINT WM_PLAY_NEXT = 0x8004;
// The notify window's timer that starts the selected track.
inline constexpr UINT_PTR IDT_START_TRACK = 108;
inline constexpr UINT START_DELAY_MS = 500;
// The scan menu item's command, posted (WM_COMMAND) when scan has been once through the list.
inline constexpr WPARAM IDM_PLAY_SCAN = 110;
// The title of the box that tells where a list was saved.
inline constexpr int IDS_LIST_SAVED = 144;

enum ENGINE_STATE { ENGINE_STOPPED = 0, ENGINE_PAUSED = 1, ENGINE_PLAYING = 2 };
enum PLAY_MODE { PLAY_MODE_NORMAL = 0, PLAY_MODE_SCAN = 1, PLAY_MODE_REPEAT_ONE = 2, PLAY_MODE_SHUFFLE = 3 };

inline constexpr wchar_t kAudioPlayListHeader[] = L"Vemo Play List Version 1.3";
inline constexpr wchar_t kAudioPlayListHeaderV12[] = L"Vemo Play List Version 1.2";
inline constexpr wchar_t kAudioPlayListEnd[] = L"_end_of_playlist_";
inline constexpr wchar_t kLastListName[] = L"Last.list";
inline constexpr wchar_t kDefaultAudioFolder[] = L"\\NAND Flash\\Audio";
// Lists included in lists are read to this depth.
inline constexpr int kMaxPlayListDepth = 8;
// Folders below the scanned one are entered to this depth.
inline constexpr int kMaxScanDepth = 16;

#pragma pack(push, 1)
struct MEDIA_INFO {
  char text[17];  // "Trk %d" or "No files", NUL-terminated
  char type[4];   // "MP3", "WMA", "WAV" or empty
  char reserved[5];
};
#pragma pack(pop)
static_assert(sizeof(MEDIA_INFO) == 26);

// The folder and the name joined by the folder's own separator: '/' for a host path, else '\\'.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

class CAudioEngine {
 public:
  // The host outlives the engine. The audio folder is read from "audio_path" (created when
  // missing) unless one is given.
  explicit CAudioEngine(IAudioEngineHost& host, const wchar_t* audioFolder = nullptr);
  virtual ~CAudioEngine();
  CAudioEngine(const CAudioEngine&) = delete;
  CAudioEngine& operator=(const CAudioEngine&) = delete;

  void SetNotifyWindow(HWND window) { notify_window_ = window; }
  HWND GetNotifyWindow() const { return notify_window_; }

  // ---- The track list.
  void AddFile(const wchar_t* path);
  int ScanFolder(const wchar_t* folder);
  void RemoveMissing();
  void Clear();
  int GetCount() const { return static_cast<int>(tracks_.size()); }
  int GetIndex() const { return index_; }
  int GetTrack(int index, TRACK_INFO& out) const;
  const TRACK_INFO* GetCurrentTrack() const;

  // ---- Playing.
  // The start debounce holds back the user's selections only (byUser): the end of a track always
  // moves on, however short the track was.
  int SelectTrack(int index, bool byUser = true);
  void StartTrack();
  void NextTrack(bool byUser = true);
  void PrevTrack();
  // Plays the current track again from its start (the end of a track in repeat-one, or of the
  // only track); not held back by the debounce either.
  void RestartTrack();
  HRESULT Play();
  void Pause();
  void Stop();
  void TogglePause();
  void StopAndWait();
  void SeekPercent(int release, int percent);
  int GetPosition();
  int GetDuration();
  ENGINE_STATE GetState() const { return state_; }
  bool IsStartPending() const { return start_pending_; }
  bool IsDragging() const { return !no_drag_; }
  void HandleGraphEvents();
  void ReleaseGraph();

  // ---- Modes.
  void SetPlayMode(PLAY_MODE mode);
  PLAY_MODE GetPlayMode() const { return mode_; }
  void SetResumePosition(int seconds) { resume_seconds_ = seconds; }
  int GetResumePosition() const { return resume_seconds_; }
  // Seeds rand() for shuffle (from the tick count).
  void SeedShuffle();

  // ---- Play-list files.
  int LoadPlayList(const wchar_t* path);
  int LoadLastList();
  // False when the file could not be written (the old file, if any, is then unchanged).
  bool SavePlayList(const wchar_t* path, int index, int seconds, int mode);
  bool SaveLastList();
  // The path written, or empty when the list is empty or nothing could be written.
  std::wstring SavePlayListAs();
  const std::wstring& GetAudioFolder() const { return audio_folder_; }

  void PublishMediaInfo();
  static MEDIA_INFO MakeMediaInfo(int index, int count, int type);

  DWORD GetStartDebounce() const { return start_debounce_; }
  const vemo::media::IMediaGraph* Graph() const { return graph_.get(); }

 private:
  void AppendTrack(const TRACK_INFO& info);
  int ScanFolderAt(const std::wstring& folder, int depth, std::vector<std::pair<std::uint64_t, std::uint64_t>>& seen);
  int LoadPlayListAt(const wchar_t* path, int depth);
  void AddFileAt(const wchar_t* path, int depth);
  void RebuildIndex();
  void ApplyResume();

  IAudioEngineHost& host_;
  std::vector<TRACK_INFO> tracks_;
  // Case-folded paths of the list, for the duplicate test of AddFile.
  std::unordered_set<std::wstring> folded_paths_;
  ENGINE_STATE state_ = ENGINE_STOPPED;
  bool start_pending_ = false;
  PLAY_MODE mode_ = PLAY_MODE_NORMAL;
  int index_ = 0;
  int resume_seconds_ = 0;
  vemo::media::REFERENCE_TIME duration_ = 0;
  std::unique_ptr<vemo::media::IMediaGraph> graph_;
  HWND notify_window_ = nullptr;

  std::wstring audio_folder_;
  DWORD start_debounce_ = 1000;
  DWORD last_start_ = 0;
  bool no_drag_ = true;
  vemo::media::OAFilterState drag_saved_state_ = vemo::media::State_Stopped;
  // Lists being read (case-folded), so that lists that include each other end.
  std::vector<std::wstring> loading_lists_;
  // The skin's answers for tag reading, asked once per batch of files added.
  TagContext tag_context_;
  int batch_depth_ = 0;
  // Failed starts in a row; a whole list of them stops the advance.
  int failed_starts_ = 0;
};
