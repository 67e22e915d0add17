// Where input goes in the session: the foreground program's focus as another process sees it, a
// window that never takes activation, and the order of a key's character among posted messages.
#include <string>

#include <win/input.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

std::wstring g_chars;
int g_clicks = 0;

LRESULT RecordInput(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CHAR) g_chars.push_back(static_cast<wchar_t>(wparam));
  if (msg == WM_LBUTTONDOWN) ++g_clicks;
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

HWND Make(const wchar_t* cls, DWORD ex_style, DWORD style, RECT r, HWND parent = nullptr) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordInput;
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  return CreateWindowEx(ex_style, cls, cls, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                        parent ? reinterpret_cast<HMENU>(7) : nullptr, nullptr, nullptr);
}

class ForegroundInput : public SessionTest {};

TEST_F(ForegroundInput, AnotherProcessFindsTheForegroundThreadsActiveAndFocusWindows) {
  InChild([] {
    Channel handles;
    Channel done;
    const pid_t peer = Fork([&] {
      HWND frame = Make(L"Frame", 0, WS_POPUP, {0, 0, 800, 480});
      HWND field = Make(L"Field", 0, WS_CHILD | WS_VISIBLE, {10, 10, 200, 40}, frame);
      ShowWindow(frame, SW_SHOW);
      Drain();
      SetFocus(field);
      handles.Put(Number(frame));
      handles.Put(Number(field));
      handles.Put(GetCurrentThreadId());
      done.Get();
    });
    const HWND frame = Handle(handles.Get());
    const HWND field = Handle(handles.Get());
    const DWORD thread = static_cast<DWORD>(handles.Get());
    GUITHREADINFO info;
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetGUIThreadInfo(0, &info));
    EXPECT_EQ(info.cbSize, sizeof(info));
    EXPECT_EQ(info.hwndActive, frame);
    EXPECT_EQ(info.hwndFocus, field);
    ASSERT_TRUE(GetGUIThreadInfo(thread, &info));
    EXPECT_EQ(info.hwndFocus, field);
    // A thread that has neither the foreground nor the focus gets nothing.
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.hwndActive, nullptr);
    EXPECT_EQ(info.hwndFocus, nullptr);
    EXPECT_FALSE(GetGUIThreadInfo(0, nullptr));
    // Our own window in front: the focus of the other program no longer counts.
    HWND mine = Make(L"Mine", 0, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    SetForegroundWindow(mine);
    Drain();
    ASSERT_TRUE(GetGUIThreadInfo(0, &info));
    EXPECT_EQ(info.hwndActive, mine);
    EXPECT_EQ(info.hwndFocus, mine) << "the activated window took the focus; the field's does not count";
    done.Put(1);
    EXPECT_EQ(Join(peer), 0);
  });
}

TEST_F(ForegroundInput, ATapOnAWindowThatNeverActivatesLeavesTheForegroundAlone) {
  InChild([] {
    HWND front = Make(L"Front", 0, WS_POPUP | WS_VISIBLE, {0, 0, 800, 480});
    SetForegroundWindow(front);
    HWND pad = Make(L"Pad", WS_EX_TOPMOST | WS_EX_NOACTIVATE, WS_POPUP, {0, 300, 800, 480});
    ShowWindow(pad, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetForegroundWindow(), front);
    ASSERT_TRUE(InjectMouse(WM_LBUTTONDOWN, POINT{400, 400}, MK_LBUTTON));
    Drain();
    EXPECT_EQ(g_clicks, 1) << "the tap still reaches the window";
    EXPECT_EQ(GetForegroundWindow(), front);
    // An ordinary window is activated by a tap, as before.
    ASSERT_TRUE(InjectMouse(WM_LBUTTONDOWN, POINT{400, 100}, MK_LBUTTON));
    Drain();
    EXPECT_EQ(GetForegroundWindow(), front);
    SetWindowLongPtr(pad, GWL_EXSTYLE, WS_EX_TOPMOST);
    ASSERT_TRUE(InjectMouse(WM_LBUTTONDOWN, POINT{400, 400}, MK_LBUTTON));
    Drain();
    EXPECT_EQ(GetForegroundWindow(), pad);
  });
}

TEST_F(ForegroundInput, AKeysCharacterComesBeforeMessagesPostedAfterTheKey) {
  InChild([] {
    HWND field = Make(L"Field", 0, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // What another program posts: a Back key, then a character, while the receiver is busy.
    PostMessage(field, WM_CHAR, L'a', 1);
    PostMessage(field, WM_KEYDOWN, VK_BACK, 1);
    PostMessage(field, WM_KEYUP, VK_BACK, 0);
    PostMessage(field, WM_CHAR, L'b', 1);
    Drain();
    EXPECT_EQ(g_chars, std::wstring(L"a\bb"));
  });
}

}  // namespace
}  // namespace vemo::win::testing
