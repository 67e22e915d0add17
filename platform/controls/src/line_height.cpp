/*
 * Measures a font's line in a temporary memory DC, answering 16 when no DC can be made and at
 * least 1 otherwise.
 */
#include "line_height.h"

#include <algorithm>

#include <gdi/gdi.h>

namespace vemo::controls {

int MeasureLineHeight(HFONT font) {
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 16;
  const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return std::max<int>(metrics.tmHeight, 1);
}

}  // namespace vemo::controls
