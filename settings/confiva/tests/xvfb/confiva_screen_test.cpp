// Confiva and Tracewin on a real X server, driven through XTest as the touch panel and the keys
// would: the three pages (the audio page in both modes), the tabs, a step and a value from Manager
// on the level bars, the close; the console full and as a strip. Screenshots are kept as artefacts.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <skins/vemo_skins.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/queue.h>
#include <win/window.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "layout.h"

namespace {

namespace fs = std::filesystem;
namespace layout = vemo::confiva::layout;
using vemo::test::ChildProcess;
using vemo::test::Shot;
using vemo::test::XScreen;
using Codes = std::vector<std::pair<WPARAM, LPARAM>>;

constexpr auto kPatience = std::chrono::seconds(60);

bool Near(COLORREF a, COLORREF b, int tolerance = 30) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A page point on the screen.
POINT OnScreen(int x, int y) { return {layout::kPage.left + x, layout::kPage.top + y}; }

class ConfivaOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<vemo::test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
    fs::create_directories(fs::path(ARTIFACT_DIR));
    setenv("VEMO_DISPLAY", "headless", 1);
    CVemoSkins::Init();
    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    // A Manager that only records what it is told.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"RecordingManager";
    RegisterClass(&wc);
    manager_ = CreateWindowEx(0, L"RecordingManager", L"RecordingManager", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr);
    CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(APP_ID_MANAGER, manager_);
  }

  void TearDown() override {
    if (program_ && program_->Running()) vemo::test::SendAppMsgFromFreshProcess(programId_, 0, CORE_CMD_EXIT);
    if (program_) program_->WaitExit(std::chrono::seconds(10));
    program_.reset();
    DestroyWindow(manager_);
    screen_.reset();
    server_.reset();
  }

  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11", "VEMO_SIP_PROGRAM=/nonexistent"};
  }

  // A program that starts hidden (the trace console waits for its show code) is not waited on to paint.
  void Start(const char* program, int id, bool startsHidden = false) {
    programId_ = id;
    program_ = std::make_unique<ChildProcess>(program, Environment());
    ASSERT_TRUE(program_->Started());
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!window_ && std::chrono::steady_clock::now() < deadline) {
      ASSERT_TRUE(program_->Running()) << "the program ended before showing its window";
      main_ = CVemoCore::GetAppMainWnd(id);
      if (main_ != nullptr) window_ = screen_->WindowOf(main_);
      if (!window_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window_, 0u) << "the window never reached the screen";
    if (!startsHidden) {
      ASSERT_NO_FATAL_FAILURE(WaitFirstFrame());
    }
  }

  // Mapped is not yet painted: waits for the first complete frame.
  void WaitFirstFrame() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    do {
      ASSERT_TRUE(Settle()) << "the screen never settled";
    } while (shot_.At(400, 240) == 0 && std::chrono::steady_clock::now() < deadline);
  }

  bool Settle() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::optional<Shot> last;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      std::optional<Shot> now = screen_->Capture(screen_->Root());
      if (now && last && *now == *last) {
        shot_ = std::move(*now);
        return true;
      }
      last = std::move(now);
    }
    return false;
  }

  // A key or tap that changes the screen: waits for the change, then for the screen to settle.
  bool Press(const std::string& key) {
    const Shot before = shot_;
    if (!screen_->Key(window_, key)) return false;
    return SettleAfterChange(before);
  }
  bool Tap(int x, int y) {
    const Shot before = shot_;
    if (!screen_->Click(x, y)) return false;
    return SettleAfterChange(before);
  }
  bool SettleAfterChange(const Shot& before) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::optional<Shot> now = screen_->Capture(screen_->Root());
      if (now && !(*now == before)) return Settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  Codes Take() {
    Codes codes;
    MSG msg;
    while (PeekMessage(&msg, manager_, WM_CORE_COMMAND, WM_CORE_COMMAND, PM_REMOVE)) {
      // Core's own news of a program's status is not what the pages send.
      if (msg.wParam == CORE_CMD_APP_EXITED || msg.wParam == CORE_CMD_APP_STATUS_CHANGED) continue;
      codes.emplace_back(msg.wParam, msg.lParam);
    }
    return codes;
  }

  // Waits for the codes Manager should have been sent by now.
  Codes TakeAtLeast(std::size_t count) {
    Codes codes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (codes.size() < count && std::chrono::steady_clock::now() < deadline) {
      for (auto& code : Take()) codes.push_back(code);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return codes;
  }

  void SetMcuVersion(const wchar_t* version) {
    CVemoCore::SetParam(L"mcu_version", PARAM_STRING, version, static_cast<int>((std::wcslen(version) + 1) * 2));
  }

  void Save(const char* name) { EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / name)); }

  vemo::test::ScopedSession session_;
  std::unique_ptr<vemo::test::Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ChildProcess> program_;
  int programId_ = 0;
  HWND manager_ = nullptr;
  HWND main_ = nullptr;
  std::uint64_t window_ = 0;
  Shot shot_;
};

