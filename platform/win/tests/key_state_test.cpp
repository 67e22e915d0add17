// Key states follow the key messages the thread takes from its queue; typed characters and the
// dialog's Tab key depend on them.
#include <string>
#include <vector>

#include <win/dialog.h>
#include <win/input.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

// Injects key messages and takes them off the queue step by step, so that each key is interpreted
// with the modifiers as they stood at that moment. The first test gathers the resulting WM_CHAR
// characters here through its window procedure and then reads the key states directly. The second
// passes the messages through IsDialogMessage and watches the focus move among three child
// windows.
std::wstring g_typed;

LRESULT Typist(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CHAR) g_typed.push_back(static_cast<wchar_t>(wparam));
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

HWND MakeTypist() {
  WNDCLASS wc{};
  wc.lpfnWndProc = Typist;
  wc.lpszClassName = L"Typist";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(0, L"Typist", L"Typist", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
  // Injected keys go to the focus window of the foreground, so both calls are needed before
  // typing.
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  return hwnd;
}

class KeyState : public SessionTest {};

TEST_F(KeyState, ShiftAndCapsLockShapeTheTypedCharacters) {
  InChild([] {
    MakeTypist();
    struct Step {
      UINT msg;
      UINT vk;
    };
    // Caps Lock toggles on its key-down and stays on after the key-up. Shift then reverses it for
    // letters, so D comes out as d, while the digit 2 is unaffected by Caps Lock.
    const std::vector<Step> steps = {
        {WM_KEYDOWN, 'A'},        {WM_KEYUP, 'A'},         // a
        {WM_KEYDOWN, VK_SHIFT},   {WM_KEYDOWN, 'B'},       // B
        {WM_KEYUP, 'B'},          {WM_KEYDOWN, '1'},       // !
        {WM_KEYUP, '1'},          {WM_KEYUP, VK_SHIFT},    //
        {WM_KEYDOWN, VK_CAPITAL}, {WM_KEYUP, VK_CAPITAL},  // Caps Lock on
        {WM_KEYDOWN, 'C'},        {WM_KEYUP, 'C'},         // C
        {WM_KEYDOWN, VK_SHIFT},   {WM_KEYDOWN, 'D'},       // d
        {WM_KEYUP, 'D'},          {WM_KEYUP, VK_SHIFT},    //
        {WM_KEYDOWN, '2'},        {WM_KEYUP, '2'},         // 2
    };
    g_typed.clear();
    for (const Step& s : steps) {
      ASSERT_TRUE(InjectKey(s.msg, s.vk));
      Drain();
    }
    EXPECT_EQ(g_typed, L"aB!Cd2");
    // Bit 0x8000 tells whether the key is down, bit 1 whether it is toggled on.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    ASSERT_TRUE(InjectKey(WM_KEYDOWN, VK_SHIFT));
    Drain();
    // The result is a signed 16-bit value, so the down bit makes it negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  });
}

TEST_F(KeyState, ShiftTabMovesTheDialogFocusBackwards) {
  InChild([] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"Field";
    RegisterClass(&wc);
    HWND dialog = CreateWindowEx(0, L"Field", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND fields[3];
    for (int i = 0; i < 3; ++i)
      fields[i] = CreateWindowEx(0, L"Field", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10 + 40 * i, 100, 30, dialog,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(100 + i)), nullptr, nullptr);
    SetForegroundWindow(dialog);
    // Starting in the middle leaves room to move both ways.
    SetFocus(fields[1]);
    auto press = [&](UINT msg, UINT vk) {
      ASSERT_TRUE(InjectKey(msg, vk));
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        // A message the dialog code has used, such as Tab, must not be dispatched as well.
        if (!IsDialogMessage(dialog, &m)) DispatchMessage(&m);
      }
    };
    // Tab follows creation order; Shift+Tab retraces it backwards.
    press(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), fields[2]);
    // Shift stays down over two Tabs, taking the focus from 2 to 1 to 0; no Tab key-up is needed
    // between them.
    press(WM_KEYDOWN, VK_SHIFT);
    press(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), fields[1]);
    press(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), fields[0]);
    // Once Shift is released, Tab goes forwards again, from 0 to 1.
    press(WM_KEYUP, VK_SHIFT);
    press(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), fields[1]);
  });
}

}  // namespace
}  // namespace vemo::win::testing
