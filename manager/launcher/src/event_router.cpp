/*
 * Passes command codes between the MCU, the other programs and the launcher. OnMcuEvent sorts
 * codes by range first and then by single value, and turns them into program messages, launcher
 * functions or source changes. OnCoreCommand does the same for codes from programs and treats what
 * it does not know as coming from the program whose id is in lParam. RadioRemote and the band keys
 * use the same helpers, and OnTimer finishes the steps that were put off. radioInFront_, set only
 * from Radio's own codes, decides whether a radio key goes to Radio directly or selects it as the
 * source first.
 */
#include "manager/launcher/event_router.h"
#include "mcu_ack.h"

#include <core/core_cmd.h>

#include <array>

namespace vemo::manager {
namespace {

// Used for codes that FromOtherProgram forwards for the listed programs. Radio's codes leave
// through SendMcu and so wait kMcuAckMs instead.
constexpr int kOtherProgramAckMs = 2000;

// Media keys go to every program that plays, in this order, and to Radio (but PLAY).
constexpr std::array kMediaKeyTargets{APP_ID_AUDIO_PLAYER, APP_ID_VIDEO_PLAYER, APP_ID_PICTURE_VIEWER,
                                      APP_ID_PLAYER_DOCK,  APP_ID_TELEPHONE,    APP_ID_SATELLITE_TUNER};

// Both ends of each range belong to it. OnMcuEvent asks this before its switch, so a code added
// here no longer reaches a case of its own there.
bool IsMediaKey(DWORD code) {
  return (code >= CORE_CMD_FFAST && code <= CORE_CMD_SCAN) || code == CORE_CMD_KEY_42 || code == CORE_CMD_KEY_43 ||
         code == CORE_CMD_CIRCLE || code == CORE_CMD_RAND ||
         (code >= CORE_CMD_KEY_60_69 && code <= CORE_CMD_KEY_60_69_LAST);
}

// Here the code itself carries the value: a base plus a frequency, or a base plus a state from 0
// to 15. The upper limits are inclusive.
bool IsRadioData(DWORD code) {
  return (code >= CORE_CMD_AM_FREQ_BASE && code <= 140000) || (code >= CORE_CMD_FM_FREQ_BASE && code <= 240000) ||
         (code >= CORE_CMD_T_STATE_BASE && code <= CORE_CMD_T_STATE_BASE + 15);
}

// Programs whose other codes are passed on to the MCU.
bool ForwardsToMcu(LPARAM sender) {
  // A new program that talks to the MCU must be listed here. Codes from a sender that is neither
  // listed nor Radio are dropped by FromOtherProgram.
  switch (sender) {
    case APP_ID_VIDEO_INPUT:
    case APP_ID_TELEPHONE:
    case APP_ID_SETTINGS:
    case APP_ID_OSD:
    case APP_ID_PLAYER_DOCK:
    case APP_ID_CD_CHANGER:
    case APP_ID_CASSETTE:
    case APP_ID_SATELLITE_TUNER: return true;
    default: return false;
  }
}

}  // namespace

CEventRouter::CEventRouter(Parts parts) : parts_(parts) {}

// The result of SendAppMsg is dropped, so callers do not learn whether the program got the code.
void CEventRouter::ToApp(int id, DWORD code) { parts_.core.SendAppMsg(id, 0, code); }

void CEventRouter::SendMcu(DWORD code) { parts_.mcu.SendMcuCode(code, kMcuAckMs); }

// What may lie over the home screen is closed before the main window is shown. Source 0 stands for
// no video: the ESC key tests for it to decide whether there is a picture to leave.
void CEventRouter::GoHome() {
  auto& host = parts_.host;
  host.CloseFileBrowser();
  host.StopTouchCalibration();
  parts_.core.EndApp(APP_ID_SETTINGS);
  host.HideKeyboard();
  host.ResetFocus();
  host.ShowMainWindow();
  parts_.sources.SelectVideoSource(0);
  host.CloseMenuScreen();
}

// Radio gets the key at once only when it is in front. Otherwise it is selected as the source
// first and receives the band from OnTimer after kBandDelayMs.
void CEventRouter::BandKey(DWORD code) {
  parts_.sources.WakeDisplay();
  if (radioInFront_) {
    ToApp(APP_ID_RADIO, code);
    return;
  }
  // Stored before the start, so the chosen band is already in the parameters when Radio comes up.
  parts_.params.SetInt("radio_band", static_cast<int>(code), true);
  parts_.launcher.RunFunction(4);
  parts_.host.SetTimer(code == CORE_CMD_AM ? kAmTimer : kFmTimer, kBandDelayMs);
}

// The key goes out without a check of which program runs or plays; the receivers sort that out.
void CEventRouter::MediaKey(DWORD code) {
  for (int id : kMediaKeyTargets) ToApp(id, code);
  if (code != CORE_CMD_PLAY) ToApp(APP_ID_RADIO, code);
}

void CEventRouter::ShowDriveBox() {
  parts_.sources.WakeDisplay();
  if (infoBoxOpen_) return;
  // The flag matters while ShowInfoBox has not returned: a second DRIVE code that arrives then
  // wakes the display but opens no second box.
  infoBoxOpen_ = true;
  auto& host = parts_.host;
  host.ShowInfoBox(host.GetString(kDriveTitle), host.GetString(kDriveText));
  infoBoxOpen_ = false;
}

void CEventRouter::OnMcuEvent(DWORD code) {
  auto& sources = parts_.sources;
  auto& launcher = parts_.launcher;
  auto& host = parts_.host;
  // The two range checks come before the switch and end the handling, so media keys and radio data
  // reach no single case below. Codes without a case are ignored.
  if (IsMediaKey(code)) {
    MediaKey(code);
    return;
  }
  if (IsRadioData(code)) {
    ToApp(APP_ID_RADIO, code);
    return;
  }
  switch (code) {
    case CORE_CMD_MCU_ECHO: SendMcu(CORE_CMD_MCU_ECHO); return;
    case CORE_CMD_INPUT3:
      sources.WakeDisplay();
      launcher.RunFunction(36);
      return;
    case CORE_CMD_TAPE:
      sources.WakeDisplay();
      launcher.RunFunction(32);
      return;
    case CORE_CMD_PLAYER_DOCK:
      sources.WakeDisplay();
      launcher.RunFunction(31);
      return;
    // Goes straight to the source manager. RunFunction(2) selects the same source but refuses
    // while a video request is pending; this key does not.
    case CORE_CMD_DVD:
      sources.WakeDisplay();
      sources.SelectVideoSource(1);
      return;
    case CORE_CMD_MP3:
      sources.WakeDisplay();
      launcher.RunFunction(3);
      return;
    case CORE_CMD_RADIO:
      sources.WakeDisplay();
      if (radioInFront_) {
        ToApp(APP_ID_RADIO, code);
      } else {
        launcher.RunFunction(4);
      }
      return;
    case CORE_CMD_NAV:
      sources.WakeDisplay();
      launcher.RunFunction(1);
      return;
    case CORE_CMD_TEL:
      sources.WakeDisplay();
      sources.SelectVideoSource(0);
      ToApp(APP_ID_TELEPHONE, code);
      return;
    case CORE_CMD_TV:
      sources.WakeDisplay();
      launcher.RunFunction(19);
      return;
    case CORE_CMD_MP4:
      sources.WakeDisplay();
      launcher.RunFunction(5);
      return;
    // During a call the key belongs to the phone, so the source is not changed under it.
    case CORE_CMD_MODE:
      if (sources.InCall()) {
        ToApp(APP_ID_TELEPHONE, code);
      } else {
        sources.CycleMode();
      }
      return;
    // In a call this brings up the phone instead of the home screen, so GoHome does not run and
    // the video source is left alone.
    case CORE_CMD_MENU:
      sources.WakeDisplay();
      if (sources.InCall()) {
        launcher.RunApplication(APP_ID_TELEPHONE, std::nullopt, 2000);
      } else {
        GoHome();
      }
      return;
    case CORE_CMD_SIP: host.NextKeyboard(); return;
    case CORE_CMD_FREQ_UP:
    case CORE_CMD_FREQ_DOWN: ToApp(APP_ID_RADIO, code); return;
    case CORE_CMD_STANDBY_ON: host.SetStandby(true); return;
    case CORE_CMD_STANDBY_OFF: host.SetStandby(false); return;
    case CORE_CMD_KEY_58:
    case CORE_CMD_TUNER_DONE:
      sources.ForgetVideoSource();
      ToApp(APP_ID_RADIO, code);
      return;
    case CORE_CMD_TOUCH:
      sources.WakeDisplay();
      host.ToggleTouchCalibration();
      return;
    case CORE_CMD_DRIVE: ShowDriveBox(); return;
    case CORE_CMD_OSD:
    case CORE_CMD_OSD_UP:
    case CORE_CMD_OSD_DOWN:
    case CORE_CMD_CCD_ON:
    case CORE_CMD_CCD_OFF:
    case CORE_CMD_KEY_M:
    case CORE_CMD_KEY_V: ToApp(APP_ID_OSD, code); return;
    case CORE_CMD_FM2:
    case CORE_CMD_FM:
    case CORE_CMD_AM: BandKey(code); return;
    case CORE_CMD_ESC:
      sources.WakeDisplay();
      // With a picture shown, ESC acts as MENU and then tells the MCU to close the video. The
      // source is tested first because the MENU handling may set it to 0.
      if (sources.VideoSource() != 0) {
        OnMcuEvent(CORE_CMD_MENU);
        SendMcu(CORE_CMD_VIDEO_CLOSE);
      } else {
        host.InjectEscape();
      }
      return;
    case CORE_CMD_CHANGER:
      sources.WakeDisplay();
      launcher.RunFunction(22);
      return;
    case CORE_CMD_START_MAP_VIEWER: launcher.RunFunction(25); return;
    case CORE_CMD_START_CARD_MAP: launcher.RunFunction(23); return;
    case CORE_CMD_ACC_OFF: host.SaveAppStatus(); return;
    // Only the first running program in the order Radio, changer, cassette is told to let go. With
    // Radio and the cassette both running, just Radio gets its code.
    case CORE_CMD_SOURCE_RELEASE:
      if (parts_.core.IsAppRunning(APP_ID_RADIO)) {
        ToApp(APP_ID_RADIO, CORE_CMD_RADIO_YIELD);
      } else if (parts_.core.IsAppRunning(APP_ID_CD_CHANGER)) {
        ToApp(APP_ID_CD_CHANGER, CORE_CMD_CHANGER_OFF);
      } else if (parts_.core.IsAppRunning(APP_ID_CASSETTE)) {
        ToApp(APP_ID_CASSETTE, CORE_CMD_CASSETTE_OFF);
      } else {
        sources.StopOtherSources(mcu::CSourceManager::kNoSource, 0);
      }
      return;
    case CORE_CMD_BRAKE_ON:
    case CORE_CMD_BRAKE_OFF:
      // Written before the player is told, so the player finds the new state if it reads the
      // parameter on receiving the code.
      parts_.params.SetInt("brake_on", code == CORE_CMD_BRAKE_ON ? 1 : 0, true);
      ToApp(APP_ID_VIDEO_PLAYER, code);
      return;
    case CORE_CMD_START_SATELLITE:
      sources.WakeDisplay();
      launcher.RunFunction(43);
      return;
    case CORE_CMD_PC:
      ToApp(APP_ID_VIDEO_INPUT, CORE_CMD_HIDE);
      sources.ForgetVideoSource();
      return;
    case CORE_CMD_VIDEO_SEL_DVD:
    case CORE_CMD_VIDEO_SEL_TV:
    case CORE_CMD_VIDEO_SEL_CHANGER:
    case CORE_CMD_VIDEO_SEL_INPUT3: sources.OnVideoConfirmed(code); return;
    // The mark stands for a panel that is off, hence the reversed values.
    case CORE_CMD_PANEL_ON: sources.SetDisplayMark(false); return;
    case CORE_CMD_PANEL_OFF: sources.SetDisplayMark(true); return;
    case CORE_CMD_TEL_END: ToApp(APP_ID_TELEPHONE, code); return;
    case CORE_CMD_CHANGER_OFF: ToApp(APP_ID_CD_CHANGER, code); return;
    case CORE_CMD_RADIO_YIELD: ToApp(APP_ID_RADIO, code); return;
    case CORE_CMD_CASSETTE_OFF: ToApp(APP_ID_CASSETTE, code); return;
    case CORE_CMD_CLIMATE_ON:
    case 804: sources.WakeDisplay(); return;  // "CLIMATE"
    default: return;
  }
}

// The top byte of lParam is the operation and the low 24 bits its argument. The result goes back
// to the sender as the answer to the message, which no other code handled in OnCoreCommand does.
LRESULT CEventRouter::RadioRemote(LPARAM lParam) {
  const auto value = static_cast<DWORD>(lParam);
  switch (value >> 24) {
    case 1:
      // Refused before the parameter is written, so a call leaves it as it was.
      if (parts_.sources.InCall()) return 0;
      parts_.params.SetInt("radio_in_bk", 1, true);
      parts_.sources.SelectMediaSource(APP_ID_RADIO);
      return 1;
    case 2: parts_.sources.StopOtherSources(APP_ID_RADIO, 0); return 1;
    case 3: {
      // The argument is divided by ten and the remainder dropped. 0x030186A0 carries 100000, which
      // becomes the FM base plus 10000.
      const DWORD code = CORE_CMD_FM_FREQ_BASE + (value & 0xFFFFFF) / 10;
      parts_.params.SetInt("radio_in_bk", static_cast<int>(code), true);
      ToApp(APP_ID_RADIO, code);
      return 1;
    }
    case 4: return kDefaultFmKhz;
    case 5: return parts_.core.IsAppRunning(APP_ID_RADIO) ? 1 : 0;
    default: return 1;
  }
}

// Reached from the default case of OnCoreCommand, where lParam is the sender's id and not data.
void CEventRouter::FromOtherProgram(DWORD code, LPARAM sender) {
  if (ForwardsToMcu(sender)) {
    parts_.mcu.SendMcuCode(code, kOtherProgramAckMs);
    return;
  }
  if (sender != APP_ID_RADIO) return;
  // While a call lasts, Radio's code neither reaches the MCU nor changes radioInFront_; the phone
  // is brought up instead.
  if (parts_.sources.InCall()) {
    parts_.launcher.RunApplication(APP_ID_TELEPHONE, std::nullopt, 2000);
    return;
  }
  // Switching on or choosing a region counts as being in front. The code still goes to the MCU
  // below, whether or not it changed the flag.
  if (code == CORE_CMD_RADIO_ON || (code >= CORE_CMD_RADIO_REGION0 && code <= CORE_CMD_RADIO_REGION2)) {
    radioInFront_ = true;
    parts_.host.RedrawHome();
  } else if (code == CORE_CMD_RADIO_OFF) {
    radioInFront_ = false;
    parts_.host.RedrawHome();
  }
  SendMcu(code);
}

LRESULT CEventRouter::OnCoreCommand(DWORD code, LPARAM lParam) {
  auto& core = parts_.core;
  auto& host = parts_.host;
  auto& sources = parts_.sources;
  auto& launcher = parts_.launcher;
  switch (code) {
    case CORE_CMD_SHOW: host.ShowMainWindow(); break;
    case CORE_CMD_EXIT:
      host.DisplayEscape(kDisplayEscape, 1);
      // CloseNavigation can wait for the program to leave, so it runs before the dialog is ended.
      launcher.CloseNavigation();
      host.EndDialog();
      break;
    case CORE_CMD_SKIN_CHANGED: host.RedrawHome(); break;
    // Listed although nothing is done: in the default case their lParam would be read as a sender
    // id.
    case CORE_CMD_APP_EXITED:
    case CORE_CMD_APP_STATUS_CHANGED:
    case CORE_CMD_MEDIA_INFO:
    case CORE_CMD_CLIMATE_DATA: break;
    case CORE_CMD_NAVI_VOICE:
      // Only the start is handled here. CLauncher ends the voice by its timer after a SoundEnd
      // from the MCU.
      if (lParam == 1) launcher.BeginNaviVoice();
      break;
    case CORE_CMD_DEBUG_COMMAND: host.SendMcuDebugLine(); break;
    case CORE_CMD_MP3:
      if (core.IsAppRunning(APP_ID_AUDIO_PLAYER)) {
        ToApp(APP_ID_AUDIO_PLAYER, code);
      } else {
        sources.SelectMediaSource(APP_ID_AUDIO_PLAYER);
      }
      break;
    case CORE_CMD_NAV:
      sources.WakeDisplay();
      launcher.RunFunction(1);
      break;
    case CORE_CMD_MP4:
      if (core.IsAppRunning(APP_ID_VIDEO_PLAYER)) {
        ToApp(APP_ID_VIDEO_PLAYER, code);
      } else {
        sources.SelectMediaSource(APP_ID_VIDEO_PLAYER);
      }
      break;
    case CORE_CMD_NOTE_READY:
    case CORE_CMD_BOOK_READY:
    case CORE_CMD_PHOTO_READY: {
      const int id = code == CORE_CMD_NOTE_READY   ? APP_ID_MEMO_PAD
                     : code == CORE_CMD_BOOK_READY ? APP_ID_BOOK_READER
                                                   : APP_ID_PICTURE_VIEWER;
      if (core.IsAppRunning(id)) {
        ToApp(id, code);
      } else {
        launcher.RunApplication(id, std::nullopt, 2000);
      }
      break;
    }
    // Shares the path of the MCU key, so a program's request is also turned to the phone during a
    // call.
    case CORE_CMD_MENU: OnMcuEvent(CORE_CMD_MENU); break;
    case CORE_CMD_SET_CLOCK: {
      const auto value = static_cast<DWORD>(lParam);
      // Three bytes are packed into lParam. 0x00010E1E gives SetLocalTime(14, 30) and then
      // SetCalendar24Hour(1).
      host.SetLocalTime(static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
      host.SetCalendar24Hour(static_cast<int>((value >> 16) & 0xFF));
      break;
    }
    case CORE_CMD_RADIO_REMOTE: return RadioRemote(lParam);
    case CORE_CMD_TOUCH: host.ToggleTouchCalibration(); break;
    // From a program this goes on to the MCU; the same code coming from the MCU hides the video
    // input in OnMcuEvent.
    case CORE_CMD_PC: SendMcu(CORE_CMD_PC); break;
    case CORE_CMD_CALL_START: sources.BeginPhoneCall(); break;
    case CORE_CMD_CALL_END:
      SendMcu(CORE_CMD_CALL_END);
      sources.EndPhoneCall();
      break;
    case CORE_CMD_PHONE_AUDIO_ON: SendMcu(CORE_CMD_CALL_START); break;
    case CORE_CMD_PHONE_AUDIO_OFF: SendMcu(CORE_CMD_CALL_END); break;
    case CORE_CMD_AUDIO_GA2:
    case CORE_CMD_AUDIO_GA0:
    case CORE_CMD_USB_REMOVED: SendMcu(code); break;
    case CORE_CMD_TIME_SET:
      // Refreshed at once and a second time when the timer fires.
      host.RefreshCalendar();
      host.SetTimer(kCalendarTimer, kCalendarDelayMs);
      break;
    case CORE_CMD_CLIMATE_ON:
      // Only a change is sent: ON, ON, OFF from a program gives the MCU one ON and one OFF.
      if (!climate_) {
        climate_ = true;
        SendMcu(CORE_CMD_CLIMATE_ON);
      }
      break;
    case CORE_CMD_CLIMATE_OFF:
      if (climate_) {
        climate_ = false;
        SendMcu(CORE_CMD_CLIMATE_OFF);
      }
      break;
    case CORE_CMD_OUTSIDE_TEMP:
      outsideTemp_ = static_cast<DWORD>(lParam);
      host.RedrawTemperature();
      break;
    case CORE_CMD_AUDIO_VALUE: host.SendMcuSoundValue(static_cast<DWORD>(lParam)); break;
    case CORE_CMD_BT_MUSIC_ON: sources.BtMusicOn(); break;
    case CORE_CMD_BT_MUSIC_OFF: sources.BtMusicOff(); break;
    case CORE_CMD_STATUS_BLINK:
      // Zero or a negative value stops the blinking. The timer is not killed in OnTimer, so it
      // runs until then.
      if (lParam > 0) {
        host.SetTimer(kBlinkTimer, kBlinkMs);
      } else {
        host.KillTimer(kBlinkTimer);
      }
      break;
    case CORE_CMD_STATUS_VALUE: host.InvalidateRect(kStatusRect); break;
    case CORE_CMD_EXT_CALL_START:
      sources.BeginPhoneCall();
      outsideCall_ = true;
      host.SetOutsideCall(true);
      SendMcu(CORE_CMD_AUDIO_GA8);
      break;
    case CORE_CMD_EXT_CALL_END:
      // The end undoes the start in reverse: the MCU first, then the outside call mark, and the
      // source manager's call last.
      SendMcu(CORE_CMD_ACCESSORY_OFF);  // "o-"
      outsideCall_ = false;
      host.SetOutsideCall(false);
      sources.EndPhoneCall();
      break;
    default: FromOtherProgram(code, lParam); break;
  }
  return 0;
}

// False tells the caller that the timer is not one of this class.
bool CEventRouter::OnTimer(UINT id) {
  auto& host = parts_.host;
  switch (id) {
    case kFmTimer:
    case kAmTimer:
      // Killed on its first tick, so the band is sent once for each key.
      host.KillTimer(id);
      ToApp(APP_ID_RADIO, id == kAmTimer ? CORE_CMD_AM : CORE_CMD_FM);
      return true;
    case kCalendarTimer:
      host.KillTimer(id);
      host.RefreshCalendar();
      return true;
    case kBlinkTimer: host.InvalidateRect(kBlinkRect); return true;
    default: return false;
  }
}

}  // namespace vemo::manager
