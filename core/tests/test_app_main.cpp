// A small program for Core's tests, started as a real process in the test's session.
//
//   core_test_app app <id> [--log FILE] [--ignore-exit] [--linger MS]
//       A program of the system: follows the start protocol under app id <id>, registers a window,
//       runs a message loop, appends each command it receives to FILE ("<code> <lParam>" lines) and
//       ends on code 2 (unless --ignore-exit), clearing its entry; then lives MS more milliseconds.
//   core_test_app outside <ms> [--touch FILE]
//       A program that knows nothing of Core: creates FILE if given, sleeps, exits 0.
//   core_test_app save <config> <prefix> <count> [--forever]
//       Loads <config> (unless it is "-"), then <count> times sets "<prefix><i>" to i and saves; with --forever it
//       keeps saving until killed.
#include <core/vemocore.h>

#include <win/queue.h>
#include <win/window.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

LRESULT TestAppWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

const char* Option(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  }
  return nullptr;
}

bool Flag(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return true;
  }
  return false;
}

int RunApp(int argc, char** argv) {
  const int id = std::atoi(argv[2]);
  const char* logPath = Option(argc, argv, "--log");
  const bool ignoreExit = Flag(argc, argv, "--ignore-exit");
  const char* linger = Option(argc, argv, "--linger");

  if (CVemoCore::IsAppRunning(id)) {
    CVemoCore::SendAppMsg(id, 0, CORE_CMD_SHOW);
    return 3;
  }
  CVemoCore::SetAppStatus(id, APP_STATUS_RUNNING);

  WNDCLASS wc{};
  wc.lpfnWndProc = TestAppWndProc;
  wc.lpszClassName = L"CoreTestApp";
  RegisterClass(&wc);
  const std::wstring title = L"CoreTestApp" + std::to_wstring(id);
  HWND window =
      CreateWindowEx(0, L"CoreTestApp", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 4;
  CVemoCore::SetAppMainWnd(id, window);

  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_CORE_COMMAND) {
      if (logPath != nullptr) {
        std::ofstream log(logPath, std::ios::app);
        log << msg.wParam << ' ' << msg.lParam << '\n';
      }
      if (msg.wParam == CORE_CMD_EXIT && !ignoreExit) break;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  DestroyWindow(window);
  CVemoCore::SetAppStatus(id, APP_STATUS_NONE);
  if (linger != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(linger)));
  return 0;
}

int RunOutside(int argc, char** argv) {
  if (const char* touch = Option(argc, argv, "--touch")) std::ofstream(touch) << "started\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
  return 0;
}

int RunSave(int argc, char** argv) {
  // "-" saves to the file the session loaded last, without loading it again.
  if (std::strcmp(argv[2], "-") != 0 && !CVemoCore::LoadParams(Wide(argv[2]).c_str())) return 2;
  const std::wstring prefix = Wide(argv[3]);
  const int count = std::atoi(argv[4]);
  const bool forever = Flag(argc, argv, "--forever");
  for (int round = 0; forever || round < count; ++round) {
    const int i = round % count;
    const int value = forever ? round : i;
    const std::wstring name = prefix + std::to_wstring(i);
    CVemoCore::SetParam(name.c_str(), PARAM_INT, &value, sizeof value);
    if (!CVemoCore::SaveParams()) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "app") == 0) return RunApp(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "outside") == 0) return RunOutside(argc, argv);
  if (argc >= 5 && std::strcmp(argv[1], "save") == 0) return RunSave(argc, argv);
  std::fprintf(stderr, "usage: core_test_app app|outside|save ...\n");
  return 2;
}