TEST_F(ConfivaOnScreen, PagesSwitchByKeysAndTapsPresetsAnswerAndEscapeCloses) {
  SetMcuVersion(L"MCU-V1.4");
  ASSERT_NO_FATAL_FAILURE(Start(CONFIVA_PROGRAM, APP_ID_SETTINGS));
  ASSERT_TRUE(Settle());
  Save("confiva_time_page.png");
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  const Shot first = shot_;

  // A second start only raises the first.
  {
    ChildProcess second(CONFIVA_PROGRAM, Environment());
    EXPECT_EQ(second.WaitExit(std::chrono::seconds(20)), 0);
  }
  EXPECT_TRUE(program_->Running());

  ASSERT_TRUE(Press("Next"));
  Save("confiva_audio_presets.png");
  // The bracket from the current row down to the buttons, in yellow.
  EXPECT_TRUE(Near(shot_.At(OnScreen(20, 200).x, OnScreen(20, 200).y), layout::kPresetYellow))
      << std::hex << shot_.At(OnScreen(20, 200).x, OnScreen(20, 200).y);
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_B1_SELECT, 13}}));

  // Touching the third row selects it; + now sends its code.
  const POINT third = OnScreen(200, 10 + 50 * 2 + 25);
  ASSERT_TRUE(Tap(third.x, third.y));
  const POINT plus = OnScreen(635, 317);
  ASSERT_TRUE(screen_->Click(plus.x, plus.y));
  EXPECT_EQ(TakeAtLeast(2), (Codes{{CORE_CMD_AUDIO_B3_SELECT, 13}, {CORE_CMD_AUDIO_B3_UP, 13}}));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(
      Near(shot_.At(OnScreen(20, 50 * 2 + 35 + 20).x, OnScreen(20, 50 * 2 + 35 + 20).y), layout::kPresetYellow));

  ASSERT_TRUE(Press("Next"));
  Save("confiva_system_page.png");
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_DONE, 13}}));

  // PgDn on the last page wraps to the first: the titles and the zone list as at the start (the
  // fields below may have moved on a minute).
  ASSERT_TRUE(Press("Next"));
  Save("confiva_wrapped.png");
  int differing = 0;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 800; ++x) differing += shot_.At(x, y) != first.At(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0) << "PgDn from the system page did not come back to the date and time page";

  // A tap on the audio title; PgUp goes back.
  ASSERT_TRUE(Tap(layout::kTabArea.left + 150 + 50, layout::kTabArea.top + 25));
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_B3_SELECT, 13}}));
  // The selected title reads in the selected colour, the others in the plain one.
  const auto titleInk = [&](int left, int width, COLORREF colour) {
    int count = 0;
    for (int y = layout::kTabArea.top + 10; y < layout::kTabArea.top + 45; ++y) {
      for (int x = left; x < left + width; ++x) count += Near(shot_.At(x, y), colour, 20) ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(titleInk(layout::kTabArea.left + 150, 110, info->crTabSelected), 40);
  EXPECT_GT(titleInk(layout::kTabArea.left, 150, info->crTab), 40);
  EXPECT_GT(titleInk(layout::kTabArea.left + 150, 110, info->crTabSelected),
            2 * titleInk(layout::kTabArea.left, 150, info->crTabSelected));
  ASSERT_TRUE(screen_->Key(window_, "Prior"));
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_DONE, 13}}));

  ASSERT_TRUE(screen_->Key(window_, "Escape"));
  EXPECT_EQ(program_->WaitExit(std::chrono::seconds(20)), 0);
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_DONE, 13}}));
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_SETTINGS), APP_STATUS_NONE);
}

