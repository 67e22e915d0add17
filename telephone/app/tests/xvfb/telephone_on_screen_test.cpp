// The real Telephone program under a private X server against the simulated module, driven by clicks
// through the server: the idle screen, the main menu and the settings with their colours. Each screen
// is kept as a PNG in the build's artifacts; chosen pixels are checked.
#include <btsim/bt_simulator.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <gtest/gtest.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vemo::test::ChildProcess;
using vemo::test::Shot;
using vemo::test::XScreen;

constexpr int kViewX = 20;
constexpr int kViewY = 20;
constexpr COLORREF kSelectedFill = 0xFF6464;
constexpr COLORREF kLogoFill = 0xFF3232;
constexpr COLORREF kSchemeText[] = {0x5A3602, 0x006600, 0x00009A, 0xC800C8, 0x323232};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TelephoneOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    for (const char* part : {"Skins", "Strings"}) {
      fs::copy(fs::path(SKIN_OUT_DIR) / part, home / part, fs::copy_options::recursive);
    }
    fs::copy(fs::path(PHONE_ASSETS_DIR), home / "Telephone", fs::copy_options::recursive);
    ASSERT_TRUE(simulator_.IsReady());
    vemo::btsim::SimPhone handset;
    handset.address = "00112233AABB";
    handset.name = "Demo phone";
    simulator_.AddPhone(handset);
    simulator_.ConnectPhone(handset.address);
    screen_ = std::make_unique<XScreen>(server_.display());
    ASSERT_TRUE(screen_->Open());
    fs::create_directories(ARTIFACT_DIR);
  }

  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + server_.display(), "VEMO_DISPLAY=x11", "VEMO_LOG=1", "VEMO_COM4=" + simulator_.ModulePath(),
            "VEMO_COM6=" + simulator_.ModemPath()};
  }
  // A stylus tap; the view takes taps at least 101 ms apart.
  bool Tap(int x, int y) {
    const bool sent = screen_->Click(x, y);
    std::this_thread::sleep_for(150ms);
    return sent;
  }
  fs::path Log() const { return session_.Base() / "telephone.log"; }
  bool WaitLog(const std::string& text, std::chrono::milliseconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (ReadAll(Log()).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // The phone window as the server shows it, once it has settled.
  std::optional<Shot> Capture() {
    std::this_thread::sleep_for(300ms);
    window_ = screen_->WindowOf(CVemoCore::GetAppMainWnd(APP_ID_TELEPHONE));
    return window_ ? screen_->Capture(window_) : std::nullopt;
  }

  vemo::test::ScopedSession session_;
  vemo::test::Xvfb server_;
  vemo::btsim::BtSimulator simulator_{200, 0x204};
  std::unique_ptr<XScreen> screen_;
  std::uint64_t window_ = 0;
};

void Keep(const Shot& shot, const std::string& name) { EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / name)); }

TEST_F(TelephoneOnScreen, IdleMenuAndColoursByClicks) {
  ChildProcess phone(TELEPHONE_PROGRAM, Environment(), {}, Log().string());
  ASSERT_TRUE(phone.Started());
  ASSERT_TRUE(WaitLog("STATE_INITIALIZING -> STATE_MAIN")) << ReadAll(Log());

  // A second start shows the running phone and ends.
  ChildProcess second(TELEPHONE_PROGRAM, Environment(), {}, (session_.Base() / "second.log").string());
  EXPECT_EQ(second.WaitExit(20s), 0);

  auto idle = Capture();
  ASSERT_TRUE(idle);
  Keep(*idle, "telephone_idle.png");
  EXPECT_EQ(idle->At(kViewX + 20, kViewY + 8), kLogoFill) << "the Bluetooth logo";
  EXPECT_EQ(idle->At(kViewX + 20, kViewY + 340), kSchemeText[0]) << "left soft key";
  // The '5' key's face carries its digit in the key-digit colour: some pixels differ from the plain key.
  int ink = 0;
  for (int y = 200; y < 286; ++y) {
    for (int x = 556; x < 556 + 58; ++x) ink += idle->At(x, y) != idle->At(556 + 5, 200 + 5) ? 1 : 0;
  }
  EXPECT_GT(ink, 200) << "the digit is printed on the key";

  ASSERT_TRUE(Tap(kViewX + 95, kViewY + 344));  // left soft key: the menu
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_FUNCTION_LIST"));
  auto menu = Capture();
  ASSERT_TRUE(menu);
  Keep(*menu, "telephone_menu.png");
  EXPECT_EQ(menu->At(kViewX + 6, kViewY + 52 + 3), kSelectedFill) << "first row selected";

  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 3 * 52 + 26));  // row 3 selects settings
  ASSERT_TRUE(Tap(kViewX + 95, kViewY + 344));
  ASSERT_TRUE(WaitLog("State_FUNCTION_LIST -> State_SETTING"));
  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 2 * 52 + 26));
  ASSERT_TRUE(Tap(kViewX + 95, kViewY + 344));
  ASSERT_TRUE(WaitLog("State_SETTING -> State_SETTING_COLOR"));
  auto colours = Capture();
  ASSERT_TRUE(colours);
  Keep(*colours, "telephone_colours.png");
  for (int row = 1; row < 5; ++row) {
    // Each row's text is drawn in its own scheme's text colour.
    int own = 0;
    for (int y = 52 + 52 * row; y < 104 + 52 * row; ++y) {
      for (int x = 100; x < 300; ++x) own += colours->At(kViewX + x, kViewY + y) == kSchemeText[row] ? 1 : 0;
    }
    EXPECT_GT(own, 20) << "row " << row;
  }
}

