// Handler tables: lookup through the class chain, commands by id and code, registered messages,
// timers on the fake message clock, binding objects to windows.
#include <string>
#include <vector>

#include <controls/button.h>
#include <mfc/wnd.h>
#include <sys/clock.h>
#include <win/input.h>

#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

// Sends messages to windows whose classes carry handler tables and reads from a log of strings
// which handlers ran and in what order. GetThisMessageMap builds a class's table once and links it
// to the base class's; the virtual GetMessageMap hands out the table of the object's real class,
// where the lookup starts. Base and derived handlers write to the same inherited log, so a call
// passed up to the base shows in its place. Other tests step timers with a fake clock, follow the
// tie between CWnd objects and window handles, and let a control answer a notification before its
// parent's table.
constexpr UINT WM_PRIVATE = WM_USER + 7;
UINT g_registered = 0;  // holds the registered number, as a program's static would

class CBaseWnd : public CWnd {
 public:
  std::vector<std::string> log;

  static const CMessageMap& GetThisMessageMap() {
    // The table keeps a pointer to the base's table; both are function statics, so the link stays
    // good for as long as windows need it.
    static const CMessageMap map{&CWnd::GetThisMessageMap(),
                                 {
                                     On::Message<&CBaseWnd::OnPrivate>(WM_PRIVATE),
                                     On::Command<&CBaseWnd::OnApply>(100),
                                     On::Timer<&CBaseWnd::OnTimer>(),
                                     On::LButtonDown<&CBaseWnd::OnLButtonDown>(),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  LRESULT OnPrivate(WPARAM w, LPARAM l) {
    log.push_back("base private " + std::to_string(w) + "," + std::to_string(l));
    // Not 0, so the sender can tell this answer from that of the default procedure.
    return 11;
  }
  void OnApply() { log.push_back("base apply"); }
  void OnTimer(UINT_PTR id) { log.push_back("base timer " + std::to_string(id)); }
  void OnLButtonDown(UINT, CPoint point) {
    log.push_back("base down " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
};

class CDerivedWnd : public CBaseWnd {
 public:
  static const CMessageMap& GetThisMessageMap() {
    // Two entries share id 100: the one without a code takes BN_CLICKED, the other only code
    // 0x300. The Notify entry names the code, 42, before the id, 300.
    static const CMessageMap map{&CBaseWnd::GetThisMessageMap(),
                                 {
                                     On::Command<&CDerivedWnd::OnApply>(100),
                                     On::Command<&CDerivedWnd::OnChanged>(100, 0x300),
                                     On::CommandRange<&CDerivedWnd::OnPreset>(200, 205),
                                     On::Registered<&CDerivedWnd::OnRegistered>(g_registered),
                                     On::LButtonDown<&CDerivedWnd::OnLButtonDown>(),
                                     On::Notify<&CDerivedWnd::OnNotifyClick>(42, 300),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  // Not virtual: it replaces the base's handler only because this class's table is searched first.
  void OnApply() { log.push_back("derived apply"); }
  void OnChanged() { log.push_back("derived changed"); }
  // One handler serves the whole range, so it is given the id to tell the commands apart.
  void OnPreset(UINT id) { log.push_back("preset " + std::to_string(id)); }
  LRESULT OnRegistered(WPARAM w, LPARAM) {
    log.push_back("registered " + std::to_string(w));
    return 5;
  }
  void OnLButtonDown(UINT flags, CPoint point) {
    log.push_back("derived down");
    CBaseWnd::OnLButtonDown(flags, point);  // the base's handler is still there to call
  }
  // The answer to WM_NOTIFY goes back through the pointer, and SendMessage returns it as 77.
  void OnNotifyClick(NMHDR* header, LRESULT* result) {
    log.push_back("notify from " + std::to_string(header->idFrom));
    *result = 77;
  }
};

CRect Rect(int l, int t, int r, int b) { return CRect(l, t, r, b); }

class MessageMapTest : public WindowTest {};

TEST_F(MessageMapTest, MessagesReachTheMostDerivedHandlerAndFallBackToTheBaseTable) {
  InChild([] {
    // The table names g_registered and is built on first use, so the number has to be there before
    // a CDerivedWnd window is.
    g_registered = ::RegisterWindowMessage(L"VEMO_TEST_MESSAGE");
    ASSERT_NE(g_registered, 0u);
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"derived", WS_POPUP, Rect(0, 0, 100, 100), nullptr, 0));
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);

    // Only the base table has WM_PRIVATE; its result comes back to the sender.
    EXPECT_EQ(wnd.SendMessage(WM_PRIVATE, 3, 4), 11);
    // The derived table's entry for id 100 hides the base's; the code tells commands apart.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), 0);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0x300), 0);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(203, BN_CLICKED), 0);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(206, BN_CLICKED), 0);  // outside the range: nobody
    EXPECT_EQ(wnd.SendMessage(g_registered, 9, 0), 5);
    // The low word is x and the high word y, which gives "base down 12,34" once the derived
    // handler has passed the call on.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
    NMHDR header;
    header.idFrom = 300;
    header.code = 42;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&header)), 77);
    // The id still fits but the code does not, so no handler runs and the default answer is 0.
    header.code = 43;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&header)), 0);

    // The command 206 and the notification with code 43 leave no entry.
    const std::vector<std::string> expected{"base private 3,4", "derived apply", "derived changed", "preset 203",
                                            "registered 9",     "derived down",  "base down 12,34", "notify from 300"};
    EXPECT_EQ(wnd.log, expected);

    // Unhandled messages take the default path: the window text is kept by the core.
    wnd.SetWindowText(L"renamed");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, L"renamed");
  });
}

