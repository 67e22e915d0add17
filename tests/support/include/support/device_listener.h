// A window in another process that reports every device-change broadcast it gets, for tests of the
// disk watcher. Header-only: the test programs that use it link the window layer themselves.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <win/dbt.h>
#include <win/win.h>

namespace vemo::test {

// One broadcast as the window saw it: the event (DBT_DEVICEARRIVAL ...) and the port's name.
struct DeviceEvent {
  WPARAM event = 0;
  std::wstring port;
};

class DeviceListener {
 public:
  // Forks the listening process and waits until its window exists.
  DeviceListener() {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      Listen(fds[1]);
    }
    ::close(fds[1]);
    fd_ = fds[0];
    ready_ = Next(5000).has_value();
  }
  ~DeviceListener() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    ::close(fd_);
  }
  DeviceListener(const DeviceListener&) = delete;
  DeviceListener& operator=(const DeviceListener&) = delete;

  bool Ready() const { return ready_; }

  // The next broadcast, or nullopt when none comes within the time.
  std::optional<DeviceEvent> Next(int timeout_ms) {
    pollfd fd{fd_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return std::nullopt;
    std::uint32_t header[2];
    if (!ReadFully(header, sizeof header)) return std::nullopt;
    std::wstring port(header[1], L'\0');
    if (!ReadFully(port.data(), header[1] * sizeof(wchar_t))) return std::nullopt;
    return DeviceEvent{header[0], port};
  }

 private:
  static int& Out() {
    static int out = -1;
    return out;
  }

  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_DEVICECHANGE) {
      Report(static_cast<std::uint32_t>(wparam),
             lparam ? win::PortName(reinterpret_cast<const DEV_BROADCAST_HDR*>(lparam)) : std::wstring_view());
      return TRUE;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
  }

  static void Report(std::uint32_t event, std::wstring_view port) {
    const std::uint32_t header[2] = {event, static_cast<std::uint32_t>(port.size())};
    if (::write(Out(), header, sizeof header) < 0 || ::write(Out(), port.data(), port.size() * sizeof(wchar_t)) < 0) {
      ::_exit(2);
    }
  }

  [[noreturn]] static void Listen(int out) {
    Out() = out;
    WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"DeviceListener";
    RegisterClass(&wc);
    CreateWindowEx(0, L"DeviceListener", L"Listener", WS_POPUP, 0, 0, 800, 480, nullptr, nullptr, nullptr, nullptr);
    Report(0, L"ready");
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    ::_exit(0);
  }

  bool ReadFully(void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t got = ::read(fd_, at, size);
      if (got <= 0) return false;
      at += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool ready_ = false;
};

}  // namespace vemo::test
