// The order in which a thread takes its messages: sent, posted, the quit, input, paint, timers; and
// filters that pick from that order. A control that posts a notice while it handles a press must
// see it handled before the release that was already waiting.
#include <map>
#include <string>
#include <vector>

#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

constexpr UINT kPostA = WM_USER + 1;
constexpr UINT kPostB = WM_USER + 2;
constexpr UINT kNotice = WM_USER + 3;  // posted by the handler of a press

// What the window posts when it handles a message.
std::map<UINT, UINT> g_posts_on;

LRESULT Poster(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (auto it = g_posts_on.find(msg); it != g_posts_on.end()) PostMessage(hwnd, it->second, 0, 0);
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

HWND MakeWindow(const wchar_t* title) {
  WNDCLASS wc{};
  wc.lpfnWndProc = Poster;
  wc.lpszClassName = L"OrderPoster";
  RegisterClass(&wc);  // a second registration fails, the class stays
  return CreateWindowEx(0, L"OrderPoster", title, WS_POPUP, 0, 0, 800, 480, nullptr, nullptr, nullptr, nullptr);
}

// One thing that lands in the queue, in the order the case lists them.
enum class Put { kPostA, kPostB, kPostToB, kThreadPost, kDown, kUp, kKeyDown, kKeyUp, kDownToB, kPaint, kTimer, kQuit };

void Apply(Put put, HWND a, HWND b) {
  switch (put) {
    case Put::kPostA: PostMessage(a, kPostA, 0, 0); break;
    case Put::kPostB: PostMessage(a, kPostB, 0, 0); break;
    case Put::kPostToB: PostMessage(b, kPostB, 0, 0); break;
    case Put::kThreadPost: PostThreadMessage(GetCurrentThreadId(), kPostA, 0, 0); break;
    case Put::kDown: PostInputMessage(a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); break;
    case Put::kUp: PostInputMessage(a, WM_LBUTTONUP, 0, MAKELPARAM(10, 10)); break;
    case Put::kKeyDown: PostInputMessage(a, WM_KEYDOWN, 'A', 0); break;
    case Put::kKeyUp: PostInputMessage(a, WM_KEYUP, 'A', 0); break;
    case Put::kDownToB: PostInputMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); break;
    case Put::kPaint: InvalidateRect(a, nullptr, FALSE); break;
    case Put::kTimer: SetTimer(a, 1, 0, nullptr); break;
    case Put::kQuit: PostQuitMessage(0); break;
  }
}

struct OrderCase {
  std::string name;
  std::vector<Put> puts;
  std::map<UINT, UINT> posts_on;  // message handled -> message the window posts then
  std::vector<UINT> expected;     // as GetMessage hands them out, with every message dispatched
};

class RetrievalOrder : public SessionTest {};

TEST_F(RetrievalOrder, PostedThenQuitThenInputThenPaintThenTimers) {
  const std::vector<OrderCase> cases = {
      {"a post made after the input still comes first", {Put::kDown, Put::kPostA}, {}, {kPostA, WM_LBUTTONDOWN}},
      {"input keeps its own order, posts theirs",
       {Put::kDown, Put::kPostA, Put::kUp, Put::kPostB},
       {},
       {kPostA, kPostB, WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {"every kind at once",
       {Put::kTimer, Put::kPaint, Put::kDown, Put::kThreadPost},
       {},
       {kPostA, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}},
      {"a press and its release in one batch: what the press posts comes before the release",
       {Put::kDown, Put::kUp},
       {{WM_LBUTTONDOWN, kNotice}},
       {WM_LBUTTONDOWN, kNotice, WM_LBUTTONUP}},
      {"what the release posts comes before the next press",
       {Put::kDown, Put::kUp, Put::kDown},
       {{WM_LBUTTONUP, kNotice}},
       {WM_LBUTTONDOWN, WM_LBUTTONUP, kNotice, WM_LBUTTONDOWN}},
      {"the character of a key comes before later posts and the key's release",
       {Put::kKeyDown, Put::kKeyUp},
       {{WM_KEYDOWN, kNotice}},
       {WM_KEYDOWN, WM_CHAR, kNotice, WM_KEYUP}},
      {"the quit comes after the posts and before input", {Put::kDown, Put::kQuit, Put::kPostA}, {}, {kPostA, WM_QUIT}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      const HWND a = MakeWindow(L"A");
      const HWND b = MakeWindow(L"B");
      ASSERT_NE(a, nullptr);
      g_posts_on = c.posts_on;
      for (const Put put : c.puts) Apply(put, a, b);
      std::vector<UINT> order;
      MSG msg;
      while (order.size() < c.expected.size() + 2 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);  // the default handling of WM_PAINT validates
        if (msg.message == WM_TIMER) KillTimer(a, 1);
      }
      EXPECT_EQ(order, c.expected);
    });
  }
}