TEST_F(MessageMapTest, TimersArriveByIdOnTheFakeMessageClock) {
  InChild([] {
    FakeClock clock;
    // Set before the timer, so that its 500 ms are counted on the clock the test moves.
    win::UseMessageClock(&clock);
    CBaseWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"timer", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
    wnd.SetTimer(7, 500);
    // Takes what is waiting and stops when the queue is empty; it never waits for real time to
    // pass.
    const auto pump = [] {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    };
    pump();
    EXPECT_TRUE(wnd.log.empty());
    clock.Advance(499);
    pump();
    EXPECT_TRUE(wnd.log.empty());
    // 499 + 1 = 500: the timer is due exactly now, not a millisecond sooner.
    clock.Advance(1);
    pump();
    EXPECT_EQ(wnd.log, std::vector<std::string>{"base timer 7"});
    wnd.KillTimer(7);
    // Time for two more ticks, had the timer not been killed.
    clock.Advance(1000);
    pump();
    EXPECT_EQ(wnd.log.size(), 1u);
    wnd.DestroyWindow();
    // The clock is a local of this test, so the message code must let go of it before it goes out
    // of scope.
    win::UseMessageClock(nullptr);
  });
}

// A window class with its own procedure, as a control would have.
LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // 1000 plus the parameter cannot be mistaken for the 11 of CBaseWnd's handler: the number tells
  // which of the two answered.
  if (msg == WM_PRIVATE) return 1000 + static_cast<LRESULT>(w);
  return ::DefWindowProc(hwnd, msg, w, l);
}

