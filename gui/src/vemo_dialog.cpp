/*
 * Gives a dialog a skinned frame, a title and two buttons. Init ties it to the dialog and creates
 * the buttons, OnSkinChanged takes in the images and reads the background colours from them, and
 * PaintDlg builds the frame out of pieces of one image. The dialog is borrowed and must call
 * PaintDlg with its own DC when it paints.
 */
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
// Each step equals the size of its part along the edge, so the tiles meet without gaps: 80 - 65 =
// 15, 80 - 50 = 30, 80 - 54 = 26 and 80 - 23 = 57.
constexpr int kTopStep = 15, kLeftStep = 30, kRightStep = 26, kBottomStep = 57;
constexpr POINT kBkPixel{20, 60};
constexpr POINT kButtonBkPixel{65, 26};
constexpr int kButtonWidth = 44, kButtonHeight = 33;
constexpr COLORREF kTitleColour = RGB(0xFF, 0xFF, 0x00);  // 0x00FFFF, yellow

}  // namespace

CVemoDialog::CVemoDialog() {
  titleFont_.CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
}

CVemoDialog::~CVemoDialog() {
  if (bkBrush_) ::DeleteObject(bkBrush_);
}

int CVemoDialog::Init(CDialog* dialog) {
  if (!dialog || !dialog->GetSafeHwnd()) return 1;
  CDC* window_dc = dialog->GetDC();
  frame_.Create(window_dc);
  dialog->ReleaseDC(window_dc);

  const CRect size(0, 0, kButtonWidth, kButtonHeight);
  okButton_.Create(L"OK", WS_CHILD | WS_VISIBLE, size, dialog, IDOK);
  closeButton_.Create(L"Close", WS_CHILD | WS_VISIBLE, size, dialog, IDCANCEL);
  CRect client;
  dialog->GetClientRect(&client);
  // In a client area 400 wide the buttons start at 298 and 349; being 44 wide, they leave 7 pixels
  // between them and 7 at the right.
  okButton_.SetPosition(client.Width() - 102, 7);
  closeButton_.SetPosition(client.Width() - 51, 7);
  okButton_.SetCBStyle(CBSTYLE_TRANSPARENT);
  closeButton_.CopyStyle(&okButton_);
  dialog_ = dialog;
  return 1;
}

void CVemoDialog::OnSkinChanged(HBITMAP frame, HBITMAP ok, HBITMAP close) {
  // A skin is taken whole or not at all; with an image missing, the former look stays.
  if (!frame || !ok || !close) {
    // The images were handed over with the call: those that came are not kept, so free them.
    for (HBITMAP given : {frame, ok, close}) {
      if (given) ::DeleteObject(given);
    }
    return;
  }
  if (!frame_.GetHandle()) {
    // Called before Init: the frame still needs a DC to hold the image it now owns.
    CDC screen;
    frame_.Create(&screen);
  }
  frame_.LoadBitmapW(frame);
  okButton_.LoadBitmaps(ok);
  closeButton_.LoadBitmaps(close);
  // Read after the new frame is loaded, since both colours come from its pixels.
  bkColor_ = frame_.GetDC()->GetPixel(kBkPixel.x, kBkPixel.y);
  if (bkBrush_) ::DeleteObject(bkBrush_);
  bkBrush_ = ::CreateSolidBrush(bkColor_);
  const COLORREF button_bk = frame_.GetDC()->GetPixel(kButtonBkPixel.x, kButtonBkPixel.y);
  okButton_.SetBkColor(button_bk);
  closeButton_.SetBkColor(button_bk);
}

void CVemoDialog::TransBlt(CDC* dc, int x, int y, const CRect& src) {
  dc->BitBlt(x, y, src.Width(), src.Height(), frame_.GetDC(), src.left, src.top, SRCCOPY);
}

void CVemoDialog::PaintDlg(CDC* dc) {
  if (!dc || !dc->GetSafeHdc() || !dialog_ || !dialog_->GetSafeHwnd()) return;
  CRect client;
  dialog_->GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  dc->FillSolidRect(&client, bkColor_);

  // One tile more than fits whole covers the rest: at a width of 100, 7 tiles reach 105. The
  // offsets from the right and bottom, 17 and 14, are the thicknesses of those parts.
  for (int i = 0; i <= w / kTopStep; ++i) TransBlt(dc, i * kTopStep, 0, kTopEdge);
  for (int i = 0; i <= h / kLeftStep; ++i) TransBlt(dc, 0, i * kLeftStep, kLeftEdge);
  for (int i = 0; i <= h / kRightStep; ++i) TransBlt(dc, w - 17, i * kRightStep, kRightEdge);
  for (int i = 0; i <= w / kBottomStep; ++i) TransBlt(dc, i * kBottomStep, h - 14, kBottomEdge);
  // The corners come last, because they cover the ends of the tiled edges.
  TransBlt(dc, 0, 0, kTopLeft);
  TransBlt(dc, w - 24, 0, kTopRight);
  TransBlt(dc, 0, h - 21, kBottomLeft);
  TransBlt(dc, w - 24, h - 21, kBottomRight);

  CString title;
  dialog_->GetWindowText(title);
  CFont* old_font = dc->SelectObject(&titleFont_);
  const int old_mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old_colour = dc->SetTextColor(kTitleColour);
  // The title gets the space between the top left corner piece and the OK button, which starts at
  // w - 102.
  CRect band(65, 7, w - 102, 37);
  DrawAutoText(dc->GetSafeHdc(), title, &band, 0);
  // The DC is the caller's, so its colour, mode and font are put back.
  dc->SetTextColor(old_colour);
  dc->SetBkMode(old_mode);
  if (old_font) dc->SelectObject(old_font);
}
