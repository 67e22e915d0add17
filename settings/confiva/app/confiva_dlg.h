// CConfivaDlg: Confiva's main dialog. A tab strip over three pages (date and time, audio, system)
// and a close button; it reloads the skin when told, hands Manager's audio values to the audio page
// and tells Manager when it closes.
#pragma once

#include <confiva/confiva_host.h>
#include <gui/cool_button.h>
#include <gui/cool_tab_ctrl.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>

#include "audio_page.h"
#include "system_page.h"
#include "time_page.h"

class CConfivaDlg : public CDialog {
 public:
  explicit CConfivaDlg(vemo::confiva::IConfivaHost& host);
  ~CConfivaDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}

  CAudioPage& AudioPage() { return m_AudioPage; }
  CTimePage& TimePage() { return m_TimePage; }
  CSystemPage& SystemPage() { return m_SystemPage; }
  int SelectedPage() const { return m_Tab.GetSelectedIndex(); }
  CCoolTabCtrl& Tabs() { return m_Tab; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnDestroy();
  void OnCloseButton();
  LRESULT OnAppMessage(WPARAM code, LPARAM value);

 private:
  void LoadSkin();
  void RedrawStrip();

  vemo::confiva::IConfivaHost& host_;
  CMemSurface m_Background;
  CMemSurface m_Back;
  CCoolTabCtrl m_Tab;
  CTimePage m_TimePage;
  CAudioPage m_AudioPage;
  CSystemPage m_SystemPage;
  CCoolButton m_btnClose;
};
