// CPlayController: what the screen asks of the video player: play and pause, seeking with the
// slider, the list's end, full screen, and the display's overlay, which follows whether the
// program is the active one. It keeps app 17's status word up to date.
#pragma once

#include <base/wintypes.h>

#include <atomic>
#include <string>

class CGraphPlayer;
class CVideoView;
class CWnd;

class CPlayController {
 public:
  CPlayController(CGraphPlayer& player, CVideoView& view) : player_(player), view_(view) {}

  // Makes the view inside the main window and gives the player its windows.
  void Attach(CWnd* mainWindow);

  void TogglePlay();
  void SeekPercent(int release, int percent);
  void Next();
  void Prev();
  void Stop();
  std::wstring GetFileTitle() const;
  void SetFullScreen(BOOL full);
  void SetActive(BOOL active);
  void OnFileOpened();
  void OnPlayListEnd();

  BOOL IsActive() const { return active_; }
  int GetDuration() const { return duration_; }
  bool IsSeeking() const { return seeking_; }
  CGraphPlayer& Player() { return player_; }

 private:
  void UpdateOverlay();

  CGraphPlayer& player_;
  CVideoView& view_;
  BOOL active_ = 1;
  int duration_ = 0;
  bool seeking_ = false;
};
