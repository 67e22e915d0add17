// CSoneldaDlg: the audio player's one screen. It drives the audio engine through its media source,
// shows what plays and the list, and takes the play lists, disks and media keys Manager sends.
#pragma once

#include <gui/cool_button.h>
#include <gui/cool_menu.h>
#include <gui/cool_slider.h>
#include <gui/mem_surface.h>
#include <media_engine/audio_engine_host.h>
#include <media_engine/media_source.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>

#include <memory>
#include <string>

#include "play_list_panel.h"
#include "track_info_panel.h"

class CSoneldaDlg : public CDialog {
 public:
  // The host stands for the system around the engine; tests give a fake with a fake graph.
  explicit CSoneldaDlg(std::unique_ptr<IAudioEngineHost> host = std::make_unique<WindowAudioHost>());
  ~CSoneldaDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Enter opens the menu; the cancel command closes as the close button.
  void OnOK() override { OpenMenu(); }
  void OnCancel() override { OnClose(); }
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

  CMediaSource& Source() { return m_Source; }
  CPlayListPanel& ListPanel() { return m_ListPanel; }
  const std::wstring& TimeShown() const { return m_strTime; }
  const std::wstring& ClockShown() const { return m_strClock; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnAppMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnGraphNotify(WPARAM wparam, LPARAM lparam);
  LRESULT OnPlayNext(WPARAM wparam, LPARAM lparam);
  LRESULT OnSliderPos(WPARAM wparam, LPARAM lparam);

 private:
  // ---- actions
  void TogglePlay();
  void OnPrev();
  void OnNext();
  void OnClose();
  void OpenMenu();
  void OnMinimise();
  void OnAddFiles();
  void OnBrowse();
  void SetPlayMode(int mode);
  void OnClearList();
  void OnLocal();
  void OnDisk(bool usb);
  void LoadingStart();
  void ResumeOrScan();
  void LoadDisk();
  void AppendHandedOver();
  // Selects the first track and plays when nothing plays (a paused track counts when asked).
  void StartFromTop(bool evenWhenPaused);
  void ClearSource();
  void ShowToFront();
  void DropMissing();

  // ---- drawing (sonelda_dlg_draw.cpp)
  void CreateControls();
  void BuildMenu();
  void LoadSkin();
  void FillList();
  void DrawList();
  void ShowListMessage(int text);
  void UpdatePlayButton();
  void UpdateTime();
  void UpdateTrackTexts();
  void UpdateMenuChecks();
  void DrawModeIcons();
  void DrawClock();
  void UpdateDiskButtons(bool checkList);
  void RefreshAll();
  void InvalidateArea(const RECT& r);

  std::unique_ptr<IAudioEngineHost> m_pHost;
  CMediaSource m_Source;
  CCoolMenu m_Menu;
  CMemSurface m_Background;
  CMemSurface m_Back;
  CMemSurface m_ShuffleIcon;
  CMemSurface m_RepeatIcon;
  CFont m_CaptionFont;
  CCoolButton m_Buttons[8];
  CCoolButton m_SourceButtons[3];
  CCoolSlider m_Slider;
  CTrackInfoPanel m_TrackPanel;
  CPlayListPanel m_ListPanel;
  std::wstring m_strTime;
  std::wstring m_strClock;
  int m_nDisk = 0;
  int m_nLastUsb = 31;
  int m_nLastSd = 32;
  bool m_bMenuBuilt = false;
};
