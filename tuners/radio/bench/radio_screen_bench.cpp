// Radio on a private X server under the real Manager, with the simulated MCU on a pseudo-terminal:
//  - a tap on a preset until its "$F" line reaches the MCU;
//  - a "$F" line from the MCU until the new digits are on the screen;
//  - the processor time Radio takes while a shown station streams 11.4 RDS groups a second.
// Each latency run reports its median and 95th percentile in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <core/vemocore.h>
#include <radio/radio_tuner.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include "layout.h"
#include "mcusim/mcu_simulator.h"
#include "mcusim/tuner_simulator.h"
#include "segment_digits.h"
#include "tuners/table_monitor.h"

// One pixel of an X window, read straight from the server: a whole-window capture takes longer than
// what is measured. Xlib stays in this part of the file (its macros clash with the platform's names).
class PixelProbe {
 public:
  explicit PixelProbe(const std::string& display);
  ~PixelProbe();
  // 0x00RRGGBB, or -1 when it cannot be read.
  long At(std::uint64_t window, int x, int y);

 private:
  void* display_;
};

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class QuietHost : public IRadioHost {
 public:
  void SendCommand(DWORD) override {}
  void Notify(UINT, WPARAM) override {}
  int GetIntParam(const wchar_t*, int defaultValue) override { return defaultValue; }
  void SaveIntParam(const wchar_t*, int) override {}
  void Wait(DWORD) override {}
};

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

// Process time of a process in clock ticks, from /proc.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

pid_t PidOf(const char* name) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream comm(entry.path() / "comm");
    std::string text;
    if (comm && std::getline(comm, text) && text == name) {
      std::ifstream env(entry.path() / "environ");
      std::string all((std::istreambuf_iterator<char>(env)), {});
      if (all.find(std::string("VEMO_SESSION=") + std::getenv("VEMO_SESSION")) != std::string::npos) {
        return static_cast<pid_t>(std::stol(entry.path().filename().string()));
      }
    }
  }
  return -1;
}

// The unit: X server, skin, presets, MCU simulator with its tuner, Manager and a shown Radio.
struct Unit {
  vemo::test::ScopedSession session;
  vemo::test::Xvfb server;
  vemo::mcusim::McuSimulator mcu;
  std::unique_ptr<vemo::mcusim::TunerSimulator> tuner;
  std::unique_ptr<vemo::test::XScreen> screen;
  std::unique_ptr<vemo::test::ChildProcess> manager;
  HWND radio = nullptr;
  bool ok = false;

