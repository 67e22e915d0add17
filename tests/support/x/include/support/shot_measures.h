// Questions a test asks of a rectangle of a shot: how close a pixel is to a colour, how many are,
// how many changed between two shots and how many colours there are.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <set>

#include <base/wintypes.h>
#include <support/x_screen.h>

namespace vemo::test {

// Antialiased drawing blends into its background; its middle still comes close to the ink colour.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 40) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

inline int CountNear(const Shot& shot, const RECT& rect, COLORREF colour, int tolerance = 40) {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) n += Near(shot.At(x, y), colour, tolerance) ? 1 : 0;
  }
  return n;
}

inline int ChangedIn(const Shot& a, const Shot& b, const RECT& rect) {
  int changed = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return changed;
}

inline std::size_t ColoursIn(const Shot& shot, const RECT& rect) {
  std::set<COLORREF> colours;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) colours.insert(shot.At(x, y));
  }
  return colours.size();
}

}  // namespace vemo::test
