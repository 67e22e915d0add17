// The phone view's drawing: every element a screen is made of, into the back buffer.
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "phone_view.h"
#include "row_icons.h"

namespace {

constexpr RECT kTitle{3, 0, 397, 49};
constexpr RECT kHeaderBar{0, 0, 400, 52};
constexpr RECT kMessage{15, 80, 385, 318};
// The soft key areas must agree with the limits 190, 210 and 318 that OnLButtonDown tests.
constexpr RECT kLeftSoftKey{0, 318, 190, 370};
constexpr RECT kRightSoftKey{210, 318, 400, 370};

// Row 0 starts right under the header bar, and row 4 spans 260 to 312. OnLButtonDown divides by
// the same 52 pixels, so a change here must be made there too.
RECT RowRect(int row) { return {3, 52 + 52 * row, 397, 104 + 52 * row}; }

// A pen and a brush selected for the length of one drawing.
class Tools {
 public:
  // A null brush pointer means outlines only: the stock null brush leaves the inside of shapes
  // untouched.
  Tools(CDC& dc, int penWidth, COLORREF pen, const COLORREF* brush) : dc_(dc) {
    pen_.CreatePen(PS_SOLID, penWidth, pen);
    oldPen_ = dc_.SelectObject(&pen_);
    if (brush) {
      brush_.CreateSolidBrush(*brush);
      oldBrush_ = dc_.SelectObject(&brush_);
    } else {
      oldBrushHandle_ = dc_.SelectObject(GetStockObject(NULL_BRUSH));
    }
  }
  // The old objects go back before the members are destroyed, since GDI does not delete a pen or
  // brush that is still selected.
  ~Tools() {
    dc_.SelectObject(oldPen_);
    if (oldBrush_) dc_.SelectObject(oldBrush_);
    if (oldBrushHandle_) dc_.SelectObject(oldBrushHandle_);
  }
  // A copy would restore the old objects a second time.
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  CDC& dc_;
  CPen pen_;
  CBrush brush_;
  CPen* oldPen_ = nullptr;
  // Just one of these two is filled, depending on whether a brush was given, so the destructor
  // tests both.
  CBrush* oldBrush_ = nullptr;
  HGDIOBJ oldBrushHandle_ = nullptr;
};

// Restores the font but leaves the text colour and the transparent mode set, so later drawing must
// choose its own colour.
void Text(CDC& dc, CFont& font, COLORREF colour, const wchar_t* text, RECT box, UINT format) {
  CFont* old = dc.SelectObject(&font);
  dc.SetTextColor(colour);
  dc.SetBkMode(TRANSPARENT);
  ::DrawText(dc.GetSafeHdc(), text, -1, &box, format);
  dc.SelectObject(old);
}

}  // namespace

// Covers the whole buffer and so has to come before a screen's other elements. BitBlt does not
// scale the picture.
void CPhoneView::DrawWallpaper() {
  if (m_wallpapers.IsLoaded()) {
    m_buffer.GetDC()->BitBlt(0, 0, kWidth, kHeight, m_wallpapers.GetDC(), 0, 0, SRCCOPY);
  } else {
    FillBackground();
  }
}

void CPhoneView::FillBackground() { m_buffer.GetDC()->FillSolidRect(0, 0, kWidth, kHeight, m_crBack); }

