// CMonitorWnd: the base of the tuners' display controls. Each is a child window with a picture of
// its own, as big as the control. A redraw copies the screen's background from the place the
// control covers, lets the control draw its content on top and shows the result; painting only
// copies the picture to the screen.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/wnd.h>

class CMonitorWnd : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  CMonitorWnd() = default;
  ~CMonitorWnd() override = default;

  // Makes the control as a visible child of parent at rect (the parent's client coordinates). The
  // background is read from `background` at the same rectangle; it may be null until SetBkDC.
  BOOL Create(CWnd* parent, UINT id, const RECT& rect, CDC* background);
  void SetBkDC(CDC* background) { m_pBkDC = background; }
  // Background, content, and a repaint of the window.
  void Redraw();
  // Redraws only when the content changed since the last redraw (a setter marked it).
  void RedrawIfChanged() {
    if (m_bChanged) Redraw();
  }

  int Width() const { return m_rcPlace.Width(); }
  int Height() const { return m_rcPlace.Height(); }
  const CRect& Place() const { return m_rcPlace; }
  // The control's own picture (for tests and for a dialog that composes a screenshot).
  CMemSurface& Surface() { return m_mem; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  // Draws the content over the copied background; dc covers the control, (0, 0) its corner.
  virtual void DrawContent(CDC& dc) = 0;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);

  void MarkChanged() { m_bChanged = true; }

  CRect m_rcPlace;
  bool m_bChanged = true;
  CDC* m_pBkDC = nullptr;
  CMemSurface m_mem;
};
