// The delete-all question: a framed box with the text, OK and Cancel.
#pragma once

#include <gui/cool_button.h>
#include <gui/vemo_dialog.h>
#include <mfc/dialog.h>
#include <mfc/static.h>

class CConfirmDlg : public CDialog {
 public:
  explicit CConfirmDlg(CWnd* parent);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  void OnYes() { EndDialog(IDOK); }
  void OnNo() { EndDialog(IDCANCEL); }

 private:
  CVemoDialog m_Frame;
  CFont m_Font;
  CStatic m_Text;
  CCoolButton m_btnOk, m_btnCancel;
};

// The frame, fonts and OK/Cancel buttons that the framed Stelmar boxes share.
void LoadDialogFrame(CVemoDialog& frame, CDialog* dialog);
void MakeFrameButton(CCoolButton& button, const wchar_t* caption, UINT id, const RECT& rect, CWnd* parent,
                     COLORREF background, CFont* font);
