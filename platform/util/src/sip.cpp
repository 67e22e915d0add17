// The keyboard calls: find the session's keyboard window (starting its program when there is
// none yet) and ask it to show, switch or hide.
#include <util/sip.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <base/handle.h>
#include <ipc/named_lock.h>
#include <ipc/process.h>
#include <ipc/sync.h>
#include <win/win.h>

#include "sip_protocol.h"

namespace {

// How long a caller waits for the keyboard program to come up, and for its answer.
constexpr DWORD kStartTimeoutMs = 5000;
constexpr UINT kAnswerTimeoutMs = 2000;

using vemo::UniqueHandle;

std::filesystem::path ProgramPath() {
  if (const char* path = std::getenv("VEMO_SIP_PROGRAM"); path && *path) return path;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&SipGetState), &info) || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path() / vemo::sip::kProgramName;
}

HWND FindKeyboard() { return FindWindow(vemo::sip::kWindowClass, nullptr); }

// One starter at a time in the session, so that two programs asking at once get one keyboard.
HWND FindOrStartKeyboard() {
  if (HWND keyboard = FindKeyboard()) return keyboard;
  vemo::NamedLock lock("sip-start");
  if (HWND keyboard = FindKeyboard()) return keyboard;
  UniqueHandle ready(CreateEvent(nullptr, TRUE, FALSE, vemo::sip::kReadyEvent));
  if (!ready) return nullptr;
  ResetEvent(ready.get());
  const std::wstring program = ProgramPath().wstring();
  if (program.empty()) return nullptr;
  std::wstring command_line = vemo::JoinCommandLine({program});
  STARTUPINFOW startup{};
  PROCESS_INFORMATION started{};
  if (!CreateProcess(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &started)) {
    return nullptr;
  }
  UniqueHandle process(started.hProcess);
  UniqueHandle thread(started.hThread);
  // Either the keyboard is up or its program ended without one.
  const HANDLE waits[] = {ready.get(), process.get()};
  WaitForMultipleObjects(2, waits, FALSE, kStartTimeoutMs);
  return FindKeyboard();
}

BOOL Ask(HWND keyboard, UINT command, WPARAM wparam) {
  DWORD_PTR shown = 0;
  if (!keyboard || !SendMessageTimeout(keyboard, command, wparam, 0, SMTO_NORMAL, kAnswerTimeoutMs, &shown)) {
    return FALSE;
  }
  return shown ? TRUE : FALSE;
}

}  // namespace

BOOL SipShowCorrectIM(VEMO_LANG language) {
  return Ask(FindOrStartKeyboard(), vemo::sip::kShowForLanguage, static_cast<WPARAM>(static_cast<int>(language)));
}

BOOL SipShowNextIM() { return Ask(FindOrStartKeyboard(), vemo::sip::kShowNext, 0); }

BOOL SipHideIM() {
  HWND keyboard = FindKeyboard();
  if (!keyboard) return TRUE;
  Ask(keyboard, vemo::sip::kHide, 0);
  return IsWindowVisible(keyboard) ? FALSE : TRUE;
}

SIP_STATE SipGetState() {
  HWND keyboard = FindKeyboard();
  return keyboard && IsWindowVisible(keyboard) ? 1 : 0;
}