  Unit() {
    if (server.display().empty() || !mcu.IsReady()) return;
    mcu.SetReplies(true);
    tuner = std::make_unique<vemo::mcusim::TunerSimulator>(mcu, vemo::mcusim::TunerSimulator::DefaultStations());
    tuner->OnCommand("F09000");
    const fs::path home = session.HostPath("Vemo");
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, home);
    fs::create_symlink(RADIO_PROGRAM, home / "Radio");
    WritePresets();
    screen = std::make_unique<vemo::test::XScreen>(server.display());
    const std::vector<std::string> env{"DISPLAY=" + server.display(), "VEMO_DISPLAY=x11",
                                       "VEMO_COM2=" + mcu.DevicePath()};
    manager = std::make_unique<vemo::test::ChildProcess>(MANAGER_PROGRAM, env, std::vector<std::string>{},
                                                         (session.Base() / "manager.log").string());
    if (!WaitFor([&] { return mcu.CountReceived("$R") > 0; }, 30s)) return;
    mcu.SendKey("RADIO");
    if (!WaitFor([&] { return (radio = CVemoCore::GetAppMainWnd(APP_ID_RADIO)) != nullptr; }, 30s)) return;
    if (!WaitFor([&] { return mcu.CountReceived("$F09000") > 0; }, 30s)) return;
    std::this_thread::sleep_for(2s);  // the RDS pause after the first station, and the first paints
    ok = screen->Open() && screen->WindowOf(radio) != 0;
  }
  ~Unit() {
    if (radio) CVemoCore::SendAppMsg(APP_ID_RADIO, 0, CORE_CMD_EXIT);
    WaitFor([] { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) == nullptr; }, 5s);
    CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
    if (manager) manager->WaitExit(10s);
  }

  void WritePresets() {
    QuietHost host;
    CRadioTuner t(host);
    const int freqs[] = {8850, 9000, 9370, 10110};
    for (int i = 0; i < 4; ++i) {
      RADIO_PRESET& r = t.Bank(BAND_FM1)[i];
      r.freq = freqs[i];
      r.name = L"P" + std::to_wstring(i);
      r.valid = 1;
    }
    t.SetBankIndex(1);
    t.Tune(9000);
    const fs::path ini = session.HostPath("NAND FLASH") / "Profile" / "Radio.ini";
    fs::create_directories(ini.parent_path());
    const auto bytes = t.Serialize();
    std::ofstream(ini, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
};

void Report(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["max_ms"] = ms.back();
}

void BM_PresetTapToMcuLine(benchmark::State& state) {
  Unit unit;
  if (!unit.ok) {
    state.SkipWithError("the unit did not start");
    return;
  }
  const int w = radio::kTableBox.Width(), h = radio::kTableBox.Height();
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    const int slot = (i++ % 2) == 0 ? 2 : 3;
    const char* line = slot == 2 ? "$F09370" : "$F10110";
    const CRect cell = CTableMonitor::CellRect(w, h, slot);
    const std::size_t before = unit.mcu.CountReceived(line);
    const auto start = Clock::now();
    unit.screen->Click(radio::kTableBox.left + cell.CenterPoint().x, radio::kTableBox.top + cell.CenterPoint().y);
    if (!WaitFor([&] { return unit.mcu.CountReceived(line) > before; }, 5s)) {
      state.SkipWithError("no tune line");
      return;
    }
    Clock::time_point at = start;
    for (const auto& r : unit.mcu.Received()) {
      if (r.line == line) at = r.at;
    }
    const double elapsed = std::chrono::duration<double, std::milli>(at - start).count();
    ms.push_back(elapsed);
    state.SetIterationTime(elapsed / 1000.0);
    std::this_thread::sleep_for(300ms);
  }
  Report(state, ms);
}
BENCHMARK(BM_PresetTapToMcuLine)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_McuLineToDigits(benchmark::State& state) {
  Unit unit;
  if (!unit.ok) {
    state.SkipWithError("the unit did not start");
    return;
  }
  // The tens digit of "93.7" and "101.1" differ in the middle segment of its place (3 lit, 0 not).
  const RECT digits{radio::kDigitsBox.left, radio::kDigitsBox.top, radio::kDigitsBox.right, radio::kDigitsBox.bottom};
  const auto cells937 = CSegmentDigits::Layout(L"93.7", digits);
  const POINT probe = [&] {
    const auto p = CSegmentDigits::SegmentPolygon(CSegmentDigits::kMiddle, cells937[1].left, digits);
    return POINT{(p[0].x + p[3].x) / 2, p[0].y};
  }();
  const std::uint64_t window = unit.screen->WindowOf(unit.radio);
  PixelProbe pixels(unit.server.display());
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    const bool to937 = (i++ % 2) == 0;
    const auto start = Clock::now();
    unit.mcu.SendFmFrequency(to937 ? 9370 : 10110);
    bool shown = false;
    while (Clock::now() - start < 5s) {
      // Yellow (0x00FFFF as a COLORREF) is 0xFFFF00 as RGB.
      if ((pixels.At(window, probe.x, probe.y) == 0xFFFF00) == to937) {
        shown = true;
        break;
      }
      // A probe that asks without pause keeps itself and the X server busy and, on a loaded machine,
      // takes the processor from Manager's reader while the line waits to be read: it would measure
      // its own weight. A quarter of a millisecond between looks costs at most that in resolution.
      std::this_thread::sleep_for(250us);
    }
    if (!shown) {
      state.SkipWithError("the digits never changed");
      return;
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ms.push_back(elapsed);
    state.SetIterationTime(elapsed / 1000.0);
    std::this_thread::sleep_for(300ms);
  }
  Report(state, ms);
}
BENCHMARK(BM_McuLineToDigits)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_RdsStreamCpu(benchmark::State& state) {
  Unit unit;
  if (!unit.ok) {
    state.SkipWithError("the unit did not start");
    return;
  }
  const pid_t pid = PidOf("Radio");
  if (pid <= 0) {
    state.SkipWithError("Radio's process not found");
    return;
  }
  const long hz = ::sysconf(_SC_CLK_TCK);
  for (auto _ : state) {
    const std::size_t groups = unit.tuner->GroupsSent();
    const long before = CpuTicks(pid);
    std::this_thread::sleep_for(10s);
    const long used = CpuTicks(pid) - before;
    state.counters["cpu_percent"] = 100.0 * static_cast<double>(used) / static_cast<double>(hz) / 10.0;
    state.counters["groups"] = static_cast<double>(unit.tuner->GroupsSent() - groups);
  }
}
BENCHMARK(BM_RdsStreamCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

#include <X11/Xlib.h>
#include <X11/Xutil.h>

PixelProbe::PixelProbe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

PixelProbe::~PixelProbe() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

long PixelProbe::At(std::uint64_t window, int x, int y) {
  if (!display_) return -1;
  XImage* image =
      XGetImage(static_cast<Display*>(display_), static_cast<Window>(window), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return -1;
  const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}
