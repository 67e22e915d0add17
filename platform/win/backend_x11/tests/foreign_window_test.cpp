// Windows of other programs on the X display: found by class and title, sent keys and asked to
// close through the ordinary window calls. The other program is a plain Xlib client on a second
// connection, its events read by the test.
#include <chrono>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>
#include <win_x11/display.h>

#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// Another program's window: WM_CLASS, WM_NAME and, when asked, the WM_DELETE_WINDOW protocol.
class OutsideClient {
 public:
  // Leaves window_ at 0 and display() null when the connection fails, which is what the tests
  // assert on before they use the client. Otherwise the window is on the server with its class,
  // title and protocols by the time the constructor returns.
  OutsideClient(const std::string& display_name, const char* res_name, const char* res_class, const char* title,
                bool takes_delete = true)
      : display_(XOpenDisplay(display_name.c_str())) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    // XClassHint has non-const pointers, but XSetClassHint only reads the strings, so casting the
    // const away is harmless.
    XClassHint hint{const_cast<char*>(res_name), const_cast<char*>(res_class)};
    XSetClassHint(display_, window_, &hint);
    XStoreName(display_, window_, title);
    // Without this property the window does not announce that it takes close requests, the case
    // CloseIsAPoliteRequest needs for its second client.
    if (takes_delete) {
      Atom del = XInternAtom(display_, "WM_DELETE_WINDOW", False);
      XSetWMProtocols(display_, window_, &del, 1);
    }
    XMapWindow(display_, window_);
    // Xlib buffers requests. The round trip makes sure the server has handled them all, so a
    // FindWindow over the backend's own connection can see the window at once.
    XSync(display_, False);
  }
  ~OutsideClient() {
    if (display_) XCloseDisplay(display_);
  }
  // A copy would close the same connection a second time in its destructor.
  OutsideClient(const OutsideClient&) = delete;
  OutsideClient& operator=(const OutsideClient&) = delete;

  Display* display() const { return display_; }
  Window window() const { return window_; }

  // Waits for the server, so the window is gone for other connections too on return. window_ keeps
  // the old id, so this may be called once only.
  void Destroy() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }

  // The next event that passes the test, waiting a few seconds at most.
  std::optional<XEvent> Await(const std::function<bool(XEvent&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      // XPending sends what is buffered and does not block, while XNextEvent on an empty queue
      // would wait past the deadline.
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        // Events that fail the test are dropped for good, such as the map notifications the
        // constructor selected. A later call cannot get them back, so wait for events in the order
        // they are expected.
        if (wanted(event)) return event;
      }
      usleep(10000);
    }
    return std::nullopt;
  }
  // Takes presses and releases alike in order of arrival, so a test must read each one it causes
  // or the next call returns the leftover.
  std::optional<XEvent> AwaitKey() {
    return Await([](XEvent& e) { return e.type == KeyPress || e.type == KeyRelease; });
  }

 private:
  Display* display_;
  Window window_ = 0;
};

class ForeignWindowTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on the server and
  // the backend being there.
  void SetUp() override {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(vemo::win::InstallDisplayBackend());
  }

  // Declared before session_, which is built from it and is destroyed first.
  vemo::test::Xvfb server_;
  Session session_{server_};
};

// X ids leave the top three bits clear, so a handle's 32-bit number has room for the tag: window
// 0x00200001 becomes 0x80200001.
std::uint32_t NumberOf(HWND hwnd) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd)); }

