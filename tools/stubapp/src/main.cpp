// vemo-stubapp: a program of the system that does nothing but follow Core's start protocol.
//
//   vemo-stubapp [--id N] [--log FILE] [--busy] [--no-register] [--exit-at-once]
//                [--register-after MS] [program arguments]
//
// The app id is N, or the one the program's file name stands for ("Radio" is 6, "Player/Cinevo" 17),
// so a copy or link named like a program stands in for it. The stub raises a running instance and
// ends (exit 3); otherwise it marks itself running (busy as well with --busy), registers its main
// window (not with --no-register; MS late with --register-after), writes one line per command it
// receives ("<monotonic µs> <code> <lParam>", to FILE or stdout) and ends on CORE_CMD_EXIT, SIGTERM
// or SIGINT, clearing its entry.
// --exit-at-once ends at once without touching the registry, as a program that fails on start.
// Without --log, a folder in VEMO_STUB_LOG_DIR gets the lines in "app<id>.log", so that each of the
// stubs Manager starts keeps its own.
#include <core/vemocore.h>

#include <win/queue.h>
#include <win/window.h>

#include "stub_options.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_stop{false};  // set by the signal handler only

void OnSignal(int) { g_stop.store(true); }

constexpr UINT_PTR kStopCheckTimer = 1;
constexpr UINT kStopCheckMs = 50;
// A stub without a window cannot be told to end; it does not outlive a test run.
constexpr auto kUnregisteredLifetime = std::chrono::seconds(60);

LRESULT StubWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

long long MonotonicMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

class CommandLog {
 public:
  explicit CommandLog(const std::string& path)
      : file_(path.empty() ? stdout : std::fopen(path.c_str(), "ae")), owned_(!path.empty()) {}
  ~CommandLog() {
    if (owned_ && file_ != nullptr) std::fclose(file_);
  }
  CommandLog(const CommandLog&) = delete;
  CommandLog& operator=(const CommandLog&) = delete;
  bool Ok() const { return file_ != nullptr; }
  void Write(WPARAM code, LPARAM lParam) {
    std::fprintf(file_, "%lld %lu %ld\n", MonotonicMicros(), static_cast<unsigned long>(code),
                 static_cast<long>(lParam));
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
  bool owned_;
};

int RunUnregistered() {
  const auto end = std::chrono::steady_clock::now() + kUnregisteredLifetime;
  while (!g_stop.load() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopCheckMs));
  }
  return 0;
}

int RunRegistered(int id, int registerAfterMs, CommandLog& log) {
  const auto late = std::chrono::steady_clock::now() + std::chrono::milliseconds(registerAfterMs);
  while (!g_stop.load() && std::chrono::steady_clock::now() < late) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  WNDCLASS wc{};
  wc.lpfnWndProc = StubWndProc;
  wc.lpszClassName = L"VemoStubApp";
  RegisterClass(&wc);
  const std::wstring title = L"VemoStubApp" + std::to_wstring(id);
  HWND window =
      CreateWindowEx(0, L"VemoStubApp", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 4;
  CVemoCore::SetAppMainWnd(id, window);
  SetTimer(window, kStopCheckTimer, kStopCheckMs, nullptr);
  MSG msg;
  while (!g_stop.load() && GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_CORE_COMMAND) {
      log.Write(msg.wParam, msg.lParam);
      if (msg.wParam == CORE_CMD_EXIT) break;
      continue;
    }
    DispatchMessage(&msg);
  }
  KillTimer(window, kStopCheckTimer);
  DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = vemo::stubapp::ParseStubOptions(std::vector<std::string>(argv, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "vemo-stubapp: %s\n", error.c_str());
    return 2;
  }
  if (options->exitAtOnce) return 0;
  std::string logPath = options->logPath;
  if (const char* folder = std::getenv("VEMO_STUB_LOG_DIR"); logPath.empty() && folder != nullptr && *folder != 0) {
    logPath = std::string(folder) + "/app" + std::to_string(options->id) + ".log";
  }
  CommandLog log(logPath);
  if (!log.Ok()) {
    std::fprintf(stderr, "vemo-stubapp: cannot open the log file\n");
    return 2;
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);

  const int id = options->id;
  if (CVemoCore::IsAppRunning(id)) {
    CVemoCore::SendAppMsg(id, 0, CORE_CMD_SHOW);
    return 3;
  }
  CVemoCore::SetAppStatus(id, APP_STATUS_RUNNING | (options->busy ? APP_STATUS_BUSY : 0));
  const int result = options->noRegister ? RunUnregistered() : RunRegistered(id, options->registerAfterMs, log);
  CVemoCore::SetAppStatus(id, APP_STATUS_NONE);
  return result;
}
