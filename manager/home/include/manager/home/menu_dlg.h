// CMenuDlg: the modeless menu screen with eight launcher buttons and the display-off and close
// buttons. It runs launcher functions through its host and asks its owner to close it with
// WM_CLOSE_MENU.
#pragma once

#include <gui/mem_surface.h>
#include <manager/home/button_group.h>
#include <mfc/dialog.h>

// Posted to Manager's main window to close the menu screen, and to the menu to close itself.
inline constexpr UINT WM_CLOSE_MENU = 0x46D;  // WM_USER + 0x6D

namespace vemo::home {

// What the menu screen needs from Manager's main window.
class IMenuHost {
 public:
  virtual ~IMenuHost() = default;
  // Runs a launcher function (starts a program, switches the display off ...).
  virtual int RunFunction(int function) = 0;
  virtual bool IsDisplayOff() = 0;
  // Switches a display that is marked off back on.
  virtual void WakeDisplay() = 0;
  // The MCU version digit: the character of the version line, 0 before one came.
  virtual int GetMcuVersionDigit() = 0;
  // The language the screen is drawn in.
  virtual int GetLanguage() = 0;
};

}  // namespace vemo::home

class CMenuDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 104;

  CMenuDlg(CWnd* owner, vemo::home::IMenuHost& host);
  ~CMenuDlg() override;

  // Makes the modeless screen at (0, 0), 800x480, draws and shows it.
  BOOL Create();
  // Redraws everything from the skin and the language (after a skin or language change).
  void Redraw();

  CButtonGroup& GetLaunchers() { return m_Launchers; }
  CButtonGroup& GetBar() { return m_Bar; }
  // The control id that has the keyboard focus, 0 for none.
  UINT GetFocusId() const { return m_nFocusId; }
  CMemSurface& GetScreen() { return m_Screen; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnCloseMenu(WPARAM wparam, LPARAM lparam);

 private:
  void DrawBackground();
  void MoveFocus(UINT key);
  void SetFocusId(UINT id);
  bool ExistsId(UINT id);
  CImageButton* FindButton(UINT id);
  void RequestClose();

  vemo::home::IMenuHost& m_Host;
  CWnd* m_pOwner = nullptr;
  CMemSurface m_Background;
  CMemSurface m_Screen;
  CButtonGroup m_Launchers;
  CButtonGroup m_Bar;
  CFont m_TitleFont;
  CFont m_BarFont;
  UINT m_nFocusId = 0;
  bool m_bCloseRequested = false;
};
