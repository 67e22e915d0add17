// Fakes of Core, the main window, the system and the MCU for the launcher and routing tests. Every
// fake writes into one ordered log, so a test sees what happened in which order.
#pragma once

#include <base/strings.h>

#include "manager/launcher/event_router.h"
#include "manager/launcher/launcher.h"
#include "manager/mcu_keywords.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vemo::manager::testing {

using Log = std::vector<std::string>;

// The logs hold UTF-8, so tests can compare them with plain string literals.
inline std::string Narrow(std::wstring_view text) { return WideToUtf8(text); }

// What an installed program does once started.
enum class Behaviour { Registers, NeverRegisters, ExitsAtOnce };

// Models a program's life in separate sets, so that a test can create states that do not fit
// together, such as a running program without a window. RunApp moves an id into the sets according
// to the installed behaviour; EndApp and TerminateApp take it out again.
class FakeLauncherCore : public ILauncherCore {
 public:
  explicit FakeLauncherCore(Log& log) : log_(log) {}

  // Ids that count as running. Tests may fill it directly; such a program has no process here, so
  // HasProcessEnded is true for it.
  std::set<int> running;
  // Ids that have a main window. Without onCheck, RunApp fills it at once for programs that
  // register.
  std::set<int> registered;
  // An entry here replaces the status otherwise derived from running, even when it is 0.
  std::map<int, DWORD> status;
  std::map<std::wstring, Behaviour> installed;  // paths that start, and how they behave
  // Filled by tests only; an id without an entry has process id 0.
  std::map<int, DWORD> pids;
  // A record for tests to look at. HasProcessEnded answers from alive and not from this set.
  std::set<int> ended;
  std::set<int> alive;  // processes this fake started that still run
  // Called for each HasMainWindow check: lets a program register after a number of checks.
  std::function<void(int id)> onCheck;

  int SendAppMsg(int id, LPARAM lParam, DWORD code) override {
    // Logged as id, code, lParam, which is not the order of the arguments: SendAppMsg(1, 5, 37)
    // gives "msg 1 37 5". A zero lParam is left out.
    log_.push_back("msg " + std::to_string(id) + " " + std::to_string(code) +
                   (lParam != 0 ? " " + std::to_string(lParam) : ""));
    return running.contains(id) ? 1 : 0;
  }
  bool IsAppRunning(int id) override { return running.contains(id); }
  DWORD GetAppStatus(int id) override {
    const auto it = status.find(id);
    if (it != status.end()) return it->second;
    return running.contains(id) ? APP_STATUS_RUNNING : 0;
  }
  void SetAppStatus(int id, DWORD s) override { status[id] = s; }
  // Takes the id out of running in every case, but the process ends only if the program was
  // registered. One that never registered stays alive until TerminateApp.
  void EndApp(int id) override {
    log_.push_back("end " + std::to_string(id));
    running.erase(id);
    // Only a registered program has a window to take the code; it ends on it.
    if (registered.erase(id) != 0 && alive.erase(id) != 0) ended.insert(id);
  }
  bool PostToAppWindow(int, UINT, WPARAM, LPARAM) override { return true; }

