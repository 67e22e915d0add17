#include <algorithm>

#include "gui/draw.h"

namespace {

// Selects a font like the DC's current one but with another height; the caller deletes it.
HFONT SelectHeight(HDC hdc, const LOGFONTW& base, LONG height, HGDIOBJ* previous) {
  LOGFONTW lf = base;
  lf.lfHeight = height;
  HFONT font = CreateFontIndirect(&lf);
  if (font) *previous = SelectObject(hdc, font);
  return font;
}

}  // namespace

void DrawAutoText(HDC hdc, const wchar_t* text, RECT* rect, DWORD format) {
  if (!hdc || !text || !rect || !*text) return;
  if (format & DT_WORDBREAK) {
    DrawText(hdc, text, -1, rect, format);
    return;
  }
  const int n = static_cast<int>(wcslen(text));
  SIZE extent{};
  GetTextExtentPoint32(hdc, text, n, &extent);
  const int w = rect->right - rect->left;
  const int h = rect->bottom - rect->top;
  if (extent.cx <= w || (h >= 2 * extent.cy && !(format & DT_SINGLELINE))) {
    DrawText(hdc, text, -1, rect, format);
    return;
  }

  LOGFONTW base{};
  if (GetObject(GetCurrentObject(hdc, OBJ_FONT), sizeof base, &base) != static_cast<int>(sizeof base)) return;

  // A first guess from the width each character may take, then one correction from its measure.
  // Tiny rectangles would give a height of 0 (the default size) or a division by zero: the
  // smallest usable height, one pixel, stands in for those.
  const LONG trial = std::min(-1, -MulDiv(std::max(w, 0) / n, GetDeviceCaps(hdc, LOGPIXELSX), 72));
  HGDIOBJ previous = nullptr;
  HFONT font = SelectHeight(hdc, base, trial, &previous);
  if (!font) return;
  SIZE trialExtent{};
  GetTextExtentPoint32(hdc, text, n, &trialExtent);
  SelectObject(hdc, previous);
  DeleteObject(font);

  const long long slack = static_cast<long long>(trialExtent.cx) * (n + 1) / n;
  LONG height = trial;
  if (slack > 0 && slack <= 0x7FFFFFFF) {
    const int scaled = MulDiv(trial, std::max(w, 0), static_cast<int>(slack));
    if (scaled < 0) height = scaled;  // MulDiv's -1 for overflow also lands here as one pixel
  }
  font = SelectHeight(hdc, base, height, &previous);
  if (!font) return;
  DrawText(hdc, text, -1, rect, format);
  SelectObject(hdc, previous);
  DeleteObject(font);
}
