// CImageButton: drawing into the owner's context at the button's rectangle.
#include <gui/draw.h>
#include <manager/home/image_button.h>
#include <skins/vemo_skins.h>

namespace {

constexpr COLORREF kPressedFrame = RGB(0xFF, 0xB4, 0x00);  // 0x00B4FF
constexpr COLORREF kEmbossGrey = RGB(0x7F, 0x7F, 0x7F);
constexpr COLORREF kOutline = RGB(0xFA, 0xFA, 0xFA);
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// The eight neighbours of a pixel: drawing the text once at each offset leaves a rim one pixel
// wide around the final text.
constexpr POINT kOutlineOffsets[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
constexpr float kShadowScale = 0.6f;

COLORREF Complement(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

}  // namespace

// The band height is set by Draw, so with CBSTYLE_TEXTBAND the result is that of the latest Draw,
// not of a style or font changed since.
CRect CImageButton::TextRect() const {
  CRect r = rect_;
  if (style_ & CBSTYLE_TEXTBAND) r.top = r.bottom - textBandHeight_;
  return r;
}

void CImageButton::Draw(CDC* dc) {
  if (!visible_ || !dc || !dc->GetSafeHdc()) return;
  // The band under a launcher's image fits one line of its font.
  if (style_ & CBSTYLE_TEXTBAND) {
    LOGFONTW lf{};
    // lfHeight may be negative, which in GDI means character height, hence the abs. A height of
    // -32 gives a band of 48, the same as with no font.
    textBandHeight_ = (font_ && font_->GetLogFont(&lf)) ? std::abs(lf.lfHeight) + 16 : 48;
  } else {
    textBandHeight_ = 0;
  }
  const bool pressed = IsPressed();
  const bool hasNormal = HasImage();
  const bool hasFocus = HasFocusImage();

  // With a focus image nothing is painted underneath, so the caller's context must already hold
  // the background. The copy below uses the same coordinates on both sides, so bkDC_ must be laid
  // out like the owner's whole client area.
  if (!hasFocus) {
    if (bkDC_ && bkDC_->GetSafeHdc()) {
      dc->BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), bkDC_, rect_.left, rect_.top, SRCCOPY);
    } else {
      dc->FillSolidRect(&rect_, bkColour_);
    }
  }
  if (style_ & CBSTYLE_3DBORDER) Draw3DBorder(dc);
  if (style_ & CBSTYLE_ROUNDBORDER) DrawRoundBorder(dc);
  if ((style_ & CBSTYLE_TEXTBAND) || !hasNormal) DrawText(dc);

  // With CBSTYLE_FOCUSLOOK the focus image follows the keyboard focus, otherwise it shows while
  // the button is pressed.
  const bool focusLook = (style_ & CBSTYLE_FOCUSLOOK) ? IsFocused() : pressed;
  CMemSurface* image = (hasFocus && focusLook) ? &focus_ : (hasNormal ? &normal_ : nullptr);
  if (image) {
    const int w = image->GetWidth(), h = image->GetHeight();
    int x = rect_.left + (rect_.Width() - w) / 2;
    // The image is centred in what the text band leaves free. A 20x20 image in a 40x40 button at
    // (100,100) without a band lands at (110,110), and a press without a focus image moves it to
    // (112,112).
    int y = rect_.top + (rect_.Height() - textBandHeight_ - h) / 2;
    if (!hasFocus && pressed) {
      x += 2;
      y += 2;
    }
    if (style_ & CBSTYLE_TRANSPARENT) {
      dc->TransparentBlt(x, y, w, h, image->GetDC(), 0, 0, w, h, transColour_);
    } else {
      dc->BitBlt(x, y, w, h, image->GetDC(), 0, 0, SRCCOPY);
    }
  }
  if (style_ & CBSTYLE_TEXTOVERIMAGE) DrawText(dc);
}

void CImageButton::Draw3DBorder(CDC* dc) {
  // A ramp from the background's complement at the edge to the background itself.
  const COLORREF outer = Complement(bkColour_);
  const int b = borderWidth_;
  CRect frame = rect_;
  for (int i = 0; i < b; ++i) {
    // With b = 4, a channel going from 255 to 0 takes the values 255, 192, 128 and 64. A width of
    // 0 skips the loop and with it the division.
    const auto mix = [&](int from, int to) { return from + (to - from) * i / b; };
    const COLORREF c = RGB(mix(GetRValue(outer), GetRValue(bkColour_)), mix(GetGValue(outer), GetGValue(bkColour_)),
                           mix(GetBValue(outer), GetBValue(bkColour_)));
    dc->Draw3dRect(&frame, c, c);
    frame.DeflateRect(1, 1);
  }
}

void CImageButton::DrawRoundBorder(CDC* dc) {
  CPen pen(PS_SOLID, 1, IsPressed() ? kPressedFrame : frameColour_);
  CPen* oldPen = dc->SelectObject(&pen);
  // The null brush keeps RoundRect from filling the inside, which already holds the background.
  const HGDIOBJ oldBrush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
  dc->RoundRect(&rect_, CPoint(10, 10));
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

void CImageButton::DrawText(CDC* dc) {
  if (text_.empty()) return;
  CFont* oldFont = font_ ? dc->SelectObject(font_) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const bool pressed = IsPressed();
  const CString text(text_.c_str());
  CRect box = TextRect();
  // The rectangle is taken by value, so DrawText cannot change box between the passes. Later
  // passes cover earlier ones, so the outline and shadow must come before the text itself.
  const auto draw = [&](CRect r, COLORREF colour) {
    dc->SetTextColor(colour);
    dc->DrawText(text, &r, kTextFormat);
  };
  if (style_ & CBSTYLE_OUTLINETEXT) {
    for (const POINT& o : kOutlineOffsets) {
      CRect r = box;
      r.OffsetRect(o.x, o.y);
      draw(r, pressed ? RGB(0, 0, 0) : kOutline);
    }
  }
  if (style_ & CBSTYLE_SHADOWTEXT) {
    CRect r = box;
    r.OffsetRect(2, 2);
    COLORREF under = bkColour_;
    // The shadow is a scaled version of the background colour, sampled at one point in the middle
    // of the box's top edge. Without a background context bkColour_ stands in.
    if (bkDC_ && bkDC_->GetSafeHdc()) under = bkDC_->GetPixel((box.left + box.right) / 2, box.top);
    draw(r, CVemoSkins::GetScaleColor(under, kShadowScale));
  }
  if (style_ & CBSTYLE_3DBORDER) {
    // The text colour goes one pixel down and right, then grey covers it in place, so the colour
    // remains visible only along the lower right edges of the letters.
    CRect r = box;
    r.OffsetRect(1, 1);
    draw(r, pressed ? pressedTextColour_ : textColour_);
    draw(box, kEmbossGrey);
  } else {
    draw(box, pressed ? pressedTextColour_ : textColour_);
  }
  dc->SetBkMode(oldMode);
  if (oldFont) dc->SelectObject(oldFont);
}
