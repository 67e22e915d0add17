// CControlBarDlg: the bar under the video: play, previous, next, close, the position slider, the
// time and the file's name. It hides itself 3 s after the last action while a video plays and the
// program is the active one.
#pragma once

#include <gui/cool_button.h>
#include <gui/cool_slider.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>

class CPlayController;

class CControlBarDlg : public CDialog {
 public:
  CControlBarDlg() : CDialog(103) {}

  void SetOwner(CWnd* mainWindow, CPlayController* controller) {
    m_pMain = mainWindow;
    m_pController = controller;
  }
  void ShowBar();
  void HideBar();
  void UpdateTime();
  void UpdatePlayButton();
  void DrawFileTitle();
  void RestartAutoHide();

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnActivate(UINT state, CWnd* other, BOOL minimised);
  void OnPlay();
  void OnPrev();
  void OnNext();
  void OnClose();
  LRESULT OnSliderPos(WPARAM wparam, LPARAM lparam);

 private:
  bool PlayerRuns() const;

  CWnd* m_pMain = nullptr;
  CPlayController* m_pController = nullptr;
  CMemSurface m_Surface;
  CFont m_TimeFont;
  CFont m_TitleFont;
  CCoolButton m_Close;
  CCoolButton m_Play;
  CCoolButton m_Prev;
  CCoolButton m_Next;
  CCoolSlider m_Slider;
  COLORREF m_crTimeBk = RGB(0, 0, 0);
  int m_nPlayShown = 0;
};
