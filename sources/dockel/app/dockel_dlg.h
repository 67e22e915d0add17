// CDockelDlg: Dockel's one screen. It owns the link to the dock and the player model, the panel and
// browser, six skinned buttons, the shuffle and repeat menu and the two mode icons; it acts on the
// buttons, media codes and the model's posted messages and redraws from copies of the model's state.
#pragma once

#include <gui/cool_button.h>
#include <gui/cool_menu.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <sources/now_playing_panel.h>

#include "dockel/accessory_link.h"

#include <string>

class CDockelDlg : public CDialog {
 public:
  // portName: "COM5:" on the unit.
  explicit CDockelDlg(std::string portName = "COM5:");
  ~CDockelDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

  void OnAppMessage(DWORD code);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnCoreCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnPlayerNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnPlayerRedraw(WPARAM wParam, LPARAM lParam);
  LRESULT OnBrowserShow(WPARAM wParam, LPARAM lParam);
  LRESULT OnCategoryLoaded(WPARAM wParam, LPARAM lParam);
  void OnPlayButton();
  void OnPrevButton();
  void OnNextButton();
  void OnMenuButton();
  void OnMinimize();
  void OnCloseButton();
  void OnMenuItem(UINT id);

 private:
  void LoadSkin();
  void DrawCaption();
  void RedrawInfo();
  void RedrawStatus();
  void DrawModeIcons();
  // The browser goes away before a control acts (as for WM_BROWSER_SHOW 1, the hide timer left alone).
  void HideBrowserNow();
  void InvalidateBox(const RECT& rect) { InvalidateRect(&rect, FALSE); }

  std::string m_strPort;
  vemo::dockel::CAccessoryLink m_Link;
  CNowPlayingPanel m_Panel;
  CCoolButton m_Buttons[6];
  CCoolMenu m_Menu;
  CMemSurface m_Background;
  CMemSurface m_Screen;
  CMemSurface m_ShuffleIcon;
  CMemSurface m_RepeatAllIcon;
  CMemSurface m_RepeatOneIcon;
  CFont m_CaptionFont;
  std::uint8_t m_nShuffleChoice = 0;
  std::uint8_t m_nRepeatChoice = 0;
};
