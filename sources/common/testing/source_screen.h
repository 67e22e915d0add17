// A source program (Dockel, Vantis, Discaro) on a private X server in a private session holding the
// skin the build draws: start it, wait for its window, read the screen back once it has settled,
// keep shots as artefacts and tap it as the touch panel would.
#pragma once

#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vemo::test {

using namespace std::chrono_literals;

class SourceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
    // The test reads the same skin to know the colours the screen should show.
    CVemoSkins::Init();
    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
  }

  void TearDown() override {
    if (program_ && program_->Running()) {
      vemo::test::SendAppMsgFromFreshProcess(appId_, 0, 2);
      program_->WaitExit(10s);
    }
    program_.reset();
    screen_.reset();
    server_.reset();
  }

  // Starts the program with extra environment entries and waits until its main window is shown.
  void Start(const std::string& program, int appId, std::vector<std::string> env,
             const std::vector<std::string>& args = {}) {
    appId_ = appId;
    env.push_back("DISPLAY=" + server_->display());
    env.push_back("VEMO_DISPLAY=x11");
    program_ = std::make_unique<ChildProcess>(program, env, args);
    ASSERT_TRUE(program_->Started());
    std::uint64_t window = 0;
    ASSERT_TRUE(WaitFor([&] {
      const HWND hwnd = CVemoCore::GetAppMainWnd(appId);
      if (hwnd && vemo::test::InFreshProcess([hwnd] { return IsWindowVisible(hwnd) != FALSE; }))
        window = screen_->WindowOf(hwnd);
      return window != 0 || !program_->Running();
    }));
    ASSERT_NE(window, 0u) << "the program never showed its window";
    window_ = window;
  }

  // The whole screen once two shots in a row agree.
  Shot Settle() {
    SettledShot settled = test::Settle(*screen_);
    if (!settled.settled) ADD_FAILURE() << "the screen never settled";
    return std::move(settled.shot);
  }
  // Settles until `done` holds for the shot.
  Shot SettleUntil(const std::function<bool(const Shot&)>& done, const char* what) {
    SettledShot settled = test::SettleUntil(*screen_, done);
    EXPECT_TRUE(settled.settled) << what;
    return std::move(settled.shot);
  }
  void Keep(const Shot& shot, const std::string& name) {
    EXPECT_TRUE(shot.SavePng(std::filesystem::path(ARTIFACT_DIR) / (name + ".png")));
  }
  void Tap(POINT at) { ASSERT_TRUE(screen_->Click(at.x, at.y)); }

  ScopedSession session_;
  std::unique_ptr<Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ChildProcess> program_;
  std::uint64_t window_ = 0;
  int appId_ = 0;
};

}  // namespace vemo::test
