// CPlayerDlg: the one screen of Dockel and Vantis. It owns the panel and browser, six skinned
// buttons, the shuffle and repeat menu and the two mode icons; it acts on the buttons, media codes
// and the model's posted messages and redraws from copies of the model's state. A program derives
// from it with its player model and its PLAYER_SCREEN, and supplies how its model is opened, closed,
// refreshed and set to a play mode.
#pragma once

#include <gui/cool_button.h>
#include <gui/cool_menu.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <sources/now_playing_panel.h>
#include <sources/player_screen.h>

#include <cstdint>
#include <functional>
#include <string>

class CPlayerDlg : public CDialog {
 public:
  CPlayerDlg(const vemo::sources::PLAYER_SCREEN& screen, std::string portName);
  ~CPlayerDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

  void OnAppMessage(DWORD code);

 protected:
  struct MODES {
    std::uint8_t shuffle = 0;
    std::uint8_t repeat = 0;
  };

  // The program's model: the panel draws from it and the buttons drive its transport.
  virtual IPlayerModel& Player() = 0;
  virtual const IPlayerModel& Player() const = 0;
  // Gives the model the window's message post and the way to Manager.
  virtual void ConnectPlayer(std::function<void(UINT, WPARAM, LPARAM)> post, std::function<void(DWORD)> toManager) = 0;
  virtual void OpenPlayer(const std::string& portName) = 0;
  virtual void ClosePlayer() = 0;
  // The close button, before Manager hears that the source is off.
  virtual void OnClosing() {}
  // WM_PLAYER_NOTIFY 1: the track changed.
  virtual void OnTrackChanged() = 0;
  // The browser's hide timer has hidden it.
  virtual void OnBrowserTimedOut() {}
  virtual MODES Modes() const = 0;
  // A menu row was chosen; its mode's timer follows and OnModeDue runs when it fires.
  virtual void OnModeChosen(const vemo::sources::MenuRow& row) = 0;
  virtual void OnModeDue(vemo::sources::PlayMode mode) = 0;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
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
  void OnMinimize();
  void OnCloseButton();

 private:
  // The buttons' and menu rows' commands; false for any other id.
  bool OnControl(UINT id);
  void OnButton(vemo::sources::ButtonRole role);
  void OnMenuItem(const vemo::sources::MenuRow& row);
  void LoadSkin();
  void DrawCaption();
  void RedrawInfo();
  void RedrawStatus();
  void DrawModeIcons();
  // The browser goes away before a control acts (as for WM_BROWSER_SHOW 1, the hide timer left alone).
  void HideBrowserNow();
  void InvalidateBox(const RECT& rect) { InvalidateRect(&rect, FALSE); }

  const vemo::sources::PLAYER_SCREEN& m_Layout;
  std::string m_strPort;
  CNowPlayingPanel m_Panel;
  CCoolButton m_Buttons[vemo::sources::kButtonCount];
  CCoolMenu m_Menu;
  CMemSurface m_Background;
  CMemSurface m_Surface;
  CMemSurface m_ShuffleIcon;
  CMemSurface m_RepeatIcons[2];
  CFont m_CaptionFont;
};
