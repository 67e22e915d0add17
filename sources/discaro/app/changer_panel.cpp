/*
 * Draws a disc changer's state: the slots, the time, disc and track fields, and one line for the
 * mode or the status. Attach must come first, then LoadBitmaps, which saves the slots' empty
 * background before any disc is painted there. Draw repaints the parts named in a mask, while
 * SpinStep and BlinkStep each advance an animation by one step. Present discs are painted into the
 * shared background itself, so restoring a slot from it brings the disc back. Each change also
 * invalidates its rectangle in the owner window.
 */
#include "changer_panel.h"

#include <skins/vemo_skins.h>

#include "discaro_layout.h"

#include <cwchar>
#include <iterator>

using namespace vemo::discaro;

// Keeps the pointers without owning what they point to, so all three objects must outlive their
// use here. The fonts are made only on the first call.
void CChangerPanel::Attach(CDC* background, CWnd* owner, const CChangerState* state) {
  background_ = background;
  owner_ = owner;
  state_ = state;
  if (!labelFont_.GetSafeHandle()) {
    labelFont_.CreateFont(36, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, kFace);
    valueFont_.CreateFont(52, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, kFace);
    lineFont_.CreateFont(36, 0, 0, 0, 400, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, kFace);
  }
}

void CChangerPanel::LoadBitmaps() {
  if (!background_) return;
  disc_.Create(background_);
  disc_.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Discaro_DISC", 1));
  spin_.Create(background_);
  spin_.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Discaro_SPIN", 1));
  const int width = kSlots.right - kSlots.left;
  const int height = kSlots.bottom - kSlots.top;
  savedSlots_.Create(background_, width, height);
  // Running this after discs were painted into the background would save them as part of the empty
  // slots, and they could no longer be removed.
  savedSlots_.GetDC()->BitBlt(0, 0, width, height, background_, kSlots.left, kSlots.top, SRCCOPY);
}

void CChangerPanel::DrawSlotsIntoBackground() {
  if (!background_ || !state_) return;
  for (int i = 0; i < kSlotCount; ++i) {
    const POINT at = SlotAt(i);
    if (savedSlots_.GetHandle()) {
      // The source row is 0, so each slot has to start at the top edge of kSlots.
      background_->BitBlt(at.x, at.y, kSlotSize, kSlotSize, savedSlots_.GetDC(), at.x - kSlots.left, 0, SRCCOPY);
    }
    // The bitmap holds one picture per slot side by side, so slot 2 needs a width of three slots.
    // If the bitmap is narrower, the slot just stays empty.
    if (state_->GetDiscState(i) == kSlotPresent && disc_.GetWidth() >= kSlotSize * (i + 1)) {
      background_->TransparentBlt(at.x, at.y, kSlotSize, kSlotSize, disc_.GetDC(), kSlotSize * i, 0, kSlotSize,
                                  kSlotSize, 0xFF00FF);
    }
  }
}

void CChangerPanel::Restore(CDC* screen, const RECT& rect) {
  if (background_) {
    screen->BitBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, background_, rect.left,
                   rect.top, SRCCOPY);
  }
}

void CChangerPanel::Invalidate(const RECT& rect) {
  if (owner_ && owner_->GetSafeHwnd()) owner_->InvalidateRect(&rect, FALSE);
}

