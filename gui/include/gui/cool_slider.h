// CCoolSlider: a horizontal slider drawn from a skin thumb image over a background taken from the
// screen's own surface. The position is kept as a float so that slow drags still move it; the
// parent hears WM_COOLSLIDER_POS while the thumb is dragged and once more when the stylus lifts.
#pragma once

#include <mfc/static.h>

#include <gui/mem_surface.h>

// wParam: the position; lParam: 0 while dragging, 1 when the stylus is lifted.
constexpr UINT WM_COOLSLIDER_POS = WM_APP + 10;
// Slider style: a scale of ticks under the thumb.
constexpr DWORD COOLSLIDER_STYLE_SCALE = 0x1;

class CCoolSlider : public CStatic {
 public:
  CCoolSlider() = default;
  ~CCoolSlider() override;

  // Takes the thumb over (NULL leaves the slider without one) and sizes the travel from the
  // window's client size, so the window must have its final size by then.
  void LoadBitmapW(HBITMAP thumb, COLORREF transparent);
  // The surface the slider's background is copied from, at the slider's place in its parent.
  void SetBkDC(CDC* dc) { m_pBkDC = dc; }
  void SetBkOffset(CPoint offset) { m_ptBkOffset = offset; }
  void SetRange(int range) { m_nRange = range; }
  void SetSliderStyle(DWORD style) { m_dwStyle = style; }
  // Values outside 0..range are ignored. Nothing is posted.
  void SetPos(int pos);
  int GetPos() const { return static_cast<int>(m_fPos); }
  void GetHanderRect(CRect& rect) const;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);

 private:
  void FreeBitmaps();
  void DrawInMem();
  void DrawBk(CDC* dc);
  void DrawScale(CDC* dc);
  void Redraw();
  void Notify(BOOL released);

  CDC* m_pBkDC = nullptr;
  int m_nRange = 100;
  HBITMAP m_hThumb = nullptr;
  COLORREF m_crTransparent = 0xFF00FF;
  CMemSurface m_mem;
  int m_nWidth = 10;
  int m_nStripHeight = 10;
  int m_nHeight = 0;
  int m_nThumbWidth = 10;
  int m_nThumbHeight = 10;
  CPoint m_ptBkOffset{0, 0};
  CPoint m_ptDrag{-1, -1};
  DWORD m_dwStyle = 0;
  int m_nTravel = 0;
  float m_fPos = 0.0f;
};
