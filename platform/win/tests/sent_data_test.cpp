// A message whose data lies behind a pointer, sent to a busy window of another thread of this
// process, is read by that window only after its sender has given up: the window must see the data
// as it was sent, not what the sender's buffer holds by then.
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

constexpr ULONG_PTR kTag = 0x5EC;

std::atomic<bool> g_receiver_sleeping{false};
std::atomic<bool> g_done{false};
std::string g_copied_text;  // the bytes of the last WM_COPYDATA, written on the window's thread
std::wstring g_text;        // the text of the last WM_SETTEXT

LRESULT SentDataProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COPYDATA: {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      if (copy->dwData == kTag) g_copied_text.assign(static_cast<const char*>(copy->lpData), copy->cbData);
      g_done = true;
      return TRUE;
    }
    case WM_SETTEXT:
      g_text = reinterpret_cast<LPCWSTR>(lparam);
      g_done = true;
      return TRUE;
    case kSleep:
      g_receiver_sleeping = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(lparam));
      return 0;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

HWND MakeWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = SentDataProc;
  wc.lpszClassName = L"SentDataWindow";
  RegisterClass(&wc);
  return CreateWindowEx(0, L"SentDataWindow", L"before", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

struct SentDataCase {
  const char* name;
  UINT msg;
};

class SentData : public SessionTest, public ::testing::WithParamInterface<SentDataCase> {};

TEST_P(SentData, ABusyWindowReadsWhatWasSentAfterItsSenderGaveUp) {
  const UINT msg = GetParam().msg;
  InChild([msg] {
    std::atomic<HWND> window{nullptr};
    std::thread owner([&] {
      window = MakeWindow();
      MSG m;
      while (!g_done && GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    });
    while (!window) std::this_thread::yield();
    PostMessage(window, kSleep, 0, 300);
    while (!g_receiver_sleeping) std::this_thread::yield();
    {
      DWORD_PTR result = 0;
      if (msg == WM_COPYDATA) {
        std::string bytes = "sent bytes";
        COPYDATASTRUCT copy{kTag, static_cast<DWORD>(bytes.size()), bytes.data()};
        EXPECT_FALSE(SendMessageTimeout(window, msg, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, 20, &result));
        std::memset(bytes.data(), 'x', bytes.size());  // the sender's buffer is reused
      } else {
        std::wstring text = L"sent text";
        EXPECT_FALSE(
            SendMessageTimeout(window, msg, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 20, &result));
        std::fill(text.begin(), text.end(), L'x');
      }
    }
    PostMessage(window, WM_NULL, 0, 0);  // sent messages are handled inside GetMessage: let the loop look
    owner.join();
    if (msg == WM_COPYDATA) {
      EXPECT_EQ(g_copied_text, "sent bytes");
    } else {
      EXPECT_EQ(g_text, L"sent text");
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Messages, SentData,
                         ::testing::Values(SentDataCase{"CopyData", WM_COPYDATA}, SentDataCase{"SetText", WM_SETTEXT}),
                         [](const ::testing::TestParamInfo<SentDataCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vemo::win::testing