  // The attempt is logged before the path is looked up, so a failed start shows too. A path that
  // is not installed returns 0 and changes nothing.
  int RunApp(int id, std::wstring_view path, int watch, std::optional<std::wstring_view> commandLine) override {
    std::string line = "runapp " + std::to_string(id) + " " + Narrow(path) + " " + std::to_string(watch);
    if (commandLine) line += " [" + Narrow(*commandLine) + "]";
    log_.push_back(line);
    const auto it = installed.find(std::wstring(path));
    if (it == installed.end()) return 0;
    // A new start clears the record of an earlier end.
    ended.erase(id);
    if (it->second != Behaviour::ExitsAtOnce) alive.insert(id);
    switch (it->second) {
      case Behaviour::Registers:
        running.insert(id);
        // With onCheck set, the callback decides when the window appears, by adding the id to
        // registered itself.
        if (!onCheck) registered.insert(id);
        break;
      case Behaviour::NeverRegisters: running.insert(id); break;
      // The call still returns 1: the start succeeded, only the process is gone before anyone can
      // look.
      case Behaviour::ExitsAtOnce: ended.insert(id); break;
    }
    return 1;
  }
  bool HasMainWindow(int id) override {
    // Runs before the lookup, so a program that registers during this check is already found by
    // it.
    if (onCheck) onCheck(id);
    return registered.contains(id);
  }
  DWORD GetAppProcessID(int id) override { return pids.contains(id) ? pids[id] : 0; }
  // An id that was never started reads as ended, just as the Core-based launcher treats a missing
  // process handle.
  bool HasProcessEnded(int id) override { return !alive.contains(id); }
  // Logged even when no process is alive. It leaves running and registered as they are, so the id
  // can still count as running afterwards.
  void TerminateApp(int id) override {
    log_.push_back("terminate " + std::to_string(id));
    if (alive.erase(id) != 0) ended.insert(id);
  }

 private:
  Log& log_;
};

// The main window for both the launcher and the routing.
class FakeManagerWindow : public ILauncherWindow, public IRouterHost {
 public:
  explicit FakeManagerWindow(Log& log) : log_(log) {}

  int language = 0;
  int versionDigit = 2;
  // Empty stands for no storage card; a test sets a disk number to insert one.
  std::optional<int> storageCard;
  // Runs while an information box is open (the window thread keeps handling messages then).
  std::function<void()> whileBoxOpen;

  void SetTimer(UINT id, UINT ms) override { Add("timer " + std::to_string(id) + " " + std::to_string(ms)); }
  void KillTimer(UINT id) override { Add("kill " + std::to_string(id)); }
  // Logs the opening and the closing separately, so whatever happens while the box is open stands
  // between the two entries.
  void ShowInfoBox(const std::wstring& title, const std::wstring& text) override {
    Add("box " + Narrow(title) + " | " + Narrow(text));
    if (whileBoxOpen) whileBoxOpen();
    Add("box closed");
  }
  // An id not listed comes back as "s" and its number, such as "s12", so an unexpected text can be
  // recognised in the log. 68 and 84 have the same text and cannot be told apart there.
  std::wstring GetString(int id) override {
    switch (id) {
      case 67: return L"Navigation";
      case 68: return L"Cannot start %s";
      case 83: return L"Program";
      case 84: return L"Cannot start %s";
      case 530: return L"%s is missing";
      case 531: return L"%s names no program";
      case 69: return L"Drive";
      case 70: return L"Not while driving";
      default: return L"s" + std::to_wstring(id);
    }
  }
  int SkinLanguage() override { return language; }
  void ShowBrowser(BrowserPage page) override { Add(page == BrowserPage::Video ? "browser video" : "browser audio"); }
  void OpenMenuScreen() override { Add("menu open"); }
  std::optional<int> StorageCardDiskNumber() override { return storageCard; }
  int McuVersionDigit() override { return versionDigit; }

