// CTelephoneDlg: the phone window, app 12's main window. A skinned background with its title, the
// 3x4 keypad, call, hang-up, up, down and close buttons, and the phone view that shows every
// screen. Core commands, engine events and other programs' requests arrive here.
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>

#include <array>
#include <memory>

#include "phone_view.h"

class CTelephoneDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 102;
  static constexpr UINT kViewId = 1017;
  static constexpr int kHotKeyPhone = 3006;
  static constexpr UINT kStartTimer = 101;

  CTelephoneDlg(IPhoneHost& host, IPhoneSounds& sounds, std::wstring homePath, vemo::Clock& clock,
                std::function<void(const std::wstring&)> log = {});
  ~CTelephoneDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

  void ShowPhone(int how);
  void HidePhone();
  void LoadSkin();
  CPhoneView& View() { return m_view; }
  // Where the texts of the engine's message boxes come from (WM_PHONE_MESSAGE_BOX).
  void SetMessageBoxSource(std::function<std::wstring(LPARAM)> source) { m_messageBoxText = std::move(source); }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnShowWindow(BOOL show, UINT status);
  void OnTimer(UINT_PTR id);
  LRESULT OnCopyData(WPARAM wparam, LPARAM lparam);
  LRESULT OnPhoneEvent(WPARAM wparam, LPARAM lparam);
  LRESULT OnPhoneShow(WPARAM wparam, LPARAM lparam);
  LRESULT OnCoreCommand(WPARAM wparam, LPARAM lparam);
  LRESULT OnHotKey(WPARAM wparam, LPARAM lparam);
  LRESULT OnMessageBox(WPARAM wparam, LPARAM lparam);
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  void OnPhoneHotKey();
  void CreateButtons();
  void DrawKeyFaces(CCoolButton& button, int key);
  bool ShownInFront() const;

  CPhoneView m_view;
  std::array<CCoolButton, 17> m_buttons;
  CMemSurface m_back;
  CFont m_digitFont;
  CFont m_letterFont;
  CFont m_smallFont;
  CFont m_titleFont;
  COLORREF m_crDigit = RGB(255, 255, 255);
  COLORREF m_crLetter = RGB(200, 200, 200);
  UINT m_uDoCall = 0;
  UINT m_uGetStateLine = 0;
  bool m_bStartHidden = false;
  std::function<std::wstring(LPARAM)> m_messageBoxText;
};