// Screen groups by clicks and by the module: call log, Bluetooth, phone book with its text entry, an
// incoming call ringing and answered. Each screen is kept as a picture; the soft keys are checked.
TEST_F(TelephoneOnScreen, ScreenGroupsByClicksAndCalls) {
  ChildProcess phone(TELEPHONE_PROGRAM, Environment(), {}, Log().string());
  ASSERT_TRUE(phone.Started());
  ASSERT_TRUE(WaitLog("STATE_INITIALIZING -> STATE_MAIN")) << ReadAll(Log());
  ChildProcess second(TELEPHONE_PROGRAM, Environment(), {}, (session_.Base() / "second.log").string());
  EXPECT_EQ(second.WaitExit(20s), 0);
  constexpr POINT kCallKey{20 + 48, 403 + 35};
  constexpr POINT kHangUpKey{330 + 48, 403 + 35};
  constexpr POINT kLeftSoftKey{kViewX + 95, kViewY + 344};
  const auto keep = [&](const char* name, bool softKey) {
    auto shot = Capture();
    ASSERT_TRUE(shot) << name;
    Keep(*shot, name);
    if (softKey) {
      EXPECT_EQ(shot->At(kViewX + 360, kViewY + 340), kSchemeText[0]) << name << ": right soft key";
    }
  };

  ASSERT_TRUE(Tap(kCallKey.x, kCallKey.y));  // the dialled calls
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_CALLREG_LIST"));
  keep("telephone_call_log.png", true);
  ASSERT_TRUE(Tap(kHangUpKey.x, kHangUpKey.y));
  ASSERT_TRUE(WaitLog("State_CALLREG_LIST -> STATE_MAIN"));

  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));  // menu, first row: Bluetooth
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_FUNCTION_LIST"));
  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));
  ASSERT_TRUE(WaitLog("State_FUNCTION_LIST -> State_BLUETOOTH"));
  keep("telephone_bluetooth.png", true);
  ASSERT_TRUE(Tap(kHangUpKey.x, kHangUpKey.y));
  ASSERT_TRUE(WaitLog("State_BLUETOOTH -> STATE_MAIN"));

  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));  // menu, third row: the phone book
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_FUNCTION_LIST", 5s));
  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 2 * 52 + 26));
  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));
  ASSERT_TRUE(WaitLog("State_FUNCTION_LIST -> State_CONTACTER"));
  keep("telephone_phone_book.png", true);
  ASSERT_TRUE(Tap(kViewX + 200, kViewY + 52 + 2 * 52 + 26));  // new entry: the name
  ASSERT_TRUE(Tap(kLeftSoftKey.x, kLeftSoftKey.y));
  ASSERT_TRUE(WaitLog("State_CONTACTER -> State_EDIT_TEXT"));
  ASSERT_TRUE(Tap(556 + 58, 110 + 43));  // key 2: 'a'
  // The name entry brings up the on-screen keyboard over the lower half; it is left by Escape.
  std::this_thread::sleep_for(1s);
  keep("telephone_text_entry.png", false);
  ASSERT_TRUE(screen_->Key(window_, "Escape"));
  ASSERT_TRUE(WaitLog("State_EDIT_TEXT -> STATE_MAIN"));

  simulator_.IncomingCall("5550123", 2);
  ASSERT_TRUE(WaitLog("STATE_MAIN -> State_COMMING_CALL"));
  std::this_thread::sleep_for(1500ms);
  keep("telephone_ringing.png", true);
  ASSERT_TRUE(Tap(kCallKey.x, kCallKey.y));
  ASSERT_TRUE(WaitLog("State_COMMING_CALL -> State_TALKING"));
  keep("telephone_talking.png", true);
  ASSERT_TRUE(Tap(kHangUpKey.x, kHangUpKey.y));
  ASSERT_TRUE(WaitLog("State_TALKING -> State_INFO"));
}

}  // namespace
