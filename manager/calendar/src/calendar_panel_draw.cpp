// CCalendarPanel: drawing into the panel's surface. Each text is drawn over a fresh copy of the
// background under it, with a shadow in the background's own colour darkened by half.
#include <manager/calendar/calendar_panel.h>
#include <manager/calendar/calendar_text.h>
#include <skins/vemo_skins.h>

using namespace vemo::calendar;

namespace {

// Draws the panel's stored texts into an off-screen surface and marks the matching area of the
// owner for repainting. DrawAll renews the whole surface and DrawClock just the clock's box, but
// both restore the background before drawing: old glyphs would otherwise remain, and the shadow
// colour is sampled from those pixels. Paint later copies the finished surface and draws no text
// itself. The two helpers that draw rely on their callers having checked that the surface exists.
constexpr UINT kLineFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kClockFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr float kShadowScale = 0.5f;

}  // namespace

void CCalendarPanel::DrawBackground(const RECT& rect) {
  CDC* dc = surface_.GetDC();
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (background_ && background_->GetSafeHdc()) {
    // The box is in panel coordinates, while the background is in the owner's, so the panel's
    // origin is added to the source position alone.
    dc->BitBlt(rect.left, rect.top, w, h, background_, rect_.left + rect.left, rect_.top + rect.top, SRCCOPY);
  } else {
    dc->FillSolidRect(rect.left, rect.top, w, h, RGB(0, 0, 0));
  }
}

void CCalendarPanel::DrawShadowText(const std::wstring& text, const RECT& rect, CFont* font, COLORREF colour,
                                    int shadow, UINT format) {
  CDC* dc = surface_.GetDC();
  CFont* old_font = dc->SelectObject(font);
  const int old_mode = dc->SetBkMode(TRANSPARENT);
  // Pure black text gets no shadow.
  if (colour != 0) {
    // The background at the top centre of the text's box, in panel coordinates.
    const COLORREF under = dc->GetPixel((rect.left + rect.right) / 2, rect.top);
    dc->SetTextColor(CVemoSkins::GetScaleColor(under, kShadowScale));
    // A depth of 2 draws copies at (1,1) and (2,2). The text itself follows last, so it covers
    // them where they overlap.
    for (int i = 1; i <= shadow; ++i) {
      CRect moved(rect);
      moved.OffsetRect(i, i);
      dc->DrawText(CString(text.c_str()), &moved, format);
    }
  }
  dc->SetTextColor(colour);
  CRect box(rect);
  dc->DrawText(CString(text.c_str()), &box, format);
  dc->SetBkMode(old_mode);
  if (old_font) dc->SelectObject(old_font);
}

void CCalendarPanel::DrawAll() {
  if (!surface_.GetHandle()) return;
  DrawBackground(RECT{0, 0, kPanelWidth, kPanelHeight});
  const bool hebrew = language_ == kLangHebrew;
  const bool chinese = language_ == kLangChinese;
  DrawShadowText(dateText_, hebrew ? kDateRectHebrew : kDateRect, chinese ? &chineseDateFont_ : &dateFont_,
                 dateLineColour_, 1, kLineFormat);
  DrawShadowText(secondText_, kSecondLineRect, &secondFont_, dateColour_, 1, kLineFormat);
  // DrawClock must use the same font choice, box and depth, or the clock would change its look at
  // the first tick.
  DrawShadowText(clockText_, kClockRect, hebrew ? &dateFont_ : &clockFont_, clockColour_, 2, kClockFormat);
  InvalidateOwner(RECT{0, 0, kPanelWidth, kPanelHeight});
}

void CCalendarPanel::DrawClock() {
  if (!surface_.GetHandle()) return;
  DrawBackground(kClockRect);
  const bool hebrew = language_ == kLangHebrew;
  DrawShadowText(clockText_, kClockRect, hebrew ? &dateFont_ : &clockFont_, clockColour_, 2, kClockFormat);
  InvalidateOwner(kClockRect);
}

void CCalendarPanel::InvalidateOwner(const RECT& panelRect) {
  if (!owner_ || !owner_->GetSafeHwnd()) return;
  CRect r(panelRect);
  r.OffsetRect(rect_.left, rect_.top);
  // FALSE skips erasing, as Paint covers the panel's whole rectangle anyway.
  owner_->InvalidateRect(&r, FALSE);
}

void CCalendarPanel::Paint(CDC* dc) {
  if (!dc || !surface_.GetHandle()) return;
  dc->BitBlt(rect_.left, rect_.top, kPanelWidth, kPanelHeight, surface_.GetDC(), 0, 0, SRCCOPY);
}