struct FilterCase {
  std::string name;
  std::vector<Put> puts;
  bool window_b;  // filter on window B, else on none
  UINT min, max;
  UINT expected;  // 0: nothing matches
  bool expected_on_b;
};

TEST_F(RetrievalOrder, FiltersPickTheFirstMatchInThatOrderAndLeaveTheRest) {
  const std::vector<FilterCase> cases = {
      {"a mouse range skips the posts",
       {Put::kPostA, Put::kDown},
       false,
       WM_MOUSEFIRST,
       WM_MOUSELAST,
       WM_LBUTTONDOWN,
       false},
      {"a window filter finds input behind another window's posts",
       {Put::kPostA, Put::kDownToB},
       true,
       0,
       0,
       WM_LBUTTONDOWN,
       true},
      {"a window filter still takes its posts before its input",
       {Put::kDownToB, Put::kPostToB},
       true,
       0,
       0,
       kPostB,
       true},
      {"a range for posts skips waiting input", {Put::kDown, Put::kPostB}, false, kPostB, kPostB, kPostB, false},
      {"a range that excludes everything takes nothing",
       {Put::kDown, Put::kPostA},
       false,
       WM_KEYFIRST,
       WM_KEYLAST,
       0,
       false},
      {"a key range takes keys, not the press before them",
       {Put::kDown, Put::kKeyDown},
       false,
       WM_KEYFIRST,
       WM_KEYLAST,
       WM_KEYDOWN,
       false},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      const HWND a = MakeWindow(L"A");
      const HWND b = MakeWindow(L"B");
      g_posts_on.clear();
      for (const Put put : c.puts) Apply(put, a, b);
      const HWND filter = c.window_b ? b : nullptr;
      MSG msg;
      if (c.expected == 0) {
        EXPECT_FALSE(PeekMessage(&msg, filter, c.min, c.max, PM_REMOVE));
      } else {
        // Looking without removing shows the same message again.
        ASSERT_TRUE(PeekMessage(&msg, filter, c.min, c.max, PM_NOREMOVE));
        EXPECT_EQ(msg.message, c.expected);
        ASSERT_TRUE(PeekMessage(&msg, filter, c.min, c.max, PM_REMOVE));
        EXPECT_EQ(msg.message, c.expected);
        EXPECT_EQ(msg.hwnd, c.expected_on_b ? b : a);
      }
      // What the filter passed over is all still there.
      std::size_t left = 0;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ++left;
      EXPECT_EQ(left, c.puts.size() - (c.expected ? 1 : 0));
    });
  }
}

TEST_F(RetrievalOrder, QueueStatusTellsInputFromPosts) {
  InChild([] {
    const HWND a = MakeWindow(L"A");
    PostInputMessage(a, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), 0u);
    EXPECT_NE(GetQueueStatus(QS_MOUSEBUTTON) & QS_MOUSEBUTTON, 0u);
    PostMessage(a, kPostA, 0, 0);
    EXPECT_NE(GetQueueStatus(QS_POSTMESSAGE) & QS_POSTMESSAGE, 0u);
  });
}

}  // namespace
}  // namespace vemo::win::testing
