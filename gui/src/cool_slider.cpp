// The slider: its picture, kept off-screen and redrawn after every change, and the drag.
#include "gui/cool_slider.h"

#include <algorithm>

#include <mfc/paintdc.h>

#include "draw_colours.h"

namespace {

constexpr COLORREF kScaleTop = 0x404040;

}  // namespace

const CMessageMap& CCoolSlider::GetThisMessageMap() {
  static const CMessageMap map{&CStatic::GetThisMessageMap(),
                               {
                                   On::Paint<&CCoolSlider::OnPaint>(),
                                   On::LButtonDown<&CCoolSlider::OnLButtonDown>(),
                                   On::LButtonUp<&CCoolSlider::OnLButtonUp>(),
                                   On::MouseMove<&CCoolSlider::OnMouseMove>(),
                               }};
  return map;
}

CCoolSlider::~CCoolSlider() { FreeBitmaps(); }

void CCoolSlider::FreeBitmaps() {
  if (m_hThumb) ::DeleteObject(m_hThumb);
  m_hThumb = nullptr;
}

// Takes over the thumb, which FreeBitmaps deletes later. The window must already exist at its
// final size, because the measures are taken from it here.
void CCoolSlider::LoadBitmapW(HBITMAP thumb, COLORREF transparent) {
  FreeBitmaps();
  if (!thumb) return;
  m_hThumb = thumb;
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  m_nWidth = client.Width();
  m_nHeight = client.Height();
  BITMAP info{};
  if (::GetObject(thumb, sizeof info, &info) == static_cast<int>(sizeof info)) {
    m_nThumbWidth = info.bmWidth;
    m_nThumbHeight = info.bmHeight;
  }
  m_nStripHeight = std::max(m_nHeight, m_nThumbHeight);
  // A slider 200 wide with a thumb 20 wide leaves its left edge 180 pixels to move in.
  m_nTravel = m_nWidth - m_nThumbWidth;
  m_crTransparent = transparent;
  Redraw();
}

void CCoolSlider::SetPos(int pos) {
  // A position out of range is ignored rather than clamped. The parent is not notified of a change
  // made here.
  if (pos < 0 || pos > m_nRange) return;
  m_fPos = static_cast<float>(pos);
  Redraw();
}

// Scales the position to the travel: with a travel of 180 and a range of 100, position 25 puts the
// left edge at 45.
void CCoolSlider::GetHanderRect(CRect& rect) const {
  // A slider without a range has nowhere to go: the thumb stays at the left.
  const int left =
      m_nRange != 0 ? static_cast<int>(static_cast<float>(m_nTravel) * m_fPos / static_cast<float>(m_nRange)) : 0;
  const int top = (m_nStripHeight - m_nThumbHeight) / 2;
  rect = CRect(left, top, left + m_nThumbWidth, top + m_nThumbHeight);
}

// ---- drawing -------------------------------------------------------------------------------------

void CCoolSlider::Redraw() {
  DrawInMem();
  if (m_hWnd) Invalidate(FALSE);
}

void CCoolSlider::DrawBk(CDC* dc) {
  if (!m_pBkDC || !m_pBkDC->GetSafeHdc()) return;
  CRect place;
  GetWindowRect(&place);
  // The source is addressed in the parent's client coordinates, so the slider's corner is
  // converted from screen coordinates before m_ptBkOffset shifts it.
  if (HWND parent = ::GetParent(m_hWnd)) {
    POINT corner{place.left, place.top};
    ::ScreenToClient(parent, &corner);
    place.MoveToXY(corner.x, corner.y);
  }
  dc->BitBlt(0, 0, m_nWidth, m_nHeight, m_pBkDC, place.left + m_ptBkOffset.x, place.top + m_ptBkOffset.y, SRCCOPY);
}

