// Stelmar's only window: the channel, the station and song texts and the six presets of the current band,
// over the satellite tuner it owns.
#pragma once

#include <gui/cool_button.h>
#include <gui/cool_menu.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <stelmar/sat_tuner.h>
#include <tuners/table_monitor.h>

#include "sat_panels.h"

class CSatRadioDlg : public CDialog, private vemo::stelmar::ISatTunerHost {
 public:
  explicit CSatRadioDlg(vemo::stelmar::SatTunerParts parts = {});
  ~CSatRadioDlg() override;

  vemo::stelmar::CSatTuner& Tuner() { return m_Tuner; }
  void UpdateAll();

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  LRESULT OnAppMessage(WPARAM code, LPARAM value);
  LRESULT OnCoolButtonDown(WPARAM id, LPARAM);
  LRESULT OnTuneChanged(WPARAM, LPARAM);
  LRESULT OnTunerReady(WPARAM, LPARAM);
  LRESULT OnMusicInfo(WPARAM, LPARAM);
  LRESULT OnStationInfo(WPARAM, LPARAM);
  LRESULT OnPresetClick(WPARAM slot, LPARAM);
  LRESULT OnPresetHold(WPARAM slot, LPARAM);
  LRESULT OnLinkDone(WPARAM, LPARAM);
  void OnBand(int band);
  void OnBand1() { OnBand(0); }
  void OnBand2() { OnBand(1); }
  void OnBand3() { OnBand(2); }
  void OnBand4() { OnBand(3); }
  void OnSeekUp();
  void OnSeekDown();
  void OnScan();
  void OnGo();
  void OnSat();
  void OnSetting();
  void OnDeletePreset();
  void OnDeleteAll();
  void OnMinimize();
  void OnClose();

 private:
  // ISatTunerHost
  void PostToOwner(UINT message, WPARAM wParam) override;
  void SetOwnerTimer(UINT id, UINT ms) override;
  std::wstring SatIniPath() override;

  void CreateButtons();
  void LoadSkin();
  void ShowStation();
  void ShowMusic();
  void ShowTable();

  vemo::stelmar::CSatTuner m_Tuner;
  CBandMonitor m_Band;
  CMusicInfo m_Music;
  CProgressMonitor m_Progress;
  CTableMonitor m_Table;
  CCoolButton m_btnBand[4];
  CCoolButton m_btnGo, m_btnScan, m_btnSeekUp, m_btnSeekDown, m_btnSat, m_btnMin, m_btnClose;
  CMemSurface m_memBk;
  CMemSurface m_memScreen;
  CFont m_fontButton;
  CCoolMenu m_Menu;
  HBITMAP m_hIconBig = nullptr;
  HBITMAP m_hIconSmall = nullptr;
  COLORREF m_crSkin = 0;
  int m_nLastBand = 4;
  bool m_bClosing = false;
};
