// CBalanceGraph: the balance (across) and fade (down) of the sound as a cross-hair over the
// "Audio_Settings" picture.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/dc.h>

class CBalanceGraph {
 public:
  void SetRect(const CRect& rect) { rect_ = rect; }
  void SetColor(COLORREF colour) { colour_ = colour; }
  void SetBalance(int maximum, int value) {
    balanceMax_ = maximum;
    balance_ = value;
  }
  void SetFade(int maximum, int value) {
    fadeMax_ = maximum;
    fade_ = value;
  }
  // Loads "Audio_Settings" from the skin (again).
  void LoadSkin(CDC* compatible);
  void Release() { picture_.Release(); }
  const CRect& GetRect() const { return rect_; }
  // Where the marker's centre lies, in the page's coordinates.
  CPoint MarkerCentre() const;
  void Draw(CDC& dc);

 private:
  CRect rect_;
  COLORREF colour_ = 0xFFFFFF;
  int balanceMax_ = 20, balance_ = 10;
  int fadeMax_ = 20, fade_ = 10;
  CMemSurface picture_;
};
