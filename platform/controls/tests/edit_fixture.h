// Edit tests: a parent that records the edit's notifications and answers its colour requests,
// and small helpers to read the edit's text and selection.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <controls/edit.h>

#include "controls_fixture.h"

namespace vemo::controls::testing {

constexpr int kEditId = 100;

// What the edit's parent saw and how it answers. One per child process.
struct EditParentLog {
  std::vector<WORD> codes;  // notification codes from the edit, in order
  HBRUSH edit_brush = nullptr;
  COLORREF edit_text = RGB(0, 0, 0);
  HBRUSH static_brush = nullptr;
  COLORREF static_text = RGB(0, 0, 0);
};

inline EditParentLog& Seen() {
  static EditParentLog log;
  return log;
}

inline LRESULT EditParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kEditId) Seen().codes.push_back(HIWORD(wparam));
      return 0;
    case WM_CTLCOLOREDIT:
      if (!Seen().edit_brush) break;
      SetTextColor(reinterpret_cast<HDC>(wparam), Seen().edit_text);
      return reinterpret_cast<LRESULT>(Seen().edit_brush);
    case WM_CTLCOLORSTATIC:
      if (!Seen().static_brush) break;
      SetTextColor(reinterpret_cast<HDC>(wparam), Seen().static_text);
      return reinterpret_cast<LRESULT>(Seen().static_brush);
    default: break;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

inline int CountOf(WORD code) {
  int n = 0;
  for (WORD c : Seen().codes) n += c == code;
  return n;
}

// A parent at the fixture's place on the screen with one edit in it, laid out in a 24-pixel font
// so that glyphs are large enough to find.
struct EditWindow {
  HWND parent = nullptr;
  HWND edit = nullptr;
};

inline EditWindow MakeEdit(DWORD style, LPCWSTR text, RECT r = RECT{20, 20, 320, 60}) {
  EXPECT_TRUE(RegisterStandardControls());
  WNDCLASS wc{};
  wc.lpfnWndProc = EditParentProc;
  wc.lpszClassName = L"EditTestParent";
  wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
  RegisterClass(&wc);
  EditWindow w;
  w.parent = CreateWindowEx(0, L"EditTestParent", L"parent", WS_POPUP | WS_VISIBLE, kParentX, kParentY, 400, 300,
                            nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(w.parent);
  w.edit = MakeControl(w.parent, WC_EDIT, text, style, kEditId, r);
  const HFONT font = CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, 0, L"DejaVu Sans");
  SendMessage(w.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  Pump();
  Seen().codes.clear();
  return w;
}

inline std::wstring TextOf(HWND edit) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::pair<int, int> SelOf(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

inline void Select(HWND edit, int start, int end) { SendMessage(edit, EM_SETSEL, start, end); }

inline void Chars(HWND edit, std::wstring_view chars) {
  for (wchar_t c : chars) SendMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
}

inline void ReplaceSel(HWND edit, LPCWSTR text, bool can_undo = true) {
  SendMessage(edit, EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text));
}

// A key pressed while shift is held (or not).
inline void KeyWith(UINT vk, bool shift) {
  if (shift) win::InjectKey(WM_KEYDOWN, VK_SHIFT);
  Key(vk);
  if (shift) win::InjectKey(WM_KEYUP, VK_SHIFT);
  Pump();
}

class EditTest : public ControlsTest {};

}  // namespace vemo::controls::testing
