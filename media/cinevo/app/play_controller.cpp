#include "play_controller.h"

#include <cinevo/video_list.h>
#include <core/vemocore.h>
#include <gdi/escape.h>
#include <media_engine/graph_player.h>
#include <win/paint.h>

#include <cstdint>

#include "layout.h"
#include "video_view.h"

using namespace vemo::cinevo;

void CPlayController::Attach(CWnd* mainWindow) {
  view_.Create(mainWindow, VIDEO_VIEW_NORMAL_RECT);
  view_.SetPlayer(&player_);
  player_.SetWindows(view_.GetSafeHwnd(), mainWindow->GetSafeHwnd());
}

void CPlayController::TogglePlay() {
  if (player_.GetState() == vemo::media::State_Running) {
    player_.Pause();
    CVemoCore::SetAppStatus(kAppId, kStatusIdle);
  } else {
    player_.Run();
    CVemoCore::SetAppStatus(kAppId, kStatusPlaying);
  }
}

// Playing goes on after every release, also when it was paused before the drag.
void CPlayController::SeekPercent(int release, int percent) {
  if (!seeking_) {
    player_.Pause();
    seeking_ = true;
  }
  if (!release) return;
  player_.SetPosition(percent * duration_ / 100);
  player_.Run();
  CVemoCore::SetAppStatus(kAppId, kStatusPlaying);
  seeking_ = false;
}

void CPlayController::Next() { player_.Next(); }
void CPlayController::Prev() { player_.Prev(); }
void CPlayController::Stop() { player_.Stop(); }

std::wstring CPlayController::GetFileTitle() const { return VideoFileTitle(player_.GetCurrentFile()); }

void CPlayController::SetFullScreen(BOOL full) {
  view_.SetFullScreen(full);
  UpdateOverlay();
}

void CPlayController::SetActive(BOOL active) {
  if ((active != 0) == (active_ != 0)) return;
  active_ = active;
  UpdateOverlay();
}

void CPlayController::OnFileOpened() {
  duration_ = player_.GetDuration();
  UpdateOverlay();
}

// The list has ended: the player rests at the start, and the program is no longer busy playing
// (Manager would otherwise keep treating it as the sound source).
void CPlayController::OnPlayListEnd() {
  player_.Pause();
  player_.SetPosition(0);
  player_.Stop();
  CVemoCore::SetAppStatus(kAppId, kStatusIdle);
}

void CPlayController::UpdateOverlay() {
  if (player_.GetCurrentFile() == nullptr) return;
  const std::uint32_t value = active_ ? 255 : 0;
  HDC screen = ::GetDC(nullptr);
  ExtEscape(screen, kOverlayEscape, sizeof value, reinterpret_cast<const char*>(&value), 0, nullptr);
  ::ReleaseDC(nullptr, screen);
}
