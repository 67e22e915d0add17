// Which program plays and which video input shows: ends the other sources before one starts, tells the
// MCU which input to switch to, pauses the players around a telephone call and keeps the display mark.
// Runs on Manager's window thread.
#pragma once

#include <base/wintypes.h>

#include "manager/mcu_interfaces.h"

#include <vector>

namespace vemo::mcu {

// What the source switching needs from Manager's main window and launcher.
class ISourceHost {
 public:
  virtual ~ISourceHost() = default;
  // Starts a program from Manager's program table, or raises it when it runs.
  virtual int RunApplication(int id) = 0;
  // Starts the video-input program (launcher mode 5).
  virtual void StartVideoInput() = 0;
  // WM_MCU_EVENT to the main window.
  virtual void PostMcuEvent(DWORD code) = 0;
  // Posts to the main window the selection of the program as source once more (SelectMediaSource),
  // to run when the programs ended for it have closed.
  virtual void PostSourceRetry(int id) = 0;
  virtual void SetTimer(UINT id, UINT elapseMs) = 0;
  virtual void KillTimer(UINT id) = 0;
  // Blocks the window thread (the closing programs need the time).
  virtual void Sleep(UINT ms) = 0;
};

enum class VideoState { None = 0, Requested = 1, Shown = 2 };

class CSourceManager {
 public:
  static constexpr int kNoSource = -1;
  static constexpr UINT kVideoTimer = 301;
  static constexpr UINT kVideoTimeoutMs = 5000;
  static constexpr UINT kRadioCloseWaitMs = 200;
  static constexpr UINT kChangerCloseWaitMs = 500;
  // How often a selection waits for Radio to close before it gives up.
  static constexpr int kMaxRadioRetries = 5;

  CSourceManager(ICoreFacade& core, ISourceHost& host, IMcuCommandSink& mcu);

  int SelectMediaSource(int id);
  void SelectVideoSource(int n);
  // With `retry`, a selection that has to wait for Radio to close is made again by a posted retry.
  int StopOtherSources(int keep, bool retry);
  void LeaveVideo();
  void WakeDisplay();
  void DisplayOff();
  void ToggleAux();
  void AuxOff();
  void BeginPhoneCall();
  void EndPhoneCall();
  void BtMusicOn();
  void BtMusicOff();
  void StopBtMusic();
  void CycleMode();

  // "p+" (on) and "p-" (off) from the MCU.
  void SetDisplayMark(bool off) { displayOff_ = off; }
  // "v0", "v1", "v2", "v3" from the MCU: the requested input is switched.
  void OnVideoConfirmed(DWORD code);
  // Timer 301: the MCU did not confirm in time.
  void OnVideoTimeout();
  // The video input was left without a line to the MCU (codes 58, 115, "PC").
  void ForgetVideoSource() { videoSource_ = 0; }

  int VideoSource() const { return videoSource_; }
  VideoState GetVideoState() const { return videoState_; }
  bool InCall() const { return inCall_; }
  bool DisplayMarkedOff() const { return displayOff_; }
  bool AuxOn() const { return aux_; }
  bool BtMusicPlaying() const { return btMusic_; }

 private:
  void Send(DWORD code);
  void EndIfRunning(int id, DWORD mcuCode);

  ICoreFacade& core_;
  ISourceHost& host_;
  IMcuCommandSink& mcu_;
  int videoSource_ = 0;  // 0 none, 1 DVD, 2 TV, 3 third input, 4 CD changer video
  VideoState videoState_ = VideoState::None;
  bool inCall_ = false;
  int savedVideoSource_ = 0;
  bool displayOff_ = false;
  bool aux_ = false;
  bool btMusic_ = false;
  std::vector<int> pausedForCall_;  // programs this manager paused, resumed after the call
  int radioRetries_ = 0;
};

}  // namespace vemo::mcu
