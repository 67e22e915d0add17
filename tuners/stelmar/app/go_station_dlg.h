// The channel keypad: up to three digits, Clear, and Go, which tunes the channel typed (0..255).
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <stelmar/sat_tuner.h>

#include <string>

class CGoStationDlg : public CDialog {
 public:
  CGoStationDlg(vemo::stelmar::CSatTuner* tuner, CWnd* parent);

  const std::wstring& Text() const { return m_strText; }
  // The channel a text stands for, or -1 when Go does nothing with it (more than three digits, above 255).
  static int ChannelOf(const std::wstring& text);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { OnClose(); }
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDestroy();
  void OnDigit(UINT id);
  void OnClear();
  void OnGo();
  void OnClose();

 private:
  void TextChanged();

  vemo::stelmar::CSatTuner* m_pTuner;
  CMemSurface m_memBk;
  CCoolButton m_btnDigits[10];
  CCoolButton m_btnGo, m_btnClear, m_btnClose;
  CFont m_fontDigits;
  CFont m_fontField;
  std::wstring m_strText;
};
