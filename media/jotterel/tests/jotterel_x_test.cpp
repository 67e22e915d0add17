// Jotterel on a private X server, driven by real X taps and keys: the fitted pictures, the toolbar
// and its cells, the keys. The screenshots are kept in the build's artifacts folder.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <support/child_process.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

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
    test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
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
    window_ = test::WaitForWindow(*screen_, *viewer_, [] {
                const HWND hwnd = CVemoCore::GetAppMainWnd(APP_ID_PICTURE_VIEWER);
                return hwnd && vemo::test::InFreshProcess([hwnd] { return ::IsWindowVisible(hwnd) != FALSE; })
                           ? hwnd
                           : nullptr;
              }).window;
    ASSERT_NE(window_, 0u) << (viewer_->Running() ? "" : "Jotterel ended before showing its screen");
  }

  // The whole screen once it shows what `done` wants and two shots in a row agree.
  Shot SettleUntil(const std::function<bool(const Shot&)>& done) {
    test::SettledShot settled = test::SettleUntil(*screen_, done, {.limit = 30s, .pause = 100ms});
    if (!settled.settled) ADD_FAILURE() << "the screen never showed what was expected";
    return std::move(settled.shot);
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
