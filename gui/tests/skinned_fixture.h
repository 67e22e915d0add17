// Skinned-control tests run in a forked child inside a private session on the headless display.
// The child makes a parent window that records what its controls post and send to it, and paints
// synthetic skin images whose pixels say where they came from.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <mfc/wnd.h>
#include <support/window_session.h>

#include "gui_window_fixture.h"

namespace vemo::gui::testing {

struct Heard {
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

// A top-level window that keeps every command and press notification its children give it.
class CRecordingParent : public CWnd {
 public:
  std::vector<Heard> heard;

  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override {
    heard.push_back({WM_COMMAND, wparam, lparam});
    return TRUE;
  }
  static const CMessageMap& GetThisMessageMap() {
    static const CMessageMap map{&CWnd::GetThisMessageMap(),
                                 {
                                     On::Message<&CRecordingParent::OnPress>(0x592),
                                     On::Message<&CRecordingParent::OnRelease>(0x593),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

  // The messages among `heard` with this number.
  std::vector<Heard> Of(UINT msg) const {
    std::vector<Heard> out;
    for (const Heard& h : heard) {
      if (h.msg == msg) out.push_back(h);
    }
    return out;
  }
  // Press notifications, in order: 'D' for down, 'U' for up.
  std::string Presses() const {
    std::string out;
    for (const Heard& h : heard) {
      if (h.msg == 0x592) out += 'D';
      if (h.msg == 0x593) out += 'U';
    }
    return out;
  }

 protected:
  LRESULT OnPress(WPARAM w, LPARAM l) {
    heard.push_back({0x592, w, l});
    return 0;
  }
  LRESULT OnRelease(WPARAM w, LPARAM l) {
    heard.push_back({0x593, w, l});
    return 0;
  }
};

// Where the parent sits on the screen; child points are offset by it.
constexpr int kParentX = 100, kParentY = 50;

inline bool MakeParent(CRecordingParent& parent) {
  const bool made = parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, kParentX, kParentY, 400, 300, nullptr,
                                    nullptr) != FALSE;
  ::SetForegroundWindow(parent.m_hWnd);
  return made;
}

// A mouse event at a point of the parent's client area.
inline void ParentMouse(UINT msg, int x, int y) { Mouse(msg, kParentX + x, kParentY + y); }

// A new bitmap of w x h whose pixels are colour(x, y).
inline HBITMAP MakeImage(int w, int h, const std::function<COLORREF(int, int)>& colour) {
  HBITMAP bitmap = ::CreateBitmap(w, h, 1, 32, nullptr);
  HDC dc = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ old = ::SelectObject(dc, bitmap);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ::SetPixel(dc, x, y, colour(x, y));
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return bitmap;
}

inline HBITMAP MakeSolid(int w, int h, COLORREF colour) {
  return MakeImage(w, h, [colour](int, int) { return colour; });
}

inline bool IsLiveBitmap(HBITMAP b) {
  BITMAP info{};
  return ::GetObject(b, sizeof info, &info) == static_cast<int>(sizeof info);
}

using SkinnedTest = test::WindowSessionTest;

}  // namespace vemo::gui::testing
