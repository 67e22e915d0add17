// Where the parts of a scroll bar lie along its length, from its range, page and position.
#pragma once

#include <base/wintypes.h>

namespace vemo::controls {

struct ScrollRange {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;

  // The highest position: max less all but one of a page; never below min.
  int MaxPos() const;
  int Clamp(long long pos) const;
  bool Scrollable() const { return MaxPos() > min; }
};

// Offsets along the bar's length (x for a horizontal bar, y for a vertical one).
struct ScrollLayout {
  int arrow = 0;        // length of each arrow; the first ends at arrow, the second starts at length - arrow
  int track_end = 0;    // length - arrow
  int thumb_start = 0;  // thumb_start == thumb_end: no thumb
  int thumb_end = 0;

  // breadth is the bar's size across.
  static ScrollLayout Of(const ScrollRange& range, int length, int breadth, int pos);
  // The position whose thumb starts at offset (clamped).
  int PosAt(const ScrollRange& range, int thumb_start) const;
  bool HasThumb() const { return thumb_end > thumb_start; }
};

enum class ScrollPart { kNone, kFirstArrow, kFirstPage, kThumb, kSecondPage, kSecondArrow };

ScrollPart HitTest(const ScrollLayout& layout, int length, int offset);

}  // namespace vemo::controls
