/*
 * Switches between media sources by ending the others, and sends the MCU the audio, video and
 * panel commands that go with the change. StopOtherSources clears the way for media sources, aux
 * and Bluetooth music, and can report that the radio is still closing. Video input moves through
 * states: a request starts a timer, and a confirmation or the timeout settles it. During a phone
 * call, new media, video and aux choices are refused; the video input and the paused applications
 * are brought back when it ends.
 */
#include "manager/source_manager.h"

#include <core/core_cmd.h>

#include <algorithm>

namespace vemo::mcu {
namespace {

constexpr int kMcuAckMs = 2000;

// Zero means there is no such input. The numbers do not follow the texts: 3 gives "v3" and 4 gives
// "v2". OnVideoConfirmed holds the reverse mapping and must change together with this one.
DWORD VideoSelectCode(int source) {
  switch (source) {
    case 1: return CORE_CMD_VIDEO_SEL_DVD;      // "v0"
    case 2: return CORE_CMD_VIDEO_SEL_TV;       // "v1"
    case 3: return CORE_CMD_VIDEO_SEL_INPUT3;   // "v3"
    case 4: return CORE_CMD_VIDEO_SEL_CHANGER;  // "v2"
    default: return 0;
  }
}

}  // namespace

CSourceManager::CSourceManager(ICoreFacade& core, ISourceHost& host, IMcuCommandSink& mcu)
    : core_(core), host_(host), mcu_(mcu) {}

void CSourceManager::Send(DWORD code) { mcu_.SendMcuCode(code, kMcuAckMs); }

// The MCU command belongs to the ending: an application that is not running causes no traffic.
void CSourceManager::EndIfRunning(int id, DWORD mcuCode) {
  if (!core_.IsAppRunning(id)) return;
  core_.EndApp(id);
  Send(mcuCode);
}

// Returns 1 when the way is free and 0 when the radio has been told to end and may still be
// closing. With kNoSource nothing is kept.
int CSourceManager::StopOtherSources(int keep, bool retry) {
  // A source that already runs needs no change, so the others are left alone and the retry count
  // starts afresh.
  if (keep != kNoSource && core_.IsAppRunning(keep)) {
    radioRetries_ = 0;
    return 1;
  }
  for (int id : {APP_ID_AUDIO_PLAYER, APP_ID_VIDEO_PLAYER}) {
    if (id != keep) EndIfRunning(id, CORE_CMD_AUDIO_GA0);
  }
  for (int id : {APP_ID_PLAYER_DOCK, APP_ID_SATELLITE_TUNER}) {
    if (id != keep) EndIfRunning(id, CORE_CMD_ACCESSORY_OFF);
  }
  StopBtMusic();
  if (keep != APP_ID_CD_CHANGER) core_.EndApp(APP_ID_CD_CHANGER);
  if (keep != APP_ID_CASSETTE) core_.EndApp(APP_ID_CASSETTE);
  AuxOff();
  LeaveVideo();
  Send(CORE_CMD_VIDEO_CLOSE);
  if (keep == APP_ID_RADIO || !core_.IsAppRunning(APP_ID_RADIO)) {
    radioRetries_ = 0;
    return 1;
  }
  // Radio closes itself a little later. The selection itself is repeated then, not the key that
  // names the source: that key may mean something else (MP4 opens the browser's video page, where a
  // video list handed over must start the player). A bounded number of times, so that a Radio that
  // never closes cannot keep the window thread busy for ever.
  core_.EndApp(APP_ID_RADIO);
  host_.Sleep(kRadioCloseWaitMs);
  if (retry) {
    // The count lives across calls because each retry comes back as a new call. Going past the
    // limit sets it to 0, so a later choice by the user gets its full number of tries.
    if (++radioRetries_ <= kMaxRadioRetries) {
      host_.PostSourceRetry(keep);
    } else {
      radioRetries_ = 0;
    }
  }
  return 0;
}

// The two players and the dock start only when StopOtherSources reports a free way; otherwise this
// returns 0 and the posted retry tries again. The other sources go on to RunApplication in any
// case. Radio, changer and cassette first ask a running rival among themselves to give way by
// message, and call StopOtherSources only when there is none.
int CSourceManager::SelectMediaSource(int id) {
  if (inCall_) return 0;
  switch (id) {
    case APP_ID_AUDIO_PLAYER:
      if (StopOtherSources(id, true) == 0) return 0;
      break;
    case APP_ID_VIDEO_PLAYER:
      if (StopOtherSources(id, true) == 0) return 0;
      break;
    case APP_ID_PLAYER_DOCK:
      if (StopOtherSources(id, true) == 0) return 0;
      break;
    case APP_ID_RADIO:
      if (core_.IsAppRunning(APP_ID_CD_CHANGER)) {
        core_.SendAppMsg(APP_ID_CD_CHANGER, APP_ID_MANAGER, CORE_CMD_CHANGER_OFF);
      } else if (core_.IsAppRunning(APP_ID_CASSETTE)) {
        core_.SendAppMsg(APP_ID_CASSETTE, APP_ID_MANAGER, CORE_CMD_CASSETTE_OFF);
      } else {
        StopOtherSources(id, false);
      }
      break;
    case APP_ID_CD_CHANGER:
      if (core_.IsAppRunning(APP_ID_RADIO)) {
        core_.SendAppMsg(APP_ID_RADIO, APP_ID_MANAGER, CORE_CMD_RADIO_YIELD);
      } else if (core_.IsAppRunning(APP_ID_CASSETTE)) {
        core_.SendAppMsg(APP_ID_CASSETTE, APP_ID_MANAGER, CORE_CMD_CASSETTE_OFF);
      } else {
        StopOtherSources(id, true);
      }
      break;
    case APP_ID_CASSETTE:
      if (core_.IsAppRunning(APP_ID_RADIO)) {
        core_.SendAppMsg(APP_ID_RADIO, APP_ID_MANAGER, CORE_CMD_RADIO_YIELD);
      } else if (core_.IsAppRunning(APP_ID_CD_CHANGER)) {
        core_.SendAppMsg(APP_ID_CD_CHANGER, APP_ID_MANAGER, CORE_CMD_CHANGER_OFF);
      } else {
        StopOtherSources(id, true);
      }
      break;
    case APP_ID_SATELLITE_TUNER: StopOtherSources(id, false); break;
    default: return 0;
  }
  host_.RunApplication(id);
  return 1;
}

void CSourceManager::SelectVideoSource(int n) {
  // The number is stored with the request, so asking again for the same input while it is pending
  // does nothing.
  if (n == videoSource_) return;
  if (n == 0) {
    videoSource_ = 0;
    LeaveVideo();
    return;
  }
  if (inCall_) return;
  const DWORD select = VideoSelectCode(n);
  if (select == 0) return;
  videoSource_ = n;
  for (int id : {APP_ID_RADIO, APP_ID_VIDEO_PLAYER, APP_ID_AUDIO_PLAYER, APP_ID_PLAYER_DOCK, APP_ID_SATELLITE_TUNER,
                 APP_ID_CASSETTE}) {
    core_.EndApp(id);
  }
  StopBtMusic();
  AuxOff();
  // The changer is handled apart from the list above: the MCU must be told it is off, and it gets
  // time to close before the input is switched.
  if (core_.IsAppRunning(APP_ID_CD_CHANGER)) {
    core_.EndApp(APP_ID_CD_CHANGER);
    Send(CORE_CMD_CHANGER_OFF);
    host_.Sleep(kChangerCloseWaitMs);
  }
  host_.SetTimer(kVideoTimer, kVideoTimeoutMs);
  Send(select);
  videoState_ = VideoState::Requested;
}

// Needs no earlier request: a confirmation that comes by itself also sets the source and starts
// the video. Other codes are ignored.
void CSourceManager::OnVideoConfirmed(DWORD code) {
  int source = 0;
  switch (code) {
    case CORE_CMD_VIDEO_SEL_DVD: source = 1; break;
    case CORE_CMD_VIDEO_SEL_TV: source = 2; break;
    case CORE_CMD_VIDEO_SEL_INPUT3: source = 3; break;
    case CORE_CMD_VIDEO_SEL_CHANGER: source = 4; break;
    default: return;
  }
  videoSource_ = source;
  host_.StartVideoInput();
  host_.KillTimer(kVideoTimer);
  videoState_ = VideoState::Shown;
}

void CSourceManager::OnVideoTimeout() {
  host_.KillTimer(kVideoTimer);
  // A timeout that arrives after the confirmation finds the state Shown and must not clear the
  // source.
  if (videoState_ != VideoState::Requested) return;
  videoState_ = VideoState::None;
  videoSource_ = 0;  // so that the same input can be asked for again
}

void CSourceManager::LeaveVideo() {
  // Without this test each change of source would send the PC command and hide a video window that
  // is not in use.
  if (videoState_ == VideoState::None) return;
  Send(CORE_CMD_PC);
  core_.SendAppMsg(APP_ID_VIDEO_INPUT, APP_ID_MANAGER, CORE_CMD_HIDE);
  videoState_ = VideoState::None;
  host_.KillTimer(kVideoTimer);
}

void CSourceManager::WakeDisplay() {
  if (!displayOff_) return;
  displayOff_ = false;
  Send(CORE_CMD_PANEL_ON);
}

void CSourceManager::DisplayOff() {
  displayOff_ = true;
  Send(CORE_CMD_PANEL_OFF);
}

void CSourceManager::ToggleAux() {
  if (inCall_) return;
  if (aux_) {
    Send(CORE_CMD_AUX_OFF);
    aux_ = false;
    return;
  }
  // aux_ may be set only after this call, which ends in AuxOff when nothing blocks it earlier and
  // would otherwise switch the new choice off again.
  StopOtherSources(kNoSource, false);
  Send(CORE_CMD_AUX_ON);
  aux_ = true;
}

void CSourceManager::AuxOff() {
  if (!aux_) return;
  Send(CORE_CMD_AUX_OFF);
  aux_ = false;
}

void CSourceManager::BeginPhoneCall() {
  if (inCall_) return;
  WakeDisplay();
  // Saved before it is cleared below, so that EndPhoneCall knows which input to ask for again.
  savedVideoSource_ = videoSource_;
  if (videoSource_ != 0) {
    videoSource_ = 0;
    LeaveVideo();
  }
  // Only players that are playing are paused, and only those are resumed after the call.
  pausedForCall_.clear();
  for (int id : {APP_ID_AUDIO_PLAYER, APP_ID_VIDEO_PLAYER}) {
    if ((core_.GetAppStatus(id) & APP_STATUS_BUSY) == 0) continue;
    // Only an application that answers with something other than 0 is put on the list to be
    // resumed.
    if (core_.SendAppMsg(id, APP_ID_MANAGER, CORE_CMD_PAUSE) != 0) pausedForCall_.push_back(id);
  }
  // The outside game never marks itself busy: whenever it runs it is told to pause, and it is told to
  // play again only when it was told to pause.
  if (core_.IsAppRunning(APP_ID_GAME_11) && core_.SendAppMsg(APP_ID_GAME_11, APP_ID_MANAGER, CORE_CMD_PAUSE) != 0) {
    pausedForCall_.push_back(APP_ID_GAME_11);
  }
  inCall_ = true;
  core_.SetAppStatus(APP_ID_TELEPHONE, APP_STATUS_RUNNING | APP_STATUS_BUSY);
}

void CSourceManager::EndPhoneCall() {
  if (!inCall_) return;
  // Must be cleared before SelectVideoSource, which refuses a new input during a call. With input
  // 2 saved, videoSource_ is 0 by now, so the request for 2 is not taken for a repeat.
  inCall_ = false;
  core_.SetAppStatus(APP_ID_TELEPHONE, APP_STATUS_RUNNING);
  if (savedVideoSource_ != 0) {
    const int saved = savedVideoSource_;
    savedVideoSource_ = 0;
    SelectVideoSource(saved);
  }
  for (int id : pausedForCall_) core_.SendAppMsg(id, APP_ID_MANAGER, CORE_CMD_PLAY);
  pausedForCall_.clear();
}

void CSourceManager::BtMusicOn() {
  if (btMusic_) return;
  // Comes before the flag is set: StopOtherSources calls StopBtMusic, which would otherwise tell
  // the telephone application to stop the music just starting.
  StopOtherSources(kNoSource, false);
  btMusic_ = true;
}

// Only notes that the music has ended; StopBtMusic is the one that asks the telephone application
// to stop it.
void CSourceManager::BtMusicOff() { btMusic_ = false; }

void CSourceManager::StopBtMusic() {
  if (!btMusic_) return;
  // Cleared before the message, so that a call back into this class while it is handled finds the
  // music off already.
  btMusic_ = false;
  core_.SendAppMsg(APP_ID_TELEPHONE, APP_ID_MANAGER, CORE_CMD_BT_MUSIC_OFF);
}

// Steps from radio to MP3, to the dock, to DVD, and back to radio when none of the first three
// runs. The choice is posted as an MCU event and not carried out here, so it takes the same path
// as a key.
void CSourceManager::CycleMode() {
  DWORD next = CORE_CMD_RADIO;
  if (core_.IsAppRunning(APP_ID_RADIO)) {
    next = CORE_CMD_MP3;
  } else if (core_.IsAppRunning(APP_ID_AUDIO_PLAYER)) {
    next = CORE_CMD_PLAYER_DOCK;
  } else if (core_.IsAppRunning(APP_ID_PLAYER_DOCK)) {
    next = CORE_CMD_DVD;
  }
  host_.PostMcuEvent(next);
}

}  // namespace vemo::mcu