void CCoolSlider::DrawScale(CDC* dc) {
  CPen pen(PS_SOLID, 2, kWhite);
  CPen* previous = dc->SelectObject(&pen);
  dc->Draw3dRect(0, m_nHeight / 2 - 1, m_nWidth, 2, kScaleTop, kWhite);
  // Fewer than five steps leave no room for ticks between the ends.
  const int ticks = m_nRange / 5;
  if (ticks > 0) {
    // A range of 20 and a width of 202 give 4 gaps of 50 pixels and 5 lines, at x = 1, 51, 101,
    // 151 and 201.
    const float spacing = static_cast<float>(m_nWidth - 2) / static_cast<float>(ticks);
    for (int i = 0; i <= ticks; ++i) {
      const int x = static_cast<int>(static_cast<float>(i) * spacing) + 1;
      dc->MoveTo(x, m_nHeight / 4);
      dc->LineTo(x, m_nHeight * 2 / 4);
    }
  }
  // The pen must leave the DC before its destructor deletes it.
  if (previous) dc->SelectObject(previous);
}

void CCoolSlider::DrawInMem() {
  // Until both are there, SetPos just stores the position.
  if (!m_hThumb || !m_hWnd) return;
  if (!m_mem.GetHandle()) {
    CClientDC window(this);
    m_mem.Create(&window, m_nWidth, m_nHeight);
    if (!m_mem.GetHandle()) return;
  }
  CDC* dc = m_mem.GetDC();
  // The background goes first: where there is one, it wipes the thumb from its former place.
  DrawBk(dc);
  if (m_dwStyle & COOLSLIDER_STYLE_SCALE) DrawScale(dc);

  CDC thumb;
  if (!thumb.CreateCompatibleDC(dc)) return;
  const HGDIOBJ previous = ::SelectObject(thumb.GetSafeHdc(), m_hThumb);
  CRect rect;
  GetHanderRect(rect);
  dc->TransparentBlt(rect.left, rect.top, m_nThumbWidth, m_nThumbHeight, &thumb, 0, 0, m_nThumbWidth, m_nThumbHeight,
                     m_crTransparent);
  // Releases m_hThumb from the temporary DC, since a bitmap cannot be deleted while selected.
  thumb.SelectObject(previous);
}

void CCoolSlider::OnPaint() {
  CPaintDC dc(this);
  if (!m_mem.GetHandle()) return;
  dc.BitBlt(0, 0, m_mem.GetWidth(), m_mem.GetHeight(), m_mem.GetDC(), 0, 0, SRCCOPY);
}

// ---- the stylus ----------------------------------------------------------------------------------

void CCoolSlider::Notify(BOOL released) {
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::PostMessage(parent, WM_COOLSLIDER_POS, static_cast<WPARAM>(GetPos()), released);
  }
}

void CCoolSlider::OnLButtonDown(UINT, CPoint point) {
  SetCapture();
  CRect thumb;
  GetHanderRect(thumb);
  // A press beside the thumb starts no drag and moves nothing.
  if (thumb.PtInRect(point)) m_ptDrag = point;
  SetFocus();
}

void CCoolSlider::OnMouseMove(UINT, CPoint point) {
  if (m_ptDrag.x == -1 && m_ptDrag.y == -1) return;
  // A thumb as wide as the slider has no travel: it stays where it is.
  if (m_nTravel > 0) {
    // The reverse of GetHanderRect: 18 pixels at a travel of 180 and a range of 100 add 10. The
    // fraction stays in m_fPos, so slow drags of one pixel at a time are not lost.
    m_fPos += static_cast<float>(point.x - m_ptDrag.x) * static_cast<float>(m_nRange) / static_cast<float>(m_nTravel);
    // std::clamp needs its bounds in order, so a negative range counts as 0.
    m_fPos = std::clamp(m_fPos, 0.0f, static_cast<float>(std::max(m_nRange, 0)));
  }
  Notify(FALSE);
  m_ptDrag = point;
  Redraw();
}

void CCoolSlider::OnLButtonUp(UINT, CPoint) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_ptDrag = CPoint(-1, -1);
  // Posted after a press beside the thumb as well, not just at the end of a drag.
  Notify(TRUE);
  Redraw();
}
