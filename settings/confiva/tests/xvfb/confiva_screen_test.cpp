// Confiva and Tracewin on a real X server, driven through XTest as the touch panel and the keys
// would: the three pages (the audio page in both modes), the tabs, a step and a value from Manager
// on the level bars, the close; the console full and as a strip, and its command line typed on
// the on-screen keyboard. Screenshots are kept as artefacts.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <skins/vemo_skins.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/stub_manager.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <sys/clock.h>
#include <win/queue.h>
#include <win/window.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sip/layout.h>
#include <sip/painter.h>
#include "layout.h"
#include "sip_protocol.h"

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
    // A Manager that only records what it is told: a program of its own, as the window layer binds
    // this process to the first case's session (support/fresh_process.h).
    manager_ = std::make_unique<vemo::test::StubManager>(STUBAPP_PROGRAM, session_.Base() / "manager.log");
    ASSERT_TRUE(manager_->Ready());
  }

  void TearDown() override {
    // A keyboard the program started is closed while its display is still there.
    for (int i = 0; i < 500; ++i) {
      const bool open = vemo::test::ValueFromFreshProcess([] {
        const HWND keyboard = FindWindow(vemo::sip::kWindowClass, nullptr);
        if (keyboard) PostMessage(keyboard, WM_CLOSE, 0, 0);
        return keyboard != nullptr;
      });
      if (!open) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (program_ && program_->Running()) vemo::test::SendAppMsgFromFreshProcess(programId_, 0, CORE_CMD_EXIT);
    if (program_) program_->WaitExit(std::chrono::seconds(10));
    program_.reset();
    manager_.reset();
    screen_.reset();
    server_.reset();
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11",
                                 "VEMO_SIP_PROGRAM=" + keyboardProgram_};
    env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
    return env;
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

  // The codes Manager received since the last call.
  Codes Take() {
    Codes codes;
    const auto commands = manager_->Commands();
    for (std::size_t i = taken_; i < commands.size(); ++i) {
      const auto [code, lParam] = commands[i];
      // Core's own news of a program's status is not what the pages send.
      if (code == CORE_CMD_APP_EXITED || code == CORE_CMD_APP_STATUS_CHANGED) continue;
      codes.emplace_back(code, lParam);
    }
    taken_ = commands.size();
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
  std::vector<std::string> extraEnv_;
  int programId_ = 0;
  // The on-screen keyboard's program; none unless a test types on it.
  std::string keyboardProgram_ = "/nonexistent";
  std::unique_ptr<vemo::test::StubManager> manager_;
  std::size_t taken_ = 0;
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

// The language box, as a user would go through it: every language of the list, one after the other
// chosen by touch and key, each shown in the box as the current one (Chinese among them, and left
// again); the open list shows whole rows, at its end too.
TEST_F(ConfivaOnScreen, EveryLanguageCanBeChosenAndShowsInTheBox) {
  ASSERT_NO_FATAL_FAILURE(Start(CONFIVA_PROGRAM, APP_ID_SETTINGS));
  ASSERT_TRUE(Settle());
  const int systemTitle = layout::kTabArea.left + layout::kTitleWidths[0] + layout::kTitleWidths[1] + 50;
  ASSERT_TRUE(Tap(systemTitle, layout::kTabArea.top + 25));
  const POINT field = OnScreen(layout::kLanguageList.left + 100, layout::kLanguageList.top + 18);
  // The box's text: the colours in its left part, where the name is written (one or two when blank).
  const auto boxColours = [&] {
    std::set<COLORREF> colours;
    for (int y = field.y - 14; y < field.y + 14; ++y) {
      for (int x = field.x - 90; x < field.x + 150; ++x) colours.insert(shot_.At(x, y));
    }
    return colours.size();
  };
  const auto boxPixels = [&] {
    std::vector<COLORREF> pixels;
    for (int y = field.y - 14; y < field.y + 14; ++y) {
      for (int x = field.x - 90; x < field.x + 150; ++x) pixels.push_back(shot_.At(x, y));
    }
    return pixels;
  };
  EXPECT_EQ(CVemoSkins::GetLanguage(), VEMO_LANG_ENGLISH);
  EXPECT_GT(boxColours(), 4u) << "English in the box";
  std::vector<std::vector<COLORREF>> shown{boxPixels()};
  std::vector<int> languages{CVemoSkins::GetLanguage()};
  for (int entry = 1; entry < 23; ++entry) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(Tap(field.x, field.y));  // opens the list
    ASSERT_TRUE(Press("Down"));
    if (entry == 1) Save("confiva_language_list_start.png");
    if (entry == 22) Save("confiva_language_list_end.png");
    ASSERT_TRUE(Press("Return"));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (CVemoSkins::GetLanguage() == languages.back() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The whole page is made again in the new language: wait for the box to show it.
    do {
      ASSERT_TRUE(Settle());
    } while (boxPixels() == shown.back() && std::chrono::steady_clock::now() < deadline);
    languages.push_back(CVemoSkins::GetLanguage());
    EXPECT_GT(boxColours(), 4u) << "the box shows the current language";
    shown.push_back(boxPixels());
    Save(("confiva_system_lang" + std::to_string(languages.back()) + ".png").c_str());
  }
  // Every language of the system was chosen once, each with a box of its own.
  EXPECT_EQ(std::set<int>(languages.begin(), languages.end()).size(), static_cast<std::size_t>(VEMO_LANG_COUNT));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_NE(shown[i], shown[j]) << "languages " << languages[i] << " and " << languages[j] << " look alike";
    }
  }

  // Back from the last one to English at the top of the list.
  ASSERT_TRUE(Tap(field.x, field.y));
  for (int i = 0; i < 22; ++i) ASSERT_TRUE(screen_->Key(window_, "Up"));
  ASSERT_TRUE(Press("Return"));
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (CVemoSkins::GetLanguage() != VEMO_LANG_ENGLISH && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(CVemoSkins::GetLanguage(), VEMO_LANG_ENGLISH);
}

// The zone box on a unit whose user has chosen no zone shows the host's zone (TZ), by name or by
// offset, on either side of UTC; a zone the user stored is shown whatever the host's zone.
TEST_F(ConfivaOnScreen, TheZoneBoxShowsTheHostsZoneUntilOneIsStored) {
  const POINT box = OnScreen(layout::kZoneList.left, layout::kZoneList.top);
  // Starts Confiva with the host's zone and the stored one (-1 for none), keeps the zone box.
  const auto zoneBox = [&](const std::string& hostZone, int stored, const std::string& name) {
    CVemoCore::SetParam(L"time_zone", PARAM_INT, &stored, sizeof stored);
    extraEnv_ = {"TZ=" + hostZone};
    window_ = 0;
    Start(CONFIVA_PROGRAM, APP_ID_SETTINGS);
    EXPECT_TRUE(Settle());
    Save(("confiva_zone_" + name + ".png").c_str());
    std::vector<COLORREF> pixels;
    for (int y = box.y + 4; y < box.y + 36; ++y) {
      for (int x = box.x + 4; x < box.x + 600; ++x) pixels.push_back(shot_.At(x, y));
    }
    EXPECT_TRUE(screen_->Key(window_, "Escape"));
    EXPECT_EQ(program_->WaitExit(std::chrono::seconds(20)), 0);
    Take();
    return pixels;
  };
  struct Case {
    const char* hostZone;
    int entry;  // the list's entry for it
    const char* name;
  };
  for (const Case& c : {Case{"America/New_York", 13, "new_york"}, Case{"Asia/Calcutta", 46, "calcutta"},
                        Case{"Pacific/Auckland", 69, "auckland"}}) {
    SCOPED_TRACE(c.hostZone);
    const auto host = zoneBox(c.hostZone, -1, std::string("host_") + c.name);
    EXPECT_EQ(CVemoCore::GetIntParam(L"time_zone", 0), -1) << "showing the host's zone stores nothing";
    EXPECT_EQ(zoneBox("UTC", c.entry, std::string("stored_") + c.name), host);
    EXPECT_NE(zoneBox(c.hostZone, 53, std::string("beijing_") + c.name), host);
  }
}

// A maximum above what the column has room for in segments: Config.ini can hold any, the MCU's
// report one byte. The bass bar stays on screen, filled to the value's share of its height.
TEST_F(ConfivaOnScreen, LevelBarsShowMaximaAboveTheirHeightInPixels) {
  SetMcuVersion(L"MCU-V1.7");
  const int storedMax = 255, storedValue = 128;
  CVemoCore::SetParam(L"audio_bass_max", PARAM_INT, &storedMax, 4);
  CVemoCore::SetParam(L"audio_bass", PARAM_INT, &storedValue, 4);
  ASSERT_NO_FATAL_FAILURE(Start(CONFIVA_PROGRAM, APP_ID_SETTINGS));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Press("Next"));
  Save("confiva_audio_large_maximum.png");

  const COLORREF ink = CVemoSkins::GetSkinInfo()->crInfoText;
  const layout::Box bar = layout::BarBox(layout::kAudioItems[0]);
  const POINT top = OnScreen((bar.left + bar.right) / 2, bar.top);
  // Rows of the bar's middle column in the bar's colour, and the lowest of them.
  const auto filledRows = [&] {
    int rows = 0;
    for (int y = top.y; y < top.y + bar.Height(); ++y) rows += shot_.At(top.x, y) == ink ? 1 : 0;
    return rows;
  };
  // The column inside its frame: 2 px below the bar's top to the margin above its bottom.
  const int inside = bar.Height() - 2 - layout::kLevelMargin - 2;
  EXPECT_NEAR(filledRows(), storedValue * inside / storedMax, 2);
  EXPECT_EQ(shot_.At(top.x, top.y + bar.Height() - layout::kLevelMargin - 2), ink) << "filled from the bottom";
  EXPECT_NE(shot_.At(top.x, top.y + 4), ink);

  // The MCU reports a quarter of 240, then the top of 250.
  const struct { int value, maximum; } reports[] = {{60, 240}, {250, 250}};
  for (const auto& report : reports) {
    SCOPED_TRACE(report.maximum);
    const Shot before = shot_;
    vemo::test::SendAppMsgFromFreshProcess(APP_ID_SETTINGS, (1 << 16) | (report.value << 8) | report.maximum,
                                           CORE_CMD_AUDIO_VALUE);
    ASSERT_TRUE(SettleAfterChange(before));
    EXPECT_NEAR(filledRows(), report.value * inside / report.maximum, 2);
  }
  Save("confiva_audio_large_maximum_full.png");
}