TEST_F(MessageMapTest, ObjectsBindToWindowsAndUnbindWhenTheWindowGoes) {
  InChild([] {
    WNDCLASS wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = L"Counting";
    ASSERT_TRUE(::RegisterClass(&wc));

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, Rect(0, 0, 200, 100), nullptr, 0));

    // Creating a window of a foreign class subclasses it: unhandled messages reach its procedure.
    CBaseWnd control;
    ASSERT_TRUE(control.Create(L"Counting", L"", WS_VISIBLE, Rect(10, 10, 50, 30), &parent, 55));
    EXPECT_EQ(control.GetDlgCtrlID(), 55);
    EXPECT_EQ(parent.GetDlgItem(55), &control);
    EXPECT_EQ(control.GetParent(), &parent);
    control.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), 0);
    EXPECT_EQ(control.log, std::vector<std::string>{"base apply"});
    EXPECT_EQ(control.SendMessage(WM_PRIVATE, 1, 2), 11);  // our table wins
    control.UnsubclassWindow();
    // The window outlives the tie to its object, and its class's own procedure answers again: 1000
    // + 1.
    EXPECT_EQ(::SendMessage(::GetDlgItem(parent.m_hWnd, 55), WM_PRIVATE, 1, 2), 1001);

    // A window without an object gets a borrowed wrapper that never destroys it.
    HWND raw = ::GetDlgItem(parent.m_hWnd, 55);
    CWnd* borrowed = CWnd::FromHandle(raw);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(borrowed->m_hWnd, raw);
    // The permanent lookup finds just objects that were bound to the window, not the wrapper
    // handed out above.
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);

    // Destroying the parent takes the children with it and unbinds every object.
    CBaseWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, Rect(60, 10, 90, 30), &parent, 56));
    // Kept aside because the object's m_hWnd is null once the window is destroyed.
    HWND parent_hwnd = parent.m_hWnd;
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(parent_hwnd));
    // This child no longer had an object of its own, and went with its parent all the same.
    EXPECT_FALSE(::IsWindow(raw));
  });
}

// A control that handles what it tells its parent.
class CReflectingWnd : public CWnd {
 public:
  std::vector<UINT> reflected;

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM, LPARAM, LRESULT* result) override {
    reflected.push_back(msg);
    *result = 9;
    // FALSE passes the message on to the parent's table, though it is recorded here first; the 9
    // counts only for messages the control takes.
    return msg != WM_CTLCOLORSTATIC;  // leaves its colour to the parent
  }
};

class CColourParent : public CBaseWnd {
 public:
  static const CMessageMap& GetThisMessageMap() {
    static const CMessageMap map{&CBaseWnd::GetThisMessageMap(),
                                 {
                                     On::CtlColor<&CColourParent::OnCtlColor>(),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  HBRUSH OnCtlColor(CDC*, CWnd* control, UINT kind) {
    // The control is looked at before use, so a request without one is logged too.
    log.push_back("colour " + std::to_string(kind) + (control ? " of a control" : ""));
    return nullptr;
  }
};

TEST_F(MessageMapTest, ControlsSeeTheirOwnNotificationsFirst) {
  InChild([] {
    CColourParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, Rect(0, 0, 200, 100), nullptr, 0));
    CReflectingWnd control;
    ASSERT_TRUE(control.Create(nullptr, L"", WS_VISIBLE, Rect(0, 0, 10, 10), &parent, 100));
    const auto from = reinterpret_cast<LPARAM>(control.m_hWnd);
    // The last parameter names the sending control, which is what gives it the first say. It takes
    // the command, so the parent logs nothing.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), from);  // taken by the control
    DRAWITEMSTRUCT draw{};
    draw.CtlID = 100;
    // WM_DRAWITEM names its control inside the structure, not in the parameter itself.
    draw.hwndItem = control.m_hWnd;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 100, reinterpret_cast<LPARAM>(&draw)), 9);
    parent.SendMessage(WM_CTLCOLORSTATIC, 0, from);                  // declined: the parent's table answers
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), 0);  // no control: the table
    EXPECT_EQ(control.reflected, (std::vector<UINT>{WM_COMMAND, WM_DRAWITEM, WM_CTLCOLORSTATIC}));
    // 6 is CTLCOLOR_STATIC, the kind that belongs to WM_CTLCOLORSTATIC. The single "base apply"
    // comes from the command sent without a control.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"colour 6 of a control", "base apply"}));
  });
}

TEST_F(MessageMapTest, TheObjectGoingDestroysItsWindow) {
  InChild([] {
    // Declared outside the block, so the handle can still be tested when the object is gone.
    HWND hwnd = nullptr;
    {
      CWnd wnd;
      ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"scoped", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
      hwnd = wnd.m_hWnd;
      EXPECT_TRUE(::IsWindow(hwnd));
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    // The handle's entry for the object must go as well, or a lookup would return a dangling
    // pointer.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
