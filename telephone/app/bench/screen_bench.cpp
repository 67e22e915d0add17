// The phone window on the headless display against the simulated module: a key to the next screen
// painted, a search letter to the narrowed list painted, and the module's incoming-call report to the
// ringing screen painted, with the phone shown and as before it was first shown.
#include <benchmark/benchmark.h>
#include <btsim/bt_simulator.h>
#include <core/vemocore.h>
#include <mfc/wnd.h>
#include <skins/vemo_skins.h>
#include <support/scoped_session.h>
#include <win/headless.h>
#include <win/queue.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <telephone/system_phone_host.h>
#include "phone_states.h"

#include "system_phone_sounds.h"
#include "telephone_dlg.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class QuietSounds final : public IPhoneSounds {
 public:
  int PlayAudio(const std::wstring&, int) override { return 1; }
  int PlayTone(const std::wstring&) override { return 1; }
  void Stop(int) override {}
};

void Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// One phone on its idle screen, shown, with a 5,000-entry local book.
struct Rig {
  vemo::test::ScopedSession session;
  vemo::btsim::BtSimulator simulator{200, 0x204};
  CSystemPhoneHost host;
  QuietSounds sounds;
  std::unique_ptr<CTelephoneDlg> dialog;

  Rig() {
    ::setenv("VEMO_DISPLAY", "headless", 1);
    const fs::path vemo = session.HostPath("Vemo");
    fs::create_directories(vemo);
    for (const char* part : {"Skins", "Strings"}) {
      fs::copy(fs::path(SKIN_OUT_DIR) / part, vemo / part, fs::copy_options::recursive);
    }
    CVemoSkins::Init();
    vemo::btsim::SimPhone handset;
    handset.address = "00112233AABB";
    handset.name = "Demo phone";
    simulator.AddPhone(handset);
    simulator.ConnectPhone(handset.address);
    ::setenv("VEMO_COM4", simulator.ModulePath().c_str(), 1);
    ::setenv("VEMO_COM6", simulator.ModemPath().c_str(), 1);
    dialog = std::make_unique<CTelephoneDlg>(host, sounds, L"\\Vemo", vemo::GetSystemClock());
    dialog->Create(CTelephoneDlg::kTemplateId);
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (Screen() != L"STATE_MAIN" && std::chrono::steady_clock::now() < end) {
      Pump();
      std::this_thread::sleep_for(5ms);
    }
    dialog->ShowPhone(1);
    CBtPhone& engine = dialog->View().Engine();
    for (int i = 0; i < 5000; ++i) {
      engine.AddContactNumber(L"Contact " + std::to_wstring(i * 7919 % 5000), L"555" + std::to_wstring(i), 1, true);
    }
    dialog->View().RebuildCallerIndex();
    Pump();
  }
  std::wstring Screen() const {
    const CState* state = dialog->View().Machine().Current();
    return state ? state->GetName() : L"";
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

void BM_KeyToNextScreenPainted(benchmark::State& state) {
  Rig& rig = TheRig();
  CPhoneView& view = rig.dialog->View();
  for (auto _ : state) {
    view.OnKey(PHONE_KEY_SOFT_LEFT);  // idle -> menu
    Pump();
    state.PauseTiming();
    view.OnKey(PHONE_KEY_SOFT_RIGHT);  // back
    Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyToNextScreenPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchLetterToListPainted(benchmark::State& state) {
  Rig& rig = TheRig();
  CPhoneView& view = rig.dialog->View();
  EnterContactSearch(view, 0, SEARCH_BROWSE, true, nullptr, view.States().main());
  Pump();
  for (auto _ : state) {
    view.OnKeypad(6);  // 'a' narrows the 5,000 entries
    Pump();
    state.PauseTiming();
    view.OnKey(PHONE_KEY_SOFT_RIGHT);  // the letter goes again
    Pump();
    std::this_thread::sleep_for(1100ms);  // past the multi-tap window, so the next tap starts afresh
    state.ResumeTiming();
  }
  view.OnKey(PHONE_KEY_HANGUP);
  Pump();
}
BENCHMARK(BM_SearchLetterToListPainted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The value below which the given share of the samples lies, between neighbouring ranks.
double Percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const double rank = share * static_cast<double>(samples.size() - 1);
  const auto below = static_cast<std::size_t>(rank);
  const std::size_t above = std::min(below + 1, samples.size() - 1);
  return samples[below] + (samples[above] - samples[below]) * (rank - static_cast<double>(below));
}

// The module's incoming-call report to the ringing screen painted. The reader polls the module once a
// pause, so a report waits for a random part of it: each call comes after a random wait of up to one
// pause, so that the calls do not fall into step with the reader. The median and the 95th percentile
// of the single calls are reported as counters, in milliseconds.
void IncomingCallToRingingScreen(benchmark::State& state, bool beforeFirstShow) {
  // The reader's pause while the phone is shown, and while it has not been shown since the start.
  const int pollPauseMs = beforeFirstShow ? 500 : 50;
  Rig& rig = TheRig();
  CPhoneView& view = rig.dialog->View();
  std::mt19937 random(12);
  std::uniform_int_distribution<int> phase(0, pollPauseMs);
  std::vector<double> samples;
  const auto prepare = [&] {
    if (beforeFirstShow) {
      // Each call shows the phone and quickens the polling; hidden and slowed again, it is as before.
      rig.dialog->HidePhone();
      view.Engine().SetLinkParam(pollPauseMs);
    }
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(phase(random)));
  };
  prepare();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rig.simulator.IncomingCall("5550111", 1);
    while (rig.Screen() != L"State_COMMING_CALL") {
      Pump();
      std::this_thread::sleep_for(1ms);
    }
    Pump();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    samples.push_back(took.count() * 1000);
    view.OnKey(PHONE_KEY_SOFT_RIGHT);  // reject
    Pump();
    std::this_thread::sleep_for(200ms);
    Pump();
    view.Machine().SetState(view.States().main());
    prepare();
  }
  state.counters["median_ms"] = Percentile(samples, 0.5);
  state.counters["p95_ms"] = Percentile(samples, 0.95);
  rig.dialog->ShowPhone(1);
  Pump();
}

void BM_IncomingCallToRingingScreenPainted(benchmark::State& state) { IncomingCallToRingingScreen(state, false); }
BENCHMARK(BM_IncomingCallToRingingScreenPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// The same before the phone was first shown, when the module is polled every 500 ms.
void BM_IncomingCallToRingingScreenPaintedBeforeFirstShow(benchmark::State& state) {
  IncomingCallToRingingScreen(state, true);
}
BENCHMARK(BM_IncomingCallToRingingScreenPaintedBeforeFirstShow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

}  // namespace
