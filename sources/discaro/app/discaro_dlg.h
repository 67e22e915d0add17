// CDiscaroDlg: the CD changer's screen. Eight text buttons send disc, track and play-mode codes to
// Manager (which passes them to the MCU), the panel shows what the MCU reports through Manager.
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>

#include "changer_panel.h"
#include "discaro/changer_state.h"

#include <optional>

class CDiscaroDlg : public CDialog {
 public:
  // statusWord: the first status word given on the command line, if any.
  explicit CDiscaroDlg(std::optional<std::uint32_t> statusWord = std::nullopt);
  ~CDiscaroDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

  void OnAppMessage(DWORD code, LPARAM value);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  LRESULT OnCoreCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnButtonUp(WPARAM wParam, LPARAM lParam);
  void OnDiscUp();
  void OnDiscDown();
  void OnTrackUp();
  void OnTrackDown();
  void OnClose();
  void OnMinimize();

 private:
  void RedrawAll();
  void DrawPanel(UINT mask);

  std::optional<std::uint32_t> m_StatusWord;
  vemo::discaro::CChangerState m_State;
  CChangerPanel m_Panel;
  CCoolButton m_TextButtons[8];
  CCoolButton m_CloseButton;
  CCoolButton m_MinButton;
  CMemSurface m_Background;
  CMemSurface m_Screen;
  CFont m_TitleFont;   // 44 px
  CFont m_ButtonFont;  // 40 px
};