TEST_F(ForeignWindowTest, FindsAnotherProgramsWindowByClassTitleOrBoth) {
  OutsideClient navigation(server_.display(), "navigator", "RouteApp", "Route Guide");
  OutsideClient other(server_.display(), "player", "MediaApp", "Player");
  ASSERT_NE(navigation.display(), nullptr);

  struct Case {
    const wchar_t* class_name;
    const wchar_t* title;
    Window expected;
  };
  // Either half of WM_CLASS may match, and case is ignored. A title must match whole, so "Route"
  // finds nothing, and class and title must belong to the same window, so RouteApp with "Player"
  // finds nothing although each exists.
  const Case cases[] = {
      {nullptr, L"Route Guide", navigation.window()},
      {nullptr, L"route guide", navigation.window()},
      {L"navigator", nullptr, navigation.window()},
      {L"ROUTEAPP", nullptr, navigation.window()},
      {L"RouteApp", L"Route Guide", navigation.window()},
      {L"MediaApp", L"Player", other.window()},
      {L"RouteApp", L"Player", 0},
      {nullptr, L"Route", 0},
      {L"Nothing", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.class_name ? c.class_name : L"(any)") << " / "
                                    << (c.title ? c.title : L"(any)"));
    HWND found = FindWindow(c.class_name, c.title);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    // Tagged apart from every handle of ours, and carrying the X window.
    EXPECT_EQ(NumberOf(found), 0x80000000u | static_cast<std::uint32_t>(c.expected));
    EXPECT_TRUE(IsWindow(found));
  }

  // Once the program destroys its window the handle is dead and nothing is found.
  HWND found = FindWindow(nullptr, L"Route Guide");
  // The handle was fetched beforehand, so the checks below use one that was valid and has since
  // died.
  navigation.Destroy();
  EXPECT_FALSE(IsWindow(found));
  EXPECT_EQ(FindWindow(nullptr, L"Route Guide"), nullptr);
  EXPECT_FALSE(PostMessage(found, WM_KEYDOWN, 'A', 0));
}

TEST_F(ForeignWindowTest, KeyMessagesArriveAsKeyEvents) {
  OutsideClient client(server_.display(), "osd", "Osd", "On Screen");
  ASSERT_NE(client.display(), nullptr);
  HWND hwnd = FindWindow(L"osd", nullptr);
  ASSERT_NE(hwnd, nullptr);

  struct Case {
    UINT msg;
    WPARAM wparam;
    int type;
    KeySym sym;
    bool sent;  // through SendMessage rather than PostMessage
  };
  const Case cases[] = {
      {WM_KEYDOWN, 'A', KeyPress, XK_a, false},
      {WM_KEYDOWN, VK_RETURN, KeyPress, XK_Return, false},
      {WM_KEYUP, VK_RETURN, KeyRelease, XK_Return, false},
      {WM_KEYDOWN, VK_F1, KeyPress, XK_F1, true},
      {WM_CHAR, '7', KeyPress, XK_7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "message " << c.msg << " key " << c.wparam);
    if (c.sent)
      SendMessage(hwnd, c.msg, c.wparam, 0);
    else
      EXPECT_TRUE(PostMessage(hwnd, c.msg, c.wparam, 0));
    auto event = client.AwaitKey();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->type, c.type);
    EXPECT_EQ(event->xkey.window, client.window());
    // Index 0 is the key's unshifted symbol, so the virtual key 'A' is expected as XK_a. The
    // shifted check further down reads index 1.
    EXPECT_EQ(XLookupKeysym(&event->xkey, 0), c.sym);
    if (c.msg == WM_CHAR) {  // a typed character is a press and a release
      // Reading the release also empties the queue, so that the next key read is not this one's.
      auto release = client.AwaitKey();
      ASSERT_TRUE(release.has_value());
      EXPECT_EQ(release->type, KeyRelease);
    }
  }
  // An upper-case character holds Shift.
  EXPECT_TRUE(PostMessage(hwnd, WM_CHAR, 'Q', 0));
  auto shifted = client.AwaitKey();
  ASSERT_TRUE(shifted.has_value());
  EXPECT_TRUE(shifted->xkey.state & ShiftMask);
  EXPECT_EQ(XLookupKeysym(&shifted->xkey, 1), static_cast<KeySym>(XK_Q));

  // Nothing else can be said to another program's window.
  EXPECT_FALSE(PostMessage(hwnd, WM_USER + 1, 0, 0));
  EXPECT_FALSE(PostMessage(hwnd, WM_KEYDOWN, 0xE8, 0));  // no key for it
  DWORD_PTR result = 0;
  EXPECT_FALSE(SendMessageTimeout(hwnd, WM_LBUTTONDOWN, 0, 0, SMTO_NORMAL, 100, &result));
}

