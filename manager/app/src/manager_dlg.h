// CManagerDlg: Manager's main window, the home screen. It owns the MCU link, the source switching,
// the launcher and the routing of command codes, draws the home screen (background, calendar panel,
// six launcher buttons, outside temperature) and holds the window-level behaviour: hot keys, arrow
// keys, standby, calibration, device sounds and the exit.
#pragma once

#include <diskwatch/disk_watcher.h>
#include <file/file_system.h>
#include <gui/mem_surface.h>
#include <manager/calendar/calendar_panel.h>
#include <manager/home/button_group.h>
#include <manager/home/menu_dlg.h>
#include <manager/launcher/event_router.h>
#include <manager/launcher/launcher.h>
#include <manager/launcher/system_launcher_parts.h>
#include <mfc/dialog.h>

#include "manager/app/core_params.h"
#include "manager/app/home_layout.h"
#include "manager/mcu_link.h"
#include "manager/source_manager.h"
#include "manager_host.h"
#include "touch_calibration.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CManagerDlg : public CDialog {
 public:
  explicit CManagerDlg(std::wstring homePath);
  ~CManagerDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Enter and Escape never close the home screen.
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

  // ---- what the hosts forward to (window thread) ----
  void DrawHome();
  void RedrawTemperature();
  void ResetFocus();
  void SetStandby(bool on);
  void SaveAppStatus();
  void OpenMenuScreen();
  void CloseMenuScreen();
  void CloseFileBrowser();
  void ShowBrowser(vemo::manager::BrowserPage page);
  void ShowInfoBox(const std::wstring& title, const std::wstring& text);
  void ShowMainWindow();
  void EndManager();
  void RefreshCalendar();
  void SetCalendar24Hour(int flag);
  void SetLocalTimeOfDay(int hour, int minute);
  // A device came (arrival) or went; `diskName` is the port device's name for the audio player.
  void OnDeviceEvent(bool arrival, bool portDevice, const std::wstring& diskName);
  // The watcher's disk number ("DSK<n>:") of the storage card, when one is mounted.
  std::optional<int> StorageCardDiskNumber() const;
  // A function of the menu screen, run from the main window (see OnRunFunction).
  void PostRunFunction(int function);

  // Told the window's handle once it exists (the exit signals post to it).
  void SetCreatedCallback(std::function<void(HWND)> callback) { created_ = std::move(callback); }

  vemo::mcu::CMcuLink& Link() { return link_; }
  vemo::mcu::CSourceManager& Sources() { return sources_; }
  vemo::manager::CLauncher& Launcher() { return launcher_; }
  vemo::manager::CEventRouter& Router() { return router_; }
  vemo::manager::CTouchCalibration& Calibration() { return calibration_; }
  CCalendarPanel& Calendar() { return calendar_; }
  bool InStandby() const { return standby_; }
  bool DeviceSoundsAllowed() const { return deviceSounds_; }
  const std::wstring& HomePath() const { return homePath_; }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  LRESULT OnCoreCommand(WPARAM wparam, LPARAM lparam);
  LRESULT OnMcuEvent(WPARAM wparam, LPARAM lparam);
  LRESULT OnMcuSound(WPARAM wparam, LPARAM lparam);
  LRESULT OnCloseMenu(WPARAM wparam, LPARAM lparam);
  LRESULT OnHotKey(WPARAM wparam, LPARAM lparam);
  LRESULT OnDeviceChange(WPARAM wparam, LPARAM lparam);
  LRESULT OnShowBrowser(WPARAM wparam, LPARAM lparam);
  LRESULT OnRunFunction(WPARAM wparam, LPARAM lparam);
  LRESULT OnBootStart(WPARAM wparam, LPARAM lparam);
  LRESULT OnSourceRetry(WPARAM wparam, LPARAM lparam);

 private:
  void CreateFonts();
  void CreateHomeButtons();
  void RegisterHotKeys();
  void DrawBackground();
  void DrawVersion();
  void DrawButtonFaces();
  void UpdateFace(UINT id);
  HBITMAP MakeFace(CImageButton& button, int position, COLORREF textColour);
  void DrawTemperature(CDC& dc);
  void LateStart();
  void RestoreAppStatus();
  bool MoveFocus(UINT key);
  void SetFocusId(UINT id);
  bool HomeIdExists(UINT id);
  CFont& ButtonFont();

  std::wstring homePath_;
  vemo::manager::CManagerHost host_;
  vemo::manager::CVemoCoreLauncher core_;
  vemo::manager::CCoreParams params_;
  vemo::manager::CSystemLauncher system_;
  vemo::mcu::CMcuLink link_;
  vemo::mcu::CSourceManager sources_;
  vemo::manager::CLauncher launcher_;
  vemo::manager::CEventRouter router_;
  vemo::manager::CTouchCalibration calibration_;
  CFileSystem fileSystem_;  // its root monitor is ended with the window
  // Manager's process is the one that turns mounted volumes into root disk entries.
  std::unique_ptr<vemo::DiskWatcher> diskWatcher_;

  CCalendarPanel calendar_;
  CMemSurface screen_;
  CMemSurface scratch_;
  CButtonGroup buttons_;
  std::unique_ptr<CMenuDlg> menu_;
  CFont font_;         // "Arial" 40 px, weight 500
  CFont chineseFont_;  // "Arial" 46 px, weight 400, GB2312: languages 1 and 2
  CFont versionFont_;
  UINT focusId_ = 0;
  int clock24Flag_ = 1;
  bool standby_ = false;
  bool deviceSounds_ = false;
  bool homePainted_ = false;
  UINT naviAudioStart_ = 0;
  std::function<void(HWND)> created_;  // the registered "WM_NAVI_AUDIO_START"
};