TEST_F(ConfivaOnScreen, ValueModeStepsAndManagersValuesMoveTheBars) {
  SetMcuVersion(L"MCU-V1.7");
  ASSERT_NO_FATAL_FAILURE(Start(CONFIVA_PROGRAM, APP_ID_SETTINGS));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Press("Next"));
  Save("confiva_audio_values.png");
  EXPECT_TRUE(Take().empty());  // value mode says nothing on showing

  // The bass bar: 20 segments of 10 px over (40, 132)-(100, 348); ten filled at the start.
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  const auto segmentCentre = [](int kind_slot, int i) {
    const layout::Box bar = layout::BarBox(layout::kAudioItems[kind_slot]);
    const int bottom = bar.Height() - 6 - i * 10;
    return OnScreen((bar.left + bar.right) / 2, bar.top + bottom - 4);
  };
  const POINT filled = segmentCentre(0, 9);
  const POINT empty = segmentCentre(0, 10);
  EXPECT_EQ(shot_.At(filled.x, filled.y), info->crInfoText);
  EXPECT_NE(shot_.At(empty.x, empty.y), info->crInfoText);

  const layout::Box plus = layout::PlusBox(layout::kAudioItems[0]);
  const POINT tap = OnScreen((plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2);
  ASSERT_TRUE(Tap(tap.x, tap.y));
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_VALUE, 0x010B}}));
  EXPECT_EQ(shot_.At(empty.x, empty.y), info->crInfoText);

  // The MCU turned the bass down to 3: the bar follows.
  const Shot beforeValue = shot_;
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_SETTINGS, 0x010314, CORE_CMD_AUDIO_VALUE);
  ASSERT_TRUE(SettleAfterChange(beforeValue));
  const POINT fourth = segmentCentre(0, 3);
  const POINT third = segmentCentre(0, 2);
  EXPECT_NE(shot_.At(fourth.x, fourth.y), info->crInfoText);
  EXPECT_EQ(shot_.At(third.x, third.y), info->crInfoText);
  Save("confiva_audio_values_after.png");

  // Closing by the close button tells Manager and saves the changed values.
  ASSERT_TRUE(screen_->Click((layout::kClose.left + layout::kClose.right) / 2, 30));
  EXPECT_EQ(program_->WaitExit(std::chrono::seconds(20)), 0);
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_DONE, 13}}));
  EXPECT_EQ(CVemoCore::GetIntParam(L"audio_bass", -1), 3);
}

TEST_F(ConfivaOnScreen, TracewinFullAndStrip) {
  ASSERT_NO_FATAL_FAILURE(Start(TRACEWIN_PROGRAM, APP_ID_TRACE_VIEWER, /*startsHidden=*/true));
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_TRACE_VIEWER, 0, CORE_CMD_SHOW);
  ASSERT_NO_FATAL_FAILURE(WaitFirstFrame());
  Save("tracewin_full.png");
  EXPECT_EQ(shot_.At(300, 300), static_cast<COLORREF>(0x94393A));
  ASSERT_TRUE(Tap(84 + 25, 433 + 10));  // Min
  Save("tracewin_strip.png");
  EXPECT_NE(shot_.At(300, 300), static_cast<COLORREF>(0x94393A));
  EXPECT_EQ(shot_.At(300, 409 + 12), static_cast<COLORREF>(0x94393A));
}

}  // namespace
