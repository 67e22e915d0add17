// Sonelda's screen on the headless display and a fake message clock, with graphs that play
// nothing; a forked child per test, a private session and root with the default skin.
#pragma once

#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <mfc/wnd.h>
#include <support/window_session.h>
#include <sys/clock.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "layout.h"
#include "media_maker.h"
#include "sonelda_dlg.h"
#include "sonelda_test_root.h"

namespace vemo::sonelda::testing {

namespace fs = std::filesystem;
using media::REFERENCE_TIME;

// A graph that accepts every file and keeps the state it is told.
class SilentGraph final : public media::IMediaGraph {
 public:
  HRESULT RenderFile(const wchar_t*) override { return S_OK; }
  HRESULT Run() override { return Set(media::State_Running); }
  HRESULT Pause() override { return Set(media::State_Paused); }
  HRESULT Stop() override { return Set(media::State_Stopped); }
  HRESULT StopWhenReady() override { return Stop(); }
  HRESULT GetState(long, media::OAFilterState* state) override {
    *state = state_;
    return S_OK;
  }
  HRESULT GetCurrentPosition(REFERENCE_TIME* position) override {
    *position = 0;
    return S_OK;
  }
  HRESULT SetCurrentPosition(REFERENCE_TIME) override { return S_OK; }
  HRESULT GetDuration(REFERENCE_TIME* duration) override {
    *duration = 200 * media::kUnitsPerSecond;
    return S_OK;
  }
  HRESULT SetNotifyWindow(HWND, UINT, LONG_PTR) override { return S_OK; }
  HRESULT GetEvent(long*, LONG_PTR*, LONG_PTR*, long) override { return E_ABORT; }
  HRESULT FreeEventParams(long, LONG_PTR, LONG_PTR) override { return S_OK; }

 private:
  HRESULT Set(media::OAFilterState state) {
    state_ = state;
    return S_OK;
  }
  media::OAFilterState state_ = media::State_Stopped;
};

class SilentHost final : public WindowAudioHost {
 public:
  std::unique_ptr<media::IMediaGraph> CreateGraph() override { return std::make_unique<SilentGraph>(); }
};

inline void Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

inline void Key(UINT vk) {
  win::InjectKey(WM_KEYDOWN, vk);
  win::InjectKey(WM_KEYUP, vk);
  Pump();
}

inline COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = win::CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The paths of the screen's list, in list order.
inline std::vector<std::wstring> ListedPaths(CSoneldaDlg& dialog) {
  std::vector<std::wstring> paths;
  for (int i = 0; i < dialog.Source().GetCount(); ++i) {
    TRACK_INFO track;
    dialog.Source().Engine().GetTrack(i, track);
    paths.emplace_back(track.path);
  }
  return paths;
}

// A modal loop that File runs on the screen's thread waits on the message clock, which only the
// test moves: while it lives, this moves the clock on five times faster than real time and wakes
// the loop so that it sees the timers that came due.
class ClockTicker {
 public:
  ClockTicker(FakeClock& clock, HWND wake)
      : thread_([this, &clock, wake] {
          while (!stop_) {
            clock.Advance(10);
            ::PostMessage(wake, WM_NULL, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~ClockTicker() {
    stop_ = true;
    thread_.join();
  }
  ClockTicker(const ClockTicker&) = delete;
  ClockTicker& operator=(const ClockTicker&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class SoneldaScreen : public test::WindowSessionTest {
 protected:
  void SetUp() override { InstallPlayerRoot(session_); }
  // A file the tag reader takes as an MP3, titled after its name, with an ID3 block naming its
  // artist; its virtual path.
  std::wstring Track(const std::string& relative, const std::string& artist = "") {
    std::string bytes(400, '\0');
    const auto tag = test::Id3v1Block(fs::path(relative).stem().string(), artist);
    bytes.append(tag.begin(), tag.end());
    session_.WriteFile(relative, bytes);
    std::wstring path = L"\\" + std::wstring(relative.begin(), relative.end());
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
    return path;
  }

  // Runs the screen in a child on a fake clock, past its loading start and the track's start.
  // The clock stays in clock_ for the body. `prepare` runs in the child before the screen starts.
  template <typename Body>
  void WithScreen(Body body) {
    WithScreen([] {}, body);
  }
  template <typename Prepare, typename Body>
  void WithScreen(Prepare prepare, Body body) {
    InChild([this, &prepare, &body] {
      prepare();
      FakeClock clock;
      clock.SetTickCount(1'000'000);
      clock_ = &clock;
      win::UseMessageClock(&clock);
      {
        CSoneldaDlg dialog(std::make_unique<SilentHost>());
        ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
        const auto settle = [&clock](DWORD ms) {
          for (DWORD step = 0; step < ms; step += 10) {
            clock.Advance(10);
            Pump();
          }
        };
        settle(1200);
        body(dialog, settle);
        dialog.DestroyWindow();
      }
      win::UseMessageClock(nullptr);
      clock_ = nullptr;
    });
  }

  FakeClock* clock_ = nullptr;
};

}  // namespace vemo::sonelda::testing
