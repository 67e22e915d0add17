// CRadioDlg: Radio's only window. It owns the tuner model and shows it: the frequency display, the
// station panel, the message line, the preset table and the skinned buttons; it turns taps, keys
// and Manager's codes into tuner actions and redraws everything from the model on each change.
#pragma once

#include <array>

#include <gui/cool_button.h>
#include <gui/cool_menu.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>
#include <radio/radio_tuner.h>
#include <tuners/table_monitor.h>

#include "freq_monitor.h"
#include "message_monitor.h"
#include "station_info.h"

class CRadioDlg : public CDialog, private IRadioHost {
 public:
  CRadioDlg();
  ~CRadioDlg() override;

  CRadioTuner& Tuner() { return m_tuner; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  // Taps are dropped while a phone call is in progress.
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override {}

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnAppMessage(WPARAM code, LPARAM value);
  LRESULT OnRdsGroup(WPARAM ab, LPARAM cd);
  LRESULT OnCoolButtonDown(WPARAM id, LPARAM);
  LRESULT OnTuneChanged(WPARAM, LPARAM);
  LRESULT OnTunerReady(WPARAM, LPARAM);
  LRESULT OnSeekProgress(WPARAM freq, LPARAM);
  LRESULT OnAutoStoreDone(WPARAM, LPARAM);
  LRESULT OnRefreshAll(WPARAM, LPARAM);
  LRESULT OnPresetClick(WPARAM slot, LPARAM);
  LRESULT OnPresetHold(WPARAM slot, LPARAM);

  void OnUp();
  void OnDown();
  void OnSeekUp();
  void OnSeekDown();
  void OnBand(UINT id);
  void OnScan();
  void OnSet();
  void OnPty();
  void OnTa();
  void OnAf();
  void OnMinimize();
  void OnClose();
  void OnMenuName();
  void OnDeletePreset();
  void OnDeleteAll();
  void OnMenuRegion();

 public:
  void UpdateDisplay();
  void StartScanOrAutoStore(bool autoStore);
  void LoadSkin();
  void ShowFullScreen();

 private:
  // IRadioHost
  void SendCommand(DWORD code) override;
  void Notify(UINT message, WPARAM wparam) override;
  int GetIntParam(const wchar_t* name, int defaultValue) override;
  void SaveIntParam(const wchar_t* name, int value) override;
  void Wait(DWORD milliseconds) override;

  void CreateButtons();
  void SetMessage(int stringId);
  void ClearMessage();
  void RedrawTable();
  void RedrawAll();

  CRadioTuner m_tuner;
  CFreqMonitor m_freqMonitor;
  CTableMonitor m_tableMonitor;
  CMessageMonitor m_messageMonitor;
  CStationInfo m_stationInfo;
  CCoolButton m_btnUp, m_btnDown, m_btnClose, m_btnMin, m_btnScan, m_btnSeekUp, m_btnSeekDown, m_btnSet;
  std::array<CCoolButton, 5> m_btnBand;  // FM1..FM4, AM
  CCoolButton m_btnPty, m_btnTa, m_btnAf;
  CMemSurface m_memBackground;
  CMemSurface m_memScreen;
  CFont m_fontBand;
  CCoolMenu m_menu;
  bool m_bRdsOn = true;
  bool m_bBackground = false;
  int m_nShownBand = 4;
  COLORREF m_crBandText = 0xFFFFFF;
};