void CPhoneView::DrawTitle(const wchar_t* text, bool showMode) {
  CDC& dc = *m_buffer.GetDC();
  CVemoSkins::VerticalGradientFill(dc.GetSafeHdc(), &kTitle, m_crBack, CVemoSkins::GetScaleColor(m_crText, 1.2f));
  CFont* old = dc.SelectObject(&m_fontNormal);
  if (showMode) {
    // The local string keeps the name alive while DrawText reads it.
    const std::wstring mode = CMultiTapInput::ModeName(m_multiTap.GetMode());
    RECT box{3, 3, 397, 49};
    // Opaque mode paints a patch in the text colour behind the mode name, which then appears
    // inverted. It must be switched back, or the title would get such a patch as well.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(m_crText);
    dc.SetTextColor(m_crBack);
    ::DrawText(dc.GetSafeHdc(), mode.c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(TRANSPARENT);
  }
  if (text) {
    dc.SetTextColor(m_crText);
    RECT box{3, 0, 397, 46};
    DrawAutoText(dc.GetSafeHdc(), text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  dc.SelectObject(old);
}

// row counts from the top of the visible page. Icon type 0 centres the text, -1 aligns it left, -2
// right, 1 to 7 add a row icon and 8 the handset; a null text draws nothing.
void CPhoneView::DrawRow(int row, const wchar_t* text, int iconType) {
  if (!text || row < 0) return;
  CDC& dc = *m_buffer.GetDC();
  RECT box = RowRect(row);
  // With top row 3 and row 5 selected, the highlight falls on row 2. The count test keeps screens
  // without a list from highlighting row 0, where the selection rests by default.
  const bool selected = m_nRowCount > 0 && row + m_nTopRow == m_nSelectedRow;
  if (selected) dc.FillSolidRect(&box, kSelectedFill);
  const COLORREF colour = selected ? RGB(255, 255, 255) : m_crText;
  UINT format = DT_TOP | DT_SINGLELINE;
  RECT textBox = box;
  if (iconType == 0) {
    format |= DT_CENTER;
  } else if (iconType == -1 || iconType == -2) {
    // Text without an icon keeps off the frame; a long left-aligned text ends in an ellipsis rather
    // than running under the right edge.
    textBox.left += 6;
    textBox.right -= 6;
    format |= iconType == -1 ? DT_LEFT | DT_END_ELLIPSIS : DT_RIGHT;
  } else {
    // The text starts at x = 58, clear of the handset, which ends at 37.
    textBox.left += 55;
    format |= DT_LEFT | DT_END_ELLIPSIS;
  }
  Text(dc, m_fontNormal, colour, text, textBox, format);
  if (iconType >= 1 && iconType <= 7) {
    DrawRowIcon(dc, iconType, box);
  } else if (iconType == 8) {
    Tools tools(dc, 3, colour, nullptr);
    DrawHandset(dc, 7, box.top + 10);
  }
}

void CPhoneView::DrawRowIcon(CDC& dc, int iconType, const RECT& row) {
  const int size = row.bottom - row.top;
  // Types 1 to 7 become icon numbers 130 to 136.
  DrawPhoneRowIcon(dc, 129 + iconType, {7, row.top + 10, 7 + size, row.top + 10 + size});
}

void CPhoneView::DrawCentreText(const wchar_t* text) {
  if (!text) return;
  const int language = CVemoSkins::GetLanguage();
  // The choice goes by character count, not by measured width. Outside Chinese, 14 characters stay
  // on one line and 15 are wrapped at words; for Chinese the limit is 8.
  const std::size_t limit = language == VEMO_LANG_CHINESE || language == VEMO_LANG_CHINESE_TRADITIONAL ? 8 : 14;
  const UINT format = std::wcslen(text) > limit ? DT_CENTER | DT_WORDBREAK : DT_CENTER | DT_TOP | DT_SINGLELINE;
  Text(*m_buffer.GetDC(), m_fontNormal, m_crText, text, kMessage, format);
}

// A negative id means no key, and on the left it also makes OnKey ignore the key. Nothing is
// erased for a missing key, so the background must be redrawn first or an old label stays in the
// buffer.
void CPhoneView::SetSoftKeys(int leftId, int rightId) {
  m_nLeftLabel = leftId;
  m_nRightLabel = rightId;
  m_bLeftEnabled = leftId >= 0;
  DrawSoftKeys(false, false);
}

void CPhoneView::DrawSoftKey(const RECT& area, int id, bool pressed) {
  if (id < 0) return;
  CDC& dc = *m_buffer.GetDC();
  RECT key{area.left + 3, area.top + 3, area.right - 3, area.bottom - 3};
  // A pressed key swaps fill and label colours. The outline keeps the text colour, so the key's
  // shape stays visible when the fill matches the background.
  const COLORREF fill = pressed ? m_crBack : m_crText;
  {
    Tools tools(dc, 1, m_crText, &fill);
    dc.RoundRect(&key, CPoint(12, 12));
  }
  Text(dc, m_fontNormal, pressed ? m_crText : m_crBack, CVemoSkins::GetString(id), key,
       DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CPhoneView::DrawSoftKeys(bool leftPressed, bool rightPressed) {
  DrawSoftKey(kLeftSoftKey, m_nLeftLabel, leftPressed);
  DrawSoftKey(kRightSoftKey, m_nRightLabel, rightPressed);
}

// Shows the pressed look for 20 ms and then the normal one. It blocks the window's thread
// meanwhile.
void CPhoneView::FlashSoftKey(bool right) {
  if (!GetSafeHwnd()) return;
  const RECT& area = right ? kRightSoftKey : kLeftSoftKey;
  DrawSoftKeys(!right, right);
  {
    // Copied straight to the window, because an invalidated area would not be painted until the
    // thread returned to its message loop, after the sleep.
    CClientDC dc(this);
    dc.BitBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, m_buffer.GetDC(), area.left,
              area.top, SRCCOPY);
  }
  ::Sleep(20);
  // The buffer must return to the normal look too, or the next paint would bring the pressed key
  // back.
  DrawSoftKeys(false, false);
  CClientDC dc(this);
  dc.BitBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, m_buffer.GetDC(), area.left, area.top,
            SRCCOPY);
}

void CPhoneView::DrawBluetoothLogo(CDC& dc) {
  {
    const COLORREF fill = 0xFF3232;
    Tools tools(dc, 1, 0xFF0000, &fill);
    dc.Ellipse(5, 2, 35, 42);
  }
  Tools tools(dc, 3, 0xFFFFFF, nullptr);
  // One unbroken stroke makes the sign: down across the stem, to its foot, up to its top, then out
  // to the right and back across.
  const POINT rune[] = {{10, 17}, {30, 27}, {20, 34}, {20, 10}, {30, 17}, {10, 27}};
  dc.Polyline(rune, 6);
}

// The outline is designed on a 15 by 15 grid and doubled, so it covers 30 by 30 pixels from x, y.
// Its last point repeats the first because Polyline does not close a shape. Pen and colour are the
// caller's.
void CPhoneView::DrawHandset(CDC& dc, int x, int y) {
  constexpr POINT kDesign[] = {{3, 6},  {0, 10}, {0, 12}, {2, 15}, {5, 12}, {4, 10}, {5, 8}, {8, 5},
                               {10, 4}, {12, 5}, {15, 2}, {12, 0}, {10, 0}, {6, 3},  {3, 6}};
  std::array<POINT, 15> points{};
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {x + 2 * kDesign[i].x, y + 2 * kDesign[i].y};
  dc.Polyline(points.data(), static_cast<int>(points.size()));
}

void CPhoneView::DrawEnvelope(CDC& dc, int x, int y) {
  const auto line = [&](std::initializer_list<POINT> design) {
    // Five points are the limit for a stroke, and the closed outline uses all of them; a longer
    // one needs a larger array.
    std::array<POINT, 5> points{};
    int count = 0;
    for (const POINT& p : design) points[static_cast<std::size_t>(count++)] = {x + 3 * p.x, y + 3 * p.y};
    dc.Polyline(points.data(), count);
  };
  // The 16 by 10 design is tripled to 48 by 30 pixels. The outline comes first, then the flap and
  // the two lower folds.
  line({{0, 0}, {16, 0}, {16, 10}, {0, 10}, {0, 0}});
  line({{0, 0}, {8, 6}, {16, 0}});
  line({{0, 10}, {5, 4}});
  line({{16, 10}, {11, 4}});
}

void CPhoneView::DrawHeader(bool forcePhone) {
  CDC& dc = *m_buffer.GetDC();
  DrawBluetoothLogo(dc);
  // Icons fill up from the left: with a handset at 200 the envelope moves to 240, without one it
  // takes 200 itself. forcePhone shows the handset even with no missed calls.
  int x = 200;
  {
    Tools tools(dc, 3, m_crText, nullptr);
    if (m_nMissedCalls > 0 || forcePhone) {
      DrawHandset(dc, x, 5);
      x += 40;
    }
    if (m_nUnreadMessages > 0) DrawEnvelope(dc, x, 5);
  }
  const SYSTEMTIME now = m_clock.LocalTime();
  wchar_t time[16];
  // Hours and minutes are padded to two digits, so five past seven reads 07:05.
  std::swprintf(time, 16, L"%02d:%02d ", now.wHour, now.wMinute);
  Text(dc, m_fontNormal, m_crText, time, kHeaderBar, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// Draws inside a 100 by 100 cell whose left edge is 100 * n, the same cells OnLButtonDown tests.
// Button 2 has its disc from x = 210 to 290. Pressing swaps the disc and glyph colours.
void CPhoneView::DrawMusicButton(CDC& dc, int n, bool pressed) {
  // Left to right: previous, play/pause, stop, next.
  const int h = 100 * n;
  const int t = 150;
  const COLORREF disc = pressed ? m_crBack : m_crText;
  const COLORREF glyph = pressed ? m_crText : m_crBack;
  {
    Tools tools(dc, 1, disc, &disc);
    dc.Ellipse(h + 10, t + 10, h + 90, t + 90);
  }
  Tools tools(dc, 1, glyph, &glyph);
  // Polygon closes the shape itself, so three points make a triangle; the array holds at most
  // four.
  const auto polygon = [&](std::initializer_list<POINT> points) {
    std::array<POINT, 4> p{};
    int count = 0;
    for (const POINT& point : points) p[static_cast<std::size_t>(count++)] = point;
    ::Polygon(dc.GetSafeHdc(), p.data(), count);
  };
  switch (n) {
    case 0:
      dc.Rectangle(h + 21, t + 34, h + 26, t + 66);
      polygon({{h + 28, t + 50}, {h + 52, t + 34}, {h + 52, t + 66}});
      polygon({{h + 54, t + 50}, {h + 78, t + 34}, {h + 78, t + 66}});
      break;
    case 1:
      polygon({{h + 26, t + 34}, {h + 26, t + 66}, {h + 56, t + 50}});
      dc.Rectangle(h + 63, t + 34, h + 68, t + 66);
      dc.Rectangle(h + 72, t + 34, h + 77, t + 66);
      break;
    case 2: dc.Rectangle(h + 32, t + 34, h + 68, t + 66); break;
    // Takes button 3, and would take other numbers as well, so callers must keep n within 0 to 3.
    default:
      polygon({{h + 20, t + 34}, {h + 20, t + 66}, {h + 44, t + 50}});
      polygon({{h + 47, t + 34}, {h + 47, t + 66}, {h + 71, t + 50}});
      dc.Rectangle(h + 74, t + 34, h + 79, t + 66);
      break;
  }
}

// Reaches the buffer alone; the window shows the buttons after Present.
void CPhoneView::DrawMusicButtons() {
  for (int n = 0; n < 4; ++n) DrawMusicButton(*m_buffer.GetDC(), n, false);
}

void CPhoneView::FlashMusicButton(int n) {
  // Without a window there is nothing to flash, and other button numbers would draw outside the
  // four cells.
  if (!GetSafeHwnd() || n < 0 || n > 3) return;
  DrawMusicButton(*m_buffer.GetDC(), n, true);
  {
    CClientDC dc(this);
    dc.BitBlt(100 * n, 150, 100, 100, m_buffer.GetDC(), 100 * n, 150, SRCCOPY);
  }
  ::Sleep(20);
  // Redrawn in the buffer and copied again, so that both the window and later paints show the
  // released button.
  DrawMusicButton(*m_buffer.GetDC(), n, false);
  CClientDC dc(this);
  dc.BitBlt(100 * n, 150, 100, 100, m_buffer.GetDC(), 100 * n, 150, SRCCOPY);
}

void CPhoneView::DrawSearchBox() {
  CDC& dc = *m_buffer.GetDC();
  // Row 4 is the row PlaceEdit gives to the edit in search mode; the two must stay together.
  const RECT row = RowRect(4);
  // The two nested frames have their light and dark edges reversed, which gives a ridge around the
  // row.
  dc.Draw3dRect(&row, RGB(255, 255, 255), m_crText);
  const RECT inner{row.left + 1, row.top + 1, row.right - 1, row.bottom - 1};
  dc.Draw3dRect(&inner, m_crText, RGB(255, 255, 255));
  // The magnifier in the square at the row's left edge.
  const int size = row.bottom - row.top;
  // With the row at 3, 260 and a size of 52, the lens spans 19 to 52 across and 263 to 299 down,
  // leaving room at the lower left for the handle.
  const RECT lens{row.left + size / 5 + 3 + 3, row.top + 3, row.left + size - 3, row.bottom - size / 5 - 3};
  const int cx = (lens.left + lens.right) / 2;
  const int cy = (lens.top + lens.bottom) / 2;
  {
    Tools tools(dc, 6, RGB(0, 0, 0), nullptr);
    // The handle runs up to the lens centre and is drawn first, so the filled lens hides its inner
    // end.
    dc.MoveTo(lens.left - 10, lens.bottom + 7);
    dc.LineTo(cx, cy);
  }
  const COLORREF glass = 0xFFC864;
  Tools tools(dc, 3, RGB(0, 0, 0), &glass);
  dc.Ellipse(&lens);
}
