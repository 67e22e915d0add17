// The home screen drawn into the screen buffer: background, logo, version, the faces of the six
// launcher buttons, the calendar's colours. Painting copies the buffer and draws the live parts over
// it (manager_dlg.cpp).
#include <gui/draw.h>
#include <manager/home/button_record.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <util/sip.h>

#include "manager_dlg.h"

using namespace vemo::manager;

namespace {

constexpr COLORREF kMagenta = RGB(0xFF, 0x00, 0xFF);
// Shown where the skin lacks the background, so the screen is never left black.
constexpr COLORREF kFallbackBackground = RGB(0x10, 0x24, 0x48);

CSize BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return CSize(0, 0);
  return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace

void CManagerDlg::DrawHome() {
  SipHideIM();
  DrawBackground();
  DrawVersion();
  DrawButtonFaces();
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  calendar_.SetColours(skin->crClock, skin->crDate);
  calendar_.SetLanguage(CVemoSkins::GetLanguage());
  if (menu_) menu_->Redraw();
  Invalidate(FALSE);
}

void CManagerDlg::DrawBackground() {
  CDC& screen = *screen_.GetDC();
  HBITMAP background = standby_ ? CVemoSkins::LoadBitmapW(L"MAGR_MAIN_OFF", 1) : nullptr;
  if (background == nullptr) background = CVemoSkins::LoadBitmapW(L"MAGR_MAIN", 1);
  if (background != nullptr) {
    const CSize size = BitmapSize(background);
    scratch_.LoadBitmapW(background);
    screen.BitBlt(0, 0, size.cx, size.cy, scratch_.GetDC(), 0, 0, SRCCOPY);
  } else {
    screen.FillSolidRect(0, 0, kScreenWidth, kScreenHeight, kFallbackBackground);
  }
  if (HBITMAP logo = CVemoSkins::LoadBitmapW(L"MAGR_LOGO", 1)) {
    const CSize size = BitmapSize(logo);
    scratch_.LoadBitmapW(logo);
    screen.TransparentBlt(0, 0, size.cx, size.cy, scratch_.GetDC(), 0, 0, size.cx, size.cy, kMagenta);
  }
}

// A deliberate watermark: the background's own colour at the text's corner, a little lighter.
void CManagerDlg::DrawVersion() {
  CDC& screen = *screen_.GetDC();
  CRect rect(kVersionRect);
  screen.SetBkMode(TRANSPARENT);
  screen.SetTextColor(CVemoSkins::GetScaleColor(screen.GetPixel(rect.left, rect.top), 1.2f));
  CFont* old = screen.SelectObject(&versionFont_);
  screen.DrawText(kVersionText, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  screen.SelectObject(old);
}

void CManagerDlg::DrawButtonFaces() {
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  buttons_.SetTextColor(skin->crMainButton);
  for (UINT n = 0; n < vemo::home::kHomeRecords.size(); ++n) {
    const UINT id = kFirstHomeId + n;
    buttons_.SetButton(id, vemo::home::kHomeRecords[n]);
    CImageButton* button = buttons_.FindById(id);
    if (button == nullptr) continue;
    // Setting a button from its record shows it again; standby keeps the home buttons hidden.
    if (standby_) button->SetVisible(false);
    if (!button->IsVisible()) continue;
    button->SetText(CVemoSkins::GetString(button->GetStringId()));
    button->SetFocus(id == focusId_);
    UpdateFace(id);
  }
}

// The focused button shows its caption in the skin's focus colour; the face is made again whenever
// the focus moves.
void CManagerDlg::UpdateFace(UINT id) {
  CImageButton* button = buttons_.FindById(id);
  if (button == nullptr || id < kFirstHomeId || id > kLastHomeId) return;
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  const COLORREF colour = button->IsFocused() ? skin->crMainButtonFocus : skin->crMainButton;
  button->SetBitmaps(MakeFace(*button, static_cast<int>(id - kFirstHomeId), colour), nullptr);
}

// One face: the button image with the icon in its well and the caption beside it. Buttons in even
// positions have the icon at the left, odd ones mirror them.
HBITMAP CManagerDlg::MakeFace(CImageButton& button, int position, COLORREF textColour) {
  const CRect& rect = button.GetRect();
  const int width = rect.Width();
  const int height = rect.Height();
  CClientDC window(this);
  CBitmap faceBitmap;
  faceBitmap.CreateCompatibleBitmap(&window, width, height);
  CDC dc;
  dc.CreateCompatibleDC(&window);
  CBitmap* previous = dc.SelectObject(&faceBitmap);
  if (HBITMAP image = CVemoSkins::LoadBitmapW(vemo::home::kHomeRecords[position].bitmap, 0)) {
    scratch_.LoadBitmapW(image);
    dc.BitBlt(0, 0, width, height, scratch_.GetDC(), 0, 0, SRCCOPY);
  } else {
    dc.FillSolidRect(0, 0, width, height, kMagenta);
  }

  const bool even = position % 2 == 0;
  const CRect iconArea =
      even ? CRect(kIconLeft, 0, kIconRight, height) : CRect(width - kIconRight, 0, width - kIconLeft, height);
  if (const wchar_t* iconName = vemo::home::HomeIconName(button.GetStringId())) {
    if (HBITMAP icon = CVemoSkins::LoadBitmapW(iconName, 0)) {
      const CSize size = BitmapSize(icon);
      scratch_.LoadBitmapW(icon);
      const int x = iconArea.left + (iconArea.Width() - size.cx) / 2;
      const int y = iconArea.top + (iconArea.Height() - size.cy) / 2;
      dc.TransparentBlt(x, y, size.cx, size.cy, scratch_.GetDC(), 0, 0, size.cx, size.cy, kMagenta);
    }
  }

  CRect textRect = even ? CRect(kTextInset, 0, width, height) : CRect(0, 0, width - kTextInset, height);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(textColour);
  CFont* old = dc.SelectObject(&ButtonFont());
  // A caption longer than the face is drawn smaller rather than cut.
  DrawAutoText(dc.GetSafeHdc(), button.GetText().c_str(), &textRect,
               (even ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
  dc.SelectObject(previous);
  // The button takes the face over.
  return reinterpret_cast<HBITMAP>(faceBitmap.Detach());
}
