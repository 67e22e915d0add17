/*
 * Keeps a pixel scroll position and converts it to and from a thumb rectangle inside the owner's
 * client area. SetRange comes first, as hit testing, dragging and painting do nothing until the
 * content is larger than the page. A press either pages at once or starts a drag, and both go
 * through SetPos, which keeps the position on whole steps within range.
 */
#include "scroll_bar.h"
#include "control_util.h"

#include <algorithm>

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/window.h>

namespace vemo::controls {
namespace {

constexpr int kMinTouchThumb = 30;
constexpr COLORREF kThumb = RGB(160, 160, 160);
constexpr COLORREF kEdge = RGB(96, 96, 96);

}  // namespace

void ScrollBar::SetRange(int content, int page, int step) {
  content_ = std::max(content, 0);
  page_ = std::max(page, 0);
  step_ = std::max(step, 1);
  // Fits the old position to the new limits and step.
  SetPos(pos_);
}

bool ScrollBar::SetPos(int pos) {
  // Rounds to the nearest step: with step 20, 29 becomes 20 and 30 becomes 40. MaxPos is itself a
  // whole number of steps, so the clamp keeps the alignment.
  const int nearest = (std::max(pos, 0) + step_ / 2) / step_ * step_;
  const int clamped = std::clamp(nearest, 0, MaxPos());
  if (clamped == pos_) return false;
  pos_ = clamped;
  return true;
}

RECT ScrollBar::Bar(const RECT& client) const {
  return RECT{client.right - kWidth, client.top, client.right, client.bottom};
}

RECT ScrollBar::Thumb(const RECT& client) const {
  const RECT bar = Bar(client);
  const int track = bar.bottom - bar.top;
  if (!Needed() || track <= 0) return bar;
  // The page's share of the track, but large enough to touch and never longer than the track: 200
  // * 100 / 400 gives 50, while a page of 20 would give 10 and gets 30.
  const int length = std::min(track, std::max(kMinTouchThumb, track * page_ / content_));
  const int travel = track - length;
  const int top = bar.top + (MaxPos() > 0 ? static_cast<int>(static_cast<long long>(travel) * pos_ / MaxPos()) : 0);
  return RECT{bar.left, top, bar.right, top + length};
}

bool ScrollBar::Press(const RECT& client, POINT point) {
  if (!Needed()) return false;
  const RECT bar = Bar(client);
  if (!PtInRect(&bar, point)) return false;
  const RECT thumb = Thumb(client);
  // Whole steps only, and at least one: a page of 110 with step 20 moves by 100.
  const int page = std::max(page_ / step_, 1) * step_;
  if (point.y < thumb.top) {
    SetPos(pos_ - page);
  } else if (point.y >= thumb.bottom) {
    SetPos(pos_ + page);
  } else {
    dragging_ = true;
    grabOffset_ = point.y - thumb.top;
  }
  return true;
}

void ScrollBar::Drag(const RECT& client, POINT point) {
  if (!dragging_) return;
  const RECT bar = Bar(client);
  const RECT thumb = Thumb(client);
  const int travel = (bar.bottom - bar.top) - (thumb.bottom - thumb.top);
  if (travel <= 0) return;
  const int top = std::clamp(point.y - grabOffset_ - bar.top, 0, travel);
  // The inverse of the offset worked out in Thumb; SetPos then rounds to a step, so the thumb
  // moves row by row.
  SetPos(static_cast<int>(static_cast<long long>(top) * MaxPos() / travel));
}

void ScrollBar::Paint(HDC hdc, const RECT& client) const {
  if (!Needed()) return;
  FillSolidRect(hdc, Bar(client), kTrack);
  const RECT thumb = Thumb(client);
  FillSolidRect(hdc, thumb, kThumb);
  Draw3dRect(hdc, thumb, kEdge, kEdge);
}

}  // namespace vemo::controls
