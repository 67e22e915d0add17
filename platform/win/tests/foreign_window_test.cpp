// Windows of other programs reached through the display: the core hands the few calls that apply
// to them to the backend and refuses the rest, and never confuses them with its own windows.
#include <memory>
#include <string>
#include <vector>

#include <win/backend.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

// Checks Win32 calls on a window of another program against a fake display that knows a single
// such window and logs what it is asked to do. FindWindow turns the display's id into a handle by
// setting the top bit, and later calls on that handle come back to the fake as key, character,
// close, show or raise requests. The first test installs the fake before looking the window up and
// compares the whole log, so order counts and a refused call must leave no entry. The second test
// installs no display and expects the same kind of handle to be dead.
constexpr std::uint32_t kOutsideId = 0x0040002A;  // as the display numbers its windows

// A display with one window of another program, titled "Outside", of class "OutsideApp".
class OneOutsideWindow final : public Backend {
 public:
  // Not owned: the log belongs to the test and must outlive the calls made on this display.
  std::vector<std::string>* calls;
  bool exists = true;
  // Starts hidden and follows ShowForeignWindow, so the results of successive ShowWindow calls can
  // be told apart.
  bool visible = false;

  explicit OneOutsideWindow(std::vector<std::string>* log) : calls(log) {}

  // The calls for the program's own windows do nothing and log nothing; the log holds only
  // requests about the outside window.
  void CreateTopLevel(HWND, const RECT&) override {}
  void DestroyTopLevel(HWND) override {}
  void Show(HWND, bool) override {}
  void PositionChanged(HWND, const RECT&, HWND) override {}
  void Focus(HWND) override {}
  void Capture(HWND) override {}
  void Cursor(bool) override {}
  bool RegisterHotKey(HWND, int, UINT, UINT) override { return true; }
  void UnregisterHotKey(HWND, int) override {}
  void Present(HWND, const RECT&, const std::uint32_t*, int) override {}
  int EventFd() override { return -1; }
  void HandleEvents() override {}

  // A null class or title matches anything, while one that is given must match exactly. 0 means no
  // such window.
  std::uint32_t FindForeignWindow(const wchar_t* class_name, const wchar_t* title) override {
    if (!exists) return 0;
    if (class_name && std::wstring(class_name) != L"OutsideApp") return 0;
    if (title && std::wstring(title) != L"Outside") return 0;
    return kOutsideId;
  }
  bool ForeignWindowExists(std::uint32_t id) override { return exists && id == kOutsideId; }
  bool SendForeignKey(std::uint32_t id, UINT vk, bool down) override {
    // For example, "down 65 to 4194346" for the A key, the id being written in decimal.
    calls->push_back((down ? "down " : "up ") + std::to_string(vk) + " to " + std::to_string(id));
    return true;
  }
  bool SendForeignChar(std::uint32_t, wchar_t ch) override {
    calls->push_back("char " + std::to_string(static_cast<int>(ch)));
    return true;
  }
  bool CloseForeignWindow(std::uint32_t) override {
    calls->push_back("close");
    return true;
  }
  bool IsForeignWindowVisible(std::uint32_t) override { return visible; }
  bool ShowForeignWindow(std::uint32_t, bool show) override {
    calls->push_back(show ? "show" : "hide");
    visible = show;
    return true;
  }
  bool RaiseForeignWindow(std::uint32_t) override {
    calls->push_back("raise");
    return true;
  }
};

LRESULT Plain(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { return DefWindowProc(hwnd, msg, wparam, lparam); }

class ForeignWindow : public SessionTest {};

TEST_F(ForeignWindow, CallsReachTheDisplayAndOthersAreRefused) {
  InChild([] {
    std::vector<std::string> calls;
    auto backend = std::make_unique<OneOutsideWindow>(&calls);
    // Taken before the move, because the test still needs to make the window vanish after
    // ownership has passed on.
    OneOutsideWindow* display = backend.get();
    InstallBackend(std::move(backend));

    HWND outside = FindWindow(L"OutsideApp", L"Outside");
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(outside), 0x80000000u | kOutsideId);
    EXPECT_EQ(FindWindow(nullptr, L"Outside"), outside);
    EXPECT_EQ(FindWindow(L"Other", nullptr), nullptr);
    EXPECT_TRUE(IsWindow(outside));

    EXPECT_TRUE(PostMessage(outside, WM_KEYDOWN, 'A', 0));
    EXPECT_TRUE(PostMessage(outside, WM_KEYUP, VK_RETURN, 0));
    EXPECT_TRUE(PostMessage(outside, WM_CHAR, 'x', 0));
    EXPECT_TRUE(PostMessage(outside, WM_CLOSE, 0, 0));
    // A sent key takes the same route as a posted one and adds its own "down 27" entry.
    SendMessage(outside, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(PostMessage(outside, WM_USER, 0, 0));
    EXPECT_FALSE(PostMessage(outside, WM_LBUTTONDOWN, 0, 0));
    DWORD_PTR result = 0;
    EXPECT_FALSE(SendMessageTimeout(outside, WM_USER, 0, 0, SMTO_NORMAL, 100, &result));
    // ShowWindow returns the earlier visibility, not success: FALSE here, then TRUE for the hide,
    // because this call made the window visible.
    EXPECT_FALSE(ShowWindow(outside, SW_SHOW));  // it was hidden
    EXPECT_TRUE(ShowWindow(outside, SW_HIDE));
    EXPECT_TRUE(SetForegroundWindow(outside));
    const std::string id = std::to_string(kOutsideId);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 65 to " + id, "up 13 to " + id, "char 120", "close",
                                               "down 27 to " + id, "show", "hide", "raise"}));
    // Our own window state is untouched by any of it.
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    // A window of ours with the same class and title comes first.
    WNDCLASS wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = L"OutsideApp";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND ours =
        CreateWindowEx(0, L"OutsideApp", L"Outside", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(FindWindow(L"OutsideApp", L"Outside"), ours);
    // Own handles keep the top bit clear, so the two kinds cannot collide.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ours) & 0x80000000u, 0u);
    // Has to go before the last lookup, which would otherwise find this window by its class.
    DestroyWindow(ours);

    // The old handle dies as soon as the display no longer knows the window.
    display->exists = false;
    EXPECT_FALSE(IsWindow(outside));
    EXPECT_EQ(FindWindow(L"OutsideApp", nullptr), nullptr);
  });
}

TEST_F(ForeignWindow, WithoutADisplayATaggedHandleIsNoWindow) {
  InChild([] {
    // The same value that FindWindow gave in the test above; the tag alone must not make it a
    // window.
    const HWND tagged = reinterpret_cast<HWND>(std::uintptr_t{0x80000000u | kOutsideId});
    EXPECT_FALSE(IsWindow(tagged));
    EXPECT_FALSE(PostMessage(tagged, WM_KEYDOWN, 'A', 0));
    EXPECT_FALSE(PostMessage(tagged, WM_CLOSE, 0, 0));
    EXPECT_FALSE(SetForegroundWindow(tagged));
    EXPECT_EQ(FindWindow(nullptr, L"Outside"), nullptr);
  });
}

}  // namespace
}  // namespace vemo::win::testing
