// CChangerPanel: Discaro's fields (disc, track, time), its mode or status line and the six disc slots
// with the spinning current disc and the blinking busy ones. It draws into the dialog's screen buffer,
// restoring each part from the dialog's background first, and reads the changer's state only.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/gdiobj.h>
#include <mfc/wnd.h>

#include "discaro/changer_state.h"

class CChangerPanel {
 public:
  void Attach(CDC* background, CWnd* owner, const vemo::discaro::CChangerState* state);
  // Loads the disc and spin pictures and saves the background under the slots (before slots are
  // drawn into it).
  void LoadBitmaps();
  // Disc images of the present slots into the background.
  void DrawSlotsIntoBackground();
  void Draw(CDC* screen, UINT mask);
  void SpinStep(CDC* screen);
  void BlinkStep(CDC* screen);

 private:
  void DrawField(CDC* screen, const RECT& rect, int labelId, const wchar_t* value);
  void DrawModeLine(CDC* screen);
  void DrawStatusText(CDC* screen);
  void DrawSlots(CDC* screen);
  void Restore(CDC* screen, const RECT& rect);
  void Invalidate(const RECT& rect);

  CDC* background_ = nullptr;
  CWnd* owner_ = nullptr;
  const vemo::discaro::CChangerState* state_ = nullptr;
  CMemSurface disc_;
  CMemSurface spin_;
  CMemSurface savedSlots_;
  CFont labelFont_;
  CFont valueFont_;
  CFont lineFont_;
  int spinFrame_ = 0;
  bool blinkOn_ = false;
};
