// The common part of Radio's framed side dialogs: the skin's frame, a font, skinned buttons in white
// on the frame's colour and statics in white on the frame's brush; the keyboard goes when they do.
#pragma once

#include <gui/cool_button.h>
#include <gui/vemo_dialog.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>

class CRadioFramedDlg : public CDialog {
 public:
  CRadioFramedDlg(UINT templateId, CWnd* parent, const RECT& rect, int fontHeight, int fontWeight);
  ~CRadioFramedDlg() override;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  // The ids of the yes and no buttons of the dialogs that ask.
  static constexpr UINT kIdOk = 1029, kIdCancel = 1030;

  BOOL OnInitDialog() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  // A skinned text button of the dialog.
  void MakeButton(CCoolButton& button, const wchar_t* caption, const RECT& rect, UINT id);
  // A control made with the dialog's font.
  void UseFont(CWnd& control) { control.SetFont(&m_font); }

  CVemoDialog m_frame;
  CFont m_font;

 private:
  int m_nFontHeight;
  int m_nFontWeight;
};