TEST_F(ForeignWindowTest, CloseIsAPoliteRequest) {
  OutsideClient polite(server_.display(), "camera", "VideoIn", "Camera");
  OutsideClient deaf(server_.display(), "stubborn", "Stubborn", "Stubborn", false);
  ASSERT_NE(polite.display(), nullptr);

  EXPECT_TRUE(PostMessage(FindWindow(L"VideoIn", nullptr), WM_CLOSE, 0, 0));
  // Atoms are shared by the whole server, so those interned on this connection compare equal to
  // the ones the backend sends over its own.
  const Atom protocols = XInternAtom(polite.display(), "WM_PROTOCOLS", False);
  const Atom del = XInternAtom(polite.display(), "WM_DELETE_WINDOW", False);
  auto event = polite.Await([](XEvent& e) { return e.type == ClientMessage; });
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->xclient.message_type, protocols);
  EXPECT_EQ(static_cast<Atom>(event->xclient.data.l[0]), del);
  EXPECT_TRUE(IsWindow(FindWindow(L"VideoIn", nullptr)));  // closing is the program's own business

  // A window that does not take the request is left alone, not killed.
  HWND stubborn = FindWindow(L"Stubborn", nullptr);
  EXPECT_FALSE(PostMessage(stubborn, WM_CLOSE, 0, 0));
  EXPECT_TRUE(IsWindow(stubborn));
}

TEST_F(ForeignWindowTest, ShowHideAndBringToFront) {
  OutsideClient back(server_.display(), "back", "Back", "Back");
  // Created second, so it starts above the first window and the stacking check below can pass only
  // if that one was really raised.
  OutsideClient front(server_.display(), "front", "Front", "Front");
  ASSERT_NE(back.display(), nullptr);
  HWND hwnd = FindWindow(L"Back", nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Asks the server afresh on each call and does not wait for a change, so ShowWindow must have
  // taken effect there by the time it returns.
  auto map_state = [&] {
    XWindowAttributes attrs{};
    XGetWindowAttributes(back.display(), back.window(), &attrs);
    return attrs.map_state;
  };
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));  // it was visible
  EXPECT_NE(map_state(), IsViewable);
  EXPECT_EQ(FindWindow(L"Back", nullptr), hwnd);  // hidden windows are still found
  // ShowWindow returns whether the window was visible before, hence false here after the hide and
  // true above.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_EQ(map_state(), IsViewable);

  EXPECT_TRUE(SetForegroundWindow(hwnd));
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  // XQueryTree lists the root's direct children from bottom to top, so the last entry is the
  // topmost. The window is in that list only while no window manager has reparented it.
  ASSERT_TRUE(XQueryTree(back.display(), DefaultRootWindow(back.display()), &root, &parent, &children, &count));
  ASSERT_GT(count, 0u);
  EXPECT_EQ(children[count - 1], back.window());  // top of the stack
  XFree(children);
}

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, msg, wp, lp); }

TEST_F(ForeignWindowTest, OurOwnWindowsAreFoundFirst) {
  OutsideClient client(server_.display(), "twin", "Twin", "Twin");
  ASSERT_NE(client.display(), nullptr);
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = L"Twin";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND ours =
      CreateWindowEx(0, L"Twin", L"Twin", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(ours, nullptr);
  // The other program's window matches too and was opened earlier, so the result shows that our
  // own are preferred whatever the age.
  EXPECT_EQ(FindWindow(L"Twin", L"Twin"), ours);
  EXPECT_EQ(FindWindow(nullptr, L"Twin"), ours);
  DestroyWindow(ours);
  // The same search now reaches the other program's window, and the top bit of the handle tells it
  // from ours.
  HWND theirs = FindWindow(L"Twin", L"Twin");
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(NumberOf(theirs) & 0x80000000u, 0u);
}

}  // namespace
