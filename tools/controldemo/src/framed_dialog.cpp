/*
 * Runs a small modal dialog whose look comes from a skin frame object. Initialisation binds the
 * frame to the window and gives it three skin images; after that, painting and the body brush are
 * both delegated to the frame.
 */
#include "framed_dialog.h"

#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "layout.h"

namespace vemo::controldemo {

CFramedDialog::CFramedDialog(CWnd* parent) : CDialog(101, parent) {
  m_rcDialog = CRect(kFramed.left, kFramed.top, kFramed.right, kFramed.bottom);
}

const CMessageMap& CFramedDialog::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CFramedDialog::OnPaint>(),
                                   On::EraseBkgnd<&CFramedDialog::OnEraseBkgnd>(),
                                   On::CtlColor<&CFramedDialog::OnCtlColor>(),
                               }};
  return map;
}

BOOL CFramedDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kFramedTitle);
  // The frame is bound to the window before it receives its images.
  m_frame.Init(this);
  const HBITMAP images[] = {CVemoSkins::LoadBitmapW(L"DLG_BK", 0), CVemoSkins::LoadBitmapW(L"DLG_OK", 0),
                            CVemoSkins::LoadBitmapW(L"DLG_CLOSE", 0)};
  // Once handed over, the images are no longer deleted here; if one is missing, those that did
  // load are freed.
  if (images[0] && images[1] && images[2]) {
    m_frame.OnSkinChanged(images[0], images[1], images[2]);
  } else {
    // The frame takes the three over together or none of them.
    for (HBITMAP image : images) {
      if (image) ::DeleteObject(image);
    }
  }
  // Client coordinates: the 560 by 240 box gives a text area from 40,80 to 520,200.
  const RECT text{40, 80, kFramed.Width() - 40, kFramed.Height() - 40};
  m_staticText.Create(L"A dialog in the skin's frame: OK and Close end it.", WS_CHILD | WS_VISIBLE | SS_CENTER, text,
                      this);
  return TRUE;
}

void CFramedDialog::OnPaint() {
  CPaintDC dc(this);
  m_frame.PaintDlg(&dc);
}

BOOL CFramedDialog::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CFramedDialog::OnCtlColor(CDC* dc, CWnd*, UINT) {
  // Transparent text lets the body colour from the returned brush show behind the letters.
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(CVemoSkins::GetSkinInfo()->crSetupList);
  return m_frame.GetBkBrush();
}

}  // namespace vemo::controldemo
