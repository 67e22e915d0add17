/*
 * Computes scroll bar geometry along one axis, without a window or any stored state. A range and
 * position become arrow and thumb offsets, a thumb offset becomes a position again, and a point is
 * matched to a part. The reverse conversion and the hit test need a layout built from the same
 * range and length.
 */
#include "scroll_layout.h"

#include <algorithm>

namespace vemo::controls {
namespace {

// A thumb never shrinks below this, so that it stays a thing to grab.
constexpr int kMinThumb = 8;

}  // namespace

// With max 100 and a page of 10 the last position is 91, which shows 91 to 100. A page of 0 leaves
// max itself. The result is at least min, which Clamp relies on.
int ScrollRange::MaxPos() const {
  const long long last = static_cast<long long>(max) - (page > 0 ? static_cast<long long>(page) - 1 : 0);
  return static_cast<int>(std::max<long long>(last, min));
}

int ScrollRange::Clamp(long long p) const { return static_cast<int>(std::clamp<long long>(p, min, MaxPos())); }

ScrollLayout ScrollLayout::Of(const ScrollRange& range, int length, int breadth, int pos) {
  ScrollLayout l;
  // Arrows are square until the bar gets too short, then they take half each: length 30 and
  // breadth 20 give arrows of 15 and no track.
  l.arrow = std::clamp(breadth, 0, std::max(length, 0) / 2);
  l.track_end = std::max(length - l.arrow, l.arrow);
  const int track = l.track_end - l.arrow;
  if (!range.Scrollable() || track <= 0) {
    l.thumb_start = l.thumb_end = l.arrow;
    return l;
  }
  // Both ends count, hence the + 1: for 0 to 99, a page of 10 on a track of 160 gives a thumb of
  // 160 * 10 / 100 = 16.
  const long long span = static_cast<long long>(range.max) - range.min + 1;
  int thumb = range.page > 0
                  ? static_cast<int>(std::min<long long>(track * static_cast<long long>(range.page) / span, track))
                  : l.arrow;
  thumb = std::min(std::max(thumb, kMinThumb), track);
  // Above zero here, because a range that cannot scroll has already returned.
  const long long steps = static_cast<long long>(range.MaxPos()) - range.min;
  const int offset = static_cast<int>((static_cast<long long>(range.Clamp(pos)) - range.min) * (track - thumb) / steps);
  l.thumb_start = l.arrow + offset;
  l.thumb_end = l.thumb_start + thumb;
  return l;
}

int ScrollLayout::PosAt(const ScrollRange& range, int start) const {
  const int room = (track_end - arrow) - (thumb_end - thumb_start);
  if (room <= 0) return range.min;
  // With room 100 and 10 steps, offset 14 gives (280 + 100) / 200 = 1 and offset 15 gives 2.
  const long long offset = std::clamp(start - arrow, 0, room);
  const long long steps = static_cast<long long>(range.MaxPos()) - range.min;
  // Rounded to the nearest position, so that each position owns the offsets around its own.
  return range.Clamp(range.min + (offset * steps * 2 + room) / (2LL * room));
}

// Parts own their start but not their end, and the order of the tests matters. Arrows answer even
// without a thumb, while the track between them is then kNone.
ScrollPart HitTest(const ScrollLayout& l, int length, int offset) {
  if (offset < 0 || offset >= length) return ScrollPart::kNone;
  if (offset < l.arrow) return ScrollPart::kFirstArrow;
  if (offset >= l.track_end) return ScrollPart::kSecondArrow;
  if (!l.HasThumb()) return ScrollPart::kNone;
  if (offset < l.thumb_start) return ScrollPart::kFirstPage;
  if (offset < l.thumb_end) return ScrollPart::kThumb;
  return ScrollPart::kSecondPage;
}

}  // namespace vemo::controls
