/*
 * Asks a yes/no question in a skinned box and holds two helpers, one to load such a frame and one
 * to set up its buttons. OnInitDialog loads the frame before it makes the buttons, because they
 * take their background colour from it; painting and control colours later come from the same
 * frame. A press only ends the dialog with IDOK or IDCANCEL, so acting on the answer is left to
 * whoever called DoModal.
 */
#include "confirm_dlg.h"

#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "layout.h"

using namespace vemo::stelmar::layout;

// The three images are used together or not at all. If one fails to load, the others are deleted
// here and the frame stays as Init left it; on success the handles go to the frame and must not be
// deleted here.
void LoadDialogFrame(CVemoDialog& frame, CDialog* dialog) {
  frame.Init(dialog);
  const HBITMAP images[] = {CVemoSkins::LoadBitmapW(L"DLG_BK", 0), CVemoSkins::LoadBitmapW(L"DLG_OK", 0),
                            CVemoSkins::LoadBitmapW(L"DLG_CLOSE", 0)};
  if (images[0] && images[1] && images[2]) {
    frame.OnSkinChanged(images[0], images[1], images[2]);
  } else {
    for (HBITMAP image : images) {
      if (image) ::DeleteObject(image);
    }
  }
}

void MakeFrameButton(CCoolButton& button, const wchar_t* caption, UINT id, const RECT& rect, CWnd* parent,
                     COLORREF background, CFont* font) {
  button.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
  button.SetCBStyle(CBSTYLE_3DBORDER);
  button.SetBkColor(background);
  button.SetTextColor(kWhite);
  button.SetFont(font);
  button.SetButtonSize(rect.right - rect.left, rect.bottom - rect.top);
  button.SetPosition(rect.left, rect.top);
}

CConfirmDlg::CConfirmDlg(CWnd* parent) : CDialog(kConfirmDialogId, parent) {
  m_rcDialog = CRect(kConfirmDialog.Rect());
}

const CMessageMap& CConfirmDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CConfirmDlg::OnPaint>(),
                                   On::EraseBkgnd<&CConfirmDlg::OnEraseBkgnd>(),
                                   On::CtlColor<&CConfirmDlg::OnCtlColor>(),
                                   On::Command<&CConfirmDlg::OnYes>(kIdConfirmOk),
                                   On::Command<&CConfirmDlg::OnNo>(kIdConfirmCancel),
                               }};
  return map;
}

BOOL CConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(CVemoSkins::GetString(171));
  LoadDialogFrame(m_Frame, this);
  m_Font.CreateFont(36, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
  m_Text.Create(CVemoSkins::GetString(170), WS_CHILD | WS_VISIBLE, kConfirmText.Rect(), this, kIdConfirmText);
  // SetFont does not hand over ownership, so m_Font has to outlive the text and the buttons; it is
  // declared before them in the class and therefore destroyed after them.
  m_Text.SetFont(&m_Font);
  MakeFrameButton(m_btnOk, CVemoSkins::GetString(104), kIdConfirmOk, kConfirmOk.Rect(), this, m_Frame.GetBkColor(),
                  &m_Font);
  MakeFrameButton(m_btnCancel, CVemoSkins::GetString(112), kIdConfirmCancel, kConfirmCancel.Rect(), this,
                  m_Frame.GetBkColor(), &m_Font);
  SetForegroundWindow();
  return TRUE;
}

void CConfirmDlg::OnPaint() {
  CPaintDC dc(this);
  m_Frame.PaintDlg(&dc);
}

// TRUE reports the background as done, which avoids a flash of the default colour before OnPaint
// draws the frame.
BOOL CConfirmDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// The transparent mode lets the returned brush show behind the letters. That brush still belongs
// to m_Frame, so it has to stay valid while the controls paint.
HBRUSH CConfirmDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kWhite);
  return m_Frame.GetBkBrush();
}