TEST_F(ConfivaOnScreen, AudioStepTappedStepsOnceAndHeldRepeats) {
  SetMcuVersion(L"MCU-V1.7");
  ASSERT_NO_FATAL_FAILURE(Start(CONFIVA_PROGRAM, APP_ID_SETTINGS));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Press("Next"));
  EXPECT_TRUE(Take().empty());
  const layout::Box plus = layout::PlusBox(layout::kAudioItems[0]);
  const POINT at = OnScreen((plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2);

  // A quick tap (press and release reaching Confiva together): one step of the bass, 10 to 11.
  ASSERT_TRUE(screen_->QuickTap(*program_, at.x, at.y));
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_AUDIO_VALUE, 0x010B}}));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(Take().empty()) << "a quick tap repeated";

  // Held for a second: a step every 200 ms while held, then the click at the release.
  ASSERT_TRUE(screen_->Press(at.x, at.y));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_TRUE(screen_->Release());
  Codes steps = TakeAtLeast(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  for (auto& code : Take()) steps.push_back(code);
  ASSERT_GE(steps.size(), 5u) << "holding the step did not repeat";
  EXPECT_LE(steps.size(), 7u) << "the repeat went on after the release";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i], (std::pair<WPARAM, LPARAM>{CORE_CMD_AUDIO_VALUE, 0x010C + static_cast<LPARAM>(i)}));
  }
}