  void ShowMainWindow() override { Add("show main"); }
  void CloseFileBrowser() override { Add("close browser"); }
  void StopTouchCalibration() override { Add("stop calibration"); }
  void ToggleTouchCalibration() override { Add("toggle calibration"); }
  void HideKeyboard() override { Add("hide keyboard"); }
  void NextKeyboard() override { Add("next keyboard"); }
  void ResetFocus() override { Add("reset focus"); }
  void CloseMenuScreen() override { Add("menu close"); }
  void SetStandby(bool on) override { Add(on ? "standby on" : "standby off"); }
  void SaveAppStatus() override { Add("save status"); }
  void InjectEscape() override { Add("escape"); }
  void RedrawHome() override { Add("redraw home"); }
  void RedrawTemperature() override { Add("redraw temperature"); }
  void InvalidateRect(const RECT& r) override {
    Add("invalidate " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom));
  }
  void RefreshCalendar() override { Add("calendar"); }
  void SetCalendar24Hour(int flag) override { Add("24h " + std::to_string(flag)); }
  // The numbers are not padded: five past one in the afternoon logs "time 13:5".
  void SetLocalTime(int hour, int minute) override {
    Add("time " + std::to_string(hour) + ":" + std::to_string(minute));
  }
  // Logs "escape" with two numbers, while InjectEscape logs the bare word.
  void DisplayEscape(int escape, int value) override {
    Add("escape " + std::to_string(escape) + " " + std::to_string(value));
  }
  void EndDialog() override { Add("end dialog"); }
  void SendMcuSoundValue(DWORD value) override { Add("sound value " + std::to_string(value)); }
  void SendMcuDebugLine() override { Add("debug line"); }
  void SetOutsideCall(bool active) override { Add(active ? "outside call on" : "outside call off"); }

 private:
  void Add(std::string line) { log_.push_back(std::move(line)); }
  Log& log_;
};

// A virtual clock that only Sleep moves.
class FakeLauncherSystem : public ILauncherSystem {
 public:
  explicit FakeLauncherSystem(std::vector<std::string>& log) : log_(log) {}

  std::map<std::wstring, HWND> windows;  // "class|title"
  std::function<void()> onSleep;
  std::uint32_t now = 5000;
  // Switch off to keep the waits of a polling loop out of the log; the clock still moves.
  bool logSleeps = true;

  HWND FindWindow(const wchar_t* className, const wchar_t* title) override {
    // A null class or title is looked up as empty text, so a search by title alone needs the key
    // "|title".
    const auto it = windows.find(std::wstring(className ? className : L"") + L"|" + (title ? title : L""));
    return it == windows.end() ? nullptr : it->second;
  }
  void PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM) override {
    // The handle is logged as a decimal number, and lParam is left out.
    log_.push_back("post " + std::to_string(reinterpret_cast<std::uintptr_t>(window)) + " " + std::to_string(message) +
                   " " + std::to_string(wParam));
  }
  std::uint32_t TickMs() override { return now; }
  void Sleep(UINT ms) override {
    if (logSleeps) log_.push_back("sleep " + std::to_string(ms));
    now += ms;
    // Called after the clock has moved, so the callback sees the time at the end of the sleep.
    if (onSleep) onSleep();
  }
  bool WaveDeviceControl(DWORD code, std::span<const std::uint8_t> input) override {
    std::string line = "wave " + std::to_string(code);
    // Reads the input as 32-bit little-endian words: bytes 01 02 00 00 log as 513. One to three
    // bytes left over at the end are not logged.
    for (std::size_t i = 0; i + 3 < input.size(); i += 4) {
      line += " " + std::to_string(input[i] | input[i + 1] << 8 | input[i + 2] << 16 | input[i + 3] << 24);
    }
    log_.push_back(line);
    return true;
  }
  void Log(std::string_view line) override { log_.push_back("log " + std::string(line)); }

 private:
  std::vector<std::string>& log_;
};

// Translates codes with the real keyword table, so the log shows the text meant for the MCU and
// not the number.
class FakeMcu : public mcu::IMcuCommandSink {
 public:
  explicit FakeMcu(Log& log) : log_(log) {}
  int SendMcuCode(DWORD code, int) override {
    const auto text = mcu::McuCodeToText(code);
    // A code without a keyword returns 0 and leaves no entry.
    if (!text) return 0;
    log_.push_back("mcu " + *text);
    return 1;
  }

 private:
  Log& log_;
};

// Records integer settings without keeping them; reading a string always finds nothing.
class FakeParams : public mcu::IParamStore {
 public:
  explicit FakeParams(Log& log) : log_(log) {}
  void SetInt(std::string_view name, int value, bool temporary) override {
    log_.push_back("param " + std::string(name) + " " + std::to_string(value) + (temporary ? " temp" : ""));
  }
  // Leaves no entry, so a test cannot see string settings in the log.
  void SetString(std::string_view, std::string_view, bool) override {}
  std::optional<std::string> GetString(std::string_view) override { return std::nullopt; }

