#include "gui/vemo_dialog.h"

#include "gui/draw.h"

namespace {

// Parts of the frame image (left, top, right, bottom) and the steps of the tiled edges.
const CRect kTopEdge(65, 0, 80, 52);
const CRect kLeftEdge(0, 50, 55, 80);
const CRect kRightEdge(87, 54, 104, 80);
const CRect kBottomEdge(23, 92, 80, 106);
const CRect kTopLeft(0, 0, 65, 52);
const CRect kTopRight(80, 0, 104, 52);
const CRect kBottomLeft(0, 85, 22, 106);
const CRect kBottomRight(80, 85, 104, 106);
constexpr int kTopStep = 15, kLeftStep = 30, kRightStep = 26, kBottomStep = 57;
constexpr POINT kBkPixel{20, 60};
constexpr POINT kButtonBkPixel{65, 26};
constexpr int kButtonWidth = 44, kButtonHeight = 33;
constexpr COLORREF kTitleColour = RGB(0xFF, 0xFF, 0x00);  // 0x00FFFF, yellow

}  // namespace

CVemoDialog::CVemoDialog() {
  m_TitleFont.CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
}

CVemoDialog::~CVemoDialog() {
  if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
}

int CVemoDialog::Init(CDialog* dialog) {
  if (!dialog || !dialog->GetSafeHwnd()) return 1;
  CDC* window_dc = dialog->GetDC();
  m_Frame.Create(window_dc);
  dialog->ReleaseDC(window_dc);

  const CRect size(0, 0, kButtonWidth, kButtonHeight);
  m_btnOk.Create(L"OK", WS_CHILD | WS_VISIBLE, size, dialog, IDOK);
  m_btnClose.Create(L"Close", WS_CHILD | WS_VISIBLE, size, dialog, IDCANCEL);
  CRect client;
  dialog->GetClientRect(&client);
  m_btnOk.SetPosition(client.Width() - 102, 7);
  m_btnClose.SetPosition(client.Width() - 51, 7);
  m_btnOk.SetCBStyle(CBSTYLE_TRANSPARENT);
  m_btnClose.CopyStyle(&m_btnOk);
  m_pDialog = dialog;
  return 1;
}

void CVemoDialog::OnSkinChanged(HBITMAP frame, HBITMAP ok, HBITMAP close) {
  if (!frame || !ok || !close) {
    // The images were handed over with the call: those that came are not kept, so free them.
    for (HBITMAP given : {frame, ok, close}) {
      if (given) ::DeleteObject(given);
    }
    return;
  }
  if (!m_Frame.GetHandle()) {
    // Called before Init: the frame still needs a DC to hold the image it now owns.
    CDC screen;
    m_Frame.Create(&screen);
  }
  m_Frame.LoadBitmapW(frame);
  m_btnOk.LoadBitmaps(ok);
  m_btnClose.LoadBitmaps(close);
  m_crBk = m_Frame.GetDC()->GetPixel(kBkPixel.x, kBkPixel.y);
  if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
  m_hBkBrush = ::CreateSolidBrush(m_crBk);
  const COLORREF button_bk = m_Frame.GetDC()->GetPixel(kButtonBkPixel.x, kButtonBkPixel.y);
  m_btnOk.SetBkColor(button_bk);
  m_btnClose.SetBkColor(button_bk);
}

void CVemoDialog::TransBlt(CDC* dc, int x, int y, const CRect& src) {
  dc->BitBlt(x, y, src.Width(), src.Height(), m_Frame.GetDC(), src.left, src.top, SRCCOPY);
}

void CVemoDialog::PaintDlg(CDC* dc) {
  if (!dc || !dc->GetSafeHdc() || !m_pDialog || !m_pDialog->GetSafeHwnd()) return;
  CRect client;
  m_pDialog->GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  dc->FillSolidRect(&client, m_crBk);

  for (int i = 0; i <= w / kTopStep; ++i) TransBlt(dc, i * kTopStep, 0, kTopEdge);
  for (int i = 0; i <= h / kLeftStep; ++i) TransBlt(dc, 0, i * kLeftStep, kLeftEdge);
  for (int i = 0; i <= h / kRightStep; ++i) TransBlt(dc, w - 17, i * kRightStep, kRightEdge);
  for (int i = 0; i <= w / kBottomStep; ++i) TransBlt(dc, i * kBottomStep, h - 14, kBottomEdge);
  TransBlt(dc, 0, 0, kTopLeft);
  TransBlt(dc, w - 24, 0, kTopRight);
  TransBlt(dc, 0, h - 21, kBottomLeft);
  TransBlt(dc, w - 24, h - 21, kBottomRight);

  CString title;
  m_pDialog->GetWindowText(title);
  CFont* old_font = dc->SelectObject(&m_TitleFont);
  const int old_mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old_colour = dc->SetTextColor(kTitleColour);
  CRect band(65, 7, w - 102, 37);
  DrawAutoText(dc->GetSafeHdc(), title, &band, 0);
  dc->SetTextColor(old_colour);
  dc->SetBkMode(old_mode);
  if (old_font) dc->SelectObject(old_font);
}
