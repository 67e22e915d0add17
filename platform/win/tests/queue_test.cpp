// One process: retrieval order, timers, modal loops, window bookkeeping.
#include <functional>
#include <thread>
#include <vector>

#include <ipc/sync.h>
#include <sys/clock.h>
#include <win/headless.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

// Shared by Recorder and CALLBACK_Tick. Bodies run in forked children, so what one test records
// does not reach the next; inside a body it has to be cleared between steps.
std::vector<UINT> g_seen;
// The lambdas put here capture locals of a test body by reference, so those bodies set it back to
// null before the locals go out of scope.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> g_handler;

// Records before handing on, so a message counts as seen whatever g_handler does with it. System
// messages other than WM_TIMER and WM_PAINT are left out, which keeps creation and activation
// traffic out of g_seen.
LRESULT Recorder(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg >= WM_USER || msg == WM_TIMER || msg == WM_PAINT) g_seen.push_back(msg);
  if (g_handler) return g_handler(hwnd, msg, wparam, lparam);
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

// Without WS_VISIBLE in style the window starts hidden. For a WS_CHILD window the menu argument of
// CreateWindowEx carries the control id, which is how id 1001 is later found by GetDlgItem.
HWND Make(const wchar_t* title, DWORD style = WS_POPUP, HWND parent = nullptr, int id = 0) {
  WNDCLASS wc;
  wc.lpfnWndProc = Recorder;
  wc.lpszClassName = L"Recorder";
  RegisterClass(&wc);  // the second registration fails, the class stays
  return CreateWindowEx(0, L"Recorder", title, style, 0, 0, 800, 480, parent,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

// Drains what is ready now, dispatching it, and returns the message numbers retrieved.
std::vector<UINT> DrainReady(int limit = 20) {
  // The limit ends the loop even if a timer keeps falling due or a window is never validated,
  // since either could supply messages without end.
  std::vector<UINT> order;
  MSG msg;
  while (limit-- > 0 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  return order;
}

class Queue : public SessionTest {};

TEST_F(Queue, PostedComeBeforePaintAndPaintBeforeTimers) {
  InChild([] {
    const HWND window = Make(L"Order");
    ASSERT_NE(window, nullptr);
    // Set up in the reverse of the expected order, timer, paint, posts, so the result cannot come
    // from plain arrival order.
    SetTimer(window, 1, 0, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    // Bounded at four because the timer is never killed and may fall due again.
    for (int i = 0; i < 4 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      order.push_back(msg.message);
      DispatchMessage(&msg);  // the default handling of WM_PAINT validates
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
    // WM_PAINT reached DefWindowProc through Recorder, which emptied the update region; otherwise
    // the paint would come again in place of the timer.
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  });
}

TEST_F(Queue, QuitComesOnceThePostedMessagesAreGone) {
  InChild([] {
    const HWND window = Make(L"Quit");
    PostMessage(window, WM_USER, 0, 0);
    PostQuitMessage(4);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // GetMessage returns FALSE for WM_QUIT but still fills msg, with the exit code given to
    // PostQuitMessage in wParam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
  });
}

TEST_F(Queue, PeekFiltersAndNoRemoveLeavesTheMessage) {
  InChild([] {
    const HWND a = Make(L"A");
    const HWND b = Make(L"B");
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 3, 0, 0);
    MSG msg;
    // The filter on b passes over the older post to a and leaves b's message for the range filter
    // further down.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    // HWND_THREAD_ONLY matches messages without a window, so both window posts are skipped
    // although they are older.
    ASSERT_TRUE(PeekMessage(&msg, HWND_THREAD_ONLY, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    // Two of the three messages have been removed by now, which leaves the first one posted; the
    // peek after it proves the queue is empty.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  });
}

// Pushes a marker that differs from WM_TIMER, so g_seen tells a callback run from a delivery to
// Recorder.
void CALLBACK_Tick(HWND, UINT, UINT_PTR, DWORD) { g_seen.push_back(0xABCD); }

TEST_F(Queue, TimersRestartCallBackAndStop) {
  InChild([] {
    const HWND window = Make(L"Timers");
    // Resetting a running id restarts it with the new interval.
    SetTimer(window, 7, 60000, nullptr);
    // If the first interval still held, the timer would be a minute away and the peek below would
    // find nothing.
    SetTimer(window, 7, 0, nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The second kill fails because both SetTimer calls shared one timer, which the first kill
    // removed.
    EXPECT_FALSE(KillTimer(window, 7));

    // A callback timer without a window gets its own id and is called by DispatchMessage.
    g_seen.clear();
    // With no window the id argument does not name the timer; the returned id is the one to
    // compare with wParam and to pass to KillTimer.
    const UINT_PTR id = SetTimer(nullptr, 0, 0, CALLBACK_Tick);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, id);
    DispatchMessage(&msg);
    EXPECT_EQ(g_seen, std::vector<UINT>{0xABCD});
    KillTimer(nullptr, id);

    // A posted WM_TIMER whose lParam is not one of our callbacks is not called.
    g_seen.clear();
    PostMessage(window, WM_TIMER, 1, 0x1234);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    // Recorder would have logged WM_TIMER, so an empty g_seen also shows that the message did not
    // fall back to the window procedure.
    EXPECT_TRUE(g_seen.empty());

    // A real interval passes before the timer is due; GetMessage sleeps until then.
    SetTimer(window, 9, 30, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    const DWORD start = GetTickCount();
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    // The start is read after SetTimer and ticks are coarse, so the measured wait may fall a
    // little short of 30. Unsigned subtraction stays right if the tick count wraps in between.
    EXPECT_GE(GetTickCount() - start, 25u);
  });
}

TEST_F(Queue, TimersFollowTheMessageClock) {
  InChild([] {
    vemo::FakeClock clock;
    // The start is 256 ms before the wrap: timer 2 falls due at tick 144 and timer 1 at 744, both
    // numerically below the start. A plain "now >= due" would fire them at once, which the first
    // peek rules out.
    clock.SetTickCount(0xFFFFFF00u);  // the tick count wraps while the timer runs
    UseMessageClock(&clock);
    const HWND window = Make(L"Fake");
    SetTimer(window, 1, 1000, nullptr);
    SetTimer(window, 2, 400, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // One millisecond short of timer 2's interval; the next step of 1 reaches exactly 400, so a
    // timer is due at its interval and not after it.
    clock.Advance(399);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    clock.Advance(1);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "a timer comes once per interval";
    clock.Advance(600);  // timer 2 fell due at 800, timer 1 at 1000
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "the earlier due timer first";
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    // Missed intervals are not queued up: one WM_TIMER, then the next interval.
    clock.Advance(5000);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 1, 0xFFFF, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 1, 0xFFFF, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The message clock points at a local, so it is taken out of use before clock is destroyed.
    UseMessageClock(nullptr);
  });
}

TEST_F(Queue, ModalLoopsNestAndHandOnTheQuit) {
  InChild([] {
    const HWND window = Make(L"Modal");
    // Nothing clears this flag, so the quit is the one way out of the outer loop.
    bool outer_running = true;
    bool inner_running = true;
    std::vector<std::string> events;
    g_handler = [&](HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
      switch (msg) {
        case WM_USER + 1:
          events.push_back("outer begins");
          PostMessage(hwnd, WM_USER + 2, 0, 0);
          // The loop runs inside this handler, and its outcome is recorded when it returns, after
          // all events of the messages it dispatched.
          events.push_back(RunModalLoop([&] { return outer_running; }) ? "outer ended" : "outer saw quit");
          return 0;
        case WM_USER + 2:
          events.push_back("inner begins");
          PostMessage(hwnd, WM_USER + 3, 0, 0);
          events.push_back(RunModalLoop([&] { return inner_running; }) ? "inner ended" : "inner saw quit");
          // Posted once the inner loop has returned, so the outer loop dispatches it and is the
          // one that meets the quit.
          PostMessage(hwnd, WM_USER + 4, 0, 0);
          return 0;
        case WM_USER + 3: inner_running = false; return 0;
        case WM_USER + 4:
          events.push_back("quit posted");
          PostQuitMessage(6);
          return 0;
        default: return DefWindowProc(hwnd, msg, wparam, lparam);
      }
    };
    PostMessage(window, WM_USER + 1, 0, 0);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    // The outer modal loop met WM_QUIT first, yet this GetMessage loop also ended with code 6, so
    // a modal loop passes the quit on instead of swallowing it.
    EXPECT_EQ(msg.wParam, 6u);
    EXPECT_EQ(events, (std::vector<std::string>{"outer begins", "inner begins", "inner ended", "quit posted",
                                                "outer saw quit"}));
    g_handler = nullptr;
  });
}

TEST_F(Queue, ModalLoopEndsWhenAMessageSentFromAnotherThreadClearsItsFlag) {
  InChild([] {
    const HWND window = Make(L"Dialog");
    // A plain bool is enough: the handler runs on the window's thread, the same one that evaluates
    // the loop's condition.
    bool running = true;
    g_handler = [&](HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
      if (msg == WM_USER + 9) {
        running = false;
        return 1;
      }
      return DefWindowProc(hwnd, msg, wparam, lparam);
    };
    LRESULT answer = 0;
    std::thread closer([&] { answer = SendMessage(window, WM_USER + 9, 0, 0); });
    // A sent message is handled during retrieval and not returned by it, so the loop has to test
    // its condition again without having had a message to dispatch.
    EXPECT_TRUE(RunModalLoop([&] { return running; }));
    // The join comes before answer is read, since the other thread writes it after SendMessage
    // returns.
    closer.join();
    EXPECT_EQ(answer, 1);
    g_handler = nullptr;
  });
}

TEST_F(Queue, SendFromAnotherThreadRunsOnTheOwnerThread) {
  InChild([] {
    const HWND window = Make(L"Owner");
    const DWORD owner = GetCurrentThreadId();
    DWORD handled_on = 0;
    g_handler = [&](HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
      if (msg == WM_USER + 5) {
        handled_on = GetCurrentThreadId();
        EXPECT_TRUE(InSendMessage());
        return 77;
      }
      return DefWindowProc(hwnd, msg, wparam, lparam);
    };
    LRESULT result = 0;
    std::thread sender([&] {
      result = SendMessage(window, WM_USER + 5, 0, 0);
      // Posted after the send has returned, so the loop below cannot end before WM_USER + 5 was
      // handled.
      PostMessage(window, WM_USER + 6, 0, 0);
    });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_USER + 6) DispatchMessage(&msg);
    sender.join();
    EXPECT_EQ(result, 77);
    EXPECT_EQ(handled_on, owner);
    EXPECT_FALSE(InSendMessage());
    g_handler = nullptr;
  });
}

TEST_F(Queue, WindowsOfAThreadGoWhenTheThreadEnds) {
  InChild([] {
    HWND made = nullptr;
    std::thread owner([&] { made = Make(L"Short-lived"); });
    owner.join();
    ASSERT_NE(made, nullptr);
    // The thread ran no message loop and destroyed nothing itself; its end alone has to remove the
    // window, and be done with it when join returns.
    EXPECT_FALSE(IsWindow(made));
    EXPECT_FALSE(PostMessage(made, WM_USER, 0, 0));
  });
}

TEST_F(Queue, ParentsChildrenAndPerWindowValues) {
  InChild([] {
    const HWND dialog = Make(L"Dialog");
    const HWND button = Make(L"Button", WS_CHILD | WS_VISIBLE, dialog, 1001);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetParent(button), dialog);
    EXPECT_EQ(GetParent(dialog), nullptr);
    EXPECT_TRUE(IsChild(dialog, button));
    EXPECT_EQ(GetDlgItem(dialog, 1001), button);
    EXPECT_EQ(GetDlgCtrlID(button), 1001);
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), button);
    EXPECT_EQ(FindWindow(nullptr, L"Button"), nullptr) << "only top-level windows are found";
    // The return value is the previous one, 0 for a fresh window.
    EXPECT_EQ(SetWindowLongPtr(button, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(button, GWLP_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongPtr(button, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Recorder));
    // The button has WS_VISIBLE itself, but visibility depends on its ancestors too.
    EXPECT_FALSE(IsWindowVisible(button)) << "the dialog is hidden";
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(button));
    MoveWindow(dialog, 10, 20, 300, 200, FALSE);
    MoveWindow(button, 5, 5, 50, 40, FALSE);
    RECT rect;
    GetWindowRect(button, &rect);
    // A child's position is relative to its parent: 10 + 5 = 15 across and 20 + 5 = 25 down.
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.top, 25);
    // The button covers 15 to 65 in both directions except that its top is 25, so (20, 30) hits it
    // and (100, 100) falls through to the dialog.
    EXPECT_EQ(WindowFromPoint(POINT{20, 30}), button);
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), dialog);
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(IsWindow(button)) << "children go with their parent";
  });
}

TEST_F(Queue, ForegroundZOrderAndEnableAreKeptInTheRegistry) {
  InChild([] {
    const HWND a = Make(L"A");
    const HWND b = Make(L"B");
    ShowWindow(a, SW_SHOW);
    ShowWindow(b, SW_SHOW);
    // SW_SHOW activates and raises, so the window shown last is in front.
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(GetTopWindow(nullptr), b);
    EXPECT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetTopWindow(nullptr), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // SWP_NOACTIVATE separates the two notions: b rises to the top while a stays in the
    // foreground.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(nullptr), b);
    EXPECT_EQ(GetForegroundWindow(), a);
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop(b);
    EXPECT_EQ(GetTopWindow(nullptr), a) << "a topmost window stays above";
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_EQ(GetForegroundWindow(), b) << "hiding the foreground window activates the next one";
    // EnableWindow returns whether the window was disabled before, hence FALSE here and TRUE when
    // it is enabled again.
    EXPECT_FALSE(EnableWindow(b, FALSE));
    EXPECT_FALSE(IsWindowEnabled(b));
    EXPECT_TRUE(EnableWindow(b, TRUE));
    // The activation messages went to the windows' queues.
    DrainReady();
    EXPECT_EQ(GetFocus(), b);
    auto* headless = CurrentHeadless();
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->focus(), b);
    HeadlessBackend::TopLevel top;
    ASSERT_TRUE(headless->Describe(a, &top));
    EXPECT_FALSE(top.visible);
  });
}

TEST_F(Queue, InputGoesToCaptureOrTheWindowUnderThePoint) {
  InChild([] {
    const HWND top = Make(L"Top", WS_POPUP | WS_VISIBLE);
    const HWND child = Make(L"Child", WS_CHILD | WS_VISIBLE, top, 5);
    MoveWindow(child, 100, 100, 50, 50, FALSE);
    // Clears what creation and showing left in the queue, so the unfiltered peek for the hot key
    // later does not meet it.
    DrainReady();
    EXPECT_TRUE(InjectMouse(WM_LBUTTONDOWN, POINT{110, 120}));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    // Mouse coordinates arrive relative to the window: (110, 120) less the child's origin (100,
    // 100).
    EXPECT_EQ(msg.lParam, MAKELPARAM(10, 20));
    EnableWindow(top, FALSE);
    EXPECT_FALSE(InjectMouse(WM_LBUTTONDOWN, POINT{110, 120})) << "a disabled window's children take no taps";
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EnableWindow(top, TRUE);
    SetCapture(child);
    EXPECT_TRUE(InjectMouse(WM_MOUSEMOVE, POINT{10, 10}));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child) << "the capture window gets the mouse wherever it is";
    HWND lost_capture = nullptr;
    g_handler = [&](HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
      if (msg == WM_CAPTURECHANGED) lost_capture = hwnd;
      return DefWindowProc(hwnd, msg, wparam, lparam);
    };
    const HWND other = Make(L"Other", WS_CHILD | WS_VISIBLE, top, 6);
    SetCapture(other);
    // No message was retrieved since SetCapture, so the loser was told by a direct call and not
    // through the queue.
    EXPECT_EQ(lost_capture, child);
    g_handler = nullptr;
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(RegisterHotKey(top, 3, 0, VK_F5));
    EXPECT_FALSE(RegisterHotKey(child, 4, 0, VK_F5)) << "a hot key belongs to one window";
    EXPECT_TRUE(InjectKey(WM_KEYDOWN, VK_F5));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_HOTKEY);
    EXPECT_EQ(msg.hwnd, top);
    EXPECT_EQ(msg.wParam, 3u);
    SetFocus(child);
    EXPECT_TRUE(InjectKey(WM_KEYDOWN, 'A'));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    // Queues the WM_CHAR for the key; with no Shift pressed, the virtual key 'A' becomes a
    // lower-case letter.
    TranslateMessage(&msg);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(L'a'));
  });
}

TEST_F(Queue, MsgWaitSeesObjectsBeforeMessagesAndTimesOut) {
  InChild([] {
    const HWND window = Make(L"Waiter");
    // Auto-reset and initially unset, so a wait that succeeds on it also resets it.
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
    PostMessage(window, WM_USER, 0, 0);
    SetEvent(event);
    // Both the event and a message are ready; the object's index is reported first.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0 + 1)
        << "the auto-reset event was taken; the posted message is still there";
    MSG msg;
    // Takes the old post out, or the next wait would return before the other thread has posted.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // Another thread's post wakes the wait.
    std::thread poster([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      PostMessage(window, WM_USER + 1, 0, 0);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    poster.join();
    // A timer falling due ends the wait too.
    DrainReady();
    SetTimer(window, 1, 30, nullptr);
    // Messages are reported as WAIT_OBJECT_0 plus the number of handles, which is zero here. The
    // queue was drained first so that the timer, not the leftover post, ends the wait.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0);
    CloseHandle(event);
  });
}

}  // namespace
}  // namespace vemo::win::testing