TEST_F(ConfivaOnScreen, TimeStepTappedStepsOnceAndHeldRepeats) {
  ASSERT_NO_FATAL_FAILURE(Start(CONFIVA_PROGRAM, APP_ID_SETTINGS));
  ASSERT_TRUE(Settle());
  const vemo::SystemClock clock(vemo::SystemClock::Mode::kSession);
  const int year = clock.LocalTime().wYear;
  const POINT plus =
      OnScreen(layout::kStepPlus[0].x + layout::kStepWidth / 2, layout::kStepPlus[0].y + layout::kStepHeight / 2);
  const POINT apply =
      OnScreen((layout::kApply.left + layout::kApply.right) / 2, (layout::kApply.top + layout::kApply.bottom) / 2);
  const auto yearSet = [&](int expected_at_least) {
    vemo::test::WaitFor([&] { return clock.LocalTime().wYear >= expected_at_least; }, std::chrono::seconds(10));
    return static_cast<int>(clock.LocalTime().wYear);
  };

  // A quick tap on the year's "+" (press and release together), then Apply: one year on.
  ASSERT_TRUE(screen_->QuickTap(*program_, plus.x, plus.y));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_TRUE(screen_->Click(apply.x, apply.y));
  EXPECT_EQ(yearSet(year + 1), year + 1) << "a quick tap stepped more than once";

  // Held for a second: a step every 200 ms while held and the click at the release.
  ASSERT_TRUE(screen_->Press(plus.x, plus.y));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_TRUE(screen_->Release());
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_TRUE(screen_->Click(apply.x, apply.y));
  const int held = yearSet(year + 6) - (year + 1);
  EXPECT_GE(held, 5) << "holding the step did not repeat";
  EXPECT_LE(held, 7) << "the repeat went on after the release";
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

// By touch alone: the keyboard comes up leaving the command line and Run in sight and within reach,
// its keys type into the line and Run hands the line to Manager; hidden by its own key, it comes
// back with a tap on the line.
TEST_F(ConfivaOnScreen, TracewinCommandLineTypedOnTheKeyboard) {
  keyboardProgram_ = SIP_PROGRAM;
  ASSERT_NO_FATAL_FAILURE(Start(TRACEWIN_PROGRAM, APP_ID_TRACE_VIEWER, /*startsHidden=*/true));
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_TRACE_VIEWER, 0, CORE_CMD_SHOW);
  ASSERT_NO_FATAL_FAILURE(WaitFirstFrame());

  const RECT input{2, 401, 481, 431};
  const RECT run{481, 401, 527, 421};
  const std::vector<vemo::sip::SipKey> keys = vemo::sip::KeysOf(vemo::sip::SipLayout::kEnglish);
  HWND keyboard = nullptr;
  RECT placed{};
  // The keyboard shown and painted: a key's face in its colour where the keyboard lies.
  const auto keyboardUp = [&] {
    struct Found {
      HWND window;
      bool shown;
      RECT placed;
    };
    const Found found = vemo::test::ValueFromFreshProcess([] {
      Found f{FindWindow(vemo::sip::kWindowClass, nullptr), false, {}};
      f.shown = f.window && IsWindowVisible(f.window) && GetWindowRect(f.window, &f.placed);
      return f;
    });
    keyboard = found.window;
    placed = found.placed;
    if (!found.shown) return false;
    const vemo::sip::SipKey* space = vemo::sip::FindKey(keys, vemo::sip::SipKeyKind::kSpace);
    if (!Settle()) return false;
    return shot_.At(placed.left + space->rect.left + 3, placed.top + space->rect.top + 3) == vemo::sip::kKeyColour;
  };
  const auto waitKeyboardUp = [&] {
    for (int i = 0; i < 100; ++i) {
      if (keyboardUp()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  const auto tapKey = [&](vemo::sip::SipKeyKind kind, wchar_t ch = 0) {
    const vemo::sip::SipKey* key = vemo::sip::FindKey(keys, kind, ch);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(screen_->Click(placed.left + (key->rect.left + key->rect.right) / 2,
                               placed.top + (key->rect.top + key->rect.bottom) / 2));
  };

  ASSERT_TRUE(Tap(188 + 25, 433 + 10));  // Input
  ASSERT_TRUE(waitKeyboardUp()) << "the keyboard never showed";
  Save("tracewin_keyboard.png");
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &placed, &input)) << "the keyboard covers the command line";
  EXPECT_FALSE(IntersectRect(&overlap, &placed, &run)) << "the keyboard covers Run";

  // Typed by touch; the line shows it before Run is touched.
  const Shot beforeTyping = shot_;
  ASSERT_NO_FATAL_FAILURE(tapKey(vemo::sip::SipKeyKind::kChar, L'i'));
  ASSERT_NO_FATAL_FAILURE(tapKey(vemo::sip::SipKeyKind::kChar, L'7'));
  ASSERT_TRUE(SettleAfterChange(beforeTyping));
  ASSERT_TRUE(Settle());
  Save("tracewin_typed.png");
  ASSERT_TRUE(screen_->Click((run.left + run.right) / 2, (run.top + run.bottom) / 2));
  EXPECT_EQ(TakeAtLeast(1), (Codes{{CORE_CMD_DEBUG_COMMAND, 3}}));
  wchar_t line[PARAM_TEXT_CHARS] = {};
  EXPECT_GT(CVemoCore::GetParam(L"debug", line), 0);
  EXPECT_EQ(std::wstring(line), L"i7");

  // Hidden by its own key; a tap on the line brings it back.
  ASSERT_NO_FATAL_FAILURE(tapKey(vemo::sip::SipKeyKind::kHide));
  const auto keyboardShown = [&] {
    return vemo::test::ValueFromFreshProcess([keyboard] { return IsWindowVisible(keyboard) != FALSE; });
  };
  for (int i = 0; i < 200 && keyboardShown(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(keyboardShown());
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(screen_->Click(200, (input.top + input.bottom) / 2));
  EXPECT_TRUE(waitKeyboardUp()) << "a tap on the command line did not bring the keyboard back";
  Save("tracewin_keyboard_again.png");
}

}  // namespace
