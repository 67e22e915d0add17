// The vertical scroll bar of the list controls, drawn inside the control along its right edge and
// worked by touch: a tap above or below the thumb pages, the thumb can be dragged.
#pragma once

#include <base/wintypes.h>

namespace vemo::controls {

class ScrollBar {
 public:
  static constexpr int kWidth = 24;

  // Content and page heights in pixels; the position is kept within range and, with a step, to
  // whole steps (a list's rows), the last reachable one showing the end of the content.
  void SetRange(int content, int page, int step = 1);
  bool Needed() const { return content_ > page_ && page_ > 0; }
  int pos() const { return pos_; }
  int MaxPos() const { return content_ > page_ ? (content_ - page_ + step_ - 1) / step_ * step_ : 0; }
  // True when the position changed.
  bool SetPos(int pos);

  RECT Bar(const RECT& client) const;
  RECT Thumb(const RECT& client) const;

  // A press on the bar (true when the point is on it), the drag that follows, the release.
  bool Press(const RECT& client, POINT point);
  bool dragging() const { return dragging_; }
  void Drag(const RECT& client, POINT point);
  void Release() { dragging_ = false; }

  void Paint(HDC hdc, const RECT& client) const;

 private:
  int content_ = 0;
  int page_ = 0;
  int pos_ = 0;
  int step_ = 1;
  bool dragging_ = false;
  int grabOffset_ = 0;  // where in the thumb the finger went down
};

}  // namespace vemo::controls
