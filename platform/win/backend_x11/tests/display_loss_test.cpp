// A display that goes away under a running program (its X server killed, or the program's own
// connection killed by another client) must not end the program inside Xlib: the program is asked
// to end as SIGTERM asks it and goes on without a display until it has. It is asked at once, also
// while its window thread is busy and makes no X call that could find the connection gone.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <win/backend.h>
#include <win/headless.h>
#include <win/queue.h>
#include <win/window.h>
#include <win_x11/display.h>

#include "x11_session.h"

// Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <support/x_window_of.h>

namespace {

using namespace std::chrono_literals;

// An X server this test may kill, found through -displayfd.
class KillableServer {
 public:
  KillableServer() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 3);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x480x24", "-nolisten", "tcp", "-extension", "GLX",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~KillableServer() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

enum class Loss { kServerKilled, kClientKilled };

struct LossCase {
  const char* name;
  Loss how;
  bool watchesSigterm;  // blocks SIGTERM and reads it through a signalfd, as Manager does
  bool busy;            // the window thread is held in a handler far longer than the test waits
  bool paints = false;  // the window thread repaints without pause and reads no events
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

constexpr UINT kBusyMessage = WM_APP;

// Tells the test the program is ready (wParam: the descriptor to write the window's handle to) and
// then holds the window thread as a program does that brings up a slow device there.
LRESULT BusyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kBusyMessage) return DefWindowProc(hwnd, msg, wParam, lParam);
  const auto handle = reinterpret_cast<std::uintptr_t>(hwnd);
  if (::write(static_cast<int>(wParam), &handle, sizeof handle) != sizeof handle) ::_exit(1);
  std::this_thread::sleep_for(30s);
  return 0;
}

HWND OpenWindow(const wchar_t* title) {
  WNDCLASS wc{};
  wc.lpfnWndProc = BusyProc;
  wc.lpszClassName = L"LossWindow";
  RegisterClass(&wc);
  return CreateWindowEx(0, L"LossWindow", title, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                        nullptr);
}

// The program whose window thread is held: SIGTERM read on a thread of its own ends it with 0; the
// window thread coming back ends it with 2, for by then nothing asked it to end in time.
[[noreturn]] void RunBusyProgram(HWND window, int signals, int readyFd) {
  if (signals >= 0) {
    std::thread([signals] {
      pollfd p{signals, POLLIN, 0};
      if (::poll(&p, 1, -1) == 1) ::_exit(0);
    }).detach();
  }
  SendMessage(window, kBusyMessage, static_cast<WPARAM>(readyFd), 0);
  ::_exit(2);
}

// The program: a window on the display, then its messages pumped until SIGTERM is read. Exits 0
// when everything it checks afterwards holds, 1 when something does not, 2 when no SIGTERM came.
[[noreturn]] void RunProgram(const LossCase& c, int readyFd) {
  int signals = -1;
  if (c.watchesSigterm) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signals = ::signalfd(-1, &set, SFD_CLOEXEC);
  }
  if (!vemo::win::InstallDisplayBackend()) ::_exit(1);
  const HWND window = OpenWindow(L"Before");
  if (!window) ::_exit(1);
  UpdateWindow(window);
  if (c.busy) RunBusyProgram(window, signals, readyFd);
  const auto handle = reinterpret_cast<std::uintptr_t>(window);
  if (::write(readyFd, &handle, sizeof handle) != sizeof handle) ::_exit(1);
  const auto end = std::chrono::steady_clock::now() + 10s;
  bool asked = false;
  while (!asked && std::chrono::steady_clock::now() < end) {
    if (c.paints) {
      // Writes to the display the server has left: they must fail, not end the program by SIGPIPE.
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
    } else {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    pollfd p{signals, POLLIN, 0};
    asked = ::poll(&p, 1, c.paints ? 0 : 20) == 1;  // a negative fd only waits
  }
  if (!asked) ::_exit(2);
  // Without the display the program still works with its windows, as it does on its way out.
  bool fine = vemo::win::CurrentBackend().EventFd() == -1;
  const HWND after = OpenWindow(L"After");
  fine = fine && after != nullptr;
  SetWindowPos(window, nullptr, 10, 10, 300, 200, SWP_NOZORDER);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  SetFocus(after);
  ShowWindow(window, SW_HIDE);
  DestroyWindow(after);
  DestroyWindow(window);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  std::fflush(nullptr);
  ::_exit(fine ? 0 : 1);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class DisplayLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(DisplayLossTest, ProgramIsAskedToEndAndLivesOnWithoutTheDisplay) {
  KillableServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  Session session(server.display());
  const std::filesystem::path output =
      std::filesystem::temp_directory_path() / ("vemo-x11-loss-" + std::to_string(::getpid()) + ".log");
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    RunProgram(GetParam(), ready[1]);
  }
  ::close(ready[1]);
  std::uintptr_t handle = 0;
  const bool started = ::read(ready[0], &handle, sizeof handle) == sizeof handle;
  ::close(ready[0]);

  if (started) {
    if (GetParam().how == Loss::kServerKilled) {
      server.Kill();
    } else {
      Display* probe = XOpenDisplay(server.display().c_str());
      ASSERT_NE(probe, nullptr);
      Window target = 0;
      for (int i = 0; i < 100 && !target; ++i, ::usleep(20000)) target = vemo::test::XWindowOfHandle(probe, handle);
      ASSERT_NE(target, 0u);
      XKillClient(probe, target);
      XSync(probe, False);
      XCloseDisplay(probe);
    }
  }

  int status = 0;
  pid_t ended = 0;
  const auto end = std::chrono::steady_clock::now() + 8s;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  const std::string said = ReadAll(output);
  std::filesystem::remove(output);
  ASSERT_TRUE(started) << said;
  ASSERT_EQ(ended, child) << "the program still ran: " << said;
  if (GetParam().watchesSigterm) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed by a signal") << ": " << said;
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "another signal") << ": " << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisplayLossTest,
    ::testing::Values(LossCase{"ServerKilled", Loss::kServerKilled, true, false},
                      LossCase{"ClientKilled", Loss::kClientKilled, true, false},
                      LossCase{"ServerKilledNobodyWatches", Loss::kServerKilled, false, false},
                      LossCase{"ServerKilledWhileBusy", Loss::kServerKilled, true, true},
                      LossCase{"ClientKilledWhileBusy", Loss::kClientKilled, true, true},
                      LossCase{"ServerKilledWhileBusyNobodyWatches", Loss::kServerKilled, false, true},
                      LossCase{"ServerKilledWhilePainting", Loss::kServerKilled, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
