// Questions a test asks of a screenshot.
#pragma once

#include <optional>
#include <string>

#include <support/child_process.h>
#include <support/skin_picture.h>
#include <support/x_screen.h>
#include "layout.h"

namespace vemo::controldemo::testing {

using vemo::test::ChildProcess;
using vemo::test::LoadSkinPicture;
using vemo::test::Picture;
using vemo::test::Shot;
using vemo::test::XScreen;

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

// Compares the part `part` (picture coordinates) of a picture shown with its corner at `at`: a pixel
// of the key colour must show `behind` (anything, without it), any other pixel itself. Returns the
// first mismatch as text, empty when all agree.
inline std::string ComparePicture(const Shot& shot, const Picture& picture, POINT at, const Box& part, COLORREF key,
                                  std::optional<COLORREF> behind) {
  for (int y = part.top; y < part.bottom && y < picture.height; ++y) {
    for (int x = part.left; x < part.right && x < picture.width; ++x) {
      if (picture.At(x, y) == key && !behind) continue;
      const COLORREF want = picture.At(x, y) == key ? *behind : picture.At(x, y);
      const COLORREF got = shot.At(at.x + x, at.y + y);
      if (got != want) {
        return "picture pixel (" + std::to_string(x) + "," + std::to_string(y) + ") shows " + std::to_string(got) +
               " instead of " + std::to_string(want);
      }
    }
  }
  return {};
}

// The inside of a field, leaving out its two-pixel frame.
inline Box Inside(const Box& b) { return Box{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2}; }
// The left 1/fraction of a box.
inline Box LeftPart(const Box& b, int fraction) { return Box{b.left, b.top, b.left + b.Width() / fraction, b.bottom}; }

}  // namespace vemo::controldemo::testing
