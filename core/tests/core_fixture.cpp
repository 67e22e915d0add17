/*
 * Lets a test act as Manager towards real child processes. InManager forks, and the child sets up
 * the window, runs the body, tears down and reports through its exit code. While a body waits,
 * WaitUntil keeps calling the virtual Pump, which in CoreTest moves posted commands into
 * `commands_` until TakeCommands hands them out. Handles of started programs stay in `started_`
 * until WaitAndClose or TearDown closes them.
 */
#include "core_fixture.h"

#include <ipc/process.h>
#include <ipc/sync.h>
#include <win/queue.h>
#include <win/window.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <thread>

namespace vemo::core::test {
namespace {

// Needs no case for commands: Pump takes the posted ones off the queue before they are dispatched.
LRESULT ManagerWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Command& command) {
  return out << "{code " << command.code << ", value " << command.value << "}";
}

// ---- CoreSessionTest

void CoreSessionTest::TearDown() {
  for (HANDLE process : started_) {
    TerminateProcess(process, 0);
    // Termination may finish later than the call, so wait for the end, but no longer than five
    // seconds.
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
  started_.clear();
  // Programs that Core started from here.
  for (int id = 0; id < APP_ID_COUNT; ++id) {
    // These handles are Core's own, so they are not closed here.
    if (HANDLE process = CVemoCore::GetAppProcessHandle(id)) TerminateProcess(process, 0);
  }
}

bool CoreSessionTest::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Pump();
    // Checked after pumping and before the deadline, so the condition sees fresh messages and is
    // tested at least once even with a zero timeout.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::wstring CoreSessionTest::TestAppPath() const {
  const std::string path = CORE_TEST_APP;
  // Widens byte by byte, which is right only for an ASCII path.
  return std::wstring(path.begin(), path.end());
}

std::filesystem::path CoreSessionTest::LogPath(int id) const {
  return session_.Base() / ("app" + std::to_string(id) + ".log");
}

// Reads the whole log again on each call, so it can be polled. A log that does not exist yet gives
// an empty list.
std::vector<Command> CoreSessionTest::LoggedCommands(int id) const {
  std::vector<Command> logged;
  std::ifstream log(LogPath(id));
  Command command{};
  while (log >> command.code >> command.value) logged.push_back(command);
  return logged;
}

HANDLE CoreSessionTest::StartTestApp(const std::wstring& arguments) {
  // CreateProcess may write to its command line, so it gets a private copy.
  std::wstring commandLine = arguments;
  STARTUPINFOW startup{};
  PROCESS_INFORMATION info{};
  const std::wstring path = TestAppPath();
  if (!CreateProcess(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  if (info.hThread != nullptr) CloseHandle(info.hThread);
  started_.push_back(info.hProcess);
  return info.hProcess;
}

DWORD CoreSessionTest::WaitAndClose(HANDLE process, std::chrono::milliseconds timeout) {
  // Waits through WaitUntil rather than in one blocking call, so that commands posted meanwhile
  // are still collected.
  if (!WaitUntil([process] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, timeout)) {
    ADD_FAILURE() << "the test program did not end in time";
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
  }
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process, &code);
  // Forget the handle before closing it, or TearDown would use it again.
  std::erase(started_, process);
  CloseHandle(process);
  return code;
}

// ---- CoreTest

void CoreTest::InManager(const std::function<void()>& body) {
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetUpManager();
    // A failed ASSERT in SetUpManager only leaves that function, so the body has to be held back
    // here.
    if (!HasFatalFailure()) body();
    TearDownManager();
    std::fflush(nullptr);
    // A normal exit, so that Core shuts down as in a program: its watcher is joined.
    std::exit(HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Failures recorded in the child do not reach this process; the exit code is all that comes
  // back, and variables the body changed keep their old values here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed in its child (see above)";
}

void CoreTest::SetUpManager() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ManagerWndProc;
  wc.lpszClassName = L"CoreTestManager";
  RegisterClass(&wc);
  managerWindow_ = CreateWindowEx(0, L"CoreTestManager", L"CoreTestManager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(managerWindow_, nullptr);
  CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
  CVemoCore::SetAppMainWnd(APP_ID_MANAGER, managerWindow_);
}

void CoreTest::TearDownManager() {
  // Programs end first, while Manager is still registered and its window exists.
  CoreSessionTest::TearDown();
  CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_NONE);
  if (managerWindow_ != nullptr) DestroyWindow(managerWindow_);
}

void CoreTest::Pump() {
  // Without a window, as in the parent process, the queue is left alone.
  if (managerWindow_ == nullptr) return;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_CORE_COMMAND && msg.hwnd == managerWindow_) {
      commands_.push_back({static_cast<unsigned long>(msg.wParam), static_cast<long>(msg.lParam)});
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::vector<Command> CoreTest::TakeCommands() {
  Pump();
  return std::exchange(commands_, {});
}

// Returns null on a timeout too; the process then remains in `started_` for TearDown to end.
HANDLE CoreTest::StartRegisteredApp(int id, const std::wstring& extra) {
  const std::string log = LogPath(id).string();
  HANDLE process = StartTestApp(L"app " + std::to_wstring(id) + L" --log " + std::wstring(log.begin(), log.end()) +
                                (extra.empty() ? L"" : L" " + extra));
  if (process == nullptr) return nullptr;
  if (!WaitUntil([id] { return CVemoCore::GetAppMainWnd(id) != nullptr; })) return nullptr;
  return process;
}

}  // namespace vemo::core::test
