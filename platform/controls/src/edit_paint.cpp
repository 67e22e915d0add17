// Painting an edit: the parent's brush and colours, the visible lines with the selection, the
// caret in its blink phase and the scroll bar.
#include <algorithm>
#include <utility>

#include <controls/edit.h>
#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/window.h>

#include "control_state.h"
#include "control_util.h"
#include "edit_view.h"

namespace vemo::controls {
namespace {

// The text colour and background an edit starts from. The parent may change them while it answers
// for its brush, and this white also serves as the light edge of the scroll bar's thumb.
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);

}  // namespace

void PaintEdit(HWND hwnd, EditState& state) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  const bool enabled = IsWindowEnabled(hwnd);
  // A read-only or disabled edit asks the parent as a static control does, and takes the face
  // colour when no brush comes back.
  const bool quiet = (style & ES_READONLY) || !enabled;
  // The colours are set before the parent is asked, so that its handler can still replace them in
  // the DC.
  SetTextColor(hdc, enabled ? kText : kGrayText);
  SetBkColor(hdc, quiet ? kFace : kWindow);
  SetBkMode(hdc, OPAQUE);
  if (HBRUSH brush = ParentBrush(hwnd, quiet ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, hdc)) {
    FillRect(hdc, &client, brush);
  } else {
    FillSolidRect(hdc, client, quiet ? kFace : kWindow);
  }
  if (style & WS_BORDER) Draw3dRect(hdc, client, kShadow, kShadow);

  const HGDIOBJ old_font = state.font ? SelectObject(hdc, state.font) : nullptr;
  // The font has to be in the DC by now, because building the view may measure the text with it.
  const EditView view(hwnd, state, hdc);
  const gdi::EditLayout& layout = view.layout();
  const RECT& box = view.box();
  // The clip keeps scrolled text out of the margins and the bar. It is undone before the bar is
  // drawn, as the bar lies outside the text box.
  const int saved = SaveDC(hdc);
  IntersectClipRect(hdc, box.left, box.top, box.right, box.bottom);
  // Without the focus the selection hides, unless the style keeps it.
  std::pair<int, int> selection{0, 0};
  if (state.focused || (style & ES_NOHIDESEL)) selection = std::minmax(state.current.anchor, state.current.caret);
  const auto [start, end] = selection;
  // One line beyond the whole ones, for the part line at the bottom: a box 50 pixels high with
  // 16-pixel lines holds 3 whole lines, and the fourth shows its top 2 pixels.
  const int last = std::min(layout.LineCount(), state.first_line + view.VisibleLines() + 1);
  for (int line = state.first_line; line < last; ++line) {
    const POINT at = view.LineOrigin(state, line);
    layout.DrawLine(hdc, line, at.x, at.y, start, end, kHighlightText, kHighlight);
  }
  if (state.focused && state.caret_visible) {
    const int line = layout.LineOf(state.current.caret);
    const POINT at = view.LineOrigin(state, line);
    // The caret takes the DC's text colour, so it follows a colour set by the parent.
    FillSolidRect(hdc, at.x + layout.CaretX(state.current.caret), at.y, kCaretWidth, layout.LineHeight(),
                  GetTextColor(hdc));
  }
  RestoreDC(hdc, saved);
  if (old_font) SelectObject(hdc, old_font);
  if (!IsRectEmpty(&view.bar())) {
    FillSolidRect(hdc, view.bar(), kTrack);
    const RECT thumb = view.Thumb(state);
    if (!IsRectEmpty(&thumb)) {
      FillSolidRect(hdc, thumb, kFace);
      Draw3dRect(hdc, thumb, kWindow, kShadow);
    }
  }
  EndPaint(hwnd, &paint);
}

}  // namespace vemo::controls
