// Questions a test asks of a screenshot.
#pragma once

#include "layout.h"
#include "x_screen.h"

namespace vemo::controldemo::testing {

// A pixel darker than mid-grey in all three channels: ink of text or of a mark.
inline bool IsDark(COLORREF c) { return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96; }

// How many pixels of the box satisfy the test.
template <typename Pred>
int CountIn(const Shot& shot, const Box& box, Pred pred) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) count += pred(shot.At(x, y)) ? 1 : 0;
  }
  return count;
}

// How many pixels of the box have exactly this colour.
inline int CountColour(const Shot& shot, const Box& box, COLORREF colour) {
  return CountIn(shot, box, [colour](COLORREF c) { return c == colour; });
}

}  // namespace vemo::controldemo::testing
