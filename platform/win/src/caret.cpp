/*
 * Draws a text caret by inverting screen pixels, so that a second inversion over the same
 * rectangle erases it. One state per thread records whether the caret is on screen, how many times
 * it is hidden and whether painting took it down. Painting has to be bracketed by the hide and
 * restore pair: pixels repainted under a drawn caret would make the next inversion leave a mark
 * instead of erasing it.
 */
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/window.h>

#include "caret_internal.h"

namespace vemo::win {
namespace {

struct CaretState {
  HWND hwnd = nullptr;
  int width = 0;
  int height = 0;
  POINT pos{};
  int hidden = 1;  // ShowCaret calls needed before it shows; a new caret starts hidden
  bool drawn = false;
  bool pausedForPaint = false;
};

// The caret belongs to the thread that made it, as its windows do.
thread_local CaretState t_caret;

void Invert(CaretState& caret) {
  HDC dc = GetDC(caret.hwnd);
  // Without a DC nothing was inverted, so drawn has to keep its value.
  if (!dc) return;
  PatBlt(dc, caret.pos.x, caret.pos.y, caret.width, caret.height, DSTINVERT);
  ReleaseDC(caret.hwnd, dc);
  caret.drawn = !caret.drawn;
}

}  // namespace

void HideCaretForPaint(HWND hwnd) {
  if (t_caret.hwnd != hwnd || !t_caret.drawn) return;
  Invert(t_caret);
  t_caret.pausedForPaint = true;
}

void RestoreCaretAfterPaint(HWND hwnd) {
  if (t_caret.hwnd != hwnd || !t_caret.pausedForPaint) return;
  t_caret.pausedForPaint = false;
  if (t_caret.hidden == 0 && !t_caret.drawn) Invert(t_caret);
}

}  // namespace vemo::win

using namespace vemo::win;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!hwnd || !IsWindow(hwnd)) return FALSE;
  DestroyCaret();
  t_caret.hwnd = hwnd;
  t_caret.width = width > 0 ? width : 1;
  t_caret.height = height > 0 ? height : 1;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!t_caret.hwnd) return FALSE;
  if (t_caret.drawn && IsWindow(t_caret.hwnd)) Invert(t_caret);
  t_caret = CaretState{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!t_caret.hwnd) return FALSE;
  // The erasing inversion must cover the old rectangle, so it comes before pos changes.
  const bool shown = t_caret.drawn;
  if (shown) Invert(t_caret);
  t_caret.pos = POINT{x, y};
  if (shown) Invert(t_caret);
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point || !t_caret.hwnd) return FALSE;
  *point = t_caret.pos;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!t_caret.hwnd || (hwnd && hwnd != t_caret.hwnd)) return FALSE;
  if (t_caret.hidden > 0) --t_caret.hidden;
  // During a paint only the count drops; RestoreCaretAfterPaint then draws the caret.
  if (t_caret.hidden == 0 && !t_caret.drawn && !t_caret.pausedForPaint) Invert(t_caret);
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!t_caret.hwnd || (hwnd && hwnd != t_caret.hwnd)) return FALSE;
  ++t_caret.hidden;
  if (t_caret.drawn) Invert(t_caret);
  return TRUE;
}
