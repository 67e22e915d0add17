// The console as a program: one instance, raised by a second start, fed by vemo-trace, ended by
// code 2 with its status cleared.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <support/scoped_session.h>
#include <win/window.h>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

pid_t Start(const std::vector<std::string>& words) {
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (auto& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -2;
}

template <typename F>
bool WaitFor(F condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class TracewinProcessTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override { setenv("VEMO_DISPLAY", "headless", 1); }
};

TEST_F(TracewinProcessTest, SecondStartRaisesTheFirstAndCodeTwoEndsIt) {
  const pid_t first = Start({TRACEWIN_PROGRAM});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitFor([] { return CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER) != nullptr; }));
  HWND console = CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER);
  EXPECT_FALSE(IsWindowVisible(console));

  EXPECT_EQ(WaitExit(Start({TRACEWIN_PROGRAM}), std::chrono::seconds(10)), 0);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(console) != FALSE; }));
  EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER), console);

  EXPECT_EQ(WaitExit(Start({TRACE_PROGRAM, "hello", "console"}), std::chrono::seconds(10)), 0);

  CVemoCore::SendAppMsg(APP_ID_TRACE_VIEWER, 0, CORE_CMD_EXIT);
  EXPECT_EQ(WaitExit(first, std::chrono::seconds(10)), 0);
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_TRACE_VIEWER), APP_STATUS_NONE);
  // Without a console the tool says so.
  EXPECT_EQ(WaitExit(Start({TRACE_PROGRAM, "nobody"}), std::chrono::seconds(10)), 1);
}

}  // namespace
