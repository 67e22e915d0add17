// The message box window and its modal loop.
#include <controls/message_box.h>

#include <strings.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include <controls/controls.h>
#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_util.h"

namespace vemo::controls {
namespace {

// MessageBoxW shows a popup with a text and one or two buttons and runs its own message loop until
// there is an answer. The answer is BoxState::result: 0 keeps the loop going, and a button's
// WM_COMMAND in BoxProc or a key judged by KeyAnswer sets it to a button id. Guard objects disable
// the owner meanwhile and take the box down, in an order that lets the owner become active again.
// An answer preset in the environment skips the window altogether.
constexpr int kScreenWidth = 800, kScreenHeight = 480;
constexpr int kBoxWidth = 480, kBoxHeight = 220;
constexpr int kCaptionHeight = 32;
constexpr int kButtonWidth = 120, kButtonHeight = 44, kButtonGap = 40;
constexpr COLORREF kCaptionBar = RGB(0, 0, 128);

struct Choices {
  std::vector<int> buttons;  // left to right
  int default_button = 0;
  int escape = 0;
};

Choices ChoicesFor(UINT type) {
  Choices c;
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
      c.buttons = {IDYES, IDNO};
      c.escape = IDNO;
      break;
    case MB_OKCANCEL:
      c.buttons = {IDOK, IDCANCEL};
      c.escape = IDCANCEL;
      break;
    // A type other than the two above gets a single OK button, which is also what Escape then
    // answers.
    default:
      c.buttons = {IDOK};
      c.escape = IDOK;
      break;
  }
  // MB_DEFBUTTON2 counts only if there is a second button: with MB_YESNO it makes No the default,
  // with a lone OK it changes nothing.
  c.default_button = (type & MB_DEFBUTTON2) && c.buttons.size() > 1 ? c.buttons[1] : c.buttons[0];
  return c;
}

LPCWSTR LabelOf(int id) {
  switch (id) {
    case IDYES: return L"Yes";
    case IDNO: return L"No";
    case IDCANCEL: return L"Cancel";
    default: return L"OK";
  }
}

// The answer VEMO_MESSAGE_BOX_ANSWER gives, or 0 when it is not set.
int PresetAnswer(const Choices& choices) {
  const char* answer = std::getenv("VEMO_MESSAGE_BOX_ANSWER");
  // An empty value counts as not set, so the box is shown.
  if (!answer || !*answer) return 0;
  struct Word {
    const char* word;
    int id;
  };
  for (const Word& w : {Word{"ok", IDOK}, Word{"cancel", IDCANCEL}, Word{"yes", IDYES}, Word{"no", IDNO}}) {
    if (::strcasecmp(answer, w.word) != 0) continue;
    for (int id : choices.buttons) {
      if (id == w.id) return id;
    }
  }
  // A word that names none of this box's buttons, or that is not known, still answers: "yes" for
  // an OK and Cancel box gives IDCANCEL. With the variable set, no box can wait for input.
  return choices.escape;
}

struct BoxState {
  std::wstring caption;
  int result = 0;
};

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Null while the window is being created and again while it is destroyed, since BoxWindow sets
  // the pointer after the one and clears it before the other. Each use below therefore checks it.
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
      // A non-zero lparam is the control's window, so commands from menus or accelerators do not
      // end the box. The low word is the id that MakeChild gave the button.
      if (state && HIWORD(wparam) == BN_CLICKED && lparam) state->result = LOWORD(wparam);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      FillSolidRect(hdc, client, kFace);
      Draw3dRect(hdc, client, RGB(255, 255, 255), RGB(0, 0, 0));
      // Kept one pixel inside the client area so that the caption bar does not cover the raised
      // edge.
      RECT bar{client.left + 1, client.top + 1, client.right - 1, client.top + kCaptionHeight};
      FillSolidRect(hdc, bar, kCaptionBar);
      if (state) {
        bar.left += 8;
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        DrawText(hdc, state->caption.c_str(), static_cast<int>(state->caption.size()), &bar,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_CLOSE: return 0;  // only the buttons and keys end the box
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

bool RegisterBoxClass() {
  WNDCLASS existing{};
  // The class stays registered after the first box, and registering it a second time would fail.
  if (GetClassInfo(nullptr, kMessageBoxClass, &existing)) return true;
  WNDCLASS wc{};
  wc.lpfnWndProc = BoxProc;
  wc.lpszClassName = kMessageBoxClass;
  return RegisterClass(&wc) != 0;
}

// Callers may pass a child window, but it is the top-level window that has to be disabled and
// later brought forward. The climb stops after 64 parents, and null stays null.
HWND TopLevelOf(HWND hwnd) {
  for (int depth = 0; hwnd && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) && depth < 64; ++depth) {
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

HWND MakeChild(HWND box, LPCWSTR cls, LPCWSTR text, DWORD style, int id, int x, int y, int w, int h) {
  return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, box,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

// Enables the owner again and gives it back the foreground when the box goes.
class OwnerDisabled {
 public:
  // Remembers whether the owner was enabled. One that was already disabled, for example by another
  // box, stays disabled when this one ends.
  explicit OwnerDisabled(HWND owner) : owner_(owner), disabled_(owner && IsWindowEnabled(owner)) {
    if (disabled_) EnableWindow(owner_, FALSE);
  }
  ~OwnerDisabled() {
    if (disabled_) EnableWindow(owner_, TRUE);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  HWND owner_;
  bool disabled_;
};

class BoxWindow {
 public:
  BoxWindow(HWND owner, BoxState& state) {
    hwnd_ = CreateWindowEx(0, kMessageBoxClass, state.caption.c_str(), WS_POPUP, (kScreenWidth - kBoxWidth) / 2,
                           (kScreenHeight - kBoxHeight) / 2, kBoxWidth, kBoxHeight, owner, nullptr, nullptr, nullptr);
    if (hwnd_) SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  }
  ~BoxWindow() {
    // The window may be gone already, for instance destroyed together with its owner, which also
    // ends the loop.
    if (hwnd_ && IsWindow(hwnd_)) {
      SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
      DestroyWindow(hwnd_);
    }
  }
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Called for Return and Escape only. Return answers with the button that has the focus, so moving
// the focus changes the answer, and falls back to the default button when the focus is elsewhere.
int KeyAnswer(HWND box, const Choices& choices, UINT vk) {
  if (vk == VK_ESCAPE) return choices.escape;
  const HWND focus = GetFocus();
  if (focus && GetParent(focus) == box) {
    for (int id : choices.buttons) {
      if (GetDlgCtrlID(focus) == id) return id;
    }
  }
  return choices.default_button;
}

}  // namespace
}  // namespace vemo::controls

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  using namespace vemo::controls;
  const Choices choices = ChoicesFor(type);
  // Checked before any window is made, so the focus and the owner are left alone.
  if (const int preset = PresetAnswer(choices)) return preset;
  if (!RegisterStandardControls() || !RegisterBoxClass()) return 0;

  owner = TopLevelOf(owner);
  BoxState state;
  state.caption = caption ? caption : L"";
  // Read before the box exists, since showing it moves the focus to one of its buttons.
  const HWND focus_before = GetFocus();
  int result = 0;
  {
    BoxWindow box(owner, state);
    if (!box.hwnd()) return 0;
    // Declared after the box: the owner is enabled again before the box goes, so that it can take
    // the activation back.
    OwnerDisabled disabled(owner);
    const HWND hwnd = box.hwnd();
    MakeChild(hwnd, WC_STATIC, text ? text : L"", SS_CENTER, -1, 16, kCaptionHeight + 12, kBoxWidth - 32,
              kBoxHeight - kCaptionHeight - kButtonHeight - 36);
    const int count = static_cast<int>(choices.buttons.size());
    // Centres the row of buttons: two take 2 * 120 + 40 = 280 of the 480, so they start at 100 and
    // 260; a single one starts at 180.
    int x = (kBoxWidth - count * kButtonWidth - (count - 1) * kButtonGap) / 2;
    HWND default_button = nullptr;
    for (int id : choices.buttons) {
      const bool is_default = id == choices.default_button;
      const HWND button =
          MakeChild(hwnd, WC_BUTTON, LabelOf(id), (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, id, x,
                    kBoxHeight - kButtonHeight - 16, kButtonWidth, kButtonHeight);
      if (is_default) default_button = button;
      x += kButtonWidth + kButtonGap;
    }
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    if (default_button) SetFocus(default_button);

    // The first function says whether to keep waiting and also stops if the window is destroyed.
    // The second sees each message first and returns true for one that it has dealt with.
    RunModalLoop([&] { return state.result == 0 && IsWindow(hwnd); },
                 [&](MSG& msg) {
                   // Input meant for the owner's windows goes nowhere while the box is up, even
                   // for those of its children that are enabled themselves.
                   const bool input = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                                      (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST);
                   if (input && owner && (msg.hwnd == owner || IsChild(owner, msg.hwnd))) {
                     // A tap on the owner may have made it the foreground window: the box stays on top.
                     if (msg.message == WM_LBUTTONDOWN && GetForegroundWindow() != hwnd) {
                       SetForegroundWindow(hwnd);
                       if (default_button) SetFocus(default_button);
                     }
                     return true;
                   }
                   // Only Return and Escape pressed in the box or its buttons are handled here.
                   // Other input takes its normal way, and that is how a tapped button comes to
                   // send its WM_COMMAND.
                   if (msg.message != WM_KEYDOWN || (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd))) return false;
                   if (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE) return false;
                   state.result = KeyAnswer(hwnd, choices, static_cast<UINT>(msg.wParam));
                   return true;
                 });
    // Without an answer the box was destroyed from outside, and that counts as Escape. A result of
    // 0 is thus left to mean that the box could not be shown.
    result = state.result ? state.result : choices.escape;
  }
  if (owner && IsWindow(owner)) SetForegroundWindow(owner);
  // The window may have been destroyed or disabled while the box was up. This follows
  // SetForegroundWindow because activating the owner can itself move the focus.
  if (focus_before && IsWindow(focus_before) && IsWindowEnabled(focus_before)) SetFocus(focus_before);
  return result;
}
