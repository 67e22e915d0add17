// The "EDIT" class. The text lives in the control's state; the window's own title follows every
// change so that other processes reading the title see what the edit holds.
#include <base/strings.h>
#include <controls/edit.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"
#include "control_util.h"
#include "edit_view.h"

namespace vemo::controls {
namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kNoLimit = 0x7FFFFFFE;
constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kBlinkMs = 500;

bool IsMultiline(HWND hwnd) { return StyleOf(hwnd) & ES_MULTILINE; }
bool IsReadOnly(HWND hwnd) { return StyleOf(hwnd) & ES_READONLY; }

int Length(const EditState& state) { return static_cast<int>(state.current.text.size()); }

std::pair<int, int> Selection(const EditState& state) { return std::minmax(state.current.anchor, state.current.caret); }

// Shows the change: the caret steady while the user works, the caret in view, a fresh picture.
void Refresh(HWND hwnd, EditState& state, bool follow_caret) {
  FontDc dc(state.font);
  EditView view(hwnd, state, dc.get());
  if (follow_caret) {
    view.ScrollToCaret(state);
  } else {
    view.ClampScroll(state);
  }
  state.caret_visible = true;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The text changed: the title follows, the parent hears of it.
void TextChanged(HWND hwnd, EditState& state) {
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.current.text.c_str()));
  Refresh(hwnd, state, true);
  NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with as much of the text as the limit leaves room for. The parent hears
// EN_MAXTEXT when some was refused. True when the text changed.
bool ReplaceSelection(HWND hwnd, EditState& state, std::wstring_view insert, bool keep_undo) {
  const auto [start, end] = Selection(state);
  const long room = std::max(0L, static_cast<long>(state.limit) - (Length(state) - (end - start)));
  const bool refused = static_cast<long>(insert.size()) > room;
  if (refused) {
    insert = insert.substr(0, static_cast<std::size_t>(room));
    // Half a line break would leave a stray character.
    if (!insert.empty() && insert.back() == L'\r') insert.remove_suffix(1);
  }
  if (insert.empty() && start == end) {
    if (refused) NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  if (keep_undo) {
    state.undo = state.current;
  } else {
    state.undo.reset();
  }
  state.current.text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
  state.current.anchor = state.current.caret = start + static_cast<int>(insert.size());
  state.modified = true;
  if (refused) NotifyParent(hwnd, EN_MAXTEXT);
  TextChanged(hwnd, state);
  return true;
}

// Deletes the selection, or the character next to the caret when nothing is selected.
void Erase(HWND hwnd, EditState& state, bool forward) {
  if (state.current.anchor == state.current.caret) {
    FontDc dc(state.font);
    const EditView view(hwnd, state, dc.get());
    state.current.anchor = view.layout().NextCaretIndex(state.current.caret, forward);
  }
  ReplaceSelection(hwnd, state, L"", true);
}

void Type(HWND hwnd, EditState& state, wchar_t c) {
  if (IsReadOnly(hwnd)) return;
  const bool multiline = IsMultiline(hwnd);
  if (c == L'\b') {
    Erase(hwnd, state, false);
  } else if (c == L'\r' || c == L'\n') {
    if (multiline) ReplaceSelection(hwnd, state, L"\r\n", true);
  } else if (c == L'\t') {
    if (multiline) ReplaceSelection(hwnd, state, L"\t", true);
  } else if (c >= 0x20 && c != 0x7F) {
    ReplaceSelection(hwnd, state, std::wstring_view(&c, 1), true);
  }
}

// The end of a line as the caret sees it: a line broken by wrapping ends before its trailing
// space, since the position after it is the start of the next line.
int VisibleLineEnd(const gdi::EditLayout& layout, int line) {
  const int end = layout.LineEnd(line);
  if (line + 1 < layout.LineCount() && layout.LineStart(line + 1) == end && end > layout.LineStart(line)) {
    return layout.NextCaretIndex(end, false);
  }
  return end;
}

void MoveCaret(HWND hwnd, EditState& state, UINT vk) {
  const bool extend = GetKeyState(VK_SHIFT) < 0;
  FontDc dc(state.font);
  const EditView view(hwnd, state, dc.get());
  const gdi::EditLayout& layout = view.layout();
  const auto [start, end] = Selection(state);
  int& caret = state.current.caret;
  const int line = layout.LineOf(caret);
  const bool multiline = view.multiline();
  switch (vk) {
    case VK_LEFT: caret = (!extend && start != end) ? start : layout.NextCaretIndex(caret, false); break;
    case VK_RIGHT: caret = (!extend && start != end) ? end : layout.NextCaretIndex(caret, true); break;
    case VK_HOME: caret = layout.LineStart(line); break;
    case VK_END: caret = VisibleLineEnd(layout, line); break;
    case VK_UP:
    case VK_DOWN: {
      const bool up = vk == VK_UP;
      if (!multiline) {
        caret = layout.NextCaretIndex(caret, !up);
        break;
      }
      const int target = up ? line - 1 : line + 1;
      if (target < 0 || target >= layout.LineCount()) break;
      const int x = view.LineOffset(line) + layout.CaretX(caret);
      caret = layout.IndexAt(target, x - view.LineOffset(target));
      break;
    }
    default: return;
  }
  if (!extend) state.current.anchor = caret;
  view.ScrollToCaret(state);
  state.caret_visible = true;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void KeyDown(HWND hwnd, EditState& state, UINT vk) {
  if (vk == VK_DELETE) {
    if (!IsReadOnly(hwnd)) Erase(hwnd, state, true);
    return;
  }
  MoveCaret(hwnd, state, vk);
}

void PointerAt(HWND hwnd, EditState& state, POINT client, bool extend) {
  FontDc dc(state.font);
  const EditView view(hwnd, state, dc.get());
  state.current.caret = view.HitTest(state, client);
  if (!extend) state.current.anchor = state.current.caret;
  view.ScrollToCaret(state);
  state.caret_visible = true;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// A tap on the scroll bar: on the thumb it takes hold of it, above or below it turns a page.
// True when the point is on the bar.
bool ScrollBarTap(HWND hwnd, EditState& state, POINT client) {
  FontDc dc(state.font);
  const EditView view(hwnd, state, dc.get());
  if (!PtInRect(&view.bar(), client)) return false;
  const RECT thumb = view.Thumb(state);
  if (IsRectEmpty(&thumb)) return true;
  if (client.y < thumb.top) {
    state.first_line -= view.VisibleLines();
  } else if (client.y >= thumb.bottom) {
    state.first_line += view.VisibleLines();
  } else {
    state.thumb_grab = client.y - thumb.top;
    SetCapture(hwnd);
  }
  view.ClampScroll(state);
  InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

void DragThumb(HWND hwnd, EditState& state, POINT client) {
  FontDc dc(state.font);
  const EditView view(hwnd, state, dc.get());
  state.first_line = view.FirstLineForThumbAt(client.y - state.thumb_grab);
  view.ClampScroll(state);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void SetText(HWND hwnd, EditState& state, LPCWSTR text) {
  state.current = EditText{text ? text : L"", 0, 0};
  state.undo.reset();
  state.modified = false;
  state.first_line = 0;
  state.scroll_x = 0;
  TextChanged(hwnd, state);
}

void SetSelection(HWND hwnd, EditState& state, int start, int end) {
  const int length = Length(state);
  if (start < 0) {
    state.current.anchor = state.current.caret;
  } else {
    if (end < 0 || end > length) end = length;
    FontDc dc(state.font);
    const EditView view(hwnd, state, dc.get());
    state.current.anchor = view.layout().SnapToCaretIndex(std::min(start, length));
    state.current.caret = view.layout().SnapToCaretIndex(end);
  }
  Refresh(hwnd, state, true);
}

void Undo(HWND hwnd, EditState& state) {
  if (!state.undo) return;
  std::swap(*state.undo, state.current);
  state.modified = true;
  TextChanged(hwnd, state);
}

void ScrollLines(HWND hwnd, EditState& state, int columns, int lines) {
  FontDc dc(state.font);
  const EditView view(hwnd, state, dc.get());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc.get(), &metrics);
  state.first_line += lines;
  state.scroll_x += columns * metrics.tmAveCharWidth;
  view.ClampScroll(state);
  InvalidateRect(hwnd, nullptr, FALSE);
}

int FirstVisible(HWND hwnd, EditState& state) {
  if (IsMultiline(hwnd)) return state.first_line;
  FontDc dc(state.font);
  const EditView view(hwnd, state, dc.get());
  return view.HitTest(state, POINT{view.box().left, view.box().top});
}

void Focus(HWND hwnd, EditState& state, bool gained) {
  state.focused = gained;
  state.caret_visible = true;
  if (gained) {
    SetTimer(hwnd, kCaretTimer, kBlinkMs, nullptr);
  } else {
    KillTimer(hwnd, kCaretTimer);
    state.dragging = false;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

UINT DialogCode(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  UINT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
  if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT GetText(const EditState& state, WPARAM capacity, LPARAM out_param) {
  return CopyText(state.current.text, reinterpret_cast<LPWSTR>(out_param), capacity);
}

LRESULT GetSelection(const EditState& state, WPARAM start_out, LPARAM end_out) {
  const auto [start, end] = Selection(state);
  if (auto* p = reinterpret_cast<DWORD*>(start_out)) *p = static_cast<DWORD>(start);
  if (auto* p = reinterpret_cast<DWORD*>(end_out)) *p = static_cast<DWORD>(end);
  return MAKELONG(static_cast<WORD>(std::min(start, 0xFFFF)), static_cast<WORD>(std::min(end, 0xFFFF)));
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    AttachState<EditState>(hwnd);
    EditState& state = *StateOf<EditState>(hwnd);
    state.limit = kDefaultLimit;
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lparam);
    if (create && create->lpszName) state.current.text = create->lpszName;
    return DefWindowProc(hwnd, msg, wparam, lparam);
  }
  EditState* found = StateOf<EditState>(hwnd);
  if (!found) return DefWindowProc(hwnd, msg, wparam, lparam);
  EditState& state = *found;
  switch (msg) {
    case WM_NCDESTROY: DetachState<EditState>(hwnd); return DefWindowProc(hwnd, msg, wparam, lparam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintEdit(hwnd, state); return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_SETTEXT: SetText(hwnd, state, reinterpret_cast<LPCWSTR>(lparam)); return TRUE;
    case WM_GETTEXT: return GetText(state, wparam, lparam);
    case WM_GETTEXTLENGTH: return Length(state);
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      Refresh(hwnd, state, false);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_SIZE: Refresh(hwnd, state, false); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFOCUS: Focus(hwnd, state, true); return 0;
    case WM_KILLFOCUS: Focus(hwnd, state, false); return 0;
    case WM_TIMER:
      if (wparam != kCaretTimer) return 0;
      state.caret_visible = !state.caret_visible;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_CHAR: Type(hwnd, state, static_cast<wchar_t>(wparam)); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, state, static_cast<UINT>(wparam)); return 0;
    case WM_LBUTTONDOWN:
      if (ScrollBarTap(hwnd, state, PointOf(lparam))) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      PointerAt(hwnd, state, PointOf(lparam), (wparam & MK_SHIFT) != 0);
      SetCapture(hwnd);
      state.dragging = true;
      return 0;
    case WM_MOUSEMOVE:
      if (state.thumb_grab >= 0 && GetCapture() == hwnd) DragThumb(hwnd, state, PointOf(lparam));
      if (state.dragging && GetCapture() == hwnd) PointerAt(hwnd, state, PointOf(lparam), true);
      return 0;
    case WM_LBUTTONUP:
      if (state.dragging || state.thumb_grab >= 0) {
        state.thumb_grab = -1;
        state.dragging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      state.dragging = false;
      state.thumb_grab = -1;
      return 0;

    case EM_GETSEL: return GetSelection(state, wparam, lparam);
    case EM_SETSEL: SetSelection(hwnd, state, static_cast<int>(wparam), static_cast<int>(lparam)); return 0;
    case EM_REPLACESEL:
      ReplaceSelection(hwnd, state, lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"", wparam != 0);
      return 0;
    case EM_LIMITTEXT:
      state.limit = wparam == 0 ? kNoLimit : static_cast<int>(std::min<WPARAM>(wparam, kNoLimit));
      return 0;
    case EM_GETLIMITTEXT: return state.limit;
    case EM_GETLINECOUNT: {
      FontDc dc(state.font);
      return EditView(hwnd, state, dc.get()).layout().LineCount();
    }
    case EM_LINESCROLL:
      if (!IsMultiline(hwnd)) return FALSE;
      ScrollLines(hwnd, state, static_cast<int>(wparam), static_cast<int>(lparam));
      return TRUE;
    case EM_SCROLLCARET: Refresh(hwnd, state, true); return TRUE;
    case EM_GETFIRSTVISIBLELINE: return FirstVisible(hwnd, state);
    case EM_GETMODIFY: return state.modified;
    case EM_SETMODIFY: state.modified = wparam != 0; return 0;
    case EM_CANUNDO: return state.undo.has_value();
    case EM_UNDO:
      if (!state.undo) return FALSE;
      Undo(hwnd, state);
      return TRUE;
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(hwnd);
      SetWindowLongPtr(hwnd, GWL_STYLE, wparam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace vemo::controls
