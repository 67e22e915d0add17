// The progress bar. The position always lies within the range; the fill is the position's share
// of the range, from the left (or from the bottom for PBS_VERTICAL).
#include <controls/progress.h>

#include <algorithm>
#include <cstdint>

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/window.h>

#include "control_state.h"

namespace vemo::controls {
namespace {

constexpr COLORREF kDefaultBar = RGB(0, 0, 128);
constexpr COLORREF kDefaultBackground = RGB(192, 192, 192);

// One per window, attached at WM_NCCREATE. low may exceed high, as a reversed range is stored as
// given. CLR_DEFAULT in a colour means none was set, and Paint then puts in its own default.
struct ProgressState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF background = CLR_DEFAULT;
};

// Takes a 64-bit position so that a sum of position and step can be cut back before it is narrowed
// to int. The limits are put in order first because std::clamp needs lo <= hi: a range of 100 to 0
// still holds the position within 0 to 100.
int Clamp(const ProgressState& s, long long pos) {
  const int lo = std::min(s.low, s.high), hi = std::max(s.low, s.high);
  return static_cast<int>(std::clamp<long long>(pos, lo, hi));
}

// How much of length the position fills; an empty or reversed range fills nothing.
int Filled(const ProgressState& s, int length) {
  // Also keeps the division below from meeting a zero span.
  if (s.high <= s.low || length <= 0) return 0;
  const long long span = static_cast<long long>(s.high) - s.low;
  // Multiplying before dividing keeps the fraction, and 64 bits hold the product. With range 0 to
  // 100, position 25 and length 200 this gives 25 * 200 / 100 = 50 pixels.
  return static_cast<int>((static_cast<long long>(s.pos) - s.low) * length / span);
}

void Paint(HWND hwnd, const ProgressState& s) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  // The whole client area must be filled here, since WM_ERASEBKGND is answered without erasing
  // anything.
  FillSolidRect(hdc, client, s.background == CLR_DEFAULT ? kDefaultBackground : s.background);
  RECT bar = client;
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & PBS_VERTICAL) {
    bar.top = bar.bottom - Filled(s, client.bottom - client.top);
  } else {
    bar.right = bar.left + Filled(s, client.right - client.left);
  }
  if (!IsRectEmpty(&bar)) FillSolidRect(hdc, bar, s.bar == CLR_DEFAULT ? kDefaultBar : s.bar);
  EndPaint(hwnd, &paint);
}

// Sets the position and returns the previous one, redrawing when it changed.
LRESULT MoveTo(HWND hwnd, ProgressState& s, long long pos) {
  const int previous = s.pos;
  s.pos = Clamp(s, pos);
  if (s.pos != previous) InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

LRESULT SetRange(HWND hwnd, ProgressState& s, int low, int high) {
  // Each old limit is packed as 16 bits; PBM_GETRANGE is the message that gives them in full.
  const LRESULT previous = MAKELPARAM(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
  s.low = low;
  s.high = high;
  // The old position may lie outside the new limits, so it is cut back before the redraw.
  s.pos = Clamp(s, s.pos);
  InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

// Past the top the position starts over from the bottom, as a bar that keeps going round.
LRESULT StepIt(HWND hwnd, ProgressState& s) {
  long long next = static_cast<long long>(s.pos) + s.step;
  const long long span = static_cast<long long>(s.high) - s.low;
  // Landing exactly on high does not wrap, so a full bar is shown before it starts over. An empty
  // or reversed range skips the wrap, which would divide by zero or less, and leaves the work to
  // MoveTo's clamp.
  if (span > 0 && (next > s.high || next < s.low)) {
    // The second % is for a negative step, as C++ remainders keep the sign. In 0 to 100, 95 + 10 =
    // 105 becomes 5, and 5 - 10 = -5 becomes 95.
    next = s.low + ((next - s.low) % span + span) % span;
  }
  return MoveTo(hwnd, s, next);
}

// colour refers to a field of the window's state, so the bar and the background share this code.
// The answer may be CLR_DEFAULT.
LRESULT SetColour(HWND hwnd, COLORREF& colour, LPARAM lparam) {
  const COLORREF previous = colour;
  colour = static_cast<COLORREF>(lparam);
  InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

}  // namespace

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The state must be attached before the lookup below. Messages that find no state get the
  // default handling.
  if (msg == WM_NCCREATE) AttachState<ProgressState>(hwnd);
  ProgressState* state = StateOf<ProgressState>(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wparam, lparam);
  ProgressState& s = *state;
  switch (msg) {
    case WM_NCDESTROY: DetachState<ProgressState>(hwnd); return DefWindowProc(hwnd, msg, wparam, lparam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, s); return 0;
    // This form carries limits of 0 to 65535 only; PBM_SETRANGE32 takes full signed ones.
    case PBM_SETRANGE: return SetRange(hwnd, s, LOWORD(lparam), HIWORD(lparam));
    case PBM_SETRANGE32: return SetRange(hwnd, s, static_cast<int>(wparam), static_cast<int>(lparam));
    case PBM_GETRANGE:
      if (auto* range = reinterpret_cast<PBRANGE*>(lparam)) *range = PBRANGE{s.low, s.high};
      return wparam ? s.low : s.high;
    case PBM_SETPOS: return MoveTo(hwnd, s, static_cast<int>(wparam));
    case PBM_GETPOS: return s.pos;
    // Widened before adding, so a large delta is clamped and cannot overflow; the cast to int lets
    // a negative delta move back.
    case PBM_DELTAPOS: return MoveTo(hwnd, s, static_cast<long long>(s.pos) + static_cast<int>(wparam));
    case PBM_SETSTEP: {
      const int previous = s.step;
      s.step = static_cast<int>(wparam);
      return previous;
    }
    case PBM_STEPIT: return StepIt(hwnd, s);
    case PBM_SETBARCOLOR: return SetColour(hwnd, s.bar, lparam);
    case PBM_SETBKCOLOR: return SetColour(hwnd, s.background, lparam);
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace vemo::controls
