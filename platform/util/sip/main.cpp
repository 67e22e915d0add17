// vemo-sip: the session's on-screen keyboard. Started by the first keyboard call of any program;
// lives until it is closed.
#include <filesystem>
#include <memory>

#include <ipc/session.h>
#include <ipc/sync.h>
#include <win/win.h>
#include <win_x11/display.h>

#include "keyboard.h"
#include "pinyin.h"
#include "sip_protocol.h"
#include "sip_window.h"

namespace {

std::string UserDictionaryPath() {
  std::filesystem::path folder = vemo::RuntimeDir();
  if (folder.empty()) folder = std::filesystem::temp_directory_path();
  return (folder / "pinyin_user.dat").string();
}

}  // namespace

int main() {
  // On a display the keyboard must be a window of that display, above the program it types into;
  // without one it stays in the session's memory like every other window.
  vemo::win::InstallDisplayBackend();
  if (FindWindow(vemo::sip::kWindowClass, nullptr)) return 0;  // the session has its keyboard
  auto pinyin = vemo::sip::PinyinComposer::Open(vemo::sip::SystemDictionaryPath(), UserDictionaryPath());
  vemo::sip::SipWindow window(std::make_unique<vemo::sip::SipKeyboard>(std::move(pinyin)));
  if (!window.hwnd()) return 1;
  if (HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, vemo::sip::kReadyEvent)) {
    SetEvent(ready);
    CloseHandle(ready);
  }
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
