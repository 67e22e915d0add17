/*
 * Turns button functions, modes and program ids into running programs, and closes them again.
 * RunFunction and SelectMode choose between a source change and a start; RunApplication then takes
 * one of three ways: navigation, a watched program, or a program of the unit that has to register
 * a window. Navigation and watched starts shut each other out through busy_, while userStart_
 * decides whether a failed start of the unit's own programs shows a box. The navigation voice
 * pauses a player and sets a timer at its end; OnTimer then resumes that player.
 */
#include "manager/launcher/launcher.h"

#include <base/atomic_file.h>
#include <base/strings.h>
#include <base/vpath.h>
#include <core/core_cmd.h>
#include <mfc/format.h>

#include "manager/launcher/navi_files.h"
#include "mcu_ack.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vemo::manager {
namespace {

constexpr DWORD kMcuPc = 260;  // "pc"
constexpr UINT kWmKeyDown = 0x0100;
constexpr UINT kWmKeyUp = 0x0101;
constexpr UINT kWmClose = 0x0010;
constexpr WPARAM kVkF11 = 0x7A;

// Tried in this order when the path from Navigator.ini is empty or does not start.
constexpr std::array<const wchar_t*, 2> kNaviFallbacks{L"\\Storage Card\\Wayline\\Wayline.exe",
                                                       L"\\iNAND\\Wayline\\Wayline.exe"};

// Sets a flag for a scope and puts back what it was on every way out (the busy flag of a start, the
// mark of a start the user asked for).
class FlagScope {
 public:
  // The old value is kept rather than assumed false, so a nested scope does not clear the flag of
  // the outer one. The flag must outlive the scope.
  explicit FlagScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = before_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool before_;
};

// Returns at most maxBytes and does not say when the file was longer; a caller that has to know
// asks for one byte more than it accepts. An empty file gives an empty vector, one that cannot be
// opened gives nullopt.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(std::wstring_view path, std::size_t maxBytes) {
  const auto host = ResolveAnyPath(path);
  if (!host) return std::nullopt;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(maxBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer puts the stream in a failed state, which is expected here;
  // gcount tells how much arrived.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string Narrow(std::wstring_view text) { return WideToUtf8(text); }

}  // namespace

CLauncher::CLauncher(Parts parts, CProgramTable programs, std::wstring homePath)
    : parts_(parts), programs_(std::move(programs)), homePath_(std::move(homePath)) {}

void CLauncher::SendMcu(DWORD code) { parts_.mcu.SendMcuCode(code, kMcuAckMs); }

// The number is a function of the user interface, not a program id, except in the default case. 0
// means refused or not started.
int CLauncher::RunFunction(int function) {
  auto& sources = parts_.sources;
  // Until a requested video source is settled no function runs, so two source changes do not
  // overlap.
  if (sources.GetVideoState() == mcu::VideoState::Requested) return 0;
  // The function of a button or an MCU key: a program that cannot start says so, where a start at
  // boot or on another program's request stays a line in the log.
  FlagScope byUser(userStart_);
  switch (function) {
    // The picture is switched back to source 0 first, so navigation does not start behind a video
    // input.
    case 1: sources.SelectVideoSource(0); return RunApplication(APP_ID_NAVIGATION);
    case 2: sources.SelectVideoSource(1); return 1;
    case 19: sources.SelectVideoSource(2); return 1;
    case 36: sources.SelectVideoSource(3); return 1;
    case 22: sources.SelectVideoSource(4); return 1;
    case 3: return sources.SelectMediaSource(APP_ID_AUDIO_PLAYER);
    case 4: return sources.SelectMediaSource(APP_ID_RADIO);
    case 31: return sources.SelectMediaSource(APP_ID_PLAYER_DOCK);
    case 32: return sources.SelectMediaSource(APP_ID_CASSETTE);
    case 43: return sources.SelectMediaSource(APP_ID_SATELLITE_TUNER);
    case 5:
      // A running player is only brought to the front. Otherwise the user picks a film in the
      // browser, and no player is started here.
      if (parts_.core.IsAppRunning(APP_ID_VIDEO_PLAYER)) {
        parts_.core.SendAppMsg(APP_ID_VIDEO_PLAYER, 0, CORE_CMD_SHOW);
      } else {
        sources.SelectVideoSource(0);
        parts_.window.ShowBrowser(BrowserPage::Video);
      }
      return 1;
    case 6:
    case 20: parts_.window.OpenMenuScreen(); return 1;
    case 8: SendMcu(kMcuPc); return 1;
    case 9: return RunApplication(APP_ID_MEMO_PAD);
    case 10: return RunApplication(APP_ID_SETTINGS);
    case 11: return RunApplication(APP_ID_CHESS);
    case 12: return RunApplication(APP_ID_GAME_7);
    case 13: return RunApplication(APP_ID_REVERSI);
    case 14: return RunApplication(APP_ID_GAME_10);
    case 15: {
      // The result is kept because the key code goes to the MCU after the attempt, whether it
      // succeeded or not.
      const int started = RunApplication(APP_ID_GAME_11);
      SendMcu(CORE_CMD_KEY_V);
      return started;
    }
    case 18:
    case 26: return RunApplication(APP_ID_TELEPHONE);
    case 21: parts_.window.ShowBrowser(BrowserPage::Audio); return 1;
    case 23: return RunApplication(APP_ID_CARD_MAP);
    case 25: return RunApplication(APP_ID_MAP_VIEWER);
    case 33: return RunApplication(APP_ID_EMULATOR);
    case 34: return RunApplication(APP_ID_GAME_32);
    case 27: sources.DisplayOff(); return 1;
    case 35:
      // Ignored during a call, yet still answered with 1 as handled.
      if (!sources.InCall()) sources.ToggleAux();
      return 1;
    case 37:
    case 40: return 0;
    case 38: return RunFixedProgram(APP_ID_STORE_TOOL);
    case 39: return RunFixedProgram(APP_ID_COMPASS);
    case 44: return RunFixedProgram(APP_ID_PICTURE_TOOL);
    case 41: return parts_.core.SendAppMsg(APP_ID_SLOT_34, 0, CORE_CMD_SLOT34_ACTION);
    case 42: return parts_.core.SendAppMsg(APP_ID_SLOT_34, 0, CORE_CMD_SHOW);
    // A number without a case above is read as a program id by SelectMode, and the answer is 1
    // even if that start fails.
    default: SelectMode(function); return 1;
  }
}

void CLauncher::SelectMode(int mode) {
  auto& sources = parts_.sources;
  switch (mode) {
    case APP_ID_AUDIO_PLAYER:
    case APP_ID_RADIO:
    case APP_ID_VIDEO_PLAYER:
    case APP_ID_PLAYER_DOCK:
    case APP_ID_CD_CHANGER:
    case APP_ID_CASSETTE:
    case APP_ID_SATELLITE_TUNER: sources.SelectMediaSource(mode); return;
    case APP_ID_NAVIGATION:
      sources.SelectVideoSource(0);
      RunApplication(APP_ID_NAVIGATION);
      return;
    case APP_ID_VIDEO_INPUT:
      // Video input has nothing to show without a video source, so it is not started then.
      if (sources.VideoSource() == 0) return;
      // The programs that make sound are ended before the video input starts.
      for (int id : {APP_ID_RADIO, APP_ID_VIDEO_PLAYER, APP_ID_AUDIO_PLAYER, APP_ID_PLAYER_DOCK}) {
        parts_.core.EndApp(id);
      }
      RunApplication(APP_ID_VIDEO_INPUT);
      return;
    case APP_ID_GAME_11:
      RunApplication(APP_ID_GAME_11);
      SendMcu(CORE_CMD_KEY_V);
      return;
    default: RunApplication(mode); return;
  }
}

// Ids outside 0 to kCount - 1 are turned away here, and the methods behind it rely on that. Only
// the unit's own programs use commandLine and waitMs.
int CLauncher::RunApplication(int id, std::optional<std::wstring> commandLine, int waitMs) {
  if (id < 0 || id >= CProgramTable::kCount) return 0;
  switch (id) {
    case APP_ID_NAVIGATION: return RunNavigation();
    case APP_ID_CARD_MAP:
    case APP_ID_MAP_VIEWER:
    case APP_ID_EMULATOR:
    case APP_ID_GAME_32: return RunWatched(id, std::move(commandLine));
    default: return RunOwnProgram(id, std::move(commandLine), waitMs);
  }
}

bool CLauncher::StartNavigationAt(const std::wstring& path) {
  if (path.empty()) return false;
  return parts_.core.RunApp(APP_ID_NAVIGATION, path, 1, std::nullopt) != 0;
}

int CLauncher::RunNavigation() {
  if (busy_) {
    parts_.system.Log("launcher: navigation refused, another start is in progress");
    return 0;
  }
  // Held through the failure box as well, so another navigation or watched start is refused until
  // ShowFailure returns.
  FlagScope busy(busy_);
  const std::wstring naviIni = homePath_ + L"\\Navigator.ini";
  std::wstring path;
  // A missing file leaves the path empty, which leads to the fallbacks and not to an error.
  if (const auto bytes = ReadSmallFile(naviIni, kNavigatorIniMaxBytes)) path = ParseNavigatorIni(*bytes);
  bool started = false;
  if (!path.empty()) {
    // Done before the start, so the program finds the right disk number when it reads its file.
    PatchNaviDiskNumber(path);
    started = StartNavigationAt(path);
  }
  for (const wchar_t* fallback : kNaviFallbacks) {
    if (started) break;
    started = StartNavigationAt(fallback);
  }
  if (started) {
    // The start is over, so the flag is cleared before the wave driver is called; the scope would
    // hold it until the return.
    busy_ = false;
    SetNaviVoiceProcess();
    return 1;
  }
  // Names the path from Navigator.ini, which may be empty, and not the fallbacks that failed too.
  parts_.system.Log("launcher: navigation (" + Narrow(path) + ") could not be started");
  ShowFailure(kNaviFailTitle, kNaviFailText, path, naviIni);
  return 0;
}

int CLauncher::RunWatched(int id, std::optional<std::wstring> commandLine) {
  if (busy_) {
    parts_.system.Log("launcher: app " + std::to_string(id) + " refused, another start is in progress");
    return 0;
  }
  FlagScope busy(busy_);
  // The caller's command line is dropped. Only the emulator gets one, made from the language of
  // the skin.
  commandLine.reset();
  if (id == APP_ID_EMULATOR) {
    commandLine = parts_.window.SkinLanguage() == 1 ? L"tarnwheel cn" : L"tarnwheel en";
  }
  const std::wstring path = programs_.PathOf(id, homePath_);
  // An empty path is not handed to Core and counts as a failed start.
  const int started = path.empty() ? 0 : parts_.core.RunApp(id, path, 1, commandLine);
  if (started == 0) {
    parts_.system.Log("launcher: app " + std::to_string(id) + " (" + Narrow(path) + ") could not be started");
    ShowFailure(kWatchedFailTitle, kWatchedFailText, path, ProgramsFile());
  }
  return started;
}

// Fixed programs of the unit, watched by Core; their paths are installation settings.
int CLauncher::RunFixedProgram(int id) {
  // Unlike RunWatched this does not look at busy_, so it can run while another start is in
  // progress.
  const std::wstring path = programs_.PathOf(id, homePath_);
  const int started = path.empty() ? 0 : parts_.core.RunApp(id, path, 1, std::nullopt);
  if (started == 0) {
    parts_.system.Log("launcher: app " + std::to_string(id) + " (" + Narrow(path) + ") could not be started");
    ShowFailure(kWatchedFailTitle, kWatchedFailText, path, ProgramsFile());
  }
  return started;
}

int CLauncher::RunOwnProgram(int id, std::optional<std::wstring> commandLine, int waitMs) {
  const std::wstring path = programs_.PathOf(id, homePath_);
  // The entry is used without a null check, which relies on the id check in RunApplication.
  const int watch = programs_.Entry(id)->watch;
  auto& core = parts_.core;
  if (path.empty() || core.RunApp(id, path, watch, commandLine) == 0) {
    parts_.system.Log("launcher: app " + std::to_string(id) + " (" + Narrow(path) + ") could not be started");
    if (userStart_) ShowFailure(kWatchedFailTitle, kWatchedFailText, path, ProgramsFile());
    return 0;
  }
  if (watch != 0) return 1;  // such a program never registers a window
  // Wait for the program to register its window, but not for one that is already gone.
  const std::uint32_t start = parts_.system.TickMs();
  // The window is checked before the end of the process, and the time last. A program that ended
  // without a window is a failure, while one that is merely slow counts as started.
  for (;;) {
    if (core.HasMainWindow(id)) return 1;
    if (core.HasProcessEnded(id)) {
      parts_.system.Log("launcher: app " + std::to_string(id) + " (" + Narrow(path) + ") ended before it registered");
      return 0;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms. A negative waitMs returns after one pass, since 0 is already greater.
    if (static_cast<int>(parts_.system.TickMs() - start) > waitMs) return 1;
    parts_.system.Sleep(kRegisterCheckMs);
  }
}

void CLauncher::ShowFailure(int titleId, int textId, const std::wstring& path, const std::wstring& settingsFile) {
  auto& window = parts_.window;
  // The texts are translated formats; their conversions are checked against the one argument.
  std::wstring what = path;
  // Without a path the box names the settings file instead, and says whether that file is missing
  // or just names no program.
  if (what.empty()) {
    const auto host = ResolveAnyPath(settingsFile);
    std::error_code error;
    // The form with an error code does not throw; a failed lookup counts as missing.
    const bool exists = host && std::filesystem::exists(*host, error);
    what = mfc::Format(std::wstring_view(window.GetString(exists ? kNoProgramText : kFileMissingText)), settingsFile);
  }
  window.ShowInfoBox(window.GetString(titleId), mfc::Format(std::wstring_view(window.GetString(textId)), what));
}

std::wstring CLauncher::ProgramsFile() const { return homePath_ + L"\\" + CProgramTable::kFileName; }

// Any step that fails leaves sys.txt as it was, and navigation is started all the same.
void CLauncher::PatchNaviDiskNumber(const std::wstring& programPath) {
  const std::wstring sysTxt = SysTxtPathOf(programPath);
  if (sysTxt.empty()) return;
  // A configuration file of a few lines; a larger one is not patched.
  constexpr std::size_t kMaxBytes = 64 * 1024;
  // The extra byte shows a file over the limit: 65536 bytes are still patched, 65537 are not.
  const auto bytes = ReadSmallFile(sysTxt, kMaxBytes + 1);
  if (!bytes || bytes->size() < 3 || bytes->size() > kMaxBytes) return;
  const auto disk = parts_.window.StorageCardDiskNumber();
  if (!disk) return;
  // Empty also when the number is already right, which spares a write at each start.
  const auto patched = PatchSysTxt(*bytes, *disk);
  if (!patched) return;
  const auto host = ResolveAnyPath(sysTxt);
  if (!host || !SaveFileAtomically(*host, std::as_bytes(std::span(*patched)))) {
    parts_.system.Log("launcher: " + Narrow(sysTxt) + " could not be written");
  }
}

void CLauncher::SetNaviVoiceProcess() {
  const DWORD pid = parts_.core.GetAppProcessID(APP_ID_NAVIGATION);
  const std::array<DWORD, 5> words{0, 32, pid, 500, 0};
  std::array<std::uint8_t, 20> input{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Each word is written low byte first, whatever the byte order of the machine. The process id
    // is word 2, so 0x1234 gives 34 12 00 00 from offset 8.
    for (std::size_t b = 0; b < 4; ++b) input[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
  }
  parts_.system.WaveDeviceControl(kWaveNaviProcessCode, input);
}

// Gives up after kCloseNaviChecks rounds without reporting it; CloseNavigation checks again
// itself.
void CLauncher::WaitWhileNavigationRuns() {
  for (int i = 0; i < kCloseNaviChecks && parts_.core.IsAppRunning(APP_ID_NAVIGATION); ++i) {
    parts_.system.Sleep(kCloseNaviCheckMs);
  }
}

// Known windows are asked to close first, each with time to do so. Core ends the program only if
// it is still running after that, or if neither window was found.
void CLauncher::CloseNavigation() {
  auto& system = parts_.system;
  if (HWND window = system.FindWindow(nullptr, L"Drivara DRIVE")) {
    system.PostMessage(window, kWmKeyDown, kVkF11, 0);
    system.PostMessage(window, kWmKeyUp, kVkF11, 0);
    WaitWhileNavigationRuns();
  }
  if (HWND window = system.FindWindow(L"ROUTE_NAVIGATION", L"Wayline")) {
    system.PostMessage(window, kWmClose, 0, 0);
    WaitWhileNavigationRuns();
  }
  if (parts_.core.IsAppRunning(APP_ID_NAVIGATION)) parts_.core.EndApp(APP_ID_NAVIGATION);
}

void CLauncher::BeginNaviVoice() {
  // A voice that begins before the last one's delay has run out cancels that end, so the player
  // stays paused across both and pausedPlayer_ still names it.
  parts_.window.KillTimer(kNaviVoiceTimer);
  auto& core = parts_.core;
  for (int player : {APP_ID_AUDIO_PLAYER, APP_ID_VIDEO_PLAYER}) {
    // Only the first busy player is paused, the audio player before the video player.
    if ((core.GetAppStatus(player) & APP_STATUS_BUSY) != 0) {
      core.SendAppMsg(player, 0, CORE_CMD_PAUSE);
      pausedPlayer_ = player;
      break;
    }
  }
  if (parts_.window.McuVersionDigit() >= 0) SendMcu(CORE_CMD_AUDIO_GA2);
}

void CLauncher::EndNaviVoice() {
  // Only the player this voice paused is started again: one the user had paused stays paused.
  if (pausedPlayer_ != 0) {
    parts_.core.SendAppMsg(pausedPlayer_, 0, CORE_CMD_PLAY);
    pausedPlayer_ = 0;
  }
  SendMcu(CORE_CMD_AUDIO_GA0);
}

// SoundStart sets the sound path without pausing a player. It also stops a pending end, so a
// player paused earlier waits until this sound is over as well.
void CLauncher::OnSoundEvent(mcu::McuSoundEvent event) {
  switch (event) {
    case mcu::McuSoundEvent::NaviSoundStart: BeginNaviVoice(); break;
    case mcu::McuSoundEvent::SoundStart:
      parts_.window.KillTimer(kNaviVoiceTimer);
      SendMcu(CORE_CMD_AUDIO_GA2);
      break;
    // The end is put off, so sounds that follow closely do not start and pause the player in
    // between.
    case mcu::McuSoundEvent::SoundEnd: parts_.window.SetTimer(kNaviVoiceTimer, kNaviVoiceEndMs); break;
  }
}

bool CLauncher::OnTimer(UINT id) {
  if (id != kNaviVoiceTimer) return false;
  parts_.window.KillTimer(kNaviVoiceTimer);
  EndNaviVoice();
  return true;
}

void CLauncher::EndApp(int id) {
  if (id < 0 || id >= CProgramTable::kCount) return;
  parts_.core.EndApp(id);
}

// Works in two passes: everything is asked to end, then programs that had no window yet are caught
// as they register.
void CLauncher::EndAllApps() {
  auto& core = parts_.core;
  for (int id = 1; id < CProgramTable::kCount; ++id) core.EndApp(id);
  // EndApp reaches a program through its window; one started without waiting (the phone at boot) may not
  // have one yet, and would outlive Manager.
  std::vector<int> starting;
  for (int id = 1; id < CProgramTable::kCount; ++id) {
    // Watched programs are left out because they register no window and waiting for one would be
    // in vain.
    if (programs_.Entry(id)->watch == 0 && !core.HasMainWindow(id) && !core.HasProcessEnded(id)) {
      starting.push_back(id);
    }
  }
  const std::uint32_t start = parts_.system.TickMs();
  while (!starting.empty()) {
    // Drops programs that are gone, and those that have just registered after asking them to end.
    std::erase_if(starting, [&](int id) {
      if (core.HasProcessEnded(id)) return true;
      if (!core.HasMainWindow(id)) return false;
      core.EndApp(id);
      return true;
    });
    if (starting.empty()) break;
    // One time limit for all of them together, not one each. What is left then is terminated
    // without being asked.
    if (static_cast<int>(parts_.system.TickMs() - start) > kEndRegisterWaitMs) {
      for (const int id : starting) {
        parts_.system.Log("launcher: app " + std::to_string(id) + " never registered; it is ended");
        core.TerminateApp(id);
      }
      break;
    }
    parts_.system.Sleep(kEndCheckMs);
  }
}

}  // namespace vemo::manager
