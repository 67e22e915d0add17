/*
 * Gives dialogs a common skinned frame, font and button style. OnInitDialog prepares the font and
 * m_frame, so a derived dialog calls it before it makes its buttons. From then on m_frame paints
 * the background and supplies the brush behind the labels.
 */
#include "framed_dlg.h"

#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <util/sip.h>

CRadioFramedDlg::CRadioFramedDlg(UINT templateId, CWnd* parent, const RECT& rect, int fontHeight, int fontWeight)
    : CDialog(templateId, parent), m_nFontHeight(fontHeight), m_nFontWeight(fontWeight) {
  m_rcDialog = rect;
}

CRadioFramedDlg::~CRadioFramedDlg() { SipHideIM(); }

const CMessageMap& CRadioFramedDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CRadioFramedDlg::OnPaint>(),
                                   On::EraseBkgnd<&CRadioFramedDlg::OnEraseBkgnd>(),
                                   On::CtlColor<&CRadioFramedDlg::OnCtlColor>(),
                               }};
  return map;
}

BOOL CRadioFramedDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.CreateFont(m_nFontHeight, 0, 0, 0, m_nFontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  m_frame.Init(this);
  const HBITMAP images[] = {CVemoSkins::LoadBitmapW(L"DLG_BK", 0), CVemoSkins::LoadBitmapW(L"DLG_OK", 0),
                            CVemoSkins::LoadBitmapW(L"DLG_CLOSE", 0)};
  // The frame takes the three images only as a set. If one is missing, those that did load are
  // deleted here, since nothing else would free them.
  if (images[0] && images[1] && images[2]) {
    m_frame.OnSkinChanged(images[0], images[1], images[2]);
  } else {
    for (HBITMAP image : images) {
      if (image) ::DeleteObject(image);
    }
  }
  return TRUE;
}

void CRadioFramedDlg::MakeButton(CCoolButton& button, const wchar_t* caption, const RECT& rect, UINT id) {
  button.Create(caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, id);
  button.SetCBStyle(CBSTYLE_3DBORDER);
  button.SetBkColor(m_frame.GetBkColor());
  button.SetTextColor(RGB(0xFF, 0xFF, 0xFF));
  // The control uses the font's handle without copying it, so m_font has to live as long as the
  // button.
  button.SetFont(&m_font);
}

void CRadioFramedDlg::OnPaint() {
  CPaintDC dc(this);
  m_frame.PaintDlg(&dc);
}

// TRUE tells Windows that the background is done. OnPaint draws it instead, which avoids a flash
// of plain colour.
BOOL CRadioFramedDlg::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CRadioFramedDlg::OnCtlColor(CDC* dc, CWnd*, UINT kind) {
  // Edit fields and lists keep their own light look.
  if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX) return reinterpret_cast<HBRUSH>(Default());
  // Without this, each label would paint a solid box behind its text and cover the frame's
  // background.
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0xFF, 0xFF, 0xFF));
  return m_frame.GetBkBrush();
}
