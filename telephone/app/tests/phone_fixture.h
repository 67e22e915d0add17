// The phone window in a forked child on the headless display, its engine talking to the module
// simulator on pseudo-terminals, with a host that records what goes to Manager and sounds that are
// only written down. Screens are followed through the machine's transitions.
#pragma once

#include <btsim/bt_simulator.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <gtest/gtest.h>
#include <mfc/wnd.h>
#include <skins/vemo_skins.h>
#include <support/window_session.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <telephone/system_phone_host.h>
#include "state.h"

#include "system_phone_sounds.h"
#include "telephone_dlg.h"

namespace vemo::telephone::testing {

using namespace std::chrono_literals;

// The real host but for what goes to Manager, which is recorded.
class RecordingHost final : public IPhoneHost {
 public:
  void PostEvent(HWND window, int code, LPARAM data) override {
    system_.PostEvent(window, code, data);
    std::lock_guard lock(mutex_);
    ++posted_[code];
  }
  void ShowMessageBox(HWND, const std::wstring& text) override { boxes.push_back(text); }
  int GetIntParam(const wchar_t* name, int defaultValue) override { return system_.GetIntParam(name, defaultValue); }
  void SaveIntParam(const wchar_t* name, int value) override { system_.SaveIntParam(name, value); }
  std::wstring GetStrParam(const wchar_t* name, const wchar_t* defaultValue) override {
    return system_.GetStrParam(name, defaultValue);
  }
  void SendAppMsg(int appId, int value, DWORD code) override {
    std::lock_guard lock(mutex_);
    sent.emplace_back(appId, value, code);
  }
  std::wstring SkinText(int id) override { return system_.SkinText(id); }
  int Language() override { return system_.Language(); }
  std::wstring ProfilePath(const std::wstring& name) override { return system_.ProfilePath(name); }
  void Sleep(DWORD milliseconds) override { system_.Sleep(milliseconds); }
  vemo::Clock& GetClock() override { return system_.GetClock(); }

  // The codes sent to Manager, in order.
  std::vector<DWORD> CodesToManager() {
    std::lock_guard lock(mutex_);
    std::vector<DWORD> codes;
    for (const auto& [app, value, code] : sent) {
      if (app == APP_ID_MANAGER) codes.push_back(code);
    }
    return codes;
  }

  // How many events of this code the engine has posted to the window so far.
  int Posted(int code) {
    std::lock_guard lock(mutex_);
    const auto found = posted_.find(code);
    return found == posted_.end() ? 0 : found->second;
  }

  std::vector<std::wstring> boxes;
  std::vector<std::tuple<int, int, DWORD>> sent;

 private:
  CSystemPhoneHost system_;
  std::mutex mutex_;
  std::map<int, int> posted_;
};

class RecordingSounds final : public IPhoneSounds {
 public:
  int PlayAudio(const std::wstring& path, int repeat) override {
    played.push_back(path + (repeat ? L" (repeat)" : L""));
    playing = ++handles;
    return playing;
  }
  int PlayTone(const std::wstring& path) override {
    played.push_back(path);
    return ++handles;
  }
  void Stop(int handle) override {
    if (handle == playing) playing = 0;
  }
  std::vector<std::wstring> played;
  int playing = 0;  // the ring's handle while it plays
  int handles = 0;
};

// Handles everything queued, letting windows see their keys first as a program's loop does.
inline void Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// Pumps until the condition holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    Pump();
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

inline constexpr const char* kPhoneAddress = "00112233AABB";

// One phone: the simulator, the recording host and sounds, and the window, made in the child. The
// simulated module knows one paired phone, connected unless told otherwise.
class Phone {
 public:
  // `clock` is the view's; window timers follow the message clock, which a test may fake as well.
  Phone(int kind, int version, bool connected = true, vemo::Clock& clock = GetSystemClock())
      : simulator(kind, version) {
    btsim::SimPhone handset;
    handset.address = kPhoneAddress;
    handset.name = "Demo phone";
    handset.phoneBook = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Garage\r\nTEL;CELL:5550101\r\nEND:VCARD\r\n";
    handset.missed = {"5550101"};
    simulator.AddPhone(handset);
    if (connected) simulator.ConnectPhone(kPhoneAddress);
    // The unit remembers which kind of module it has; a fresh unit probes the other kind first.
    const int remembered = kind == 300 ? 1 : 0;
    CVemoCore::SetParam(L"bt_module", PARAM_INT, &remembered, sizeof remembered);
    ::setenv("VEMO_COM4", simulator.ModulePath().c_str(), 1);
    ::setenv("VEMO_COM6", simulator.ModemPath().c_str(), 1);
    dialog = std::make_unique<CTelephoneDlg>(host, sounds, L"\\Vemo", clock,
                                             [this](const std::wstring& line) { transitions.push_back(line); });
  }
  ~Phone() {
    if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
  }

  bool Open() { return dialog->Create(CTelephoneDlg::kTemplateId); }
  // The name of the screen shown now.
  std::wstring Screen() const {
    const CState* state = dialog->View().Machine().Current();
    return state ? state->GetName() : L"";
  }
  // The screen's name as plain text, for messages.
  std::string ScreenText() const {
    std::string text;
    for (const wchar_t c : Screen()) text.push_back(static_cast<char>(c));
    return text;
  }
  bool WaitScreen(const std::wstring& name, std::chrono::milliseconds limit = 15s) {
    return PumpUntil([&] { return Screen() == name; }, limit);
  }
  CPhoneView& View() { return dialog->View(); }
  // What the view's window shows at a point of the view.
  COLORREF ViewPixel(int x, int y) {
    const std::uint32_t p =
        win::CurrentHeadless()->Pixel(dialog->GetSafeHwnd(), CPhoneView::kLeft + x, CPhoneView::kTop + y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

  btsim::BtSimulator simulator;
  RecordingHost host;
  RecordingSounds sounds;
  std::vector<std::wstring> transitions;
  std::unique_ptr<CTelephoneDlg> dialog;
};

class PhoneScreenTest : public test::WindowSessionTest {
 protected:
  void SetUp() override {
    const std::filesystem::path vemo = session_.HostPath("Vemo");
    std::filesystem::create_directories(vemo);
    for (const char* part : {"Skins", "Strings"}) {
      std::filesystem::copy(std::filesystem::path(SKIN_OUT_DIR) / part, vemo / part,
                            std::filesystem::copy_options::recursive);
    }
    std::filesystem::copy(std::filesystem::path(PHONE_ASSETS_DIR), vemo / "Telephone",
                          std::filesystem::copy_options::recursive);
    // The on-screen keyboard is a program of its own that outlives a test; these tests type through
    // the keypad and the edit, so no keyboard is started.
    ::setenv("VEMO_SIP_PROGRAM", (session_.Base() / "no-keyboard").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("VEMO_SIP_PROGRAM"); }
};

}  // namespace vemo::telephone::testing
