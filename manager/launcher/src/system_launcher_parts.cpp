/*
 * Connects the launcher's interfaces to the platform: one class passes program requests on to
 * CVemoCore, the other supplies windows, time, the wave device file and a log on stderr. The
 * methods keep no state of their own, so a window or process handle is looked up again on each
 * call.
 */
#include "manager/launcher/system_launcher_parts.h"

#include <base/unique_fd.h>
#include <core/vemocore.h>
#include <ipc/process.h>
#include <ipc/session.h>
#include <ipc/sync.h>
#include <win/queue.h>
#include <win/window.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace vemo::manager {

int CVemoCoreLauncher::SendAppMsg(int id, LPARAM lParam, DWORD code) {
  return CVemoCore::SendAppMsg(id, static_cast<int>(lParam), code);
}
bool CVemoCoreLauncher::IsAppRunning(int id) { return CVemoCore::IsAppRunning(id) != 0; }
DWORD CVemoCoreLauncher::GetAppStatus(int id) { return CVemoCore::GetAppStatus(id); }
void CVemoCoreLauncher::SetAppStatus(int id, DWORD status) { CVemoCore::SetAppStatus(id, status); }
void CVemoCoreLauncher::EndApp(int id) { CVemoCore::EndApp(id); }

bool CVemoCoreLauncher::PostToAppWindow(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = CVemoCore::GetAppMainWnd(id);
  return window != nullptr && ::PostMessage(window, message, wParam, lParam) != FALSE;
}

// A missing command line reaches Core as a null pointer, an empty one as an empty string. The
// views are copied first because they need not end in a null character.
int CVemoCoreLauncher::RunApp(int id, std::wstring_view path, int watch, std::optional<std::wstring_view> commandLine) {
  const std::wstring program(path);
  if (!commandLine) return CVemoCore::RunApp(id, program.c_str(), watch, nullptr);
  const std::wstring arguments(*commandLine);
  return CVemoCore::RunApp(id, program.c_str(), watch, arguments.c_str());
}

bool CVemoCoreLauncher::HasMainWindow(int id) { return CVemoCore::GetAppMainWnd(id) != nullptr; }
DWORD CVemoCoreLauncher::GetAppProcessID(int id) { return CVemoCore::GetAppProcessID(id); }

// The zero timeout makes this a poll that never blocks. A program without a process handle counts
// as ended.
bool CVemoCoreLauncher::HasProcessEnded(int id) {
  HANDLE process = CVemoCore::GetAppProcessHandle(id);
  return process == nullptr || WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// Does not wait for the process to go; HasProcessEnded tells when it has.
void CVemoCoreLauncher::TerminateApp(int id) {
  if (HANDLE process = CVemoCore::GetAppProcessHandle(id)) TerminateProcess(process, 0);
}

HWND CSystemLauncher::FindWindow(const wchar_t* className, const wchar_t* title) {
  return ::FindWindow(className, title);
}

void CSystemLauncher::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ::PostMessage(window, message, wParam, lParam);
}

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days. Compare two ticks by
// unsigned subtraction, not by order.
std::uint32_t CSystemLauncher::TickMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CSystemLauncher::Sleep(UINT ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::filesystem::path CSystemLauncher::WaveDevicePath() {
  const auto dir = RuntimeDir();
  return dir.empty() ? std::filesystem::path{} : dir / "WAV1.dev";
}

// Appends one text line per call: code 0x12AB with bytes 01 FF gives "0012AB 01FF". Without input
// the line ends in the blank after the code. A short write returns false.
bool CSystemLauncher::WaveDeviceControl(DWORD code, std::span<const std::uint8_t> input) {
  const auto path = WaveDevicePath();
  if (path.empty()) return false;
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (!fd) return false;
  char word[16];
  std::snprintf(word, sizeof word, "%06X", static_cast<unsigned>(code));
  std::string line(word);
  line += ' ';
  for (const std::uint8_t byte : input) {
    std::snprintf(word, sizeof word, "%02X", byte);
    line += word;
  }
  line += '\n';
  // One write per call so that calls from several processes never mix within a line.
  return ::write(fd.Get(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

// Writes only while VEMO_LOG is exactly "1", asked anew on each call. The line is put together
// first so that it goes out in one fwrite.
void CSystemLauncher::Log(std::string_view line) {
  const char* enabled = std::getenv("VEMO_LOG");
  if (enabled == nullptr || std::strcmp(enabled, "1") != 0) return;
  std::string text = "Manager: ";
  text += line;
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace vemo::manager
