// CCoolButton: drawing. The button is drawn whole on every state change: background, borders,
// caption and image, in that order.
#include <skins/vemo_skins.h>

#include "gui/cool_button.h"
#include "gui/draw.h"

#include "draw_colours.h"

namespace {

constexpr COLORREF kButtonHighlight = RGB(0xFF, 0xB4, 0x00);  // 0x00B4FF, orange
constexpr COLORREF kHighlightText = 0xFFFF4B00;               // the 32-bit complement of the highlight
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS;
constexpr int kMaxCaption = 49;
constexpr POINT kOutlineOffsets[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

COLORREF Channels(int r, int g, int b) { return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b)); }

// Frame colour of a ramp step: every channel of the base scaled down to step i of b.
COLORREF RampColour(COLORREF base, int b, int i) {
  // Divides before multiplying, so b must not be 0 and fractions are lost: a channel of 255 with b
  // = 4 gives 63, 126 and 189 for steps 1 to 3.
  return Channels(GetRValue(base) / b * i, GetGValue(base) / b * i, GetBValue(base) / b * i);
}

}  // namespace

void CCoolButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (!drawItem) return;
  // Read before m_nLastState takes the new state below; afterwards the change from pressed to
  // released could no longer be seen.
  const bool was_pressed = IsPressed();
  const bool pressed = (drawItem->itemState & ODS_SELECTED) != 0;
  // The release is recognised from the drawing state, not from OnLButtonUp, so sliding the stylus
  // off the button, which redraws it unpressed, reports it as well.
  if ((m_dwStyle & CBSTYLE_NOTIFYPRESS) && was_pressed && !pressed) {
    StopHolding();
    if (const HWND parent = ::GetParent(m_hWnd)) {
      ::PostMessage(parent, WM_COOLBUTTON_UP, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
  }
  m_nLastState = drawItem->itemState;
  DrawButton(CDC::FromHandle(drawItem->hDC));
}

void CCoolButton::DrawButton(CDC* dc) {
  if (!dc || !dc->GetSafeHdc()) return;
  const bool pressed = IsPressed();
  DrawBk(dc);
  if (m_dwStyle & CBSTYLE_3DBORDER) Draw3DBorder(dc);
  if (m_dwStyle & CBSTYLE_ROUNDBORDER) DrawRoundBorder(dc);
  const bool has_normal = m_NormalImage.GetHandle() && m_nImageWidth > 0;
  // The caption goes under the image here. It is also the fallback when there is no normal image,
  // so a button without a skin stays readable.
  if ((m_dwStyle & CBSTYLE_TEXTBAND) || !has_normal) DrawTextW(dc);

  const bool has_focus_image = m_FocusImage.GetHandle() && m_FocusImage.GetWidth() > 0;
  // Centres the normal image in the area above the text band: a 100 x 80 button with a band of 30
  // and a 60 x 40 image puts it at (20, 5). Without a focus image a press shifts it to (22, 7),
  // the only sign of the press the image can give.
  int x = (m_nButtonWidth - m_nImageWidth) / 2;
  int y = (m_nButtonHeight - m_nTextBandHeight - m_nImageHeight) / 2;
  if (!has_focus_image && pressed) {
    x += 2;
    y += 2;
  }
  // CBSTYLE_FOCUSLOOK ties the second image to keyboard focus instead of to the press.
  const bool focus_look = (m_dwStyle & CBSTYLE_FOCUSLOOK) ? (m_nLastState & ODS_FOCUS) != 0 : pressed;
  CMemSurface* image = nullptr;
  if (has_focus_image && focus_look) {
    image = &m_FocusImage;
  } else if (has_normal) {
    image = &m_NormalImage;
  }
  if (image) {
    const int w = image->GetWidth(), h = image->GetHeight();
    if (m_dwStyle & CBSTYLE_TRANSPARENT) {
      dc->TransparentBlt(x, y, w, h, image->GetDC(), 0, 0, w, h, m_crTrans);
    } else {
      dc->BitBlt(x, y, w, h, image->GetDC(), 0, 0, SRCCOPY);
    }
  }
  if (m_dwStyle & CBSTYLE_TEXTOVERIMAGE) DrawTextW(dc);
}

void CCoolButton::DrawBk(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  if (m_pBkDC && m_pBkDC->GetSafeHdc()) {
    // Copying what the parent shows at this place makes the button look transparent. A button at
    // (30, 40) with an offset of (0, 50) copies from (30, 90).
    const CPoint at = PositionInParent();
    dc->BitBlt(0, 0, client.Width(), client.Height(), m_pBkDC, at.x + m_ptBkOffset.x, at.y + m_ptBkOffset.y, SRCCOPY);
  } else {
    dc->FillSolidRect(&client, m_crBk);
  }
}

void CCoolButton::Draw3DBorder(CDC* dc) {
  const int b = m_nBorderWidth;
  // Also guards the divisions below against a zero width.
  if (b < 1) return;
  const int r = GetRValue(m_crBk), g = GetGValue(m_crBk), bl = GetBValue(m_crBk);
  const int light_r = (255 - r) / b, light_g = (255 - g) / b, light_b = (255 - bl) / b;
  const int dark_r = r / b, dark_g = g / b, dark_b = bl / b;
  const bool sunken = IsPressed() || m_bSelected;
  CRect frame;
  GetClientRect(&frame);
  for (int i = 0; i < b; ++i) {
    // The outermost ring is pure white and black, and each ring inward moves towards m_crBk. With
    // a red channel of 55 and b = 4 the light side runs 255, 205, 155, 105 and the dark side 0,
    // 13, 26, 39. A sunken button swaps the two sides.
    const COLORREF light = Channels(255 - i * light_r, 255 - i * light_g, 255 - i * light_b);
    const COLORREF dark = Channels(i * dark_r, i * dark_g, i * dark_b);
    dc->Draw3dRect(&frame, sunken ? dark : light, sunken ? light : dark);
    frame.DeflateRect(1, 1);
  }
}

void CCoolButton::DrawRoundBorder(CDC* dc) {
  const int b = m_nBorderWidth;
  if (b < 1) return;
  CRect frame;
  GetClientRect(&frame);
  // RoundRect fills its inside with the current brush; the null brush keeps the background already
  // drawn.
  const HGDIOBJ old_brush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
  const bool ramp = (m_dwStyle & CBSTYLE_ROUNDGRADIENT) || (m_dwStyle & CBSTYLE_ROUNDGRADIENT2);
  if (!ramp) {
    const bool lit = (m_nLastState & ODS_FOCUS) || m_bSelected;
    CPen pen(PS_SOLID, 2, lit ? kButtonHighlight : m_crBorder);
    CPen* old_pen = dc->SelectObject(&pen);
    // The pen is two pixels wide, so the frame moves in by one to keep the line inside the client
    // area.
    frame.DeflateRect(1, 1);
    dc->RoundRect(&frame, CPoint(16, 16));
    dc->SelectObject(old_pen);
  } else {
    const COLORREF base = (IsPressed() || m_bSelected) ? kButtonHighlight : m_crBorder;
    // When both gradient styles are set, CBSTYLE_ROUNDGRADIENT wins and all four sides move
    // inward.
    const bool left_top_only = !(m_dwStyle & CBSTYLE_ROUNDGRADIENT);
    // Draws b - 1 frames from dark to nearly the base colour, so a border width of 1 draws none.
    // The corners tighten on the way in: 15, 14, 13 for b = 4.
    for (int i = 1; i < b; ++i) {
      if (left_top_only) {
        frame.left += 1;
        frame.top += 1;
      } else {
        frame.DeflateRect(1, 1);
      }
      CPen pen(PS_SOLID, 2, RampColour(base, b, i));
      CPen* old_pen = dc->SelectObject(&pen);
      const int corner = 4 * b - i;
      dc->RoundRect(&frame, CPoint(corner, corner));
      dc->SelectObject(old_pen);
    }
  }
  dc->SelectObject(old_brush);
}

void CCoolButton::DrawTextW(CDC* dc) {
  // Longer captions are cut to 49 characters; the extra element holds the terminator.
  wchar_t text[kMaxCaption + 1] = {};
  ::GetWindowText(m_hWnd, text, kMaxCaption + 1);
  CFont* font = GetFont();
  CFont* old_font = font ? dc->SelectObject(font) : nullptr;
  const int old_mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old_colour = dc->GetTextColor();

  CRect rect;
  GetClientRect(&rect);
  // With a client height of 80 and a band of 30 the caption lies between 50 and 80, or 52 and 78
  // after the margin.
  if (m_dwStyle & CBSTYLE_TEXTBAND) rect.top = rect.bottom - m_nTextBandHeight;
  rect.DeflateRect(2, 2);
  const bool pressed = IsPressed();
  const HDC hdc = dc->GetSafeHdc();

  // An engraved look: the normal colour one pixel down and right, then the disabled colour over
  // it. The order matters, as the second text must cover the first.
  if (m_nLastState & ODS_DISABLED) {
    CRect shadow = rect;
    shadow.OffsetRect(1, 1);
    dc->SetTextColor(m_crText);
    DrawAutoText(hdc, text, &shadow, kCaptionFormat);
    dc->SetTextColor(kDisabledText);
    DrawAutoText(hdc, text, &rect, kCaptionFormat);
  } else {
    // Moves with the image on a press. A 3D border already shows the press by sinking, so its
    // caption stays put.
    if (pressed && !(m_dwStyle & CBSTYLE_3DBORDER)) rect.OffsetRect(2, 2);
    const bool lit = pressed || m_bSelected;
    if (m_dwStyle & CBSTYLE_OUTLINETEXT) {
      dc->SetTextColor(lit ? RGB(0, 0, 0) : RGB(0xFA, 0xFA, 0xFA));
      // Eight copies, one pixel off in every direction, leave a rim around the caption drawn last.
      for (const POINT& o : kOutlineOffsets) {
        CRect around = rect;
        around.OffsetRect(o.x, o.y);
        ::DrawTextW(hdc, text, -1, &around, kCaptionFormat);
      }
    }
    if ((m_dwStyle & CBSTYLE_SHADOWTEXT) && m_pBkDC && m_pBkDC->GetSafeHdc()) {
      const CPoint at = PositionInParent();
      // The shadow's colour comes from a single pixel of the background surface, so without that
      // surface there is no shadow.
      dc->SetTextColor(CVemoSkins::GetScaleColor(m_pBkDC->GetPixel(at.x, at.y), 0.6f));
      CRect shadow = rect;
      shadow.OffsetRect(2, 2);
      DrawAutoText(hdc, text, &shadow, kCaptionFormat);
    }
    dc->SetTextColor(lit ? m_crTextFocus : m_crText);
    // Focus look or a checked state overrides the colour just set. Only a text band gets a solid
    // highlight behind the letters; elsewhere it would cover the image.
    if (((m_dwStyle & CBSTYLE_FOCUSLOOK) && (m_nLastState & ODS_FOCUS)) || (m_nLastState & ODS_CHECKED)) {
      if (m_dwStyle & CBSTYLE_TEXTBAND) {
        dc->SetBkMode(OPAQUE);
        dc->SetBkColor(kButtonHighlight);
      }
      dc->SetTextColor(kHighlightText);
    }
    DrawAutoText(hdc, text, &rect, kCaptionFormat);
  }

  dc->SetTextColor(old_colour);
  dc->SetBkMode(old_mode);
  if (old_font) dc->SelectObject(old_font);
}