 private:
  Log& log_;
};

// The source switching's host: what Manager's window forwards to the launcher.
class FakeSourceHost : public mcu::ISourceHost {
 public:
  explicit FakeSourceHost(Log& log) : log_(log) {}
  // Not owned. ManagerRig points it at its launcher; null turns starts into log entries.
  CLauncher* launcher = nullptr;  // when set, starts go to it as in Manager
  int RunApplication(int id) override {
    if (launcher != nullptr) return launcher->RunApplication(id);
    log_.push_back("run " + std::to_string(id));
    return 1;
  }
  void StartVideoInput() override {
    if (launcher != nullptr) {
      launcher->SelectMode(APP_ID_VIDEO_INPUT);
    } else {
      log_.push_back("video-input");
    }
  }
  // Only logged: the code is not passed on to the router, so a test that needs the next step must
  // send it itself.
  void PostMcuEvent(DWORD code) override { log_.push_back("post-mcu " + std::to_string(code)); }
  void PostSourceRetry(int id) override { log_.push_back("retry " + std::to_string(id)); }
  void SetTimer(UINT id, UINT ms) override { log_.push_back("timer " + std::to_string(id) + " " + std::to_string(ms)); }
  void KillTimer(UINT id) override { log_.push_back("kill " + std::to_string(id)); }
  // Does not move the virtual clock of FakeLauncherSystem.
  void Sleep(UINT ms) override { log_.push_back("sleep " + std::to_string(ms)); }

 private:
  Log& log_;
};

// The launcher as the routing sees it.
class FakeLauncherActions : public ILauncherActions {
 public:
  explicit FakeLauncherActions(Log& log) : log_(log) {}
  int RunFunction(int function) override {
    log_.push_back("fn " + std::to_string(function));
    return 1;
  }
  // The command line is not logged, only the id and the wait.
  int RunApplication(int id, std::optional<std::wstring>, int waitMs) override {
    log_.push_back("start " + std::to_string(id) + " " + std::to_string(waitMs));
    return 1;
  }
  void CloseNavigation() override { log_.push_back("close navigation"); }
  void BeginNaviVoice() override { log_.push_back("navi voice"); }

 private:
  Log& log_;
};

// Everything wired as in Manager: the launcher with its sources, and a router whose launcher is a
// recorder (so its rows read "fn 4" rather than what function 4 does).
struct ManagerRig {
  // Must stay the first member: the fakes below hold references to it, and members are built in
  // this order and destroyed in reverse.
  Log log;
  FakeLauncherCore core{log};
  FakeManagerWindow window{log};
  FakeLauncherSystem system{log};
  FakeMcu mcu{log};
  FakeParams params{log};
  FakeSourceHost sourceHost{log};
  FakeLauncherActions actions{log};
  // Holds on to the fakes above it, and the launcher and the router below are built on it. Because
  // of these references a rig must stay where it was created.
  mcu::CSourceManager sources{core, sourceHost, mcu};
  std::unique_ptr<CLauncher> launcher;
  // The last part is the recorder and not the launcher above, so Rebuild leaves the router
  // untouched.
  CEventRouter router{{core, window, sources, mcu, params, actions}};

  explicit ManagerRig(CProgramTable table = {}) { Rebuild(std::move(table)); }
  // Replaces the launcher by one with another table. The fakes and the sources keep their state,
  // and the source host is pointed at the new launcher even if a test had set it to null.
  void Rebuild(CProgramTable table) {
    launcher =
        std::make_unique<CLauncher>(CLauncher::Parts{core, window, system, sources, mcu}, std::move(table), L"\\Vemo");
    sourceHost.launcher = launcher.get();
  }
  // Empties the log by swapping, so each call returns only what was added since the one before.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
};

}  // namespace vemo::manager::testing
