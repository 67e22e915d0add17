// CMediaSource: the audio player's dialog drives the engine through it. Idle until files are
// loaded; in idle mode every operation does nothing and reports stopped, nothing and no tracks.
#pragma once

#include <media_engine/audio_engine.h>

#include <string>

class CMediaSource {
 public:
  explicit CMediaSource(IAudioEngineHost& host, const wchar_t* audioFolder = nullptr);

  CAudioEngine& Engine() { return engine_; }
  void SetNotifyWindow(HWND window);
  bool IsFilesMode() const { return files_mode_; }

  void SetFilesMode();
  void Clear();
  int LoadFolder(const wchar_t* folder);
  // byButton 1: the Next button; 0: the end of a track (WM_PLAY_NEXT).
  void Next(int byButton);
  void Prev();
  int Select(int index);
  void Play();
  void TogglePause();
  void Stop();
  void Seek(int release, int percent);
  int GetPosition();
  int GetDuration();
  // 1 playing, 0 paused, 2 stopped.
  int GetState() const;
  int GetIndex() const;
  int GetCount() const;
  // Title, artist and "type  index/count" of the current track; 0 when there is none.
  int GetTrackTexts(std::wstring& title, std::wstring& artist, std::wstring& info) const;
  void Shuffle();

 private:
  void ShufflePick(bool byUser);

  IAudioEngineHost& host_;
  CAudioEngine engine_;
  HWND notify_window_ = nullptr;
  bool files_mode_ = false;
};
