// Device-change broadcasts carry their port record to windows of other processes and threads.
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <win/dbt.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

// What the window saw: the event and the number of a "DSK<n>:" port, 0 for anything else.
WPARAM g_event = 0;
// -1 means nothing seen yet and keeps LoopUntilSeen running. A device change without a record
// stores -1 again, so it does not end the loop.
int g_port = -1;
// Set on the window's thread and polled by the sending one, hence atomic.
std::atomic<bool> g_sleeping{false};

int PortNumber(std::wstring_view name) {
  // The shortest accepted name has five characters, such as "DSK1:". Without prefix and colon,
  // size - 4 characters remain: "DSK12:" gives substr(3, 2), so 12. They must start with a number,
  // since std::stoi throws otherwise.
  if (name.size() < 5 || name.substr(0, 3) != L"DSK" || name.back() != L':') return 0;
  return std::stoi(std::wstring(name.substr(3, name.size() - 4)));
}

LRESULT CALLBACK_Watcher(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_DEVICECHANGE:
      g_event = wparam;
      g_port = lparam ? PortNumber(PortName(reinterpret_cast<const DEV_BROADCAST_HDR*>(lparam))) : -1;
      return TRUE;
    case kSleep:
      // Raised before the sleep, so a sender that sees it knows this thread takes no messages for
      // the next lparam milliseconds.
      g_sleeping = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(lparam));
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

HWND MakeWatcher() {
  WNDCLASS wc;
  wc.lpfnWndProc = CALLBACK_Watcher;
  wc.lpszClassName = L"DeviceWatcher";
  RegisterClass(&wc);
  return CreateWindowEx(0, L"DeviceWatcher", L"Watcher", WS_POPUP, 0, 0, 800, 480, nullptr, nullptr, nullptr, nullptr);
}

class DeviceChange : public SessionTest {};

TEST(PortBroadcastRecord, HoldsItsNameWithinItsSize) {
  PortBroadcast port(L"DSK12:");
  EXPECT_EQ(port.Record()->dbcp_devicetype, DBT_DEVTYP_PORT);
  EXPECT_EQ(PortName(reinterpret_cast<DEV_BROADCAST_HDR*>(port.Record())), L"DSK12:");
  port.Record()->dbcp_size = 14;  // cut inside the name: only what lies within counts
  EXPECT_EQ(PortName(reinterpret_cast<DEV_BROADCAST_HDR*>(port.Record())), L"");
  PortBroadcast volume(L"DSK1:");
  volume.Record()->dbcp_devicetype = DBT_DEVTYP_VOLUME;  // not a port: no name
  EXPECT_EQ(PortName(reinterpret_cast<DEV_BROADCAST_HDR*>(volume.Record())), L"");
  EXPECT_EQ(PortName(nullptr), L"");
}

// Runs the window's loop until it has seen a device change; returns what it saw.
std::uint64_t LoopUntilSeen() {
  MSG msg;
  while (g_port < 0 && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  // The event sits above the low 16 bits and the port in them: 0x8004 and 11 pack to 0x8004000B.
  // If WM_QUIT ended the loop first, the port's -1 would set every bit.
  return static_cast<std::uint64_t>(g_event) << 16 | static_cast<std::uint64_t>(g_port);
}

TEST_F(DeviceChange, BroadcastReachesAWindowOfAnotherProcessWithItsPortName) {
  InChild([] {
    Channel handle;
    Channel seen;
    const pid_t peer = Fork([&] {
      // The handle goes out only once the window exists, so the broadcast cannot run ahead of it.
      handle.Put(reinterpret_cast<std::uintptr_t>(MakeWatcher()));
      seen.Put(LoopUntilSeen());
    });
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle.Get()));
    ASSERT_NE(window, nullptr);
    {
      PortBroadcast port(L"DSK11:");
      DWORD_PTR result = 0;
      EXPECT_TRUE(SendMessageTimeout(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, port.Param(),
                                     SMTO_ABORTIFHUNG, 2000, &result));
    }
    PostMessage(window, WM_NULL, 0, 0);  // sent messages are handled inside GetMessage: let the loop look
    EXPECT_EQ(seen.Get(), std::uint64_t{DBT_DEVICEREMOVECOMPLETE} << 16 | 11);
    EXPECT_EQ(Join(peer), 0);
  });
}

TEST_F(DeviceChange, ABusyWindowOfThisProcessReadsTheRecordAfterItsSenderGaveUp) {
  InChild([] {
    std::atomic<HWND> window{nullptr};
    std::atomic<std::uint64_t> seen{0};
    std::thread owner([&] {
      window = MakeWatcher();
      seen = LoopUntilSeen();
    });
    while (!window) std::this_thread::yield();
    PostMessage(window, kSleep, 0, 300);
    while (!g_sleeping) std::this_thread::yield();
    {
      PortBroadcast port(L"DSK1:");
      DWORD_PTR result = 0;
      // The 20 ms run out well inside the window's 300 ms sleep, so the send reports failure, yet
      // the window is still expected to handle the message when it wakes.
      EXPECT_FALSE(
          SendMessageTimeout(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, port.Param(), SMTO_NORMAL, 20, &result));
      // The size argument is evaluated before the fill overwrites it. The window must still read
      // port 1 afterwards, which takes a copy made while the sender's record was intact.
      std::memset(static_cast<void*>(port.Record()), 0xEE, port.Record()->dbcp_size);  // the sender's record is gone
    }
    PostMessage(window, WM_NULL, 0, 0);
    owner.join();
    EXPECT_EQ(seen, std::uint64_t{DBT_DEVICEARRIVAL} << 16 | 1);
  });
}

TEST_F(DeviceChange, MalformedRecordsAreNotSent) {
  InChild([] {
    std::atomic<HWND> window{nullptr};
    std::thread owner([&] {
      window = MakeWatcher();
      RunLoop();
    });
    while (!window) std::this_thread::yield();
    // Only the header exists in memory, whatever size it claims, so the refusal has to rest on the
    // size field and not on the bytes said to follow.
    DEV_BROADCAST_HDR header{static_cast<DWORD>(kMaxDeviceRecordBytes + 1), DBT_DEVTYP_PORT, 0};
    DWORD_PTR result = 0;
    EXPECT_FALSE(SendMessageTimeout(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&header),
                                    SMTO_NORMAL, 1000, &result));
    // Too small even for the header's own 12 bytes.
    header.dbch_size = 4;
    EXPECT_FALSE(SendMessageTimeout(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&header),
                                    SMTO_NORMAL, 1000, &result));
    // With no record the same window accepts the message, which ties the two refusals to the
    // record.
    EXPECT_TRUE(SendMessageTimeout(window, WM_DEVICECHANGE, 0x0007, 0, SMTO_NORMAL, 1000, &result));
    // DefWindowProc answers WM_CLOSE by destroying the window; WM_DESTROY then posts the quit
    // message that ends the loop, so join can return.
    PostMessage(window, WM_CLOSE, 0, 0);
    owner.join();
  });
}

}  // namespace
}  // namespace vemo::win::testing
