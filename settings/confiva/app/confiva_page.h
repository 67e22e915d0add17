// CConfivaPage: what Confiva's three pages share. Each is a hidden child dialog of the main dialog
// that paints its background from the main dialog's background surface, passes PgUp/PgDn up and
// turns Esc into the main dialog's close.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/dialog.h>

class CConfivaPage : public CDialog {
 public:
  explicit CConfivaPage(UINT templateId) : CDialog(templateId) {}

  // Creates the page as a hidden child of parent at the page rectangle; background is the main
  // dialog's background surface (800x480).
  BOOL CreatePage(CWnd* parent, CDC* background);
  virtual void LoadSkin() = 0;

  void OnOK() override {}
  void OnCancel() override;
  // PgUp and PgDn switch pages: they go on to the main dialog instead of the page's controls.
  BOOL PreTranslateMessage(MSG* msg) override;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  // Draws the page's own parts over its background (page coordinates).
  virtual void DrawPage(CDC& dc) = 0;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  // The colour of the page background at a point (page coordinates).
  COLORREF BackgroundPixel(int x, int y) const;

  CDC* m_pBkDC = nullptr;
  CMemSurface m_Surface;  // the page drawn before it goes to the screen
};
