// The console as a program: one instance, raised by a second start, fed by vemo-trace (also by many
// at once), ended by code 2 with its status cleared.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <support/window_session.h>
#include <win/dialog.h>
#include <win/queue.h>
#include <win/window.h>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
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

// Each test in a process of its own: the window layer binds a process to the first session it used.
class TracewinProcessTest : public vemo::test::WindowSessionTest {};

TEST_F(TracewinProcessTest, SecondStartRaisesTheFirstAndCodeTwoEndsIt) {
  InChild([] {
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
  });
}

// The log as the console saves it (UTF-16LE) to "Tracewin.txt" in the home folder.
std::wstring SavedLog(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(
        static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return text;
}

// Fifty programs hand the console a line each at the same time: every line is in the log once.
TEST_F(TracewinProcessTest, LinesOfManyWritersAtOnceArriveEachOnce) {
  InChild([this] {
    CVemoCore::SetHomePath(L"\\Vemo");
    const std::filesystem::path home = session_.HostPath("Vemo");
    std::filesystem::create_directories(home);
    const pid_t console = Start({TRACEWIN_PROGRAM});
    ASSERT_GT(console, 0);
    // The console ends with the test, whatever fails on the way.
    struct Ending {
      pid_t pid;
      ~Ending() {
        CVemoCore::SendAppMsg(APP_ID_TRACE_VIEWER, 0, CORE_CMD_EXIT);
        EXPECT_EQ(WaitExit(pid, std::chrono::seconds(10)), 0);
      }
    } ending{console};
    ASSERT_TRUE(WaitFor([] { return CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER) != nullptr; }));
    HWND window = CVemoCore::GetAppMainWnd(APP_ID_TRACE_VIEWER);

    constexpr int kWriters = 50;
    std::vector<pid_t> writers;
    for (int i = 0; i < kWriters; ++i) writers.push_back(Start({TRACE_PROGRAM, "writer", std::to_string(i)}));
    for (const pid_t writer : writers) {
      ASSERT_GT(writer, 0);
      EXPECT_EQ(WaitExit(writer, std::chrono::seconds(30)), 0);
    }

    // Save asks the console for its log; the announcements were queued before the request.
    std::map<std::wstring, int> seen;
    const std::filesystem::path saved = home / "Tracewin.txt";
    bool complete = false;
    for (int attempt = 0; attempt < 20 && !complete; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::filesystem::remove(saved);
      PostMessage(window, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), 0);
      ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(saved); })) << "the console saved nothing";
      seen.clear();
      std::wistringstream lines(SavedLog(saved));
      for (std::wstring line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        ++seen[line];
      }
      complete = seen.size() >= kWriters + 1;
    }
    EXPECT_TRUE(complete) << "lines are missing";
    for (int i = 0; i < kWriters; ++i) {
      EXPECT_EQ(seen[L"writer " + std::to_wstring(i)], 1) << "writer " << i;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters + 1)) << "the banner and the fifty lines, nothing else";
  });
}

}  // namespace