// Label and value share one rectangle, the label at the left and the value at the right. A null
// value means not known and leaves the label alone.
void CChangerPanel::DrawField(CDC* screen, const RECT& rect, int labelId, const wchar_t* value) {
  Restore(screen, rect);
  screen->SetBkMode(TRANSPARENT);
  CFont* old = screen->SelectObject(&labelFont_);
  screen->SetTextColor(kLabelColour);
  RECT r = rect;
  screen->DrawText(CVemoSkins::GetString(labelId), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (value) {
    screen->SelectObject(&valueFont_);
    screen->SetTextColor(kValueColour);
    r = rect;
    screen->DrawText(value, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  screen->SelectObject(old);
  Invalidate(rect);
}

// The first match wins, in the order mode 1, mode 2, mode 3, no disc flags, track 0. With mode 1
// at 0, mode 2 at 2 and mode 3 at 1 the text is 407. If nothing matches, the line stays empty.
void CChangerPanel::DrawModeLine(CDC* screen) {
  Restore(screen, kModeLine);
  int text = 0;
  const int m1 = state_->Mode(1);
  const int m2 = state_->Mode(2);
  const int m3 = state_->Mode(3);
  if (m1 == 1 || m1 == 2) {
    text = m1 == 1 ? 404 : 405;
  } else if (m2 == 1 || m2 == 2) {
    text = m2 == 1 ? 406 : 407;
  } else if (m3 == 1 || m3 == 2) {
    text = m3 == 1 ? 411 : 412;
  } else if (state_->DiscFlags() == 0) {
    text = 413;
  } else if (state_->Track() == 0) {
    text = 410;
  }
  if (text != 0) {
    screen->SetBkMode(TRANSPARENT);
    CFont* old = screen->SelectObject(&lineFont_);
    screen->SetTextColor(kValueColour);
    RECT r{kModeLine.left, kModeLine.top, kModeLine.right - kModeLineInset, kModeLine.bottom};
    screen->DrawText(CVemoSkins::GetString(text), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    screen->SelectObject(old);
  }
  Invalidate(kModeLine);
}

void CChangerPanel::DrawStatusText(CDC* screen) {
  Restore(screen, kModeLine);
  // Indexed by the status code, so code 3 gives 418. Code 0 has no text, and codes outside 1 to 7
  // never reach the table.
  constexpr int kTexts[8] = {0, 414, 415, 418, 416, 417, 419, 410};
  const int code = state_->StatusCode();
  if (code >= 1 && code <= 7) {
    screen->SetBkMode(TRANSPARENT);
    CFont* old = screen->SelectObject(&lineFont_);
    screen->SetTextColor(kValueColour);
    RECT r = kModeLine;
    screen->DrawText(CVemoSkins::GetString(kTexts[code]), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    screen->SelectObject(old);
  }
  Invalidate(kModeLine);
}

void CChangerPanel::DrawSlots(CDC* screen) {
  // The background must be brought up to date first, as the next line copies the slots from it.
  DrawSlotsIntoBackground();
  Restore(screen, kSlots);
  Invalidate(kSlots);
}

void CChangerPanel::Draw(CDC* screen, UINT mask) {
  if (!screen || !state_) return;
  wchar_t value[32];
  if (mask & kRedrawSlots) DrawSlots(screen);
  if (mask & kRedrawTime) {
    const bool known = state_->Minutes() >= 0 && state_->Seconds() >= 0;
    if (known) std::swprintf(value, std::size(value), L"%02d:%02d ", state_->Minutes(), state_->Seconds());
    DrawField(screen, kTimeField, kTextTime, known ? value : nullptr);
  }
  if (mask & kRedrawModeLine) DrawModeLine(screen);
  if (mask & kRedrawDisc) {
    const bool known = state_->CurrentDisc() >= 0;
    // Discs count from 0 inside and from 1 on screen, while the track number is shown as it is.
    // The space at the end keeps the right-aligned value off the edge.
    if (known) std::swprintf(value, std::size(value), L"%d ", state_->CurrentDisc() + 1);
    DrawField(screen, kDiscField, kTextDisc, known ? value : nullptr);
  }
  if (mask & kRedrawTrack) {
    const bool known = state_->Track() >= 0;
    if (known) std::swprintf(value, std::size(value), L"%d ", state_->Track());
    DrawField(screen, kTrackField, kTextTrack, known ? value : nullptr);
  }
  // Comes last and uses the same rectangle as the mode line, so with both bits set the place ends
  // up with what the status code gives.
  if (mask & kRedrawStatusText) DrawStatusText(screen);
}

void CChangerPanel::SpinStep(CDC* screen) {
  if (!screen || !state_) return;
  const int disc = state_->CurrentDisc();
  if (disc < 0 || state_->GetDiscState(disc) != kSlotPresent) return;
  const RECT slot = SlotRect(disc);
  // Removes the previous frame; without this the transparent frames would pile up on each other.
  Restore(screen, slot);
  if (spin_.GetWidth() >= kSpinSize * (spinFrame_ + 1)) {
    screen->TransparentBlt(slot.left + kSpinOffset.x, slot.top + kSpinOffset.y, kSpinSize, kSpinSize, spin_.GetDC(),
                           kSpinSize * spinFrame_, 0, kSpinSize, kSpinSize, 0xFF00FF);
  }
  // Four frames, 0 to 3, and then 0 again.
  spinFrame_ = (spinFrame_ + 1) % 4;
  Invalidate(slot);
}

void CChangerPanel::BlinkStep(CDC* screen) {
  if (!screen || !state_) return;
  // One flag serves all busy slots, so they blink in step.
  blinkOn_ = !blinkOn_;
  for (int i = 0; i < kSlotCount; ++i) {
    if (state_->GetDiscState(i) != kSlotBusy) continue;
    const RECT slot = SlotRect(i);
    if (blinkOn_ && disc_.GetWidth() >= kSlotSize * (i + 1)) {
      screen->TransparentBlt(slot.left, slot.top, kSlotSize, kSlotSize, disc_.GetDC(), kSlotSize * i, 0, kSlotSize,
                             kSlotSize, 0xFF00FF);
    } else if (savedSlots_.GetHandle()) {
      // The empty slot comes from the saved copy, because background_ may still hold a disc
      // painted there before the slot became busy.
      screen->BitBlt(slot.left, slot.top, kSlotSize, kSlotSize, savedSlots_.GetDC(), slot.left - kSlots.left, 0,
                     SRCCOPY);
    }
    Invalidate(slot);
  }
}
