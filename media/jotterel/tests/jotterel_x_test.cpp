// Jotterel on a private X server, driven by real X taps and keys: the fitted pictures, the toolbar
// and its cells, the keys. The screenshots are kept in the build's artifacts folder.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "viewer_fixture.h"

namespace vemo::jotterel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Shot;
using testing::Near;

constexpr COLORREF kToolbar = 0xFBF2EE;
constexpr COLORREF kChosen = 0x00FFFF;

class JotterelOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
    screen_ = std::make_unique<test::XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
  }
  void TearDown() override {
    viewer_.reset();
    screen_.reset();
    server_.reset();
  }

  void Start() {
    viewer_ = std::make_unique<test::ChildProcess>(
        JOTTEREL_PROGRAM, std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"},
        std::vector<std::string>{}, (session_.Base() / "jotterel.out").string());
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!window_ && std::chrono::steady_clock::now() < end) {
      ASSERT_TRUE(viewer_->Running()) << "Jotterel ended before showing its screen";
      const HWND hwnd = CVemoCore::GetAppMainWnd(APP_ID_PICTURE_VIEWER);
      if (hwnd && ::IsWindowVisible(hwnd)) window_ = screen_->WindowOf(hwnd);
      if (!window_) std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(window_, 0u);
  }

  // The whole screen once it shows what `done` wants and two shots in a row agree.
  Shot SettleUntil(const std::function<bool(const Shot&)>& done) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    std::optional<Shot> last;
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(100ms);
      std::optional<Shot> now = screen_->Capture(screen_->Root());
      if (now && last && *now == *last && done(*now)) return *now;
      last = std::move(now);
    }
    ADD_FAILURE() << "the screen never showed what was expected";
    return last.value_or(Shot{});
  }
  void Keep(const Shot& shot, const std::string& name) {
    EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / ("jotterel_" + name + ".png")));
  }

  test::ScopedSession session_;
  std::unique_ptr<test::Xvfb> server_;
  std::unique_ptr<test::XScreen> screen_;
  std::unique_ptr<test::ChildProcess> viewer_;
  std::uint64_t window_ = 0;
};

bool ShowsRed(const Shot& s) {
  return Near(s.At(80, 240), testing::kRed) && Near(s.At(719, 240), testing::kRed) && s.At(79, 240) == 0 &&
         s.At(720, 240) == 0;
}
bool ShowsGreen(const Shot& s) {
  return Near(s.At(400, 160), testing::kGreen) && Near(s.At(400, 319), testing::kGreen) && s.At(400, 159) == 0 &&
         s.At(400, 320) == 0;
}

TEST_F(JotterelOnX, FittedPicturesToolbarAndKeys) {
  session_.WriteFile("Pics/a.png", testing::SolidPicture(1600, 1200, testing::kRed));
  session_.WriteFile("Pics/b.jpg", testing::SolidPicture(1000, 200, testing::kGreen, true));
  testing::HandOver(session_, L"\\Pics\\a.png");
  Start();

  // The toolbar shows at first, with its five buttons on the light background.
  Shot shot = SettleUntil([](const Shot& s) { return ShowsRed(s) && s.At(601, 1) == kToolbar; });
  Keep(shot, "start");
  EXPECT_EQ(shot.At(641, 1), kToolbar);

  // After 3 s the toolbar has gone and the picture shows there again.
  shot = SettleUntil([](const Shot& s) { return Near(s.At(700, 15), testing::kRed); });

  ASSERT_TRUE(screen_->Key(window_, "Right"));
  shot = SettleUntil(ShowsGreen);
  Keep(shot, "wide");
  ASSERT_TRUE(screen_->Key(window_, "Next"));  // wraps to the first
  SettleUntil(ShowsRed);

  // A tap brings the toolbar; Enter starts the slide show and marks its cell.
  ASSERT_TRUE(screen_->Tap(window_, 400, 400));
  SettleUntil([](const Shot& s) { return s.At(601, 1) == kToolbar; });
  ASSERT_TRUE(screen_->Key(window_, "Return"));
  shot = SettleUntil([](const Shot& s) { return s.At(601, 1) == kChosen && s.At(641, 1) == kToolbar; });
  Keep(shot, "slideshow");
  // The slide show moves on by itself.
  SettleUntil(ShowsGreen);

  ASSERT_TRUE(screen_->Key(window_, "Escape"));
  EXPECT_EQ(viewer_->WaitExit(30s), std::optional<int>(0));
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_PICTURE_VIEWER), 0u);
}

TEST_F(JotterelOnX, ToolbarCloseButtonEndsTheViewer) {
  session_.WriteFile("Pics/a.png", testing::SolidPicture(1600, 1200, testing::kRed));
  testing::HandOver(session_, L"\\Pics\\a.png");
  Start();
  SettleUntil([](const Shot& s) { return ShowsRed(s) && s.At(601, 1) == kToolbar; });
  ASSERT_TRUE(screen_->Tap(window_, 600 + 167 + 13, 15));
  EXPECT_EQ(viewer_->WaitExit(30s), std::optional<int>(0));
}

}  // namespace
}  // namespace vemo::jotterel
