// A game program on a private X server, in a private session holding the skin the build draws,
// tapped and typed into through XTest as the touch panel and keys would. Header-only; the test
// programs link the X test support and the window layer.
#pragma once

#include <core/vemocore.h>
#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <skins/vemo_skins.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/skin_home.h>
#include <support/visible_dialog.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vemo::games::testing {

inline constexpr auto kPatience = vemo::test::kScreenPatience;

class GameOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<vemo::test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
    CVemoSkins::Init();
    screen_ = std::make_unique<vemo::test::XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    filesAtStart_ = Files();
  }

  void TearDown() override {
    game_.reset();
    screen_.reset();
    server_.reset();
  }

  // Every file under the root, to show that a game writes none.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(session_.Root())) {
      files.insert(entry.path().lexically_relative(session_.Root()).string());
    }
    return files;
  }

  std::unique_ptr<vemo::test::ChildProcess> Launch(const std::string& program) const {
    return std::make_unique<vemo::test::ChildProcess>(
        program, std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
  }

  // Starts the program and waits until its screen is up and has settled.
  void Start(const std::string& program, const wchar_t* title) {
    game_ = Launch(program);
    ASSERT_TRUE(game_->Started());
    const auto shown = vemo::test::WaitForWindow(*screen_, *game_, [&] { return vemo::test::VisibleDialog(title); });
    dialog_ = shown.hwnd;
    window_ = shown.window;
    ASSERT_NE(window_, 0u) << "the screen never appeared";
    ASSERT_TRUE(Settle()) << "the screen never settled";
  }

  // Takes the screen until two shots in a row agree, `pause` apart.
  bool Settle(std::chrono::milliseconds pause = std::chrono::milliseconds(150)) {
    return TakeSettled(vemo::test::Settle(*screen_, {.pause = pause}));
  }

  // Waits until what the screen shows has changed from the last settled shot, then until it settles.
  bool SettleAfterChange(std::chrono::milliseconds pause = std::chrono::milliseconds(150)) {
    return TakeSettled(vemo::test::SettleAfterChange(*screen_, shot_, {.pause = pause}));
  }
  bool TakeSettled(vemo::test::SettledShot settled) {
    if (settled.settled) shot_ = std::move(settled.shot);
    return settled.settled;
  }

  void Click(POINT at) { ASSERT_TRUE(screen_->Click(at.x, at.y)); }
  void Key(const std::string& name) { ASSERT_TRUE(screen_->Key(window_, name)); }
  void SaveShot(const std::string& name) const {
    EXPECT_TRUE(shot_.SavePng(std::filesystem::path(ARTIFACT_DIR) / (name + ".png")));
  }

  // Code 2 ends the program, which clears its entry in the registry; no file has appeared.
  void ExpectOrderlyEnd(int appId) {
    ASSERT_TRUE(CVemoCore::SendAppMsg(appId, 0, CORE_CMD_EXIT));
    EXPECT_EQ(game_->WaitExit(kPatience), 0);
    EXPECT_EQ(CVemoCore::GetAppStatus(appId), 0u);
    EXPECT_EQ(Files(), filesAtStart_) << "a game keeps no file";
  }

  // A second copy raises the running one and ends at once.
  void ExpectSecondStartRaisesTheFirst(const std::string& program) {
    auto second = Launch(program);
    EXPECT_EQ(second->WaitExit(kPatience), 0);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto stacking = screen_->Stacking();
      if (!stacking.empty() && stacking.back() == window_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto stacking = screen_->Stacking();
    ASSERT_FALSE(stacking.empty());
    EXPECT_EQ(stacking.back(), window_) << "the running game is on top";
  }

  vemo::test::ScopedSession session_;
  std::unique_ptr<vemo::test::Xvfb> server_;
  std::unique_ptr<vemo::test::XScreen> screen_;
  std::unique_ptr<vemo::test::ChildProcess> game_;
  HWND dialog_ = nullptr;
  std::uint64_t window_ = 0;
  vemo::test::Shot shot_;
  std::set<std::string> filesAtStart_;
};

}  // namespace vemo::games::testing
